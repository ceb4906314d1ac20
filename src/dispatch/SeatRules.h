#pragma once
// The small rules of seating a table: positions, avatar pictures, coin captions, name
// colours, the wealth label's place and the voice draw.
#include "protocol/Packet.h"
#include "protocol/UserDetail.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace cpq {

// The seat bits of positions 0..2 that the three player name messages settle, from the
// announced names by seat index: the own seat is the highest index whose name equals the
// own name exactly. No match gives nothing.
std::optional<std::array<std::uint8_t, 3>> seatBitsFromNames(const std::array<UserName, 3>& seatNames,
                                                             const UserName& ownName);

// The avatar index 0..19 of an avatar code: m1..m10 give 0..9, w1..w10 give 10..19, a
// number above 10 counts as 1. A code that gives no index in 0..19 (m0, a letter where a
// digit belongs, another length) gets 0.
int avatarIndex(const QString& code);

// The name colour of a VIP level 0..6; other levels keep the colour they have.
std::optional<std::uint32_t> vipNameColour(int viplevel);

// The wealth label's font size and place for its number, over the wealth picture.
struct WealthLabelPlace {
    double fontSize;
    double left;
    double top;
};
WealthLabelPlace wealthLabelPlace(std::int32_t value, double scaleX, double scaleY, double pictureLeft,
                                  double pictureTop);

// The wealth multiplier of a block (four bytes little-endian: 234..237 of a user-information
// block, 16..19 of a continue question), read unsigned and held at 2,147,483,647.
std::int32_t wealthMultiplier(const Packet& raw, int offset = 234);

// The seat draw's voices for the three positions: voice set "27" and the sub-code of a slot
// drawn with `random` (0 <= r < 1), a different slot for each player of one sex while one is
// free; variant 2 for women, 3 otherwise. A sex other than 0 and 1 keeps its voice fields.
// The used flags are cleared first; the sub-codes are written into `subCodes`.
void drawVoices(std::array<UserDetail, 3>& detail, std::array<bool, 6>& womanUsed, std::array<bool, 6>& manUsed,
                std::array<QString, 3>& subCodes, const std::function<double()>& random);

} // namespace cpq
