/*
 * Turns announced seat names, avatar codes, VIP levels and wealth values into seat bits, picture
 * indices, colours and label places, and draws voice sub-codes for the three positions. All
 * functions but drawVoices only read their arguments and return a result. drawVoices writes the
 * detail records, the used flags and the sub-code array it is given, and relies on drawSlot to
 * give players of one sex distinct slots.
 */
#include "dispatch/SeatRules.h"

#include "protocol/Blocks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace cpq {
namespace {

// A slot drawn at random from 0..count-1; a used one gives way to the first free slot, and
// with every slot used the drawn one stays. The slot is marked used.
int drawSlot(std::array<bool, 6>& used, int count, const std::function<double()>& random)
{
    // Without a random source r is 0, so slot 0 is drawn first.
    const double r = random ? random() : 0.0;
    // The clamp keeps r outside 0..1 in range; for example r = 0.99 with count 6 gives floor(5.94)
    // = 5.
    int slot = std::clamp(static_cast<int>(std::floor(r * count)), 0, count - 1);
    // A taken slot is replaced by the lowest free index, not by another random draw.
    if (used[static_cast<std::size_t>(slot)]) {
        for (int i = 0; i < count; ++i) {
            if (!used[static_cast<std::size_t>(i)]) {
                slot = i;
                break;
            }
        }
    }
    // The flag is set even when every slot was already taken.
    used[static_cast<std::size_t>(slot)] = true;
    return slot;
}

} // namespace

std::optional<std::array<std::uint8_t, 3>> seatBitsFromNames(const std::array<UserName, 3>& seatNames,
                                                             const UserName& ownName)
{
    // Scanning from 2 down to 0 stops at the highest matching index.
    for (int i = 2; i >= 0; --i) {
        if (seatNames[static_cast<std::size_t>(i)] != ownName)
            continue;
        std::array<std::uint8_t, 3> bits{};
        // Position j gets bit 1 << ((i - j) mod 3). With the own name at i = 1, positions 0, 1 and
        // 2 get 2, 1 and 4.
        for (int j = 0; j < 3; ++j)
            bits[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(1 << ((i + 3 - j) % 3));
        return bits;
    }
    return std::nullopt;
}

int avatarIndex(const QString& code)
{
    // A non-digit gives -100, which drives the index negative so the final check returns 0.
    const auto digit = [&](int at) { return code[at].isDigit() ? code[at].digitValue() : -100; };
    int index = 0;
    // For example "m7" gives 6, and "w10" gives 10 + 0 - 1 = 9, then 19 after the women's shift.
    if (code.size() == 2)
        index = digit(1) - 1;
    else if (code.size() == 3)
        index = 10 * digit(1) + digit(2) - 1;
    else
        return 0;
    // For example "m12" gives 11, which becomes 0 here.
    if (index >= 10)
        index = 0;
    // Only a lowercase 'w' moves the index into 10..19; any other first letter stays in 0..9.
    if (code[0] == u'w')
        index += 10;
    return index >= 0 && index <= 19 ? index : 0;
}

std::optional<std::uint32_t> vipNameColour(int viplevel)
{
    static constexpr std::array<std::uint32_t, 7> colours{0x80FFFF, 0x70F589, 0x0265ED, 0xFFFF00,
                                                          0xEB2424, 0xB52EEE, 0xFF8400};
    // The caller leaves the name colour unchanged on nullopt.
    if (viplevel < 0 || viplevel > 6)
        return std::nullopt;
    return colours[static_cast<std::size_t>(viplevel)];
}

WealthLabelPlace wealthLabelPlace(std::int32_t value, double scaleX, double scaleY, double pictureLeft,
                                  double pictureTop)
{
    // A value of 100 or more takes the smaller font (13) and sits 6 * scaleY lower; smaller values
    // take 18.
    const bool wide = value >= 100;
    // When shrunk, the offsets add a fixed 12 or 8. For example scaleX 0.5 with a wide value gives
    // pictureLeft + 26 - 2 + 12 = pictureLeft + 36.
    if (scaleX < 1) {
        if (wide)
            return {13, pictureLeft + 52 * scaleX - 4 * scaleX + 12, pictureTop + 6 * scaleY};
        return {18, pictureLeft + 52 * scaleX + 8, pictureTop};
    }
    if (wide)
        return {13, pictureLeft + 52 * scaleX, pictureTop + 6 * scaleY};
    return {18, pictureLeft + 54 * scaleX, pictureTop + 2 * scaleX};
}

std::int32_t wealthMultiplier(const Packet& raw, int offset)
{
    constexpr std::uint32_t top = std::numeric_limits<std::int32_t>::max();
    // Bytes FF FF FF FF read 4294967295 and return 2147483647, so the result is never negative.
    const std::uint32_t v = blocks::u32le(raw, offset);
    return static_cast<std::int32_t>(v > top ? top : v);
}

void drawVoices(std::array<UserDetail, 3>& detail, std::array<bool, 6>& womanUsed, std::array<bool, 6>& manUsed,
                std::array<QString, 3>& subCodes, const std::function<double()>& random)
{
    // The slot picks the sub-code. Codes repeat in the tables, so distinct slots can still share a
    // sub-code.
    static const std::array<QString, 6> woman{"10", "20", "30", "10", "20", "20"};
    static const std::array<QString, 5> man{"10", "20", "30", "10", "20"};
    // Clearing both flag sets makes each draw start with every slot free.
    womanUsed = {};
    manUsed = {};
    for (std::size_t k = 0; k < 3; ++k) {
        UserDetail& d = detail[k];
        if (d.sex == 0) {
            d.voiceset = QStringLiteral("27");
            d.voicesub = woman[static_cast<std::size_t>(drawSlot(womanUsed, 6, random))];
        } else if (d.sex == 1) {
            d.voiceset = QStringLiteral("27");
            d.voicesub = man[static_cast<std::size_t>(drawSlot(manUsed, 5, random))];
        }
        // The sub-code is copied even for a sex whose voice fields were left as they were.
        subCodes[k] = d.voicesub;
        // The variant is set for every sex, including those outside 0 and 1.
        d.voicevariant = d.sex == 0 ? 2 : 3;
    }
}

} // namespace cpq
