#pragma once
// MD5 digests (RFC 1321) in their usual form: 32 lower-case hexadecimal digits.
#include <QByteArray>
#include <QString>

namespace cpq {

// The digest of a text as the signed web links expect it: "" for an empty text, else the
// digest of the first N bytes of the text's GBK bytes, where N is the text's length in
// characters. A text with double-byte characters thus leaves its last bytes (one per
// double-byte character) out of the digest; the pages that check the signature compute
// it the same way.
QString Md5OfString(const QString& text);

// The digest of the first `count` bytes; a count outside 0..size throws InternalError.
QString Md5OfBytes(qint64 count, const QByteArray& bytes);

// The digest of the file's whole content; a missing or unreadable file gives the digest
// of empty input.
QString Md5OfFile(const QString& path);

// A text's bytes as the digest sees them: each character (UTF-16 unit) in turn through
// GBK, one byte where its code fits one byte, else two, high byte first; a character GBK
// lacks gives '?'.
QByteArray StringToAnsiBytes(const QString& text);

// The number of those bytes; throws InternalError when it overflows 16 bits.
short AnsiByteLength(const QString& text);

} // namespace cpq
