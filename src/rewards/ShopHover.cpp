/*
 * Tracks each button's look in its tag: "1" while its hover picture is loaded and "0" once its
 * normal picture is back. A move over a button loads the hover picture only when the tag says it
 * is not already lit. A move over the surface beneath loads the normal picture only when the tag
 * says it is not already normal, so pictures are not reloaded on every move. The draw-rules panel
 * uses its tag the same way to remember how it opened: "1" by hover, "0" by a click on Img_yan.
 * wireShopHover must run before any of these events arrive.
 */
#include "rewards/ShopHover.h"

#include "media/PictureLoad.h"
#include "media/XmlText.h"
#include "rewards/Rewards.h"

namespace cpq {
namespace {

// The tag is read as a number, so "2" on a recharge link counts as neither hover nor normal.
double tagValue(const kit::Control& c) { return leadingNumber(c.tag); }

// Loads the hover picture and marks the tag "1", but only when the caller's test holds.
void hoverIf(kit::ImageItem& b, bool test, int picture)
{
    if (!test)
        return;
    LoadResGif(picture, PictureResourceType, b);
    b.tag = QStringLiteral("1");
}

// The counterpart of hoverIf: loads the normal picture and marks the tag "0".
void normalIf(kit::ImageItem& b, bool test, int picture)
{
    if (!test)
        return;
    LoadResGif(picture, PictureResourceType, b);
    b.tag = QStringLiteral("0");
}

// The common pair of tests: hover while the value is not 1, back while it is not 0.
void hover(kit::ImageItem& b, int picture) { hoverIf(b, tagValue(b) != 1, picture); }
void normal(kit::ImageItem& b, int picture) { normalIf(b, tagValue(b) != 0, picture); }

// The pool digits' rectangle in the strip's twips, edges included: x from 350 to 2160, y from 100
// to 360.
bool inPoolDigits(double x, double y) { return x >= 350 && x <= 2160 && y >= 100 && y <= 360; }

// The operator's site: scheme and host, no trailing "/".

} // namespace

void Img_add_bt_MouseMove(Rewards& r) { hover(*r.view.Img_add_bt, 692); }
void Img_reduce_bt_MouseMove(Rewards& r) { hover(*r.view.Img_reduce_bt, 694); }
void Img_chip_bt_MouseMove(Rewards& r)
{
    kit::ImageItem& b = *r.view.Img_chip_bt;
    // A disabled chip button never lights, and it lights only from a tag of exactly 0.
    hoverIf(b, b.isEnabled() && tagValue(b) == 0, 1653);
}
void Img_buy_bt_MouseMove(Rewards& r) { hover(*r.view.Img_buy_bt, 1645); }
void Img_yan_MouseMove(Rewards& r) { hover(*r.view.Img_yan, 580); }
void Img_buy_buy_bt_MouseMove(Rewards& r) { hover(*r.view.Img_buy_buy_bt, 1657); }
void Img_buy_add_bt_MouseMove(Rewards& r) { hover(*r.view.Img_buy_add_bt, 1649); }
void Img_buy_reduce_bt_MouseMove(Rewards& r) { hover(*r.view.Img_buy_reduce_bt, 1651); }
void Img_buy_close_bt_MouseMove(Rewards& r)
{
    kit::ImageItem& b = *r.view.Img_buy_close_bt;
    // This compares the tag as text, so only an exact "0" lets the close button light.
    hoverIf(b, b.tag == QLatin1String("0"), 980);
}
void img_chzhi_MouseMove(Rewards& r, int index)
{
    // Hover pictures are 778 + 3·index: 781 for link 1 and 784 for link 2. Other indexes are
    // ignored.
    if (index == 1 || index == 2)
        hover(r.view.img_chzhi(index), 778 + 3 * index);
}
void bt_prizesort_MouseMove(Rewards& r) { hover(*r.view.bt_prizesort, 582); }

void resetPrizeSortButton(Rewards& r)
{
    kit::ImageItem& b = *r.view.bt_prizesort;
    // A text compare, so any tag other than exactly "0" counts as lit.
    normalIf(b, b.tag != QLatin1String("0"), 581);
}

void Pic_prize_MouseMove(Rewards& r, double x, double y)
{
    kit::PictureBox& rules = *r.view.Pic_chipinfo;
    // A panel that is already visible keeps the tag it has. One that was opened by a click ("0")
    // is left open when the pointer leaves the digits.
    if (inPoolDigits(x, y)) {
        if (!rules.isVisible()) {
            rules.show();
            rules.tag = QStringLiteral("1");
        }
    } else if (rules.tag == QLatin1String("1") && rules.isVisible()) {
        rules.hide();
    }
    RewardsView& v = r.view;
    normal(*v.Img_add_bt, 691);
    normal(*v.Img_reduce_bt, 693);
    normalIf(*v.Img_chip_bt, tagValue(*v.Img_chip_bt) == 1, 1652);
    normal(*v.Img_buy_bt, 1644);
    normal(*v.Img_yan, 579);
}

void Lb_prize_MouseMove(Rewards& r)
{
    kit::PictureBox& rules = *r.view.Pic_chipinfo;
    if (!rules.isVisible()) {
        rules.show();
        rules.tag = QStringLiteral("1");
    }
}

void Img_yan_Click(Rewards& r)
{
    kit::PictureBox& rules = *r.view.Pic_chipinfo;
    if (rules.isVisible()) {
        rules.hide();
        return;
    }
    rules.show();
    rules.bringToFront();
    rules.tag = QStringLiteral("0");
}

void Label1_MouseMove(Rewards& r) { normal(*r.view.Img_yan, 579); }

void Pic_buy_MouseMove(Rewards& r)
{
    RewardsView& v = r.view;
    normal(*v.Img_buy_buy_bt, 1656);
    normal(*v.Img_buy_add_bt, 1648);
    normal(*v.Img_buy_reduce_bt, 1650);
    // Normal pictures are 777 + 3·i: 780 and 783. Only elements that exist are touched, since the
    // array has no element 0.
    for (int i = 1; i <= 2; ++i)
        if (v.img_chzhi.exists(i))
            normal(v.img_chzhi(i), 777 + 3 * i);
    // The close button is reset only from an exact tag "1".
    normalIf(*v.Img_buy_close_bt, v.Img_buy_close_bt->tag == QLatin1String("1"), 979);
}

void img_chzhi_Click(Rewards& r, int index, const PageOpener& open)
{
    if (!r.view.img_chzhi.exists(index))
        return;
    kit::ImageItem& link = r.view.img_chzhi(index);
    // A tag of 2 marks a link that was just clicked. A move over the link or the panel sets the
    // tag to 1 or 0, which frees the link again.
    if (tagValue(link) == 2)
        return;
    // The tag is set before the site check, so even a click that opens nothing blocks the next
    // click until the pointer moves.
    link.tag = QStringLiteral("2");
    // The operator's site is a setting; without one no page opens.
    const QString site = r.hooks.operatorSite ? r.hooks.operatorSite() : QString();
    if (!open || site.isEmpty())
        return;
    if (index == 1)
        open(site + QStringLiteral("/netpay/netpaylog.php"));
    else if (index == 2)
        open(site + QStringLiteral("/alipay"));
}

void wireShopHover(Rewards& r, PageOpener open)
{
    RewardsView& v = r.view;
    // Every handler captures r by reference, so r must outlive the controls' handlers.
    v.Pic_prize->ownMouse().move = [&r](const kit::MouseEvent& e) { Pic_prize_MouseMove(r, e.x, e.y); };
    v.Lb_prize.events().move = [&r](int, const kit::MouseEvent&) { Lb_prize_MouseMove(r); };
    v.Img_yan->mouse.click = [&r] { Img_yan_Click(r); };
    v.Pic_buy->ownMouse().move = [&r](const kit::MouseEvent&) { Pic_buy_MouseMove(r); };
    const auto onMove = [](kit::ImageItem* b, std::function<void()> f) {
        b->mouse.move = [f](const kit::MouseEvent&) { f(); };
    };
    onMove(v.Img_add_bt, [&r] { Img_add_bt_MouseMove(r); });
    onMove(v.Img_reduce_bt, [&r] { Img_reduce_bt_MouseMove(r); });
    onMove(v.Img_chip_bt, [&r] { Img_chip_bt_MouseMove(r); });
    onMove(v.Img_buy_bt, [&r] { Img_buy_bt_MouseMove(r); });
    onMove(v.Img_yan, [&r] { Img_yan_MouseMove(r); });
    onMove(v.Img_buy_buy_bt, [&r] { Img_buy_buy_bt_MouseMove(r); });
    onMove(v.Img_buy_add_bt, [&r] { Img_buy_add_bt_MouseMove(r); });
    onMove(v.Img_buy_reduce_bt, [&r] { Img_buy_reduce_bt_MouseMove(r); });
    onMove(v.Img_buy_close_bt, [&r] { Img_buy_close_bt_MouseMove(r); });
    onMove(v.bt_prizesort, [&r] { bt_prizesort_MouseMove(r); });
    v.img_chzhi.events().move = [&r](int i, const kit::MouseEvent&) { img_chzhi_MouseMove(r, i); };
    // The opener is copied into the click handler. An empty one makes every click a no-op apart
    // from setting the tag.
    v.img_chzhi.events().click = [&r, open](int i) { img_chzhi_Click(r, i, open); };
}

} // namespace cpq
