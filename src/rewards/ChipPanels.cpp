/*
 * Runs the cigarette chip panel (a chip count box with add, reduce and send buttons) and the
 * purchase panel (a quantity box with ±100 buttons and a buy button). The numbers live only as box
 * text: each handler reads them again with numeric or whole and writes back normalised text. Price
 * and owned count come from r.goods for goods id 3; coins and the room base come from hooks, and
 * the base is 200 when its hook is unset. When r.order.g_start_buy_flg is off, buying sends at
 * once. When it is on, quantities build up in g_buy_smoke_num, and shopAtSettlement sends them
 * through settleCigaretteOrder on the hand's third result. wireChipPanels must run before any of
 * these events can reach the handlers.
 */
#include "rewards/ChipPanels.h"

#include "media/PictureLoad.h"
#include "media/Utility.h"
#include "media/XmlText.h"
#include "rewards/Goods.h"
#include "rewards/RewardSequence.h"
#include "rewards/Rewards.h"

#include <algorithm>
#include <cmath>

namespace cpq {
namespace {

// The goods id for prices, owned counts and every Send93 call in this file.
constexpr std::int32_t Cigarettes = 3;

// The number at the start of a text (0 when none).
double numeric(const QString& text) { return leadingNumber(text); }
// The numeric value truncated toward zero.
double whole(const QString& text) { return std::trunc(numeric(text)); }
// Whether the whole text is a number.
bool isNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v);
}

double price(const Rewards& r) { return GetGoodsPrice(r.goods, Cigarettes); }
std::int32_t owned(const Rewards& r) { return GetGoodsCount(r.goods, Cigarettes); }
double coins(const Rewards& r) { return r.hooks.ownCoins ? r.hooks.ownCoins() : 0.0; }
double roombase(const Rewards& r) { return r.hooks.roombase ? r.hooks.roombase() : 200.0; }
double spendable(const Rewards& r) { return coins(r) - roombase(r); }
// Coins at or above the base show only the part above it (500 with base 200 shows 300); below the
// base the full coins show (150 stays 150).
double shownGold(const Rewards& r) { return coins(r) >= roombase(r) ? coins(r) - roombase(r) : coins(r); }
std::int32_t maximum(const Rewards& r) { return purchaseMaximum(spendable(r), price(r)); }

void roomChip(Rewards& r)
{
    // A RoomChipMax below 1 counts as not looked up yet, so the table lookup runs again each time
    // until it gives at least 1.
    if (r.prize.RoomChipMax < 1)
        GetRoomChip(r.prize, r.hooks.roomChipTable ? r.hooks.roomChipTable() : std::vector<RoomChipEntry>{},
                    r.hooks.roomKey ? r.hooks.roomKey() : 0.0);
}

void showSysMsg(Rewards& r, const QString& line)
{
    if (r.hooks.showSysMsg)
        r.hooks.showSysMsg(line);
}

void captions(Rewards& r)
{
    RewardsView& v = r.view;
    // The total is quantity times unit price, for example 3 × 12.5 = 37.5.
    v.Lb_buy_all->setCaption(QStringLiteral("合计：") + decimalText(numeric(v.Txt_buy_num->text()) * price(r)));
    v.Lb_buy_my->setCaption(QStringLiteral("可用金额：") + decimalText(shownGold(r)) + QStringLiteral("金"));
}

void openPurchasePanel(Rewards& r, bool show)
{
    RewardsView& v = r.view;
    if (show) {
        // The panel is moved and shown only when asked; otherwise only the quantity and captions
        // are reset.
        v.Pic_buy->move(338, 360);
        v.Pic_buy->show();
    }
    v.Lb_buy_all->setCaption(QString());
    v.Txt_buy_num->setText(QStringLiteral("1"));
    captions(r);
}

kit::TextBox& chip(Rewards& r) { return *r.view.Txt_chip; }
kit::TextBox& quantity(Rewards& r) { return *r.view.Txt_buy_num; }

} // namespace

std::int32_t purchaseMaximum(double spendable, double price)
{
    // A zero, negative or NaN price, or a spendable amount that is not finite, gives 1.
    if (!(price > 0) || !std::isfinite(spendable))
        return 1;
    double q = 1;
    // Spendable at or below the price leaves 1; otherwise the ratio is rounded to the nearest
    // whole, so 1050 / 100 = 10.5 rounds to 10 under the default round-to-even mode. The result is
    // capped at 1000.
    if (spendable > price)
        q = std::nearbyint(spendable / price);
    if (q > 1000)
        return 1000;
    if (q <= 0)
        return 1;
    return static_cast<std::int32_t>(q);
}

void Txt_chip_Change(Rewards& r)
{
    kit::TextBox& box = chip(r);
    const std::int32_t have = owned(r);
    // The steps run in order: text that is not a number becomes its leading number, then it is
    // truncated, negatives become 1, it is capped at RoomChipMax, and finally it is capped at the
    // owned count. For example, with 5 owned and a room max of 20, typing 7.8 gives 7, then 5, and
    // the purchase panel opens. Reaching the owned count exactly also opens the panel, and the
    // panel is shown only when the price is positive.
    if (!box.text().isEmpty() && !isNumber(box.text()))
        box.setText(decimalText(numeric(box.text())));
    if (!box.text().isEmpty())
        box.setText(decimalText(whole(box.text())));
    if (numeric(box.text()) < 0)
        box.setText(QStringLiteral("1"));
    roomChip(r);
    if (numeric(box.text()) > r.prize.RoomChipMax)
        box.setText(decimalText(r.prize.RoomChipMax));
    if (numeric(box.text()) >= have) {
        openPurchasePanel(r, price(r) > 0);
        box.setText(decimalText(have));
    }
}

void Img_add_bt_Click(Rewards& r)
{
    roomChip(r);
    const double v = numeric(chip(r).text());
    if (v <= r.prize.RoomChipMax)
        chip(r).setText(decimalText(v + 1));
}

void Img_reduce_bt_Click(Rewards& r)
{
    const double v = numeric(chip(r).text());
    // The reduce button never takes the count below 1.
    if (v > 1)
        chip(r).setText(decimalText(v - 1));
}

void Img_chip_bt_Click(Rewards& r)
{
    kit::ImageItem& button = *r.view.Img_chip_bt;
    // The button stays disabled after a send until settleCigaretteOrder enables it again.
    if (!button.isEnabled())
        return;
    roomChip(r);
    const std::int32_t have = owned(r);
    const double v = numeric(chip(r).text());
    // Nothing is sent unless the count is positive, within RoomChipMax and within the owned count.
    if (!(v > 0 && v <= r.prize.RoomChipMax && v <= have))
        return;
    Send93(r, 3, Cigarettes, static_cast<std::int32_t>(v));
    button.setEnabled(false);
    LoadResGif(1654, PictureResourceType, button);
    // Tag "2" marks the sent state; settleCigaretteOrder sets it back to "0".
    button.tag = QStringLiteral("2");
    IProgramFolder* folder = r.link.platform.folder;
    if (folder)
        SaveUserChip(folder->path() + QStringLiteral("/userinfo.ini"), r.hooks.ownName ? r.hooks.ownName() : UserName(),
                     static_cast<std::int16_t>(std::min(v, 32767.0)));
}

void Img_buy_bt_Click(Rewards& r)
{
    // The buy button toggles the panel: a visible panel is hidden, and a zero price keeps it
    // closed.
    if (r.view.Pic_buy->isVisible()) {
        r.view.Pic_buy->hide();
        return;
    }
    if (price(r) == 0)
        return;
    openPurchasePanel(r, true);
}

void Img_buy_close_bt_Click(Rewards& r) { r.view.Pic_buy->hide(); }

// Only digits and backspace (8) are accepted.
bool Txt_buy_num_KeyPress(int keyAscii) { return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8; }

void Txt_buy_num_Change(Rewards& r)
{
    kit::TextBox& box = quantity(r);
    if (!isNumber(box.text()))
        box.setText(decimalText(numeric(box.text())));
    box.setText(decimalText(whole(box.text())));
    const std::int32_t max = maximum(r);
    const CigaretteOrder& o = r.order;
    // In direct mode the box is kept within 1..max. In order mode the pending count plus the box
    // must stay within max: with max 10 and 7 pending, typing 5 gives 3, and with 10 already
    // pending the box shows 0.
    if (!o.g_start_buy_flg) {
        if (numeric(box.text()) <= 0)
            box.setText(QStringLiteral("1"));
        if (numeric(box.text()) > max)
            box.setText(decimalText(max));
    } else {
        const double s = whole(box.text()) + o.g_buy_smoke_num;
        if (s <= 0)
            box.setText(QStringLiteral("1"));
        if (s > max)
            box.setText(max - o.g_buy_smoke_num < 1 ? QStringLiteral("0") : decimalText(max - o.g_buy_smoke_num));
    }
    captions(r);
}

void Img_buy_add_bt_Click(Rewards& r)
{
    kit::TextBox& box = quantity(r);
    // Goes up to the next multiple of 100 above the current value: 250 → 350 → 300, and 30 → 130 →
    // 100.
    double c = std::trunc(numeric(box.text()) + 100);
    c -= std::fmod(c, 100.0);
    const std::int32_t max = maximum(r);
    const CigaretteOrder& o = r.order;
    box.setText(decimalText(c));
    if (!o.g_start_buy_flg) {
        if (numeric(box.text()) <= 0)
            box.setText(QStringLiteral("1"));
        if (numeric(box.text()) > max)
            box.setText(decimalText(max));
    } else {
        if (c + o.g_buy_smoke_num <= 0)
            box.setText(QStringLiteral("1"));
        if (c + o.g_buy_smoke_num > max)
            box.setText(max - o.g_buy_smoke_num <= 0 ? QStringLiteral("0") : decimalText(max - o.g_buy_smoke_num));
    }
    captions(r);
}

void Img_buy_reduce_bt_Click(Rewards& r)
{
    kit::TextBox& box = quantity(r);
    const double v = numeric(box.text());
    // Values below 100 stay as they are; 150 becomes 50, and 100 becomes 0 and then 1.
    if (v >= 100) {
        box.setText(decimalText(v - 100));
        if (numeric(box.text()) <= 0)
            box.setText(QStringLiteral("1"));
    }
    captions(r);
}

void Img_buy_buy_bt_Click(Rewards& r)
{
    kit::TextBox& box = quantity(r);
    const double p = price(r);
    // The funds check compares against one unit's price, whatever the quantity.
    if (spendable(r) < p) {
        showSysMsg(r, QStringLiteral("您的可用金额不足！"));
        return;
    }
    const std::int32_t max = maximum(r);
    CigaretteOrder& o = r.order;
    if (!o.g_start_buy_flg) {
        if (whole(box.text()) <= 0)
            box.setText(QStringLiteral("1"));
        if (whole(box.text()) > max)
            box.setText(decimalText(max));
        const double q = whole(box.text());
        if (q > 0 && q <= max) {
            Send93(r, 2, Cigarettes, static_cast<std::int32_t>(q));
            // The remaining-gold caption changes only when the computed remainder is positive;
            // otherwise the previous caption stays.
            const double rest = spendable(r) - p * q;
            if (rest > 0)
                r.view.Lb_buy_my->setCaption(QStringLiteral("可用金额：") + decimalText(rest) + QStringLiteral("金"));
        }
        return;
    }
    // In order mode the box quantity is added to the pending count, and the sum is clamped to the
    // int32 range. With 3 pending, 4 in the box and max 10, the pending count becomes 7. The box
    // keeps its value, so pressing buy again adds it once more.
    if (whole(box.text()) + o.g_buy_smoke_num <= 0)
        box.setText(QStringLiteral("1"));
    if (whole(box.text()) + o.g_buy_smoke_num >= max)
        box.setText(max - o.g_buy_smoke_num <= 0 ? QStringLiteral("0") : decimalText(max - o.g_buy_smoke_num));
    const double total = whole(box.text()) + o.g_buy_smoke_num;
    o.g_buy_smoke_num = static_cast<std::int32_t>(std::clamp(total, -2147483648.0, 2147483647.0));
    if (numeric(box.text()) > 0 && o.g_buy_smoke_num > 0 && o.g_buy_smoke_num <= max && o.g_buy_smoke_num <= 1000) {
        o.g_can_buy_flg = true;
        showSysMsg(r, QStringLiteral("您提交购买") + QString::number(o.g_buy_smoke_num) +
                          QStringLiteral("根香烟的订单，游戏结束时交易生效！"));
    }
}

void settleCigaretteOrder(Rewards& r)
{
    CigaretteOrder& o = r.order;
    // A pending order is sent once and then cleared, while the send button is enabled and reset to
    // tag "0" in every case.
    if (o.g_can_buy_flg) {
        Send93(r, 2, Cigarettes, o.g_buy_smoke_num);
        o.g_can_buy_flg = false;
        o.g_buy_smoke_num = 0;
    }
    kit::ImageItem& button = *r.view.Img_chip_bt;
    button.setEnabled(true);
    LoadResGif(1652, PictureResourceType, button);
    button.tag = QStringLiteral("0");
}

void clearCigaretteOrder(Rewards& r) { r.order = CigaretteOrder{}; }

void shopAtSettlement(Rewards& r, bool isThirdOfHand)
{
    // Order mode ends at every settlement call, but only the hand's third result sends the order
    // and refreshes the chips.
    r.order.g_start_buy_flg = false;
    if (!isThirdOfHand)
        return;
    settleCigaretteOrder(r);
    ChipRefreshPoint(r, false);
}

void wireChipPanels(Rewards& r)
{
    RewardsView& v = r.view;
    // Every handler captures r by reference, so Rewards must outlive the view's controls.
    v.Txt_chip->change = [&r] { Txt_chip_Change(r); };
    v.Txt_buy_num->change = [&r] { Txt_buy_num_Change(r); };
    v.Txt_buy_num->keyFilter = [](int key) { return Txt_buy_num_KeyPress(key); };
    v.Img_add_bt->mouse.click = [&r] { Img_add_bt_Click(r); };
    v.Img_reduce_bt->mouse.click = [&r] { Img_reduce_bt_Click(r); };
    v.Img_chip_bt->mouse.click = [&r] { Img_chip_bt_Click(r); };
    v.Img_buy_bt->mouse.click = [&r] { Img_buy_bt_Click(r); };
    v.Img_buy_close_bt->mouse.click = [&r] { Img_buy_close_bt_Click(r); };
    v.Img_buy_add_bt->mouse.click = [&r] { Img_buy_add_bt_Click(r); };
    v.Img_buy_reduce_bt->mouse.click = [&r] { Img_buy_reduce_bt_Click(r); };
    v.Img_buy_buy_bt->mouse.click = [&r] { Img_buy_buy_bt_Click(r); };
}

} // namespace cpq
