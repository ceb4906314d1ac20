#pragma once
// Freed memory and the system.

namespace cpq {

// Gives the pages that freed memory left behind back to the system. The allocator keeps
// them otherwise: a long stay at the table would hold every page that a hand's windows,
// lists and pictures ever used, a little more with every hand.
void ReturnFreedMemory();

} // namespace cpq
