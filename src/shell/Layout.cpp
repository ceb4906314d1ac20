/*
 * Sizes the main window and the table for the screen, then lays out the table's controls.
 * applyScreenScaling sets the form and table (Pic1) sizes in twips from the screen's pixels and
 * writes ScaleX and ScaleY: 1 for a screen of at least 1024x768, 800/1024 and 600/768 otherwise.
 * LayoutTableControls and LayoutTablePanels read those factors and multiply every figure through
 * Scale, so applyScreenScaling's results must be in place before they run. LayoutTableControls
 * calls LayoutSeatInfo after loading the seat-1 and seat-2 labels that it places. Besides placing
 * controls, the layout steps reset flags, counters and captions of the table state.
 */
#include "shell/Layout.h"

#include "media/PictureLoad.h"
#include "platform/Error.h"

#include <cmath>

namespace cpq {

namespace {

// The smallest sizes the labels that shrink to show their text whole go down to.
constexpr double OwnSeatSmallestPoints = 7.5;
constexpr double DealerSmallestPoints = 9;
// Pixels between the dice badge and its dice (the badge's figure stands in them), and
// between the dice and the wealth badge.
constexpr double DiceGap = 8;
constexpr double WealthBadgeGap = 4;

// Figures scaled in single precision and handed on unrounded.
struct Scale {
    // The factors are floats, so each product is computed in single precision. With ScaleX =
    // 0.78125, X(85) = 66.40625, handed on as a fraction rather than rounded to a pixel.
    float x;
    float y;
    double X(double v) const { return static_cast<double>(static_cast<float>(v) * x); }
    double Y(double v) const { return static_cast<double>(static_cast<float>(v) * y); }
    // Only the horizontal factor is tested; applyScreenScaling makes both factors 1 or both below
    // 1.
    bool small() const { return x < 1.0f; }
};

// The classic integer division: both operands rounded to whole numbers (halves to even),
// then divided with the fraction dropped.
long long classicIntDiv(double a, double b)
{
    // Example: a = 2.5 and b = 2 give llrint 2 (the half goes to even under the default rounding
    // mode) divided by 2 = 1. a = -7 and b = 2 give -3, the fraction dropped toward zero. A b that
    // rounds to 0, such as 0.4, throws InternalError 11.
    const long long d = std::llrint(b);
    if (d == 0)
        throw InternalError(11, "division by zero");
    return std::llrint(a) / d;
}

void load(int id, kit::PictureHolder& target) { LoadResGif(id, PictureResourceType, target); }

} // namespace

void applyScreenScaling(MainForm& form, ShellState& shell, QSize screenPixels, const std::function<void()>& drawSkinFrame)
{
    auto frame = [&] {
        if (drawSkinFrame)
            drawSkinFrame();
    };
    PictureBox& pic1 = *form.Pic1;
    // Negative screen sizes are clamped to 0.
    const int screenH = std::max(0, screenPixels.height());
    const int screenW = std::max(0, screenPixels.width());

    // A screen taller than 768 pixels gets a fixed 11940-twip form with the skin frame drawn, and
    // the table inset 300 twips from the top and 120 from the bottom. Otherwise the form takes the
    // screen's height and the table fills it.
    if (screenH > 768) {
        form.setHeight(11940);
        form.setTop(0);
        frame();
        pic1.setHeight(form.height() - 420);
        pic1.setTop(300);
    } else {
        form.setHeight(screenH * kit::TwipsPerPixel);
        form.setTop(0);
        pic1.setHeight(form.height());
        pic1.setTop(0);
    }
    // The width follows the same rule: above 1024 pixels a 15600-twip form, with the table inset
    // 120 twips on each side.
    if (screenW > 1024) {
        form.setWidth(15600);
        form.setLeft(0);
        frame();
        pic1.setWidth(form.width() - 240);
        pic1.setLeft(120);
    } else {
        form.setWidth(screenW * kit::TwipsPerPixel);
        form.setLeft(0);
        pic1.setWidth(form.width());
        pic1.setLeft(0);
    }

    // The factors are 1 only when both sides reach full size. A screen exactly 768 pixels tall
    // keeps them at 1, although the height branch above made the form the screen's height. Any
    // smaller side gives 0.78125 on both axes, since 800/1024 and 600/768 are equal.
    if (screenH >= 768 && screenW >= 1024) {
        shell.ScaleX = 1.0f;
        shell.ScaleY = 1.0f;
    } else {
        shell.ScaleY = 600.0f / 768.0f;
        shell.ScaleX = 800.0f / 1024.0f;
        // The small table background replaces the full one.
        pic1.clearPicture();
        // Pic2's picture is painted into the emptied table picture, and the table goes behind the
        // other controls.
        pic1.paintPicture(form.Pic2->picture().image(), 0, 0);
        pic1.sendToBack();
        form.Sysmsg(0).setFontSize(8);
        form.Sysmsg(1).setFontSize(8);
        form.imgDinglan->setWidth(800);
        // 96 is scaled in single precision, 96 x 0.78125 = 75 pixels, while the width of 800 is
        // set unscaled.
        form.imgDinglan->setHeight(static_cast<double>(96.0f * shell.ScaleY));
        form.imgDinglan->setStretch(true);
    }
    // The top strip goes to the corner in both branches.
    form.imgDinglan->move(0, 0);
}

void LayoutTableControls(MainForm& f, const ShellState& shell, MainWindowState& window, LayoutStarts s,
                         const ResourceIds& ids)
{
    const Scale k{shell.ScaleX, shell.ScaleY};

    // 1.
    s.dispatch.isContinueDue = true;

    // 2. Avatars.
    f.table.Tou(0).setTop(k.Y(668));
    f.table.Tou(0).setLeft(k.X(10));
    f.table.Tou(0).setWidth(k.X(85));
    f.table.Tou(0).setHeight(k.Y(90));
    // Seats 1 and 2 are loaded as new array elements and share one size, 70 by 62 against seat 0's
    // 85 by 90.
    for (int i = 1; i <= 2; ++i) {
        ImageItem& t = f.table.Tou.load(i);
        t.setWidth(k.X(70));
        t.setHeight(k.Y(62));
        t.show();
    }
    f.table.Tou(1).setTop(k.Y(15));
    f.table.Tou(1).setLeft(k.X(7));
    f.table.Tou(2).setTop(k.Y(15));
    f.table.Tou(2).setLeft(k.X(693));
    // All three avatars are raised after loading, so they draw over their sibling controls.
    for (int i = 0; i <= 2; ++i)
        f.table.Tou(i).bringToFront();

    // 3. VIP badges.
    f.table.img_vip(0).move(k.X(68), k.Y(730));
    f.table.img_vip(1).move(k.X(50), k.Y(60));
    f.table.img_vip(2).move(k.X(740), k.Y(60));
    for (int i = 0; i <= 2; ++i) {
        f.table.img_vip(i).hide();
        f.table.img_vip(i).bringToFront();
        at(s.table.VipAnimTicks, i) = 0;
        at(s.table.VipAnimFrame, i) = 0;
    }
    s.table.isVipAnimOn = false;

    // 4. Jade images.
    f.rewards.ImgJadeTask->setTop(k.Y(450));
    f.rewards.ImgJadeTask->setLeft(k.X(3));
    f.rewards.ImgJadeTask->tag = QStringLiteral("0");
    f.rewards.ImgJadeTask->hide();
    f.rewards.ImgJadeTask->bringToFront();
    load(680, *f.rewards.ImgJadeTask);
    f.rewards.ImgJadeExch->setTop(k.Y(623));
    f.rewards.ImgJadeExch->setLeft(k.X(3));
    f.rewards.ImgJadeExch->tag = QStringLiteral("0");
    f.rewards.ImgJadeExch->show();
    load(1560, *f.rewards.ImgJadeExch);

    // 5. Button bar: buttons 1..4 over buttons 5..8, button 0 alone to the left.
    for (int i = 1; i <= 8; ++i) {
        ImageItem& b = f.AnNiu.load(i);
        b.show();
        b.bringToFront();
    }
    for (int i = 0; i <= 8; ++i) {
        at(s.dispatch.AnNiuLocked, i) = false;
        at(window.AnNiuHover, i) = false;
        ImageItem& b = f.AnNiu(i);
        b.setWidth(k.X(i == 0 ? 50 : 60));
        b.setHeight(k.Y(30));
        // Table entries 6 and 7 are not used by the bar.
        load(at(ids.AnNiuPicIds, i < 3 ? 2 * i : 2 * i + 2), b);
    }
    // Button 2 is locked after the loop that unlocked all nine, so it ends up locked.
    at(s.dispatch.AnNiuLocked, 2) = true;
    f.AnNiu(0).move(k.X(573), k.Y(730));
    f.AnNiu(1).move(k.X(648), k.Y(699));
    // Buttons stand 70 scaled units apart and are 60 wide, leaving a 10-unit gap. At full scale
    // the top row starts at 648, 718, 788 and 858, and the bottom row sits 32 units lower at the
    // same lefts.
    for (int i = 2; i <= 4; ++i)
        f.AnNiu(i).move(f.AnNiu(i - 1).left() + k.X(70), f.AnNiu(1).top());
    f.AnNiu(5).move(f.AnNiu(1).left(), f.AnNiu(1).top() + k.Y(32));
    for (int i = 6; i <= 8; ++i)
        f.AnNiu(i).move(f.AnNiu(i - 1).left() + k.X(70), f.AnNiu(5).top());

    // 6. Seat labels of seats 1 and 2.
    for (int i = 1; i <= 2; ++i) {
        // These labels must exist before LayoutSeatInfo, called in step 9, places the labels of
        // every seat.
        LabelItem& nid = f.table.Nid.load(i);
        LabelItem& cash = f.table.Cash.load(i);
        LabelItem& level = f.table.Level.load(i);
        LabelItem& score = f.match.lbl_score.load(i);
        LabelItem& sort = f.match.lbl_sort.load(i);
        for (LabelItem* l : {&nid, &cash, &level}) {
            l->show();
            l->bringToFront();
        }
        score.show();
        sort.show();
        // The small-screen fonts set Level(0) to 8 points once per seat, which leaves it at 8.
        if (k.small()) {
            cash.setFontSize(8);
            level.setFontSize(8);
            f.table.Level(0).setFontSize(8);
            score.setFontSize(8);
            sort.setFontSize(8);
        }
    }

    // 7.-8.
    for (int i = 0; i <= 2; ++i)
        f.match.lbl_matchinfo(i).setCaption(QString());
    s.dispatch.isSeatInfoCounting = false;
    s.dispatch.isHandOpen = false;

    // 9.
    LayoutSeatInfo(f, shell);

    // 10. Ready marks.
    f.table.OK.load(1).hide();
    // The ready marks of seats 1 and 2 are loaded hidden; then all three are placed.
    f.table.OK.load(2).hide();
    f.table.OK(0).move(k.X(460), k.Y(530));
    f.table.OK(1).move(k.X(60), k.Y(280));
    f.table.OK(2).move(k.X(900), k.Y(280));

    // 11. Dealer mark and its label.
    f.table.img_zhuang->setLeft(k.X(k.small() ? 820 : 880));
    f.table.img_zhuang->setTop(k.Y(104));
    f.table.img_zhuang->setStretch(true);
    f.table.img_zhuang->hide();
    // The dealer label follows the mark: 16 units to its right and 44 below its top, or 60 on a
    // small screen.
    f.table.lbZhuang->setLeft(f.table.img_zhuang->left() + k.X(16));
    f.table.lbZhuang->setTop(f.table.img_zhuang->top() + k.Y(k.small() ? 60 : 44));
    f.table.lbZhuang->hide();
    f.table.lbZhuang->bringToFront();
    // A dealer's name the size given to it does not show whole is drawn smaller.
    f.table.lbZhuang->shrinkToFit(kit::Fit::OneLine, DealerSmallestPoints);

    // 12. Notice picture, centred in whole pixels.
    f.table.img_tip->setWidth(k.X(223));
    f.table.img_tip->setHeight(k.Y(136));
    // Pic1's twips become whole pixels before centring. For a table 1000 pixels wide at full
    // scale, the picture's left is (1000 - 223) / 2 = 388.
    const long long w = classicIntDiv(f.Pic1->width(), kit::TwipsPerPixel);
    const long long h = classicIntDiv(f.Pic1->height(), kit::TwipsPerPixel);
    f.table.img_tip->setLeft(static_cast<double>(classicIntDiv(w - f.table.img_tip->width(), 2)));
    f.table.img_tip->setTop(static_cast<double>(classicIntDiv(h - f.table.img_tip->height(), 2)));
    f.table.img_tip->hide();

    // 13.
    s.dispatch.isSpeakBoxOn = false;
    s.plugin.Prop_ExitDeferred = false;
    s.plugin.Prop_SheetPhase = 0;

    // 14. Props store button.
    if (k.small()) {
        // Only a small screen scales the store button's current size; at full scale it keeps the
        // size it already has.
        f.props.Bank->setWidth(static_cast<double>(shell.ScaleX * static_cast<float>(f.props.Bank->width())));
        f.props.Bank->setHeight(static_cast<double>(shell.ScaleY * static_cast<float>(f.props.Bank->height())));
    }
    f.props.Bank->setLeft(k.X(699));
    f.props.Bank->setTop(k.Y(658));
    f.props.Bank->show();
    f.props.Bank->bringToFront();

    // 15.-17.
    for (int i = 0; i <= 3; ++i)
        f.table.Img_An(i).hide();
    f.match.lbl_matchtime->setCaption(QString());
    f.match.lbl_matchtime->hide();
    s.tournament.roombase = 200;
}

void LayoutSeatInfo(MainForm& f, const ShellState& s)
{
    const Scale k{s.ScaleX, s.ScaleY};
    struct Pos {
        double left, top;
    };
    // Rows are seats 0, 1 and 2 as left/top pairs before scaling. Seat 2's score and sort labels
    // stand at 509, left of its name column at 852.
    static const Pos nid[3] = {{181, 700}, {165, 15}, {852, 15}};
    static const Pos cash[3] = {{181, 724}, {165, 40}, {852, 40}};
    static const Pos level[3] = {{181, 744}, {165, 62}, {852, 62}};
    static const Pos score[3] = {{181, 724}, {165, 40}, {509, 40}};
    static const Pos sort[3] = {{181, 744}, {165, 64}, {509, 64}};
    // place scales both coordinates and sets only the position, so sizes stay as they are.
    auto place = [&](kit::Control& c, const Pos& p) {
        c.setTop(k.Y(p.top));
        c.setLeft(k.X(p.left));
    };
    for (int i = 0; i <= 2; ++i) {
        place(f.table.Nid(i), nid[i]);
        place(f.table.Cash(i), cash[i]);
        place(f.table.Level(i), level[i]);
    }
    place(*f.Location, {760, 668});

    f.imgLocation->setStretch(true);
    f.imgLocation->setLeft(k.X(632));
    f.imgLocation->setTop(k.Y(654));
    f.imgLocation->setWidth(k.X(394));
    f.imgLocation->setHeight(k.Y(39));

    struct Button {
        ImageItem* image;
        double left;
        int picture;
    } buttons[2] = {{f.chat.imgword1, 640, 660}, {f.chat.imgword2, 668, 664}};
    for (const Button& b : buttons) {
        b.image->setLeft(k.X(b.left));
        b.image->setTop(k.Y(660));
        b.image->setWidth(k.X(29));
        b.image->setHeight(k.Y(27));
        b.image->tag = QStringLiteral("0");
        load(b.picture, *b.image);
    }

    for (int i = 0; i <= 2; ++i) {
        place(f.match.lbl_score(i), score[i]);
        place(f.match.lbl_sort(i), sort[i]);
    }
}

void LayoutTablePanels(MainForm& f, const ShellState& shell, LayoutStarts s, const ResourceIds& ids)
{
    const Scale k{shell.ScaleX, shell.ScaleY};

    // 1.
    f.table.img_zhuang->hide();
    f.table.lbZhuang->hide();

    // 2. Turn countdown.
    f.table.Time_Img->setGeometry(k.X(752), k.Y(430), k.X(81), k.Y(38));
    f.table.Number->setWidth(k.X(24));
    f.table.Number->setHeight(k.Y(24));
    // The countdown digits sit inside the clock picture, 48 units right and 5 down from its
    // corner, so they follow it.
    f.table.Number->setLeft(f.table.Time_Img->left() + k.X(48));
    f.table.Number->setTop(f.table.Time_Img->top() + k.Y(5));
    if (k.small())
        f.table.Number->setFontSize(12);

    // 3. Claim buttons: one row without gaps.
    f.table.Operation(0).setTop(k.Y(461));
    f.table.Operation(0).setLeft(k.X(358));
    // Buttons 1-5 are loaded before Operation(0) is sized but placed after it. Each stands at the
    // previous button's left plus Operation(0)'s width, so at full scale the lefts are 358, 408,
    // 458, 508, 558 and 608.
    for (int i = 1; i <= 5; ++i)
        f.table.Operation.load(i);
    f.table.Operation(0).setWidth(k.X(50));
    f.table.Operation(0).setHeight(k.Y(71));
    f.table.Operation(0).setEnabled(false);
    f.table.Operation(0).hide();
    for (int i = 1; i <= 5; ++i) {
        ImageItem& op = f.table.Operation(i);
        op.setWidth(k.X(50));
        op.setHeight(k.Y(71));
        // Button i takes picture entry 3i, which gives entries 3 to 15; Operation(0) gets no
        // picture here.
        load(at(ids.OperationPicIds, 3 * i), op);
        op.setTop(f.table.Operation(0).top());
        op.setLeft(f.table.Operation(i - 1).left() + f.table.Operation(0).width());
        op.setEnabled(false);
        op.hide();
    }

    // 4. Tile images, left hidden for the table model.
    for (int i = 1; i <= 83; ++i)
        f.table.MJ_Image.load(i).bringToFront();
    // Tiles are raised in order and tile 0 last, so tile 0 draws above tiles 1-83.
    f.table.MJ_Image(0).bringToFront();

    // 5. Dice picture holders.
    for (int i = 1; i <= 15; ++i)
        load(at(ids.DicePicIds, i), f.table.SZ_Image.load(i));
    load(at(ids.DicePicIds, 0), f.table.SZ_Image(0));

    // 6.-7. System message lists, chat-history button, multiplier plates.
    ListBox& sys0 = f.Sysmsg(0);
    ListBox& sys1 = f.Sysmsg(1);
    if (k.small()) {
        // On a small screen the two lists split a scaled 26-unit height plus 4: (26 x 0.78125 + 4)
        // / 2 = 12.15625 each, against 13 at full scale. The second list always starts where the
        // first ends.
        sys0.setHeight(static_cast<double>((26.0f * shell.ScaleY + 4.0f) / 2.0f));
        sys1.setHeight(sys0.height());
        // On small screens the lists sit 2 pixels above the scaled 696: 543.75 - 2 = 541.75.
        sys0.setTop(k.Y(696) - 2);
        sys1.setTop(sys0.top() + sys0.height());
    } else {
        sys0.setHeight(13);
        sys1.setHeight(sys0.height());
        sys0.setTop(696);
        sys1.setTop(sys0.top() + sys0.height());
    }
    f.chat.Lbchat->setGeometry(k.X(594), k.Y(694), k.X(25), k.Y(33));
    f.table.imgBeishu->move(k.X(365), k.Y(135));
    f.table.Imgwealth->setTop(k.Y(135)); // its left follows the dice (step 15)
    sys0.setWidth(k.X(281));
    sys0.setLeft(k.X(312));
    sys1.setWidth(sys0.width());
    sys1.setLeft(sys0.left());
    sys0.show();
    sys1.show();
    // The own seat's name and coins end at the lists' left edge, where they would run under
    // them, and shrink until their text is whole.
    for (LabelItem* own : {&f.table.Nid(0), &f.table.Cash(0)}) {
        // This relies on sys0's left set above: at full scale the own name is 312 - 181 = 131
        // wide.
        own->setWidth(sys0.left() - own->left());
        own->shrinkToFit(kit::Fit::OneLine, OwnSeatSmallestPoints);
    }

    // 8. The window's own font.
    f.font.size = 10;

    // 9. Chat line.
    f.chat.Chat->show();
    f.chat.Chat->setGeometry(k.X(312), k.Y(732), k.X(250), k.Y(33));

    // 10.-11. Advertisement placeholders and the panes over them.
    f.Bird->setGeometry(k.X(936), k.Y(680), k.X(82), k.Y(80));
    f.Bird->bringToFront();
    f.Bird->show();
    f.WebBrowser1->hide();
    f.WebBrowser1->setGeometry(f.Bird->left() + 2, f.Bird->top() + 2, k.X(82), k.Y(80));
    f.imgAd2->setGeometry(k.X(360), k.Y(8), k.X(300), k.Y(75));
    f.imgAd2->bringToFront();
    f.WebBrowser2->setGeometry(f.imgAd2->left(), f.imgAd2->top(), k.X(300), k.Y(75));

    // 12.-13. Multiplier figure and rule captions.
    f.table.lblDifen->setFontSize(18);
    for (int i = 0; i <= 2; ++i) {
        LabelItem& cap = f.table.lbfont(i);
        cap.hide();
        cap.setTop(k.Y(280 + 32 * i));
        // Captions stand 32 units apart, at 280, 312 and 344; on a small screen they sit 10 pixels
        // further left after scaling.
        cap.setLeft(k.small() ? k.X(424) - 10 : k.X(424));
    }

    // 14.
    s.dispatch.SeatWealthMultipliers.fill(0);
    s.dispatch.WealthText.clear();

    // 15. The two multiplier dice, side by side after the dice badge and its figure, on the
    // badge's row; the wealth badge stands after them, so that no die covers its words or
    // its figure.
    {
        const ImageItem& badge = *f.table.imgBeishu;
        ImageItem& d0 = f.table.imgsezi(0);
        ImageItem& d1 = f.table.imgsezi(1);
        // The dice are centred on the badge's height, rounded down, using the sizes the dice
        // already have. A 40-high badge and a 30-high die put the die 5 below the badge's top.
        d0.move(badge.left() + badge.width() + DiceGap, badge.top() + std::floor((badge.height() - d0.height()) / 2));
        d1.move(d0.left() + d0.width(), d0.top());
        // The wealth badge's left depends on the dice positions, which is why step 7 set only its
        // top.
        f.table.Imgwealth->setLeft(d1.left() + d1.width() + WealthBadgeGap);
    }
    if (k.small()) {
        f.table.lbwealth->setFontSize(16);
        f.table.lblDifen->setFontSize(16);
    }
    for (int i = 0; i <= 1; ++i) {
        f.table.imgsezi(i).bringToFront();
        f.table.imgsezi(i).hide();
    }

    // 16. Speech bubbles and their tails.
    for (int i = 0; i <= 2; ++i) {
        // Each tail takes its bubble's size. Only bubbles 0 and 1 and their tails are moved here;
        // bubble 2 keeps its position.
        f.chat.Speak(i).setWidth(k.X(135));
        f.chat.Speak(i).setHeight(k.Y(81));
        f.chat.tsSpeak(i).setWidth(f.chat.Speak(i).width());
        f.chat.tsSpeak(i).setHeight(f.chat.Speak(i).height());
        f.chat.Speak(i).hide();
        f.chat.tsSpeak(i).hide();
    }
    f.chat.Speak(0).move(k.X(130), k.Y(300));
    f.chat.Speak(1).move(k.X(760), k.Y(300));
    f.chat.tsSpeak(0).move(f.chat.Speak(0).left(), f.chat.Speak(0).top());
    f.chat.tsSpeak(1).move(f.chat.Speak(1).left(), f.chat.Speak(1).top());

    // 17. Piao marks.
    static const double piao[3][2] = {{24, 590}, {8, 112}, {704, 112}};
    for (int i = 0; i <= 2; ++i) {
        ImageItem& m = f.table.Piaoimg(i);
        m.setStretch(true);
        m.setGeometry(k.X(piao[i][0]), k.Y(piao[i][1]), k.X(55), k.Y(28));
        m.hide();
        m.setEnabled(false);
    }

    // 18. Piao choice buttons.
    struct Choice {
        ImageItem* image;
        double left;
    } choices[2] = {{f.table.imgPiao, 392}, {f.table.imgNoPiao, 504}};
    for (const Choice& c : choices) {
        c.image->setStretch(true);
        c.image->setGeometry(k.X(c.left), k.Y(486), k.X(70), k.Y(29));
        c.image->hide();
        c.image->setEnabled(false);
    }

    // 19.
    f.table.hp_Image->setStretch(true);
    f.table.hp_Image->setGeometry(k.X(536), k.Y(648), k.X(57), k.Y(41));
    f.table.hp_Image->hide();
}

} // namespace cpq
