#pragma once
// The winners list of the prize draws: the recent wins and the big awards kept from the
// server's message 94, the request for newer wins, and the rows drawn on the winners panel.
#include "platform/UserName.h"
#include "protocol/Packet.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace cpq {

struct GoodsState;
struct Rewards;

struct PrizeWinner {
    std::int32_t ID = 0; // larger is newer; 0 marks an empty slot
    QString AwardName;
    std::int32_t WinTime = 0; // seconds since 1970-01-01 UTC
    UserName NickName;
    std::int16_t Smoke = 0;
    std::int32_t Gold = 0;
    std::uint8_t GoodsNum = 0;
    std::vector<std::int32_t> GoodsIds = std::vector<std::int32_t>(1);    // 1..GoodsNum used
    std::vector<std::int32_t> GoodsCounts = std::vector<std::int32_t>(1); // 1..GoodsNum used
    std::uint8_t AwardLevel = 0; // 255 an ordinary win, else the level of a big award
};

struct PrizeSortState {
    std::array<PrizeWinner, 10> prizesorts; // recent wins in 1..9, newest first
    std::array<PrizeWinner, 4> bigPrizes;   // big awards in 1..3
    int bigPrizeNum = 0;
    bool prizeNeedUpdate = false;  // the server said the list is out of date
    bool FirstPrizeRequest = true; // the panel has not been opened since the reset
    std::array<std::int16_t, 6> PrizeColWidths{120, 130, 105, 140, 120, 90};
    float PrizeColLeft = 60;
    float PrizeTop = 60;
    std::int16_t PrizeRowHeight = 20;
};

// The row colours: the first three rows of a ranking, then white.
inline const std::array<QColor, 4> SortColors{QColor(255, 229, 0), QColor(3, 255, 0), QColor(0, 254, 255),
                                              QColor(255, 255, 255)};

// Message 94 to the server: the wins newer than `fromId` (0 for all).
Packet WinnersRequestBlock(std::int32_t fromId);
void Send94(Rewards& r, std::int32_t fromId);

// The wins of a message 94 of kind 4, in order; `outOfDate` when byte 17 is 255. Only
// entries lying wholly within the block are read; the first that does not ends the list.
// Any other kind gives no wins and says nothing.
std::vector<PrizeWinner> decodeWinners(const Packet& block, bool& outOfDate);

// Puts one win into the recent wins and, when one leaves them, the big awards.
void InsertPrizeWinner(PrizeSortState& s, const PrizeWinner& rec);

// Message 94 from the server: every win inserted; a shown panel is drawn again.
void MsgDecode_94(Rewards& r, const Packet& block);

// One text of the panel, centred on x, its top at y (pixels of the panel).
struct PrizeSortText {
    double x = 0;
    double y = 0;
    QColor color;
    QString text;
};
// The time of a win as the panel shows it: "MM-DD hh:mm" in UTC+8.
QString prizeWinTime(std::int32_t winTime);
// The texts of the rows, six per row, in row and column order.
std::vector<PrizeSortText> prizeSortTexts(const PrizeSortState& s, const GoodsState& goods);
// Draws the rows on the winners panel over its background.
void DrawPrizeSort(Rewards& r);

// The winners button: hides a shown panel, else asks for newer wins when due and shows the
// panel with what is known.
void bt_prizesort_Click(Rewards& r);

// The winners list's set-up (the prize strip's reset): button, panel and both lists.
void InitPrizeSort(Rewards& r, float ScaleX, float ScaleY);

} // namespace cpq
