#pragma once
// A byte ring: the receive, send and proxy buffers of the connection. The ring is empty
// when its two indexes are equal, so it holds at most size - 1 bytes; a push that does
// not fit is refused whole. The storage is allocated once and never resized; it is not
// cleared, since only bytes that were written are ever read, so a ring that has carried a
// few blocks has touched only their pages.
#include "protocol/Packet.h"

#include <cstdint>
#include <memory>

namespace cpq {

class ByteRing {
public:
    explicit ByteRing(int size)
        : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size))), size_(size)
    {
    }

    int size() const { return size_; }
    int waiting() const { return (write_ - read_ + size()) % size(); }
    int room() const { return size() - 1 - waiting(); }
    int readPos() const { return read_; }
    int writePos() const { return write_; }

    // Appends n bytes; false (and nothing written) when they do not all fit.
    bool push(const std::uint8_t* data, int n);
    bool push(const Packet& block) { return push(block.data(), PacketSize); }
    // The waiting byte at `offset` from the read index (0 <= offset < waiting()).
    std::uint8_t peek(int offset) const;
    // Takes one block from the front; false when fewer than a block's bytes wait.
    bool popBlock(Packet& out);
    // Drops n bytes from the front (at most what waits).
    void take(int n);
    // Drops the last n bytes written (at most what waits): a torn block at the end.
    void dropTail(int n);
    // Both indexes to 0: whatever waited is gone.
    void reset() { read_ = write_ = 0; }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    int size_;
    int read_ = 0;
    int write_ = 0;
};

} // namespace cpq
