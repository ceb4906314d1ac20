#pragma once
// The GIF flavour of LZW: variable code width from the minimum code size + 1 up to 12
// bits, a clear code and an end code, codes packed least significant bit first.
#include <QByteArray>
#include <QtGlobal>

#include <cstddef>

namespace cpq {

// Decodes a code stream whose data sub-blocks have already been joined. Writes at most
// `count` indices to `out` and returns how many were produced; a stream that ends early
// or holds an invalid code stops there (the caller keeps what came before). A minimum
// code size outside 1..11 produces nothing.
std::size_t lzwDecode(const uchar* data, std::size_t length, int minCodeSize, uchar* out,
                      std::size_t count);

// Encodes 8-bit indices with minimum code size 8 the way the frame encoder writes them:
// compress-style hashing over 5003 entries, a clear code when the table reaches 4096
// codes, and the result already cut into data sub-blocks of at most 254 bytes, each
// preceded by its length byte. The block terminator is not included.
QByteArray lzwEncodeSubBlocks(const uchar* pixels, std::size_t count);

} // namespace cpq
