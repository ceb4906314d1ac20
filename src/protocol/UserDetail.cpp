#include "protocol/UserDetail.h"

#include "platform/Gbk.h"
#include "protocol/Blocks.h"

#include <limits>

namespace cpq {
namespace {

// One character of code page 936 from its two bytes.
QString doubleByte(int first, int second)
{
    const char bytes[2] = {static_cast<char>(first), static_cast<char>(second)};
    return gbk::decode(QByteArray(bytes, 2));
}

// Single-byte text (the avatar and voice codes): a zero byte ends it.
QString singleByteText(const Packet& raw, int from, int width) { return blocks::gbkAt(raw, from, width); }

// Mixed text as a name: a byte below 0x80 is one character; a byte of 0x80 or more forms a
// double-byte character with the byte after it, except in the field's last place, where it
// stands alone (and shows as an unknown character). The name ends at its first zero byte.
UserName mixedName(const Packet& raw, int from, int width)
{
    QByteArray out;
    for (int i = 0; i < width;) {
        const int b = blocks::u8(raw, from + i);
        if (b == 0)
            break;
        out += static_cast<char>(b);
        if (b >= 0x80 && i < width - 1) {
            const int trail = blocks::u8(raw, from + i + 1);
            if (trail == 0)
                break;
            out += static_cast<char>(trail);
            i += 2;
        } else {
            ++i;
        }
    }
    return UserName(out);
}

// Double-byte text: read in pairs; a pair whose first byte is zero ends it, every other pair
// is converted as code page 936 (a zero second byte adds no character).
QString pairText(const Packet& raw, int from, int width)
{
    QString out;
    for (int i = 0; i + 1 < width; i += 2) {
        const int first = blocks::u8(raw, from + i);
        if (first == 0)
            break;
        const int second = blocks::u8(raw, from + i + 1);
        out += second == 0 ? gbk::decode(QByteArray(1, static_cast<char>(first))) : doubleByte(first, second);
    }
    return out;
}

// An unsigned 64-bit number, least significant byte first, in double precision.
double unsigned64(const Packet& raw, int from)
{
    double v = 0;
    for (int k = 7; k >= 0; --k)
        v = v * 256 + blocks::u8(raw, from + k);
    return v;
}

// A 32-bit count: read unsigned and held at the largest signed 32-bit value.
std::int32_t count32(const Packet& raw, int from)
{
    constexpr std::uint32_t top = std::numeric_limits<std::int32_t>::max();
    const std::uint32_t v = blocks::u32le(raw, from);
    return static_cast<std::int32_t>(v > top ? top : v);
}

} // namespace

void ParseUserDetail(UserDetail& d, const Packet& raw)
{
    d.loginname = UserName(blocks::bytesAt(raw, 168, 16));
    d.username = mixedName(raw, 16, 32);
    d.avatar = singleByteText(raw, 48, 16);
    if (d.avatar.isEmpty())
        d.avatar = QStringLiteral("m1");
    d.sex = static_cast<std::uint8_t>(blocks::u8(raw, 64));
    d.area = pairText(raw, 72, 8);
    d.spare2 = 0;
    d.points = unsigned64(raw, 80);
    d.viptier = unsigned64(raw, 88);
    d.gold = unsigned64(raw, 96);
    d.spare1 = unsigned64(raw, 104);
    d.spare3 = unsigned64(raw, 136);
    d.roomkey = unsigned64(raw, 144);
    d.title = pairText(raw, 112, 16);
    d.logins = count32(raw, 152);
    d.drops = count32(raw, 156);
    d.wins = count32(raw, 160);
    d.losses = count32(raw, 164);
    d.tag = pairText(raw, 184, 24);
    d.voiceset = singleByteText(raw, 210, 8);
    d.voicesub = singleByteText(raw, 218, 8);
    d.userid = unsigned64(raw, 226);
    d.viplevel = static_cast<std::int16_t>(blocks::u8(raw, 209));
}

void ClearLeftUserDetail(UserDetail& d)
{
    UserDetail kept;
    kept.loginname = d.loginname;
    kept.tag = d.tag;
    kept.voiceset = d.voiceset;
    kept.voicesub = d.voicesub;
    kept.voicevariant = d.voicevariant;
    kept.viewmode = d.viewmode;
    kept.userid = d.userid;
    d = kept;
}

} // namespace cpq
