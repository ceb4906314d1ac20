#pragma once
// Pictures that are small on the wire and huge decoded, as a hostile picture host sends
// them.
#include <QByteArray>
#include <QtGlobal>

namespace cpq::test {

// A white PNG of w x h pixels, one bit a pixel (black and white) or 24 (colour): a few
// kilobytes, or a hundred in colour, even for thousands of pixels either way, which decode
// in full (in colour, to four bytes a pixel).
inline QByteArray whitePng(quint32 w, quint32 h, bool colour = false)
{
    const auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xFFFFFFFFu;
        for (const char b : bytes) {
            c ^= static_cast<quint8>(b);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    const auto be32 = [](quint32 v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type) + data;
        return be32(quint32(data.size())) + body + be32(crc(body));
    };
    QByteArray header = be32(w) + be32(h);
    // 1 bit greyscale or 8 bits a channel RGB; no interlace.
    header += colour ? QByteArray("\x08\x02\x00\x00\x00", 5) : QByteArray("\x01\x00\x00\x00\x00", 5);
    // Each row: filter 0, then the row's bits, all set.
    const QByteArray row = QByteArray(1, '\0') + QByteArray(colour ? int(3 * w) : int((w + 7) / 8), '\xff');
    const QByteArray zlib = qCompress(row.repeated(int(h)), 9).mid(4); // without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", {});
}

// An icon file of one entry that its directory calls 16 x 16 pixels, holding `png`.
inline QByteArray iconHolding(const QByteArray& png)
{
    const auto le = [](quint32 v, int n) {
        QByteArray b;
        for (int k = 0; k < n; ++k)
            b.append(char(v >> (8 * k)));
        return b;
    };
    QByteArray ico = le(0, 2) + le(1, 2) + le(1, 2); // reserved, type icon, one entry
    ico += QByteArray("\x10\x10\x00\x00", 4);        // 16 x 16, no palette, reserved
    ico += le(1, 2) + le(32, 2);                       // planes, bits a pixel
    ico += le(quint32(png.size()), 4) + le(6 + 16, 4); // the entry's size and place
    return ico + png;
}

} // namespace cpq::test
