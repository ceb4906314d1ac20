#pragma once
// The shop's pointer handling: the hover pictures of the strip's and the panel's buttons,
// the draw-rules panel over the pool digits, and the recharge links.
#include <QString>

#include <functional>

namespace cpq {

struct Rewards;

// Opens a web page in the user's browser.
using PageOpener = std::function<void(const QString&)>;

// A pointer move over the prize strip at (x, y) in its twips: the draw-rules panel opens
// inside the pool digits' area and a hover-opened one closes outside it; the strip's
// buttons go back to their normal pictures.
void Pic_prize_MouseMove(Rewards& r, double x, double y);
void Lb_prize_MouseMove(Rewards& r);
void Img_yan_Click(Rewards& r);
// The surfaces beneath the buttons put them back to normal.
void Label1_MouseMove(Rewards& r);
void Pic_buy_MouseMove(Rewards& r);
// The winners button goes back to normal (a move over the table picture).
void resetPrizeSortButton(Rewards& r);

// The eleven buttons' hover pictures: the pointer over a button.
void Img_add_bt_MouseMove(Rewards& r);
void Img_reduce_bt_MouseMove(Rewards& r);
void Img_chip_bt_MouseMove(Rewards& r);
void Img_buy_bt_MouseMove(Rewards& r);
void Img_yan_MouseMove(Rewards& r);
void Img_buy_buy_bt_MouseMove(Rewards& r);
void Img_buy_add_bt_MouseMove(Rewards& r);
void Img_buy_reduce_bt_MouseMove(Rewards& r);
void Img_buy_close_bt_MouseMove(Rewards& r);
void img_chzhi_MouseMove(Rewards& r, int index);
void bt_prizesort_MouseMove(Rewards& r);

// A recharge link: 1 the payment records, 2 online payment. A second click without a move
// between opens nothing.
void img_chzhi_Click(Rewards& r, int index, const PageOpener& open);

// Connects the pointer events of the strip, the panel and their buttons.
void wireShopHover(Rewards& r, PageOpener open);

} // namespace cpq
