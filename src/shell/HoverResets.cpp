/*
 * Undoes hover highlights once the pointer reaches the table surface. Pic1_MouseMove is the hub:
 * each move there resets the tournament and reward buttons, the button bar, a raised tile of the
 * own hand, the information window, the bank button and the covered show-hand triplets. Most image
 * buttons keep their lit state in their tag, with "0" meaning normal; the bank keeps its state in
 * the plug-in state. Clicks on Pic1 and Pic2 close side windows and panels, and WireHoverResets
 * attaches all of this once the form exists.
 */
#include "shell/HoverResets.h"

#include "controls/InodePic.h"
#include "media/PictureLoad.h"
#include "platform/Error.h"
#include "rewards/ShopHover.h"
#include "shell/ButtonBar.h"
#include "shell/Shell.h"
#include "shell/SideWindows.h"
#include "table/TilePictures.h"

namespace cpq {
namespace {

using kit::ImageItem;

void load(int picture, ImageItem& b) { LoadResGif(picture, PictureResourceType, b); }

// A lit image button (its Tag not "0", an empty Tag included) back to its normal picture.
void resetTag(ImageItem* b, int normal)
{
    // An empty tag counts as lit, so a button that was never tagged is reloaded once and then
    // tagged normal.
    if (!b || b->tag == QStringLiteral("0"))
        return;
    b->tag = QStringLiteral("0");
    load(normal, *b);
}

// A page button is reset only while its panel is open and the button is usable.
void resetPageButton(kit::PictureBox* panel, kit::ControlArray<ImageItem>& buttons, int index, int normal)
{
    // Hidden panels, missing elements and disabled or hidden buttons keep their tag as it is.
    if (!panel || !panel->isVisible() || !buttons.exists(index))
        return;
    ImageItem& b = buttons(index);
    if (b.isEnabled() && b.isVisible())
        resetTag(&b, normal);
}

// The image buttons of the tournaments and the rewards, in their order (steps 2a-2j).
void resetTaggedButtons(Shell& s)
{
    MatchView& m = s.form.match;
    RewardsView& r = s.form.rewards;
    resetTag(m.ImgOpenMatchBtn, m.ImgShowMatch && m.ImgShowMatch->isVisible() ? 1564 : 1562);
    resetTag(r.ImgJadeExch, 1560);
    Tournament& t = s.game.tournament;
    if (t.showMatch)
        t.showMatch->MouseOut();
    if (t.showSort)
        t.showSort->MouseOut();
    for (int i = 0; i <= 1; ++i) {
        if (m.ImgCloseList.exists(i))
            resetTag(&m.ImgCloseList(i), 1514);
    }
    // Page-button element 0 belongs to the match detail panel and element 1 to the sort detail
    // panel.
    resetPageButton(m.Pic_matchDetail, m.ImgUppage, 0, 1535);
    resetPageButton(m.Pic_matchDetail, m.ImgDownpage, 0, 1538);
    resetPageButton(m.Pic_sortDetail, m.ImgUppage, 1, 1529);
    resetPageButton(m.Pic_sortDetail, m.ImgDownpage, 1, 1532);
    if (m.Pic_sortDetail && m.Pic_sortDetail->isVisible() && m.ImgRefresh && m.ImgRefresh->isVisible() &&
        m.ImgRefresh->isEnabled())
        resetTag(m.ImgRefresh, 1552);
    resetTag(r.ImgJadeTask, 680);
    resetPrizeSortButton(s.game.rewards);
}

bool isShowHandSelecting(const Shell& s)
{
    return s.game.table.state.isShowHandMode || s.game.claims.state.isShowHandChoosing;
}

// Step 4: the first raised tile of the own hand that the pointer is not over goes down.
// The record comes from the server: a slot or an image outside its array is skipped.
void lowerRaisedTile(Shell& s, double x, double y)
{
    // Nothing happens for a spectator, while button 2 is unlocked, or while the show-hand is being
    // chosen.
    if (s.link.commandLine.isSpectator || !s.game.state.AnNiuLocked[2] || isShowHandSelecting(s))
        return;
    PlayerRecord& own = s.game.table.state.custom[0];
    const int f = own.firstConcealed;
    if (f < 0 || f > 17)
        return;
    // The count is clamped in the record itself: first slot 15 with sum 5 would reach slot 19, so
    // sum becomes 3 and only slots 15 to 17 are checked.
    if (f + own.sum - 1 > 17)
        own.sum = static_cast<std::int16_t>(18 - f);
    auto& images = s.game.table.view.MJ_Image;
    for (int k = f; k <= f + own.sum - 1; ++k) {
        const int index = own.tileSlots[static_cast<std::size_t>(k)].image;
        if (!images.exists(index))
            continue;
        ImageItem& tile = images(index);
        // A raised tile sits 10 above the hand's row.
        if (tile.top() != own.handTop - 10)
            continue;
        // The area reaches 10 below the tile, over the gap it left when raised, and its edges
        // count as outside.
        const bool outside = x <= tile.left() || x >= tile.left() + tile.width() || y <= tile.top() ||
                             y >= tile.top() + tile.height() + 10;
        if (outside) {
            tile.setGeometry(tile.left(), own.handTop, tile.width(), tile.height());
            return;
        }
    }
}

// Step 7: the triplets chosen for the show-hand stay covered with the tile back until the
// hands are laid open.
void coverChosenTriplets(Shell& s)
{
    const ClaimsState& c = s.game.claims.state;
    const TableState& t = s.game.table.state;
    if (c.AnDaoChosenCount <= 0 || !t.isShowHandMode || t.isHandRevealed)
        return;
    const PlayerRecord& own = t.custom[0];
    const int f = own.firstConcealed;
    // Three tiles for each chosen triplet, from the first concealed slot: two triplets from slot 5
    // cover slots 5 to 10, or fewer if the hand's count ends sooner.
    for (int k = f; k <= f + own.sum - 1 && k < f + 3 * c.AnDaoChosenCount; ++k) {
        if (k < 0 || k > 17)
            continue;
        const int index = own.tileSlots[static_cast<std::size_t>(k)].image;
        if (s.game.table.view.MJ_Image.exists(index))
            SetTilePicture(s.game.table, index, 8);
    }
}

} // namespace

void ResetBankHover(Shell& s)
{
    // Reloads the normal picture only when the flag was set, so repeated moves over the surface do
    // no loading.
    if (!s.game.plugin.state.BankHover)
        return;
    s.game.plugin.state.BankHover = false;
    if (s.form.props.Bank)
        load(450, *s.form.props.Bank);
}

void Bank_MouseMove(Shell& s)
{
    // Unlike the reset, this reloads the hover picture on every move over the bank.
    s.game.plugin.state.BankHover = true;
    if (s.form.props.Bank)
        load(451, *s.form.props.Bank);
}

void Pic1_MouseMove(Shell& s, double x, double y)
{
    HuifuForm& huifu = Huifu(s.game.chat);
    // The quick-reply window's two pictures are reloaded on every move, with no state check.
    load(1876, *huifu.Picture1);
    load(1878, *huifu.Picture2);
    resetTaggedButtons(s);
    ResetButtonBarHover(s);
    lowerRaisedTile(s, x, y);
    if (isSideWindowVisible(s, SideWindow::Information))
        hideSideWindow(s, SideWindow::Information);
    ResetBankHover(s);
    coverChosenTriplets(s);
}

void imgLocation_MouseMove(Shell& s)
{
    ResetBankHover(s);
    // Only a numeric 1 counts as lit here.
    const auto reset = [](ImageItem* b, int normal) {
        // " 1" and "1.0" also count, while an empty or non-numeric tag reads as 0 and stays.
        if (!b || b->tag.trimmed().toDouble() != 1)
            return;
        b->tag = QStringLiteral("0");
        load(normal, *b);
    };
    reset(s.form.chat.imgword1, 660);
    reset(s.form.chat.imgword2, 664);
}

void Pic1_Click(Shell& s)
{
    // The side windows close first, then the reward panels and the claim tip.
    Pic2_Click(s);
    RewardsView& r = s.form.rewards;
    if (r.Pic_prizesort && r.Pic_prizesort->isVisible())
        r.Pic_prizesort->hide();
    if (r.Pic_chipinfo && r.Pic_chipinfo->isVisible())
        r.Pic_chipinfo->hide();
    s.game.claims.state.isTipShown = false;
    s.game.table.view.img_tip->hide();
    if (r.Pic_buy && r.Pic_buy->isVisible())
        r.Pic_buy->hide();
}

void Pic2_Click(Shell& s)
{
    for (SideWindow w : {SideWindow::Talk, SideWindow::huifu, SideWindow::Score, SideWindow::Hero,
                         SideWindow::VosSet, SideWindow::frmExit, SideWindow::FrmRule, SideWindow::frmBiaoqing})
        hideSideWindow(s, w);
}

void WireHoverResets(Shell& s)
{
    MainForm& f = s.form;
    f.Pic1->ownMouse().move = [&s](const kit::MouseEvent& e) { Pic1_MouseMove(s, e.x, e.y); };
    f.Pic1->ownMouse().click = [&s] { Pic1_Click(s); };
    f.Pic2->ownMouse().click = [&s] { Pic2_Click(s); };
    f.imgLocation->mouse.move = [&s](const kit::MouseEvent&) { imgLocation_MouseMove(s); };
    // The bank button gets its handler only if it exists when this runs.
    if (f.props.Bank)
        f.props.Bank->mouse.move = [&s](const kit::MouseEvent&) { Bank_MouseMove(s); };
}

} // namespace cpq
