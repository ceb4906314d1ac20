#pragma once
// Freed memory and the system.

namespace cpq {

// Gives the pages that freed memory left behind back to the system. The allocator keeps
// them otherwise: a long stay at the table would hold every page that a hand's windows,
// lists and pictures ever used, a little more with every hand.
void ReturnFreedMemory();

// Large blocks (pictures, window surfaces: 128 KiB and more) get pages of their own, which
// go back to the system as soon as they are freed. Left to itself the allocator raises that
// limit after the first large block is freed and serves later ones from its heap, where
// they leave holes that every later hand makes a little bigger. Called once, at start.
void KeepLargeBlocksApart();

} // namespace cpq
