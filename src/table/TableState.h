#pragma once
// The table model's state: one record per seat position (element 0 the local player), the
// tile sizes every placing routine writes before it reads them, and the per-hand state of
// the wall, the discards and the show-hand marks.
#include "table/TileCode.h"
#include "protocol/UserDetail.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace cpq {

// One tile position in a seat's record.
struct TileSlot {
    std::int16_t state = SLOT_EMPTY;
    std::int16_t code = 0;   // tile code, 0 when none
    std::int16_t image = -1; // index of the tile picture showing it, -1 when none
};

struct PlayerRecord {
    UserName name;            // account name
    std::int32_t scoreChange = 0;
    std::uint8_t seat = 0;    // seat bit 1, 2 or 4; 0 before the seat is known
    bool isDealer = false;
    std::int16_t discardLeft = 0, discardTop = 0;           // where the next discard goes
    std::int16_t discardStartLeft = 0, discardStartTop = 0; // the row's first place
    std::int16_t handLeft = 0, handTop = 0;                 // origin of the concealed row
    std::array<TileSlot, 18> tileSlots{}; // "slots" is taken by Qt's keyword macro
    std::int16_t meldCursor = 0;     // last slot of the next free meld group
    std::int16_t firstConcealed = 0; // first slot of the concealed tiles
    std::int16_t selectFirst = 0;    // show-hand selection: first slot after the kept triplets
    std::int16_t sum = 0;            // concealed tiles
    std::int16_t sum2 = 0;           // show-hand selection: concealed tiles outside the triplets
    std::int16_t kongTopCount = 0;   // entries 0..3 of the seat's KongTopImages in use
    std::int16_t kongTopCount2 = 0;  // entries 4..7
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
    std::int16_t DealState = -1;     // -1 while dealing, 3 once the hands hold 40 tiles
    bool DrawFromFront = true;       // false after a kong: the replacement comes from the back end
    bool isLastDiscardTaken = false; // a kong took the centre tile; the next draw leaves it alone
    std::int16_t WallFront = 0;      // the image the front end gives next
    std::int16_t WallBack = 0;       // the image the back end gives next
    std::int16_t LastDiscardTile = 0;
    std::int16_t LastDiscardImage = -1; // the discard standing in the centre, -1 when none
    std::uint8_t LastDiscardPos = 0;    // the position that discarded it
    // Where the last discard lies: its seat's discard cursor before the discard moved it.
    std::int16_t LastDiscardLeft = 0;
    std::int16_t LastDiscardTop = 0;
    std::int16_t DrawnTileImage = -1;   // the image of the own tile drawn last, -1 when none
    std::array<std::array<std::int16_t, 18>, 2> RevealedTiles{}; // by position - 1
    // The right seat's discards in the order laid: room for every discard of a hand.
    std::vector<std::int16_t> RightSeatDiscards;
    std::int16_t RightSeatDiscardCount = 0;
    std::array<std::array<std::int16_t, 8>, 3> KongTopImages{};
    std::int16_t WinnerSeatBits = 0;
    // Hint lists of the seats at positions 1 and 2 that showed their hands: entry 0 the
    // count, 1..18 tile codes. Row 0 is not used.
    std::array<std::array<std::int16_t, 19>, 3> HintTiles{};
    std::array<std::int16_t, 3> isHandShown{}; // 1 once that position's show-hand discard came
    bool isWinDiscardPending = false;
    // The hands were laid open (command 15); a settlement arrived (command 9).
    bool isHandRevealed = false;
    bool isHandSettled = false;

    // The local player's show-hand, as the table shows it (written by the prompts and the
    // claims above the table): the own hand is laid down, and the tiles it may discard.
    bool isShowHandMode = false;
    std::array<std::int16_t, 14> DiscardCandidates{};
    // The own tile sent as a discard and not yet confirmed by the server (low byte), 0 when none.
    std::int16_t isMyClickMJ = 0;

    // The blink of the discard just laid into its row (the pump's blink step).
    bool isBlinkOn = false;     // from the first hand start of the table
    int BlinkTicks = 0;         // pump ticks; a blink step every 8 (0.4 s)
    std::int16_t BlinkCount = 0; // blink steps still to do
    std::int16_t BlinkImage = -1; // the image that blinked last, -1 when none

    // The seat panels' VIP badge animation.
    bool isVipAnimOn = false;
    std::array<std::int16_t, 3> VipAnimTicks{};
    std::array<std::int16_t, 3> VipAnimFrame{};
};

} // namespace cpq
