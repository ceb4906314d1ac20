#pragma once
// The table model's state: one record per seat position, element 0 the local player.
#include "protocol/UserDetail.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace cpq {

// One tile position in a seat's record.
struct TileSlot {
    std::int16_t state = 0; // 0 empty, 1 concealed, 2 chow, 3 pung, 4-6 the three kongs
    std::int16_t code = 0;  // tile code, 0 when none
    std::int16_t image = -1; // index of the tile picture showing it, -1 when none
};

struct PlayerRecord {
    QString name;             // account name, one character per GBK byte
    std::int32_t scoreChange = 0;
    std::uint8_t seat = 0;    // seat bit 1, 2 or 4; 0 before the seat is known
    bool isDealer = false;
    std::int16_t discardLeft = 0, discardTop = 0;
    std::int16_t discardStartLeft = 0, discardStartTop = 0;
    std::int16_t handLeft = 0, handTop = 0;
    std::array<TileSlot, 18> tileSlots{}; // "slots" is taken by Qt's keyword macro
    std::int16_t meldCursor = 0;
    std::int16_t firstConcealed = 0;
    std::int16_t selectFirst = 0;
    std::int16_t sum = 0;
    std::int16_t sum2 = 0;
    std::int16_t kongTopCount = 0;
    std::int16_t kongTopCount2 = 0;
};

struct TableState {
    std::array<PlayerRecord, 3> custom; // by position relative to the local player
    // The players' details by the same positions (for a spectator, 0 is the watched player).
    std::array<UserDetail, 3> Detail;

    // Tile sizes in pixels of the table picture, one pair per size slot: 0 the bottom side
    // and the own hand, 1 the left, 2 the top, 3 the right.
    std::array<std::int16_t, 4> TileWidth{};
    std::array<std::int16_t, 4> TileHeight{};

    // The hand.
    bool DrawFromFront = true;       // false after a kong: the replacement comes from the back end
    std::int16_t WallFront = 0;      // the image the front end gives next
    std::int16_t WallBack = 0;       // the image the back end gives next
    std::int16_t LastDiscardTile = 0;
    std::int16_t LastDiscardImage = -1; // the discard standing in the centre, -1 when none
    std::uint8_t LastDiscardPos = 0;    // the position that discarded it
    // Where the last discard lies: its seat's discard cursor before the discard moved it.
    std::int16_t LastDiscardLeft = 0;
    std::int16_t LastDiscardTop = 0;
    // The right seat's discards in the order laid: room for every discard of a hand.
    std::vector<std::int16_t> RightSeatDiscards;
    std::int16_t RightSeatDiscardCount = 0;
    std::array<std::array<std::int16_t, 8>, 3> KongTopImages{};
    // The seat panels' VIP badge animation.
    bool isVipAnimOn = false;
    std::array<std::int16_t, 3> VipAnimTicks{};
    std::array<std::int16_t, 3> VipAnimFrame{};
};

} // namespace cpq
