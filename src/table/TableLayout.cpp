// Clearing the table and laying out the wall.
#include "table/TableLayout.h"

#include "connection/Connection.h"
#include "plugin/Plugin.h"
#include "table/Table.h"

namespace cpq {

// The sizes of the four size slots between hands: the wall's tiles.
void setWallSizes(Table& t)
{
    // At scale 1.0 the four size slots are 36 x 50, 48 x 35, 30 x 36 and 48 x 35. ResetTableLayout
    // gives them to the bottom, left, top and right sides of the wall.
    const double sx = t.scaleX(), sy = t.scaleY();
    constexpr int w[4] = {36, 48, 30, 48};
    constexpr int h[4] = {50, 35, 36, 35};
    for (int i = 0; i < 4; ++i) {
        t.state.TileWidth[i] = roundSize(w[i] * sx);
        t.state.TileHeight[i] = roundSize(h[i] * sy);
    }
}

// Empties the table between hands: no discard or blink picture, all 84 pictures hidden with no
// picture, every slot code 0, no controls and no seat names. isWinDiscardPending is set again so
// that the end-of-hand reveal may lay the winning discard once more.
void ClearTable(Table& t)
{
    TableView& v = t.view;
    const double sx = t.scaleX(), sy = t.scaleY();
    t.state.LastDiscardImage = -1;
    t.state.BlinkImage = -1;
    setWallSizes(t);
    for (int i = 0; i < 84; ++i) {
        v.MJ_Image(i).hide();
        v.MJ_Image(i).clearPicture();
    }
    for (PlayerRecord& r : t.state.custom)
        for (TileSlot& slot : r.tileSlots)
            slot.code = 0;
    // Below scale 1.0 the markers sit a little higher and further in; imgTing(2) is hidden below
    // but never moved.
    if (sx < 1.0) {
        v.imgTing(0).move(440 * sx, 545 * sy);
        v.imgTing(1).move(70 * sx, 300 * sy);
        v.imgTing(3).move(760 * sx, 300 * sy);
    } else {
        v.imgTing(0).move(440 * sx, 550 * sy);
        v.imgTing(1).move(95 * sx, 300 * sy);
        v.imgTing(3).move(780 * sx, 300 * sy);
    }
    for (int i = 0; i < 4; ++i) {
        v.imgTing(i).setToolTip(QStringLiteral("亮倒"));
        v.imgTing(i).hide();
    }
    for (int i = 0; i < 6; ++i) {
        v.Operation(i).setEnabled(false);
        v.Operation(i).hide();
    }
    t.state.isShowHandMode = false;
    t.state.DiscardCandidates.fill(0);
    t.state.isWinDiscardPending = true;
    t.state.isHandShown.fill(0);
    Table::run(t.hooks.clearTable); // the claims' chosen triplets, the notice bubbles
    for (UserName& n : t.link.transport.SeatNames)
        n.clear();
}

// Lays the wall out afresh: it hides the hand's controls and sizes and places all 84 pictures as
// stacks of two on four sides. It then derives each seat's hand and discard rows from the placed
// wall.
void ResetTableLayout(Table& t)
{
    TableView& v = t.view;
    TableState& s = t.state;
    const double sx = t.scaleX(), sy = t.scaleY();
    auto img = [&](int i) -> kit::ImageItem& { return v.MJ_Image(i); };

    // 1.-2. Hide the play controls of a hand.
    for (int i = 0; i < 84; ++i)
        img(i).hide();
    v.Time_Img->hide();
    v.Number->hide();
    for (int i = 0; i < 6; ++i)
        v.Operation(i).hide();
    v.img_zhuang->hide();
    v.lbZhuang->hide();
    for (int i = 0; i < 6; ++i)
        v.Chi(i).hide();
    for (int i = 0; i < 5; ++i)
        v.Gang(i).hide();
    for (int i = 0; i < 4; ++i)
        v.Img_An(i).hide();
    for (int i = 0; i < 4; ++i) {
        v.imgTing(i).setToolTip(QStringLiteral("亮倒"));
        v.imgTing(i).hide();
    }
    Table::run(t.hooks.resetTableLayout); // the bubbles and the chat window, settlement values,
                                          // the piao prompt and the claim voice kinds

    // 3.-4. Wall sizes.
    setWallSizes(t);
    for (int i = 0; i < 84; ++i) {
        // Images 0..21 form the bottom side (11 stacks), 22..41 the left (10), 42..63 the top (11)
        // and 64..83 the right (10); an even image is a stack's upper tile, the next odd one its
        // lower.
        const int slot = i < 22 ? 0 : i < 42 ? 1 : i < 64 ? 2 : 3;
        img(i).setWidth(s.TileWidth[slot]);
        img(i).setHeight(s.TileHeight[slot]);
    }

    // 5. The first stack of each side.
    img(0).move(680 * sx, 476 * sy);
    img(1).move(img(0).left(), img(0).top() + 22 * sy);
    img(22).move(230 * sx, 400 * sy);
    img(23).move(img(22).left(), img(22).top() + 20 * sy);
    img(42).move(340 * sx, 192 * sy);
    img(43).move(img(42).left(), img(42).top() + 16 * sy);
    img(64).move(720 * sx, 260 * sy);
    img(64).bringToFront();
    img(65).move(img(64).left(), img(64).top() + 20 * sy);

    // 6. The further stacks, all four sides at each step.
    for (int p = 1; p <= 10; ++p) {
        { // bottom, right to left
            kit::ImageItem& prev = img(2 * p - 2);
            kit::ImageItem& up = img(2 * p);
            kit::ImageItem& lo = img(2 * p + 1);
            // Each bottom stack lies one tile width left of the one before: at scale 1.0 image 2
            // is at 644 and image 20 at 320.
            up.move(prev.left() - prev.width(), prev.top());
            lo.move(up.left(), up.top() + 22 * sy);
            up.bringToFront();
            lo.sendToBack();
        }
        if (p <= 9) { // left, upwards
            kit::ImageItem& prev = img(22 + 2 * p - 2);
            kit::ImageItem& up = img(22 + 2 * p);
            kit::ImageItem& lo = img(22 + 2 * p + 1);
            // The left and right sides step 4 right and 15 up or down per stack, a slanted edge; p
            // stops at 9 there, giving ten stacks each.
            up.move(prev.left() + 4 * sx, prev.top() - 15 * sy);
            lo.move(up.left(), up.top() + 20 * sy);
        }
        { // top, left to right
            kit::ImageItem& prev = img(42 + 2 * p - 2);
            kit::ImageItem& up = img(42 + 2 * p);
            kit::ImageItem& lo = img(42 + 2 * p + 1);
            // At scale 1.0 the top stacks start at 340 and step 30 right.
            up.move(prev.left() + prev.width(), prev.top());
            lo.move(up.left(), up.top() + 16 * sy);
            up.bringToFront();
            lo.sendToBack();
        }
        if (p <= 9) { // right, downwards
            kit::ImageItem& prev = img(64 + 2 * p - 2);
            kit::ImageItem& up = img(64 + 2 * p);
            kit::ImageItem& lo = img(64 + 2 * p + 1);
            up.move(prev.left() + 4 * sx, prev.top() + 15 * sy);
            lo.move(up.left(), up.top() + 20 * sy);
            lo.bringToFront();
            up.bringToFront();
        }
    }

    // 7. Stacking: the left side from its far end towards the bottom side.
    img(0).bringToFront();
    img(2).bringToFront();
    for (int j = 0; j <= 9; ++j) {
        // Raising 41 and 40 first and 23 and 22 last leaves the left stacks nearer the bottom side
        // drawn over the farther ones.
        img(41 - 2 * j).bringToFront();
        img(40 - 2 * j).bringToFront();
    }
    img(43).sendToBack();
    img(45).sendToBack();

    // 8. The seats' hand rows and discard rows.
    PlayerRecord& own = s.custom[0];
    own.handLeft = roundSize(19 * sx);
    own.handTop = roundSize(564 * sy);
    // The discard rows are measured from the wall's last stacks, so this step must follow step 6.
    // The own row starts two bottom-tile widths right of image 21 and 55 above it.
    own.discardLeft = own.discardStartLeft = roundSize(img(21).left() + 2 * s.TileWidth[0]);
    own.discardTop = own.discardStartTop = roundSize(img(21).top() - 55 * sy);
    PlayerRecord& left = s.custom[1];
    left.handLeft = roundSize(163 * sx);
    left.handTop = roundSize(192 * sy);
    left.discardLeft = left.discardStartLeft = roundSize(img(41).left() + s.TileWidth[1]);
    left.discardTop = left.discardStartTop = roundSize(img(41).top());
    PlayerRecord& right = s.custom[2];
    right.handLeft = roundSize(942 * sx);
    right.handTop = roundSize(560 * sy);
    // The right seat's row starts one right-side tile width plus 20 left of image 83, one tile
    // height above it.
    right.discardLeft = right.discardStartLeft = roundSize(img(83).left() - s.TileWidth[3] - 20 * sx);
    right.discardTop = right.discardStartTop = roundSize(img(83).top() - s.TileHeight[3]);

    // 9. Captions of the stake and multipliers.
    v.lblDifen->setCaption(QStringLiteral("1"));
    v.lblDifen->hide();
    v.imgsezi(0).hide();
    v.imgsezi(1).hide();
    v.imgBeishu->hide();
    for (int i = 0; i < 3; ++i)
        v.lbfont(i).hide();
    // With a wealth multiplier set, the wealth caption and picture are left as they are.
    if (!t.hooks.wealthMultiple || t.hooks.wealthMultiple() == 0) {
        v.lbwealth->setCaption(QStringLiteral("1"));
        v.lbwealth->hide();
        v.Imgwealth->hide();
    }

    // 10. Settlement values and the plug-in's flags; 11. the props store button.
    t.plugin.state.Prop_ExitDeferred = false;
    t.plugin.state.Prop_SheetPhase = 0;
    t.plugin.state.Prop_IconsReset = false;
    t.plugin.view.Bank->show();
    t.plugin.view.Bank->bringToFront();

    // 12.-13.
    for (int l = 1; l <= 2; ++l)
        s.HintTiles[l].fill(0);
    v.hp_Image->hide();
    v.imgPiao->hide();
    v.imgNoPiao->hide();
    // -1 means no drawn-tile picture, as ClearTable uses for the discard and blink pictures.
    s.DrawnTileImage = -1;
}

} // namespace cpq
