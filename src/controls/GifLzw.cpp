/*
 * Decodes and encodes GIF LZW code streams. The decoder keeps its string table as prefix links
 * plus each string's first byte and length, and writes every string back to front straight into
 * the caller's buffer, so output stops exactly at `count`. The encoder finds (prefix, byte) pairs
 * through an open-addressed hash and hands each code to a CodeWriter, which packs bits least
 * significant first into length-prefixed sub-blocks. Both sides restart their table at a clear
 * code and widen codes up to 12 bits as the table fills.
 */
#include "controls/GifLzw.h"

#include <array>
#include <vector>

namespace cpq {

std::size_t lzwDecode(const uchar* data, std::size_t length, int minCodeSize, uchar* out,
                      std::size_t count)
{
    // 11 is the largest size whose clear and end codes (2048, 2049) still leave table room below
    // 4096.
    if (minCodeSize < 1 || minCodeSize > 11 || count == 0)
        return 0;
    constexpr int kMaxCodes = 4096;
    // Each table entry is its prefix code plus one appended byte; `first` and `len` let a
    // string be written back to front straight into the output.
    std::array<quint16, kMaxCodes> prefix{};
    std::array<uchar, kMaxCodes> suffix{};
    std::array<uchar, kMaxCodes> first{};
    std::array<quint16, kMaxCodes> len{};

    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i) {
        suffix[i] = first[i] = uchar(i);
        len[i] = 1;
    }
    int width = minCodeSize + 1;
    int next = clear + 2;
    int prev = -1;

    quint32 acc = 0;
    int bits = 0;
    std::size_t pos = 0;
    std::size_t produced = 0;

    for (;;) {
        while (bits < width) {
            if (pos >= length)
                return produced;
            acc |= quint32(data[pos++]) << bits;
            bits += 8;
        }
        const int code = int(acc & ((1u << width) - 1));
        acc >>= width;
        bits -= width;

        if (code == clear) {
            width = minCodeSize + 1;
            next = clear + 2;
            prev = -1;
            continue;
        }
        if (code == end)
            return produced;
        // The first code after a clear must be a literal; it adds no table entry because there is
        // no previous string to extend.
        if (prev < 0) {
            if (code >= clear)
                return produced;
            out[produced++] = uchar(code);
            if (produced == count)
                return produced;
            prev = code;
            continue;
        }

        int str; // the code whose string goes out now
        uchar head;
        // A code already in the table sends out its own string; any code above `next`, or `next`
        // once the table is full, ends decoding with what was produced.
        if (code < next) {
            str = code;
            head = first[code];
        } else if (code == next && next < kMaxCodes) {
            // The string of the previous code followed by its own first byte.
            str = prev;
            head = first[prev];
        } else {
            return produced;
        }

        const std::size_t n = len[str];
        const std::size_t room = count - produced;
        // Example: previous string AB (len 2) and code == next give str = prev and total = 3, so
        // positions 2, 1, 0 receive A, B, A.
        const bool kwkwk = str != code;
        const std::size_t total = n + (kwkwk ? 1 : 0);
        // Write the string back to front; the part beyond `count` is cut.
        {
            std::size_t at = total - 1;
            if (kwkwk) {
                if (at < room)
                    out[produced + at] = head;
                --at;
            }
            int c = str;
            for (std::size_t k = 0; k < n; ++k, --at) {
                if (at < room)
                    out[produced + at] = suffix[c];
                c = prefix[c];
            }
        }
        // Each code after the first adds the previous string plus the current head; width grows
        // when next reaches a power of two, e.g. 9 to 10 bits at next = 512.
        if (next < kMaxCodes) {
            prefix[next] = quint16(prev);
            suffix[next] = head;
            first[next] = first[prev];
            len[next] = quint16(len[prev] + 1);
            ++next;
            if (next == (1 << width) && width < 12)
                ++width;
        }
        prev = code;
        // Example: room 2 and total 3 write only positions 1 and 0, and `count` is returned
        // because `out` is full.
        if (total >= room)
            return count;
        produced += total;
    }
}

namespace {

// Packs codes into 254-byte data sub-blocks.
class CodeWriter {
public:
    explicit CodeWriter(QByteArray& out) : out_(out) {}

    // At most 7 bits stay pending between calls, so a 12-bit code never overflows the 32-bit
    // accumulator.
    void put(int code, int width)
    {
        acc_ |= quint32(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            byte(uchar(acc_ & 0xFF));
            acc_ >>= 8;
            bits_ -= 8;
        }
    }

    // Needed once at the end: pads the last byte with zero bits and writes the short sub-block
    // with its true length.
    void flush()
    {
        if (bits_ > 0) {
            byte(uchar(acc_ & 0xFF));
            acc_ = 0;
            bits_ = 0;
        }
        if (pending_ > 0) {
            out_.append(char(pending_));
            out_.append(reinterpret_cast<const char*>(block_.data()), pending_);
            pending_ = 0;
        }
    }

private:
    void byte(uchar b)
    {
        block_[pending_++] = b;
        if (pending_ == 254) {
            out_.append(char(254));
            out_.append(reinterpret_cast<const char*>(block_.data()), 254);
            pending_ = 0;
        }
    }

    QByteArray& out_;
    std::array<uchar, 254> block_{};
    int pending_ = 0;
    quint32 acc_ = 0;
    int bits_ = 0;
};

} // namespace

QByteArray lzwEncodeSubBlocks(const uchar* pixels, std::size_t count)
{
    constexpr int kHashSize = 5003;
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    QByteArray out;
    out.reserve(qsizetype(count) + 64);
    CodeWriter w(out);

    std::vector<qint32> hash(kHashSize, -1);
    std::vector<qint32> codes(kHashSize, 0);
    int width = 9;
    int maxCode = 511;
    int nextFree = 258;

    w.put(kClear, width);
    if (count == 0) {
        w.put(kEnd, width);
        w.flush();
        return out;
    }
    int ent = pixels[0];
    for (std::size_t p = 1; p < count; ++p) {
        const int c = pixels[p];
        // The byte sits above the 12-bit prefix code, so each pair has one key; the primary slot
        // (c << 4) ^ ent stays below 4096, inside the 5003 slots.
        const qint32 fcode = (qint32(c) << 12) + ent;
        int i = (c << 4) ^ ent;
        bool found = false;
        if (hash[i] == fcode) {
            found = true;
        } else if (hash[i] >= 0) {
            // Secondary probing as the classic compress program does it: an entry that
            // holds 0 ends the search like an empty one.
            const int disp = i == 0 ? 1 : kHashSize - i;
            do {
                i -= disp;
                if (i < 0)
                    i += kHashSize;
                if (hash[i] == fcode) {
                    found = true;
                    break;
                }
            } while (hash[i] > 0);
        }
        if (found) {
            ent = codes[i];
            continue;
        }
        w.put(ent, width);
        ent = c;
        // With all 4096 codes taken, a clear goes out at the current width instead of a new entry,
        // and table and width start over.
        if (nextFree == 4096) {
            w.put(kClear, width);
            std::fill(hash.begin(), hash.end(), -1);
            width = 9;
            maxCode = 511;
            nextFree = 258;
        } else {
            codes[i] = nextFree;
            hash[i] = fcode;
            // Example: storing code 512 pushes nextFree past 511, so later codes go out at 10
            // bits.
            if (nextFree > maxCode) {
                ++width;
                maxCode = (1 << width) - 1;
            }
            ++nextFree;
        }
    }
    w.put(ent, width);
    w.put(kEnd, width);
    w.flush();
    return out;
}

} // namespace cpq
