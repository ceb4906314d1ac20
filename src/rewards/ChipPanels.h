#pragma once
// The chip stake and the cigarette purchase on the prize strip: the stake box and its
// buttons, the purchase panel, and the order held back while a game runs.
#include <QString>

#include <cstdint>

namespace cpq {

struct Rewards;

// The cigarette order of the running game, sent at the hand's third settlement.
struct CigaretteOrder {
    std::int32_t g_buy_smoke_num = 0; // ordered during the game, not yet sent
    bool g_can_buy_flg = false;       // an order waits for the settlement
    bool g_start_buy_flg = false;     // a game is running: purchases are held back
};

// The most cigarettes one order may reach for the spendable gold at the price: the
// quotient rounded (halves to even), at least 1, at most 1000; 1 without a price.
std::int32_t purchaseMaximum(double spendable, double price);

// The text rules of the two boxes; each runs inside every write that changes its box.
void Txt_chip_Change(Rewards& r);
void Txt_buy_num_Change(Rewards& r);
// Whether a typed character reaches the quantity box: digits and Backspace only.
bool Txt_buy_num_KeyPress(int keyAscii);

void Img_add_bt_Click(Rewards& r);
void Img_reduce_bt_Click(Rewards& r);
void Img_chip_bt_Click(Rewards& r);
void Img_buy_bt_Click(Rewards& r);
void Img_buy_close_bt_Click(Rewards& r);
void Img_buy_add_bt_Click(Rewards& r);
void Img_buy_reduce_bt_Click(Rewards& r);
void Img_buy_buy_bt_Click(Rewards& r);

// The hand's third settlement: the held order sent, the stake button usable again.
void settleCigaretteOrder(Rewards& r);
// The order dropped (start-up, leaving the table).
void clearCigaretteOrder(Rewards& r);

// What a settlement tells the shop (one per seat, counted by the results; the third of a
// hand sends the held order, frees the stake button and refreshes the stake, the last thing
// done for that message). The continue and departure messages set `g_start_buy_flg`
// themselves.
void shopAtSettlement(Rewards& r, bool isThirdOfHand);

// Connects the strip's and the panel's controls to their handlers.
void wireChipPanels(Rewards& r);

} // namespace cpq
