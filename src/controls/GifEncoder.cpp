/*
 * Writes GIF89a bytes by hand. encodeFrameGif emits a one-image file with a 256-entry global
 * table, and encodeAnimatedGif emits a file in which each frame carries its own local table and
 * graphic control extension. Both pack pixel indices row by row with gather and hand them to
 * lzwEncodeSubBlocks for the compressed data. toGifIndexed turns any image into the Indexed8 form
 * the animated writer needs, reserving the transparent entry when asked.
 */
#include "controls/GifEncoder.h"

#include "controls/GifLzw.h"

#include <QHash>

#include <vector>

namespace cpq {

namespace {

// Writes a 16-bit value low byte first, which is the byte order GIF uses for all its sizes and
// counts.
void putWord(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// Writes exactly `entries` RGB triples and drops alpha. Entries past the end of `colors` are
// written as black, so a 3-colour table padded to 256 gives 253 black triples.
void putTable(QByteArray& out, const QVector<QRgb>& colors, int entries)
{
    for (int i = 0; i < entries; ++i) {
        const QRgb c = i < colors.size() ? colors[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
}

// Copies the rows into one tight buffer, dropping the padding that a QImage stride can add at the
// end of each row. A 3-pixel-wide Indexed8 image has a stride of 4, of which 3 bytes are kept per
// row.
std::vector<uchar> gather(const uchar* pixels, qsizetype stride, int width, int height)
{
    std::vector<uchar> px(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels + y * stride, width, px.begin() + qsizetype(y) * width);
    return px;
}

} // namespace

QByteArray encodeFrameGif(const uchar* pixels, qsizetype stride, int width, int height,
                          const QVector<QRgb>& colors, int transIndex)
{
    if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF)
        return {};
    QByteArray out;
    out.reserve(qsizetype(width) * height + 801);
    out.append("GIF89a", 6);
    putWord(out, width);
    putWord(out, height);
    // 0x87 sets the global-table flag and a size field of 7, meaning 2^(7+1) = 256 entries, which
    // matches putTable below.
    out.append(char(0x87));
    out.append(char(0));
    out.append(char(0));
    putTable(out, colors, 256);
    if (transIndex >= 0 && transIndex <= 255) {
        // Block size 4, flags 0x01 (a transparent index is given), a zero delay, the index and
        // then the block terminator.
        const char gce[8] = {0x21, char(0xF9), 0x04, 0x01, 0, 0, char(transIndex), 0};
        out.append(gce, 8);
    }
    out.append(char(0x2C));
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, width);
    putWord(out, height);
    out.append(char(0));
    out.append(char(8));
    const std::vector<uchar> px = gather(pixels, stride, width, height);
    out.append(lzwEncodeSubBlocks(px.data(), px.size()));
    out.append(char(0));
    out.append(char(0x3B));
    return out;
}

QByteArray encodeFrameGif(const QImage& indexed, int transIndex)
{
    if (indexed.format() != QImage::Format_Indexed8)
        return {};
    return encodeFrameGif(indexed.constBits(), indexed.bytesPerLine(), indexed.width(),
                          indexed.height(), indexed.colorTable(), transIndex);
}

QImage toGifIndexed(const QImage& image, int transIndex)
{
    if (image.format() == QImage::Format_Indexed8)
        return image;
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const bool transparent = transIndex >= 0 && transIndex <= 255;
    QImage out(src.size(), QImage::Format_Indexed8);
    if (out.isNull())
        return out;

    // The exact colours when they fit, else a 6 × 7 × 6 colour cube.
    QHash<QRgb, int> exact;
    // With a transparent index one entry is kept free, so only 255 colours count as fitting.
    const int room = transparent ? 255 : 256;
    bool fits = true;
    for (int y = 0; y < src.height() && fits; ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            if (transparent && qAlpha(s[x]) < 128)
                continue;
            const QRgb c = s[x] | 0xFF000000u;
            if (!exact.contains(c)) {
                if (exact.size() == room) {
                    fits = false;
                    break;
                }
                exact.insert(c, 0);
            }
        }
    }
    QVector<QRgb> table;
    // Skips the reserved entry: with transIndex 2, colours 0, 1, 2, 3 go to entries 0, 1, 3, 4.
    auto slot = [&](int i) { return transparent && i >= transIndex ? i + 1 : i; };
    if (fits) {
        int i = 0;
        for (auto it = exact.begin(); it != exact.end(); ++it, ++i)
            it.value() = slot(i);
        // With 3 colours and transIndex 10, the table has 11 entries, with black in entries 3 to
        // 9. Without transparency, an image with no pixels still gets a one-entry table.
        table = QVector<QRgb>(transparent ? std::max(exact.size() + 1, qsizetype(transIndex + 1))
                                          : std::max<qsizetype>(exact.size(), 1),
                              qRgb(0, 0, 0));
        for (auto it = exact.begin(); it != exact.end(); ++it)
            table[it.value()] = it.key();
    } else {
        // The cube has 6 red, 7 green and 6 blue levels, 252 entries in all. The extra 253rd entry
        // leaves room for the shift made by slot.
        table = QVector<QRgb>(transparent ? 253 : 252, qRgb(0, 0, 0));
        for (int i = 0; i < 252; ++i)
            table[slot(i)] = qRgb((i / 42) * 51, ((i / 6) % 7) * 255 / 6, (i % 6) * 51);
    }
    out.setColorTable(table);
    for (int y = 0; y < src.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* d = out.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            if (transparent && qAlpha(s[x]) < 128) {
                d[x] = uchar(transIndex);
            } else if (fits) {
                d[x] = uchar(exact.value(s[x] | 0xFF000000u));
            } else {
                // Rounds each channel to the nearest cube level. Red 200 gives (200 + 25) / 51 =
                // 4, shown as 204, and green 128 gives (768 + 127) / 255 = 3, shown as 127.
                const int r = (qRed(s[x]) + 25) / 51;
                const int g = (qGreen(s[x]) * 6 + 127) / 255;
                const int b = (qBlue(s[x]) + 25) / 51;
                d[x] = uchar(slot(r * 42 + g * 6 + b));
            }
        }
    }
    return out;
}

QByteArray encodeAnimatedGif(const std::vector<QImage>& frames, const std::vector<int>& delaysMs,
                             int loops, int transparentIndex, int disposal)
{
    if (frames.empty())
        return {};
    const QSize size = frames.front().size();
    if (size.width() > 0xFFFF || size.height() > 0xFFFF)
        return {};
    for (const QImage& f : frames)
        if (f.size() != size)
            return {};
    const bool transparent = transparentIndex >= 0 && transparentIndex <= 255;

    QByteArray out;
    out.append("GIF89a", 6);
    putWord(out, size.width());
    putWord(out, size.height());
    out.append(char(0x70)); // no global table, 8 bits of colour resolution
    out.append(char(0));
    out.append(char(0));
    if (loops >= 0) {
        // This is the NETSCAPE2.0 application extension: 11 bytes of name, a 3-byte sub-block
        // whose first byte is 1, then the loop-count word and a terminator.
        out.append("\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01", 16);
        putWord(out, std::min(loops, 0xFFFF));
        out.append(char(0));
    }
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const QImage img = toGifIndexed(frames[k], transparentIndex);
        if (img.isNull())
            return {};
        // Milliseconds are clamped so that the hundredths written below fit in 16 bits: 655350 ms
        // becomes 65535, and 45 ms rounds to 5.
        const int delay = k < delaysMs.size() ? std::clamp(delaysMs[k], 0, 655350) : 0;
        const char gce[4] = {0x21, char(0xF9), 0x04,
                             char(((disposal & 7) << 2) | (transparent ? 1 : 0))};
        out.append(gce, 4);
        putWord(out, (delay + 5) / 10);
        out.append(char(transparent ? transparentIndex : 0));
        out.append(char(0));

        // The local table's size: the smallest power of two from 2 that holds every index.
        int bits = 1;
        // 3 colours need bits = 2 (4 entries). With transparentIndex 200 the loop goes on to 8 so
        // that entry 200 exists in the table.
        while ((1 << bits) < img.colorCount() || (transparent && (1 << bits) <= transparentIndex))
            ++bits;
        out.append(char(0x2C));
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, size.width());
        putWord(out, size.height());
        // 0x80 sets the local-table flag. The size field is bits - 1 because GIF reads it as
        // 2^(field+1) entries.
        out.append(char(0x80 | (bits - 1)));
        putTable(out, img.colorTable(), 1 << bits);
        out.append(char(8));
        const std::vector<uchar> px =
            gather(img.constBits(), img.bytesPerLine(), img.width(), img.height());
        out.append(lzwEncodeSubBlocks(px.data(), px.size()));
        out.append(char(0));
    }
    out.append(char(0x3B));
    return out;
}

} // namespace cpq
