/*
 * Writes a GIF byte stream into the public bytes array. The constructor writes the header, screen
 * size and global table. Chained calls then append extensions, images or raw bytes, and end adds
 * the trailer and returns the array. Image data is LZW-compressed by lzwEncodeSubBlocks, and
 * colour tables are padded to the next power of two.
 */
#pragma once
// Builds small GIF files block by block for the tests.
#include "controls/GifLzw.h"

#include <QByteArray>
#include <QRgb>
#include <QVector>

#include <vector>

namespace cpq::test {

class GifBuilder {
public:
    QByteArray bytes;

    // Header and logical screen; a global table when `global` is not empty (its size is
    // rounded up to a power of two from 2).
    explicit GifBuilder(int w = 4, int h = 4, const QVector<QRgb>& global = palette(4),
                        const char* sig = "GIF89a")
    {
        bytes.append(sig, 6);
        word(w);
        word(h);
        if (global.isEmpty()) {
            bytes.append(char(0));
        } else {
            // For 4 colours bitsFor gives 2, so the byte is 0x80 | 1: the table flag plus a size
            // field meaning 2^2 entries.
            bytes.append(char(0x80 | (bitsFor(global.size()) - 1)));
        }
        bytes.append(char(0));
        bytes.append(char(0));
        table(global);
    }

    // Four (or n) distinct colours: index i is (10 + i, 20 + i, 30 + i) unless given.
    static QVector<QRgb> palette(int n)
    {
        QVector<QRgb> p;
        for (int i = 0; i < n; ++i)
            p << qRgb(10 + i, 20 + i, 30 + i);
        return p;
    }

    GifBuilder& gce(int packed, int delay = 0, int trans = 0)
    {
        bytes.append("\x21\xF9\x04", 3);
        bytes.append(char(packed));
        word(delay);
        bytes.append(char(trans));
        bytes.append(char(0));
        return *this;
    }
    // Disposal d, transparency when trans >= 0.
    GifBuilder& control(int disposal, int trans = -1, int delay = 0)
    {
        // Disposal goes in bits 2 to 4, and bit 0 flags a transparent index. control(1, 3) packs 4
        // | 1 = 5 with index 3, and control(1) packs 4 with index 0.
        return gce((disposal << 2) | (trans >= 0 ? 1 : 0), delay, trans < 0 ? 0 : trans);
    }

    GifBuilder& app(const QByteArray& id, const QByteArray& subBlocks)
    {
        bytes.append("\x21\xFF", 2);
        bytes.append(char(id.size()));
        bytes.append(id);
        bytes.append(subBlocks);
        return *this;
    }
    GifBuilder& loops(int n)
    {
        // A 3-byte sub-block holds 1 and then the count as a little-endian word. An empty
        // sub-block closes it.
        QByteArray sb("\x03\x01", 2);
        sb.append(char(n & 0xFF));
        sb.append(char(n >> 8));
        sb.append('\0');
        return app("NETSCAPE2.0", sb);
    }

    // An image; `pixels` row by row (w × h), or all index 0 when empty.
    GifBuilder& image(int left, int top, int w, int h, std::vector<uchar> pixels = {},
                      const QVector<QRgb>& local = {}, bool interlaced = false)
    {
        if (pixels.empty())
            pixels.assign(std::size_t(w) * h, 0);
        bytes.append(char(0x2C));
        word(left);
        word(top);
        word(w);
        word(h);
        int packed = interlaced ? 0x40 : 0;
        if (!local.isEmpty())
            packed |= 0x80 | (bitsFor(local.size()) - 1);
        bytes.append(char(packed));
        table(local);
        std::vector<uchar> order = pixels;
        // Rows are reordered into four passes. For h = 4 they go 0, 2, 1, 3, because the pass
        // starting at row 4 has no rows.
        if (interlaced) {
            order.clear();
            const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = starts[p]; y < h; y += steps[p])
                    order.insert(order.end(), pixels.begin() + y * w, pixels.begin() + (y + 1) * w);
        }
        // The LZW minimum code size is always written as 8, whatever the table size.
        bytes.append(char(8));
        bytes.append(lzwEncodeSubBlocks(order.data(), order.size()));
        bytes.append(char(0));
        return *this;
    }
    // A solid image of one index.
    GifBuilder& solid(int left, int top, int w, int h, uchar index, const QVector<QRgb>& local = {})
    {
        return image(left, top, w, h, std::vector<uchar>(std::size_t(w) * h, index), local);
    }

    GifBuilder& raw(const QByteArray& b)
    {
        bytes.append(b);
        return *this;
    }
    QByteArray end()
    {
        bytes.append(char(0x3B));
        return bytes;
    }

private:
    static int bitsFor(qsizetype n)
    {
        // Returns the smallest b from 1 with 2^b >= n: 1 for one or two colours, 2 for four, and 3
        // for five to eight.
        int b = 1;
        while ((qsizetype(1) << b) < n)
            ++b;
        return b;
    }
    void word(int v)
    {
        bytes.append(char(v & 0xFF));
        bytes.append(char((v >> 8) & 0xFF));
    }
    void table(const QVector<QRgb>& t)
    {
        if (t.isEmpty())
            return;
        const int n = 1 << bitsFor(t.size());
        for (int i = 0; i < n; ++i) {
            // Slots past the given colours are padded with black, so 5 colours fill an 8-entry
            // table.
            const QRgb c = i < t.size() ? t[i] : 0;
            bytes.append(char(qRed(c)));
            bytes.append(char(qGreen(c)));
            bytes.append(char(qBlue(c)));
        }
    }
};

} // namespace cpq::test
