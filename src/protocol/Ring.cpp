/*
 * Implements the ring's byte moves. Each index advances modulo the size, so reads and writes wrap
 * past the end of the storage, and a block that straddles the end is copied out whole.
 */
#include "protocol/Ring.h"

#include "platform/Error.h"

#include <algorithm>

namespace cpq {

bool ByteRing::push(const std::uint8_t* data, int n)
{
    // The room check comes first, so a refused push leaves both the bytes and the write index
    // unchanged.
    if (n < 0 || n > room())
        return false;
    for (int i = 0; i < n; ++i) {
        bytes_[static_cast<std::size_t>(write_)] = data[i];
        write_ = (write_ + 1) % size();
    }
    return true;
}

std::uint8_t ByteRing::peek(int offset) const
{
    if (offset < 0 || offset >= waiting())
        throwSubscript(offset, 0, waiting() - 1);
    return bytes_[static_cast<std::size_t>((read_ + offset) % size())];
}

bool ByteRing::popBlock(Packet& out)
{
    if (waiting() < PacketSize)
        return false;
    for (int k = 0; k < PacketSize; ++k)
        out[static_cast<std::size_t>(k)] = bytes_[static_cast<std::size_t>((read_ + k) % size())];
    // Pops only whole blocks; a partial block stays waiting until the rest arrives.
    read_ = (read_ + PacketSize) % size();
    return true;
}

void ByteRing::take(int n)
{
    n = std::clamp(n, 0, waiting());
    read_ = (read_ + n) % size();
}

void ByteRing::dropTail(int n)
{
    n = std::clamp(n, 0, waiting());
    // Adding the size before the modulo keeps the index non-negative: with write 2, n 5 and size
    // 10, the new write index is 7.
    write_ = (write_ - n + size()) % size();
}

} // namespace cpq
