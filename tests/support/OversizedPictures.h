#pragma once
// Pictures that are small on the wire and huge decoded, as a hostile picture host sends
// them.
#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace cpq::test {

// A white PNG of w x h pixels, one bit a pixel (black and white) or 24 (colour): a few
// kilobytes, or a hundred in colour, even for thousands of pixels either way, which decode
// in full (in colour, to four bytes a pixel).
// A PNG chunk: its length, type, data and check sum.
inline QByteArray pngChunk(const char* type, const QByteArray& data)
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
    const QByteArray body = QByteArray(type) + data;
    return be32(quint32(data.size())) + body + be32(crc(body));
}

// A white PNG of w x h pixels, one bit a pixel (black and white) or 24 (colour): a few
// kilobytes, or a hundred in colour, even for thousands of pixels either way, which decode
// in full (in colour, to four bytes a pixel).
inline QByteArray whitePng(quint32 w, quint32 h, bool colour = false)
{
    const auto be32 = [](quint32 v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    QByteArray header = be32(w) + be32(h);
    // 1 bit greyscale or 8 bits a channel RGB; no interlace.
    header += colour ? QByteArray("\x08\x02\x00\x00\x00", 5) : QByteArray("\x01\x00\x00\x00\x00", 5);
    // Each row: filter 0, then the row's bits, all set.
    const QByteArray row = QByteArray(1, '\0') + QByteArray(colour ? int(3 * w) : int((w + 7) / 8), '\xff');
    const QByteArray zlib = qCompress(row.repeated(int(h)), 9).mid(4); // without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlib) +
           pngChunk("IEND", {});
}

// `png` with `chunks` placed after its header chunk.
inline QByteArray pngWithChunks(const QByteArray& png, const QByteArray& chunks)
{
    return png.left(33) + chunks + png.mid(33);
}

// A compressed text chunk whose text inflates to `inflated` bytes.
inline QByteArray zTxtBomb(qsizetype inflated)
{
    return pngChunk("zTXt", QByteArray("Comment\0\0", 9) + qCompress(QByteArray(inflated, 'a'), 9).mid(4));
}

// A JPEG cut into its parts: the segments before the first scan (from the start marker),
// and each scan with the table segments before it and its entropy-coded data.
struct JpegParts {
    QByteArray head;
    int segments = 0; // all the segments but the scans
    std::vector<QByteArray> scans;
};

inline JpegParts jpegParts(const QByteArray& jpeg)
{
    JpegParts parts;
    const auto* p = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype n = jpeg.size();
    qsizetype pos = 2;
    QByteArray tables;
    while (pos + 4 <= n) {
        const uchar m = p[pos + 1];
        if (m == 0xD9)
            break;
        const qsizetype length = (p[pos + 2] << 8) | p[pos + 3];
        qsizetype end = pos + 2 + length;
        if (m == 0xDA) {
            while (end + 1 < n && !(p[end] == 0xFF && p[end + 1] != 0 && (p[end + 1] < 0xD0 || p[end + 1] > 0xD7)))
                ++end;
            parts.scans.push_back(tables + jpeg.mid(pos, end - pos));
            tables.clear();
        } else {
            (parts.scans.empty() ? parts.head : tables) += jpeg.mid(pos, end - pos);
            ++parts.segments;
        }
        pos = end;
    }
    parts.head.prepend("\xFF\xD8", 2);
    return parts;
}

// A JPEG segment with its marker and length.
inline QByteArray jpegSegment(uchar marker, const QByteArray& data)
{
    const int length = int(data.size()) + 2;
    return QByteArray(1, '\xFF') + char(marker) + char(length >> 8) + char(length & 0xFF) + data;
}

// The JPEG of `parts` with `segments` placed before its first scan and its scans repeated,
// in their order, until there are `scans`.
inline QByteArray jpegWithScans(const JpegParts& parts, int scans, const QByteArray& segments = {})
{
    QByteArray out = parts.head + segments;
    for (int k = 0; k < scans; ++k)
        out += parts.scans[std::size_t(k) % parts.scans.size()];
    return out + QByteArray("\xFF\xD9", 2);
}

// A run-length coded BMP of 8 bits a pixel, w x h, `colours` in its palette, of `size`
// bytes: a move by nothing repeated as often as fits, then each row one run of its own
// colour, then the end of the picture.
inline QByteArray rleBmp(int w, int h, qint64 size, quint32 colours = 256)
{
    const auto le = [](quint32 v, int n) {
        QByteArray b;
        for (int k = 0; k < n; ++k)
            b.append(char(v >> (8 * k)));
        return b;
    };
    QByteArray rows;
    for (int y = 0; y < h; ++y)
        rows += QByteArray(1, char(w)) + char(y) + QByteArray("\x00\x00", 2);
    rows += QByteArray("\x00\x01", 2);
    QByteArray palette;
    for (quint32 k = 0; k < colours; ++k)
        palette += le(0xFF000000u | (k * 0x010307u), 4);
    const qint64 head = 14 + 40 + palette.size();
    const qint64 moves = std::max<qint64>(0, (size - head - rows.size()) / 4);
    const QByteArray data = QByteArray("\x00\x02\x00\x00", 4).repeated(moves) + rows;
    QByteArray bmp = QByteArray("BM") + le(quint32(head + data.size()), 4) + le(0, 4) + le(quint32(head), 4);
    bmp += le(40, 4) + le(quint32(w), 4) + le(quint32(h), 4) + le(1, 2) + le(8, 2) + le(1, 4); // RLE8
    bmp += le(quint32(data.size()), 4) + le(2835, 4) + le(2835, 4) + le(colours, 4) + le(0, 4);
    return bmp + palette + data;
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

// A GIF whose logical screen is screenWidth x screenHeight and whose one frame at 0,0,
// frameWidth x frameHeight, is all of colour 0. The LZW data builds one string of zeros a
// pixel longer with each code; once the table is full each 12-bit code stands for 4,091
// pixels, so 65,535 x 65,535 pixels take 1.5 MB. The data holds the codes the frame needs,
// or as many as fit when the file may take no more than `maxBytes`.
inline QByteArray gifFrameBomb(int screenWidth, int screenHeight, int frameWidth, int frameHeight,
                               qint64 maxBytes = -1)
{
    const auto le16 = [](int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); };
    QByteArray head = QByteArray("GIF89a") + le16(screenWidth) + le16(screenHeight);
    head += QByteArray("\x80\x00\x00", 3);          // a global table of two colours
    head += QByteArray("\x00\x00\x00\xff\xff\xff", 6); // black, white
    head += QByteArray(1, '\x2c') + le16(0) + le16(0) + le16(frameWidth) + le16(frameHeight);
    head += QByteArray("\x00\x02", 2); // no local table; minimum code size 2
    const QByteArray tail("\x00\x3b", 2);

    // Codes as the decoder reads them: clear 4, end 5, the first free code 6, the width
    // growing when the next free code reaches it.
    QByteArray data;
    quint32 acc = 0;
    int bits = 0;
    const auto put = [&](int code, int width) {
        acc |= quint32(code) << bits;
        for (bits += width; bits >= 8; bits -= 8, acc >>= 8)
            data.append(char(acc & 0xFF));
    };
    // Room for the data sub-blocks: a length byte before every 255 bytes.
    const qint64 room = maxBytes < 0 ? -1 : (maxBytes - head.size() - tail.size() - 8) * 255 / 256;
    const qint64 pixels = qint64(frameWidth) * frameHeight;
    int width = 3;
    int next = 6;
    put(4, width);
    put(0, width);
    qint64 made = 1;
    while (made < pixels && (room < 0 || data.size() < room)) {
        const int code = next < 4096 ? next : 4095;
        put(code, width);
        made += code - 4;
        if (next < 4096 && ++next == (1 << width) && width < 12)
            ++width;
    }
    put(5, width);
    if (bits > 0)
        data.append(char(acc & 0xFF));

    QByteArray blocks;
    blocks.reserve(data.size() + data.size() / 255 + 1);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray part = data.mid(at, 255);
        blocks += char(part.size()) + part;
    }
    return head + blocks + tail;
}

// The head of a GIF whose logical screen is 16 x 16 pixels, with a global table of two
// colours.
inline QByteArray gifHead16()
{
    return QByteArray("GIF89a\x10\x00\x10\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff", 19);
}

// A GIF of at most `maxBytes`: its 16 x 16 screen followed by as many image descriptors
// of 1 x 1 pixels, with no data, as fit, 12 bytes each: 174,761 in 2 MiB.
inline QByteArray gifOfTinyFrames(qint64 maxBytes)
{
    const QByteArray frame("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x00", 12);
    const QByteArray head = gifHead16();
    return head + frame.repeated((maxBytes - head.size() - 1) / frame.size()) + ';';
}

// A GIF of at most `maxBytes`: one frame of 1 x 1 pixels on its 16 x 16 screen, then as
// many application blocks of a 1-byte name and no data as fit, 5 bytes each: 419,423 in
// 2 MiB. With `blocks`, that many blocks only.
inline QByteArray gifOfTinyExtensions(qint64 maxBytes, qint64 blocks = -1)
{
    const QByteArray frame("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    const QByteArray block("\x21\xff\x01x\x00", 5);
    const QByteArray head = gifHead16() + frame;
    return head + block.repeated(blocks >= 0 ? blocks : (maxBytes - head.size() - 1) / block.size()) + ';';
}

} // namespace cpq::test
