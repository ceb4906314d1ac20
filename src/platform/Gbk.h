#pragma once
// Text on the wire and in files is GBK (code page 936); inside the program it is QString.
#include <QByteArray>
#include <QString>

namespace cpq::gbk {

// Text to GBK bytes. A character GBK cannot represent becomes '?'.
QByteArray encode(const QString& text);

// GBK bytes to text. Invalid sequences decode to U+FFFD; decoding stops at nothing
// (embedded zero bytes are kept as characters).
QString decode(const QByteArray& bytes);

// Chat text unpacking: a byte below 0x80 is one character; a byte of 0x80 or more is the
// lead byte of a double-byte character formed with the byte after it. A lead byte with
// nothing after it is dropped.
QString decodePairs(const unsigned char* data, int length);

// The longest beginning of GBK bytes that fits `maxLen` bytes without splitting a pair (a
// byte of 0x80 or more and the byte after it).
QByteArray cutWhole(const QByteArray& bytes, int maxLen);

} // namespace cpq::gbk
