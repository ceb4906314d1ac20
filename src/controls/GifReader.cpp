#include "controls/GifReader.h"

#include "controls/GifLzw.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace cpq {

namespace {

struct EndOfData {};

// Byte readers bounded by the data's length; running past the end throws EndOfData,
// which ends the walk keeping the frames completed before it.
class Reader {
public:
    explicit Reader(const QByteArray& d)
        : p_(reinterpret_cast<const uchar*>(d.constData())), n_(d.size())
    {
    }
    qsizetype pos = 0;

    uchar byte()
    {
        if (pos >= n_)
            throw EndOfData{};
        return p_[pos++];
    }
    int word()
    {
        if (n_ - pos < 2)
            throw EndOfData{};
        int v = p_[pos] | (p_[pos + 1] << 8);
        pos += 2;
        return v;
    }
    // Passes the next n bytes and tells whether they read `text`, letter case aside; when
    // fewer remain, nothing is passed and they read nothing.
    bool passIdentifier(qsizetype n, const char* text)
    {
        if (n <= 0)
            throw EndOfData{}; // an empty identifier ends the walk
        if (n_ - pos < n)
            return false;
        const bool same = qsizetype(qstrlen(text)) == n && qstrnicmp(reinterpret_cast<const char*>(p_ + pos), text, n) == 0;
        pos += n;
        return same;
    }
    void skipSubBlocks() { passData(0); }
    // Passes data sub-blocks through their terminator, adding up the bytes they carry, and
    // stops after the sub-block that takes the sum past `most` (0: no bound), before the
    // rest. The sum of the sub-blocks passed.
    qsizetype passData(qsizetype most)
    {
        qsizetype carried = 0;
        while (pos < n_ && p_[pos] != 0) {
            carried += p_[pos];
            pos += qsizetype(p_[pos]) + 1;
            if (most > 0 && carried > most)
                return carried;
        }
        ++pos;
        return carried;
    }
    QVector<QRgb> colorTable(int bits)
    {
        const qsizetype count = qsizetype(1) << bits;
        if (n_ - pos < 3 * count)
            throw EndOfData{};
        QVector<QRgb> t(count);
        for (qsizetype i = 0; i < count; ++i, pos += 3)
            t[i] = qRgb(p_[pos], p_[pos + 1], p_[pos + 2]);
        return t;
    }
    qsizetype size() const { return n_; }

private:
    const uchar* p_;
    qsizetype n_;
};

} // namespace

bool hasGifSignature(const QByteArray& data)
{
    if (data.size() < 6)
        return false;
    const QByteArray sig = data.left(6).toLower();
    return sig == "gif89a" || sig == "gif87a";
}

GifFile parseGif(const QByteArray& data, GifWalkBounds bounds)
{
    GifFile f;
    if (!hasGifSignature(data))
        return f;
    Reader r(data);
    GifFrame pending;
    // Whether one more block of a kind would pass its bound: the walk then ends there.
    const auto past = [&f](int walked, int most) {
        if (most <= 0 || walked < most)
            return false;
        f.beyond = true;
        return true;
    };
    try {
        r.pos = 10;
        const uchar screenPacked = r.byte();
        r.pos = 13;
        if (screenPacked & 0x80) {
            f.colorTables.push_back(r.colorTable((screenPacked & 7) + 1));
            f.hasGlobalTable = true;
        } else {
            f.colorTables.emplace_back();
        }
        int lastTable = 0;
        for (;;) {
            const qsizetype at = r.pos;
            const uchar b = r.byte();
            if (b == 0x00)
                continue;
            if (b == 0x21) {
                if (past(f.extensions, bounds.maxExtensions))
                    break;
                ++f.extensions;
                const uchar label = r.byte();
                if (label == 0xFF) {
                    const int size = r.byte();
                    if (r.passIdentifier(size, "NETSCAPE2.0")) {
                        if (r.byte() == 3) {
                            r.byte(); // sub-block id, not checked
                            f.loops = r.word();
                        } else {
                            --r.pos;
                        }
                    }
                    r.skipSubBlocks();
                } else if (label == 0xF9) {
                    pending = GifFrame{};
                    pending.gceStart = int(at);
                    r.byte(); // block size, not used
                    const uchar p = r.byte();
                    int disposal = (p >> 2) & 7;
                    if (disposal > 3 || (disposal == 3 && f.frames.empty()))
                        disposal = 0;
                    pending.disposal = quint8(disposal);
                    pending.delayMs = r.word() * 10;
                    pending.transFlag = p & 1;
                    if (pending.transFlag)
                        pending.transIndex = r.byte();
                    else
                        r.pos = at + 7;
                    r.skipSubBlocks();
                } else {
                    r.skipSubBlocks();
                }
                continue;
            }
            if (b == 0x2C) {
                if (past(int(f.frames.size()), bounds.maxFrames))
                    break;
                GifBlock block;
                block.start = at;
                pending.left = r.word();
                pending.top = r.word();
                pending.width = r.word();
                pending.height = r.word();
                const uchar packed = r.byte();
                if (packed & 0x80) {
                    const int t = lastTable + 1;
                    f.colorTables.push_back(r.colorTable((packed & 7) + 1));
                    pending.colorTable = t;
                    lastTable = t;
                } else if (!f.hasGlobalTable) {
                    return GifFile{}; // an image without any colour table rejects the file
                } else {
                    pending.colorTable = 0;
                }
                r.byte(); // LZW minimum code size
                const qsizetype carried = r.passData(bounds.maxFrameData);
                if (f.frames.empty())
                    f.firstFrameData = carried;
                if (bounds.maxFrameData > 0 && carried > bounds.maxFrameData) {
                    f.beyond = true;
                    break;
                }
                block.length = std::min(r.pos, r.size()) - block.start;
                f.frames.push_back(pending);
                f.blocks.push_back(block);
                f.width = std::max(f.width, pending.left + pending.width);
                f.height = std::max(f.height, pending.top + pending.height);
                pending = GifFrame{};
                continue;
            }
            break; // the trailer or anything unexpected
        }
    } catch (const EndOfData&) {
        // The frames completed before the end of the data stay.
    }
    return f;
}

bool decodeGifImage(const QByteArray& data, const GifBlock& block, uchar* out,
                    qsizetype stride)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype end = std::min<qsizetype>(data.size(), block.start + block.length);
    qsizetype pos = block.start;
    if (end - pos < 11 || p[pos] != 0x2C)
        return false;
    const int width = p[pos + 5] | (p[pos + 6] << 8);
    const int height = p[pos + 7] | (p[pos + 8] << 8);
    const uchar packed = p[pos + 9];
    pos += 10;
    if (packed & 0x80)
        pos += 3 * (qsizetype(1) << ((packed & 7) + 1));
    if (pos >= end)
        return false;
    const int minCodeSize = p[pos++];

    // Join the data sub-blocks that lie inside the data, each copied once into room made
    // for all of them.
    std::vector<uchar> joined(std::size_t(end - pos));
    std::size_t length = 0;
    while (pos < end && p[pos] != 0) {
        const qsizetype n = std::min<qsizetype>(p[pos], end - pos - 1);
        std::memcpy(joined.data() + length, p + pos + 1, std::size_t(n));
        length += std::size_t(n);
        pos += qsizetype(p[pos]) + 1;
    }

    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (count == 0)
        return true;
    const bool interlaced = packed & 0x40;
    const bool direct = !interlaced && stride == width;
    std::vector<uchar> linear;
    uchar* target = out;
    if (!direct) {
        linear.assign(count, 0);
        target = linear.data();
    }
    lzwDecode(joined.data(), length, minCodeSize, target, count);
    if (direct)
        return true;

    // Row order: straight, or the four interlace passes (every 8th from 0, every 8th
    // from 4, every 4th from 2, every 2nd from 1).
    int src = 0;
    auto place = [&](int row) {
        std::memcpy(out + qsizetype(row) * stride, linear.data() + qsizetype(src) * width,
                    std::size_t(width));
        ++src;
    };
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            place(y);
    } else {
        static constexpr int starts[4] = {0, 4, 2, 1};
        static constexpr int steps[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = starts[pass]; y < height; y += steps[pass])
                place(y);
    }
    return true;
}

} // namespace cpq
