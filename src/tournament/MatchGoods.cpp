// The match channel's goods, gold and notices: the inventory and one goods' count, the own
// and another seat's gold, the announcement and the prize-pool, wealth and
// broadcast texts.
#include "controls/MoveWord.h"
#include "media/Utility.h"
#include "rewards/Bag.h"
#include "rewards/Goods.h"
#include "rewards/GoodsBag.h"
#include "rewards/RewardSequence.h"
#include "tournament/MatchMessages.h"
#include "tournament/MatchShared.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace cpq {

namespace {

constexpr std::int32_t Cigarettes = 3; // the goods that pay for the pool's chips
constexpr int MaxItems = 42;           // the entries a block holds

// The bag redrawn on the page its window shows, and the own cigarettes beside the chips.
void bagChanged(Tournament& t)
{
    splitGoodsInfo(t.goods);
    std::int16_t page = goodsWindowPage(t.rewards);
    ShowGoodsPage(t.rewards, page);
}

void showCigarettes(Tournament& t)
{
    t.rewardsView.Lb_mysmoke->setCaption(QString::number(GetGoodsCount(t.goods, Cigarettes)));
}

// The amount of a gold change: eight bytes from 17, most significant last, taken as a
// double and negated unless byte 16 is 0.
double goldAmount(const Packet& raw)
{
    double amount = 0;
    for (int p = 24; p >= 17; --p)
        amount = amount * 256 + raw[static_cast<std::size_t>(p)];
    return raw[16] != 0 ? -amount : amount;
}

// A seat's coins changed by an amount, never below 0, and its coin label.
void addCoins(Tournament& t, int seat, double amount)
{
    UserDetail& u = at(t.tableState.Detail, seat);
    u.gold = std::max(0.0, u.gold + amount);
    t.tableView.Cash(seat).setCaption(decimalText(u.gold) + QStringLiteral("金币"));
}

// A block's text from `first` to byte 255.
QString blockText(const Message& m, int first) { return matchText(m.raw, first, 255).text; }

} // namespace

void OnItemList(Tournament& t, const Message& m)
{
    FieldReader f{m.raw};
    const int n = std::min(f.byte(16), MaxItems);
    std::vector<std::pair<std::int32_t, std::int32_t>> entries;
    for (int k = 0; k < n; ++k) {
        const std::int32_t id = f.u16(17 + 6 * k);
        entries.emplace_back(id, f.lng(19 + 6 * k));
    }
    if (!f.ok)
        return;
    replaceInventory(t.goods, entries);
    showBankButton(t.rewards);
    bagChanged(t);
    showCigarettes(t);
    RefreshChipText(t.rewards, false);
    Send95(t.rewards);
}

void OnItemCount(Tournament& t, const Message& m)
{
    FieldReader f{m.raw};
    const std::int32_t id = f.u16(16);
    const std::int32_t count = f.lng(18);
    if (!f.ok)
        return;
    const std::int32_t old = GetGoodsCount(t.goods, Cigarettes);
    setInventoryCount(t.goods, id, count);
    bagChanged(t);
    if (id != Cigarettes)
        return;
    const std::int32_t remembered = ownUserChip(t.rewards);
    const std::int32_t now = GetGoodsCount(t.goods, Cigarettes);
    const double typed = chipBoxNumber(t.rewards);
    if ((old > now && typed > now) || (old < now && typed != remembered))
        RefreshChipText(t.rewards, false);
    if (old > now)
        t.rewards.prize.SkipChipRefresh = true;
    showCigarettes(t);
}

void OnGoldChange(Tournament& t, const Message& m)
{
    const double amount = goldAmount(m.raw);
    addCoins(t, 0, amount);
    static const QRegularExpression placeholder(QStringLiteral("%d"), QRegularExpression::CaseInsensitiveOption);
    QString notice = blockText(m, 25);
    notice.replace(placeholder, decimalText(std::fabs(amount)));
    showSysMsg(t, notice);
}

void OnGoldChangeNamed(Tournament& t, const Message& m)
{
    const double amount = goldAmount(m.raw);
    // An account name, up to its zero byte.
    const UserName name = UserName::fromBlock(m.raw.data() + 25, 17);
    for (int seat = 1; seat <= 2; ++seat) {
        if (at(t.tableState.Detail, seat).loginname == name) {
            addCoins(t, seat, amount);
            return;
        }
    }
}

void OnAnnounce(Tournament& t, const Message& m) { addMarquee(t, blockText(m, 16)); }

void OnPrizePool(Tournament& t, const Message& m)
{
    const int kind = m.raw[16] + 256 * m.raw[17];
    switch (kind) {
    case 1:
    case 7:
        OnPrizeMessage(t.rewards, m.raw);
        return;
    case 5: {
        QString text = blockText(m, 18);
        text.replace(QStringLiteral("XX游戏XX"), QStringLiteral("翠屏雀"));
        showSysMsg(t, text);
        return;
    }
    case 6: {
        const quint32 colour = m.raw[9] + 256u * m.raw[10] + 65536u * m.raw[11];
        QString text = blockText(m, 18);
        const int p1 = text.indexOf(QStringLiteral("XX"));
        const int p2 = p1 < 0 ? -1 : text.indexOf(QStringLiteral("XX"), p1 + 2);
        if (p2 > p1)
            text = text.mid(p2 + 2);
        if (auto* marquee = dynamic_cast<MoveWord*>(t.moveWord1.content()))
            colour > 0 ? marquee->Add(text, colour) : marquee->Add(text);
        showSysMsg(t, text);
        return;
    }
    case 8: {
        const QString text = blockText(m, 19);
        t.tableView.lbwealth->setCaption(text);
        if (t.hooks.setWealthText)
            t.hooks.setWealthText(text);
        return;
    }
    default:
        showSysMsg(t, blockText(m, 18));
    }
}

} // namespace cpq
