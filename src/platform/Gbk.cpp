#include "platform/Gbk.h"

#include <QList>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace cpq::gbk {
namespace {

// Converts with iconv, replacing what cannot be converted with `replacement` and
// skipping one input unit (one byte on the GBK side, one code point on the text side).
QByteArray convert(const char* to, const char* from, const QByteArray& in, const QByteArray& replacement,
                   int inUnit)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out;
    out.reserve(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    std::vector<char> buf(4096);
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), static_cast<qsizetype>(buf.size() - dstLeft));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: replace one unit and go on.
            out.append(replacement);
            size_t skip = std::min<size_t>(static_cast<size_t>(inUnit), srcLeft);
            src += skip;
            srcLeft -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

QByteArray encode(const QString& text)
{
    const QList<uint> ucs4 = text.toUcs4();
    const QByteArray in(reinterpret_cast<const char*>(ucs4.constData()), ucs4.size() * 4);
    return convert("CP936", "UCS-4LE", in, QByteArray("?"), 4);
}

QString decode(const QByteArray& bytes)
{
    // Bytes below 0x80 are ASCII in GBK: the common case (names, numbers, keys) needs no
    // converter.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    const QByteArray u16 = convert("UTF-16LE", "CP936", bytes, QByteArray("\xFD\xFF", 2), 1);
    return QString(reinterpret_cast<const QChar*>(u16.constData()), u16.size() / 2);
}

QString decodePairs(const unsigned char* data, int length)
{
    QByteArray whole;
    for (int i = 0; i < length; ++i) {
        if (data[i] < 0x80) {
            whole.append(static_cast<char>(data[i]));
        } else if (i + 1 < length) {
            whole.append(static_cast<char>(data[i]));
            whole.append(static_cast<char>(data[i + 1]));
            ++i;
        }
    }
    return decode(whole);
}

QByteArray cutWhole(const QByteArray& bytes, int maxLen)
{
    int n = 0;
    while (n < bytes.size()) {
        const int step = static_cast<unsigned char>(bytes[n]) >= 0x80 && n + 1 < bytes.size() ? 2 : 1;
        if (n + step > maxLen)
            break;
        n += step;
    }
    return bytes.left(n);
}

} // namespace cpq::gbk
