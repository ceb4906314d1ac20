/*
 * Builds the whole main window control tree once, from the constructor. Window-level buttons come
 * first, measured in twips. Next comes the table picture box Pic1, measured in pixels, which holds
 * most controls. The panels nested inside it are filled last. Helpers in the anonymous namespace
 * create each control by name inside a container, then set its geometry, font, colours, caption,
 * optional design picture and a set of State bits. The array overloads also register the new
 * control at an index of a ControlArray. The build methods must run in the constructor's order,
 * because later ones dereference picture-box pointers set by earlier ones.
 */
#include "shell/MainForm.h"

#include "media/PictureLoad.h"

#include <QPixmap>

namespace cpq {

namespace {

using kit::Align;
using kit::FontSpec;
using kit::Unit;

// Bit flags combined with `|`. Zero means visible, enabled, not stretched, not auto-sized, opaque
// and left-aligned. Each helper reads only the bits that matter to its control: Stretched only in
// image; Transparent and Centred only in label; AutoSized in label and pictureBox. Any other bit
// is ignored by that helper.
enum State : unsigned {
    Hidden = 1,
    Disabled = 2,
    Stretched = 4,
    AutoSized = 8,
    OwnCursor = 16,
    Transparent = 32,
    Centred = 64,
};

// Default-constructed, so controls given it keep whatever the FontSpec defaults are.
const FontSpec DefaultFont{};
FontSpec song(double size, bool bold = false) { return FontSpec{QStringLiteral("宋体"), size, bold}; }
FontSpec sans(double size, bool bold = false) { return FontSpec{QStringLiteral("MS Sans Serif"), size, bold}; }

// Applies the bits every control kind shares. An empty tip leaves the control's tooltip untouched
// rather than clearing it.
void applyState(kit::Control& c, unsigned state, const QString& tip)
{
    c.setVisible(!(state & Hidden));
    c.setEnabled(!(state & Disabled));
    c.setOwnCursor(state & OwnCursor);
    if (!tip.isEmpty())
        c.setToolTip(tip);
}

// The picture is set only when `art` is non-empty and designPicture returns a non-null picture.
// Missing art therefore leaves the image blank rather than failing.
ImageItem& image(kit::Container& in, const QString& name, double l, double t, double w, double h, unsigned state = 0,
                 const QString& art = {}, const QString& tip = {})
{
    auto& img = in.create<ImageItem>(name);
    img.setStretch(state & Stretched);
    img.setGeometry(l, t, w, h);
    if (!art.isEmpty()) {
        const kit::Picture p = designPicture(art);
        if (!p.isNull())
            img.setPicture(p);
    }
    applyState(img, state, tip);
    return img;
}

// Every element is created under the array's own name, so elements are told apart only by their
// index in the array.
ImageItem& image(ControlArray<ImageItem>& array, int index, kit::Container& in, double l, double t, double w,
                 double h, unsigned state = 0, const QString& art = {}, const QString& tip = {})
{
    ImageItem& img = image(in, array.name(), l, t, w, h, state, art, tip);
    array.set(index, img);
    return img;
}

LabelItem& label(kit::Container& in, const QString& name, double l, double t, double w, double h, unsigned state,
                 const QString& caption, const FontSpec& font, QColor fore, const QString& tip = {})
{
    auto& lbl = in.create<LabelItem>(name);
    lbl.setGeometry(l, t, w, h);
    lbl.setTransparent(state & Transparent);
    // Centred chooses centre alignment; without it every label is left-aligned.
    lbl.setAlignment(state & Centred ? Align::Center : Align::Left);
    lbl.setFont(font);
    lbl.setForeColor(fore);
    lbl.setCaption(caption);
    // Auto-size is applied after the caption is set.
    lbl.setAutoSize(state & AutoSized);
    applyState(lbl, state, tip);
    return lbl;
}

LabelItem& label(ControlArray<LabelItem>& array, int index, kit::Container& in, double l, double t, double w,
                 double h, unsigned state, const QString& caption, const FontSpec& font, QColor fore,
                 const QString& tip = {})
{
    LabelItem& lbl = label(in, array.name(), l, t, w, h, state, caption, font, fore, tip);
    array.set(index, lbl);
    return lbl;
}

// `unit` sets the coordinate unit of the box's own children. For example, Pic_prize is in twips,
// so its children are placed at values like 7425, while the Pixel boxes hold children at values
// below 1024.
PictureBox& pictureBox(kit::Container& in, const QString& name, Unit unit, double l, double t, double w, double h,
                       unsigned state, const QString& art = {}, const FontSpec& font = DefaultFont)
{
    auto& box = in.create<PictureBox>(name, unit);
    box.setGeometry(l, t, w, h);
    box.setAutoSize(state & AutoSized);
    // The font is assigned to the public field directly rather than through a setter, unlike the
    // other helpers.
    box.font = font;
    if (!art.isEmpty()) {
        const kit::Picture p = designPicture(art);
        if (!p.isNull())
            box.setPicture(p);
    }
    applyState(box, state, {});
    return box;
}

TextBox& textBox(kit::Container& in, const QString& name, double l, double t, double w, double h, unsigned state,
                 const QString& text, const FontSpec& font, QColor fore, QColor back)
{
    auto& box = in.create<TextBox>(name);
    box.setGeometry(l, t, w, h);
    box.setFont(font);
    box.setForeColor(fore);
    box.setBackColor(back);
    box.setText(text);
    applyState(box, state, {});
    return box;
}

ListBox& listBox(kit::Container& in, const QString& name, double l, double t, double w, double h, unsigned state,
                 const FontSpec& font, QColor fore, QColor back)
{
    auto& box = in.create<ListBox>(name);
    box.setGeometry(l, t, w, h);
    box.setFont(font);
    box.setForeColor(fore);
    box.setBackColor(back);
    applyState(box, state, {});
    return box;
}

// `kind` names the outside component to host. Only the shared state bits apply to it.
HostBox& host(kit::Container& in, const QString& name, const QString& kind, double l, double t, double w, double h,
              unsigned state = 0)
{
    auto& box = in.create<HostBox>(name, kind);
    box.setGeometry(l, t, w, h);
    applyState(box, state, {});
    return box;
}

HostBox& host(ControlArray<HostBox>& array, int index, kit::Container& in, const QString& kind, double l, double t,
              double w, double h)
{
    HostBox& box = host(in, array.name(), kind, l, t, w, h);
    array.set(index, box);
    return box;
}

// Shared colours in 0–255 RGB; other colours are written inline where used once.
const QColor Cyan{128, 255, 255};
const QColor Green{0, 255, 0};
const QColor Yellow{255, 255, 0};
const QColor White{255, 255, 255};
const QColor Black{0, 0, 0};

} // namespace

// The form works in twips: 15360 x 11520 twips is 1024 x 768 pixels at 15 twips per pixel, which
// is the full table.
MainForm::MainForm() : kit::Window(QStringLiteral("MainForm"), Unit::Twip)
{
    setBorderless(true);
    setCaption(QStringLiteral("wqz"));
    const kit::Picture icon = designPicture(QStringLiteral("MainIcon"));
    // The icon is set only when the design picture exists.
    if (!icon.isNull())
        setIcon(QIcon(QPixmap::fromImage(icon.image())));
    setBackColor(Black);
    setGeometry(0, 0, 15360, 11520);
    // buildTable fills Pic1 and sets the pointers, such as Pic_prize, Pic_matchDetail and Pic_buy,
    // that the later build steps dereference. Reordering these calls would use null or dangling
    // pointers.
    buildWindow();
    buildTable();
    buildPrizeStrip();
    buildMatchPanels();
    buildBuyPanel();
    buildJadePanel();
}

void MainForm::buildWindow()
{
    // Index 0 is the visible button, with its own cursor and a tooltip but no design picture.
    // Indices 1 to 3 are hidden and each carry their own picture, ImgClose1 to ImgClose3.
    image(ImgClose, 0, *this, 3570, 3240, 240, 240, OwnCursor, {}, QStringLiteral("关闭"));
    image(ImgClose, 1, *this, 3900, 3240, 240, 240, Hidden, QStringLiteral("ImgClose1"));
    image(ImgClose, 2, *this, 4200, 3240, 240, 240, Hidden, QStringLiteral("ImgClose2"));
    image(ImgClose, 3, *this, 4500, 3240, 240, 240, Hidden, QStringLiteral("ImgClose3"));
    ImgIcon = &image(*this, QStringLiteral("ImgIcon"), 4050, 1740, 375, 255);
    // Same layout as ImgClose, one row lower at 3510 twips: a visible index 0 and three hidden
    // pictured entries.
    image(ImgMin, 0, *this, 3570, 3510, 240, 240, OwnCursor, {}, QStringLiteral("最小化"));
    image(ImgMin, 1, *this, 3900, 3510, 240, 240, Hidden, QStringLiteral("ImgMin1"));
    image(ImgMin, 2, *this, 4200, 3510, 240, 240, Hidden, QStringLiteral("ImgMin2"));
    image(ImgMin, 3, *this, 4500, 3510, 240, 240, Hidden, QStringLiteral("ImgMin3"));
    // A transparent strip across the top left of the window, 3135 x 345 twips.
    LbMove = &label(*this, QStringLiteral("LbMove"), 0, 0, 3135, 345, Transparent, {}, DefaultFont, Black);
    lcaption = &label(*this, QStringLiteral("lcaption"), 4050, 1380, 120, 210, AutoSized | Transparent, {},
                      song(10.5, true), QColor(255, 0, 0));
    image(Res_Image, 0, *this, 960, 600, 375, 615, Stretched, QStringLiteral("Res_Image"));
    Skin = &image(*this, QStringLiteral("Skin"), 2490, 780, 690, 3300, Hidden, QStringLiteral("Skin"));
    image(table.SZ_Image, 0, *this, 240, 720, 450, 450, Stretched, QStringLiteral("SZ_Image"));
    // The table covers the window; it is a windowed control, so it lies above every image
    // and label placed directly on the window.
    Pic1 = &pictureBox(*this, QStringLiteral("Pic1"), Unit::Pixel, 0, -120, 15360, 11520, AutoSized,
                       QStringLiteral("Pic1"));
}

void MainForm::buildTable()
{
    // Pic1 was created with Unit::Pixel, so every coordinate in this method is a pixel of the 1024
    // x 768 table.
    kit::Container& p = *Pic1;
    // Bars and plates that others lie on come first, so they are drawn underneath.
    imgDinglan = &image(p, QStringLiteral("imgDinglan"), 0, 8, 1024, 96, 0, QStringLiteral("imgDinglan"));
    imgLocation = &image(p, QStringLiteral("imgLocation"), 624, 584, 394, 39, 0, QStringLiteral("imgLocation"));
    for (int i = 0; i < 4; ++i) {
        // Four positions in one table; each entry is left and top for the matching Img_An index.
        static const double pos[4][2] = {{166, 606}, {504, 592}, {294, 606}, {546, 606}};
        image(table.Img_An, i, p, pos[i][0], pos[i][1], 145, 61, 0, QStringLiteral("Img_An"));
    }
    table.img_zhuang = &image(p, QStringLiteral("img_zhuang"), 880, 104, 129, 71, Stretched, QStringLiteral("img_zhuang"));
    imgAd2 = &image(p, QStringLiteral("imgAd2"), 360, 32, 300, 75, Stretched, QStringLiteral("imgAd2"));
    Bird = &image(p, QStringLiteral("Bird"), 936, 680, 82, 80, Stretched, QStringLiteral("Bird"));
    ImgShuffle = &image(p, QStringLiteral("ImgShuffle"), 76, 450, 185, 35, 0, QStringLiteral("ImgShuffle"));
    table.Time_Img = &image(p, QStringLiteral("Time_Img"), 160, 234, 81, 38, Hidden | Stretched, QStringLiteral("Time_Img"));

    image(AnNiu, 0, p, 328, 296, 49, 25, OwnCursor);
    props.Bank = &image(p, QStringLiteral("Bank"), 696, 600, 54, 31, Hidden | Stretched | OwnCursor, QStringLiteral("Bank"),
                  QStringLiteral("单击打开您的道具仓库"));
    rewards.bt_prizesort = &image(p, QStringLiteral("bt_prizesort"), 912, 624, 97, 33);
    {
        // Six slots: left columns at 504 and 528, rows at 256, 280 and near 305.
        static const double chi[6][2] = {{504, 256}, {528, 256}, {504, 280}, {528, 280}, {504, 306}, {528, 304}};
        for (int i = 0; i < 6; ++i)
            image(table.Chi, i, p, chi[i][0], chi[i][1], 25, 25, Hidden | Stretched);
        // Five images stacked upwards from 328 in steps of 24: tops 328, 304, 280, 256 and 232.
        for (int i = 0; i < 5; ++i)
            image(table.Gang, i, p, 600, 328 - 24 * i, 33, 25, Hidden | Stretched);
    }
    table.hp_Image = &image(p, QStringLiteral("hp_Image"), 512, 592, 97, 41);
    table.img_tip = &image(p, QStringLiteral("img_tip"), 600, 380, 223, 136, Hidden | Stretched, QStringLiteral("img_tip"));
    image(table.img_vip, 0, p, 64, 728, 41, 35, Hidden, QStringLiteral("img_vip"));
    image(table.img_vip, 1, p, 56, 80, 41, 35, Hidden, QStringLiteral("img_vip"));
    image(table.img_vip, 2, p, 736, 72, 41, 35, Hidden, QStringLiteral("img_vip"));
    table.imgBeishu = &image(p, QStringLiteral("imgBeishu"), 392, 168, 80, 29, Hidden, QStringLiteral("imgBeishu"));
    rewards.ImgJadeExch = &image(p, QStringLiteral("ImgJadeExch"), 8, 368, 137, 69);
    rewards.ImgJadeTask = &image(p, QStringLiteral("ImgJadeTask"), 520, 528, 137, 45);
    table.imgNoPiao = &image(p, QStringLiteral("imgNoPiao"), 528, 488, 70, 29, Hidden | OwnCursor, QStringLiteral("imgNoPiao"));
    match.ImgOpenMatchBtn = &image(p, QStringLiteral("ImgOpenMatchBtn"), 720, 272, 41, 65, Hidden);
    table.imgPiao = &image(p, QStringLiteral("imgPiao"), 408, 480, 70, 29, Hidden | Stretched | OwnCursor,
                     QStringLiteral("imgPiao"));
    image(props.ImgProp, 0, p, 472, 496, 105, 65, Hidden | OwnCursor);
    image(table.imgsezi, 0, p, 488, 160, 24, 24, Hidden, QStringLiteral("imgsezi"));
    image(table.imgsezi, 1, p, 512, 136, 24, 24, Hidden, QStringLiteral("imgsezi"));
    // All four entries share one tooltip. Indices 0 and 2 use the stretched bar art; indices 1 and
    // 3 use the mark art at full size.
    const QString ting = QStringLiteral("亮倒");
    image(table.imgTing, 0, p, 192, 640, 167, 12, Hidden | Stretched, QStringLiteral("imgTing_bar"), ting);
    image(table.imgTing, 1, p, 128, 334, 168, 156, Hidden, QStringLiteral("imgTing_mark"), ting);
    image(table.imgTing, 2, p, 410, 150, 120, 8, Hidden | Stretched, QStringLiteral("imgTing_bar"), ting);
    image(table.imgTing, 3, p, 742, 322, 168, 156, Hidden, QStringLiteral("imgTing_mark"), ting);
    table.Imgwealth = &image(p, QStringLiteral("Imgwealth"), 24, 616, 120, 32, Hidden, QStringLiteral("Imgwealth"));
    chat.imgword1 = &image(p, QStringLiteral("imgword1"), 632, 656, 25, 37, OwnCursor);
    chat.imgword2 = &image(p, QStringLiteral("imgword2"), 660, 656, 25, 37, OwnCursor);
    image(table.MJ_Image, 0, p, 148, 128, 41, 57, Hidden | Stretched | OwnCursor, QStringLiteral("MJ_Image"));
    image(table.OK, 0, p, 416, 630, 51, 55, Hidden | Stretched, QStringLiteral("OK"));
    image(table.Operation, 0, p, 362, 352, 65, 33, OwnCursor);
    image(table.Piaoimg, 0, p, 16, 576, 55, 28, 0, QStringLiteral("Piaoimg"));
    image(table.Piaoimg, 1, p, 8, 112, 55, 28, 0, QStringLiteral("Piaoimg"));
    image(table.Piaoimg, 2, p, 696, 88, 55, 28, 0, QStringLiteral("Piaoimg"));
    table.Picture_ani1 = &image(p, QStringLiteral("Picture_ani1"), 312, 192, 100, 137, Hidden | Stretched,
                          QStringLiteral("Picture_ani1"));
    table.Picture_ani2 = &image(p, QStringLiteral("Picture_ani2"), 232, 152, 111, 133, Hidden, QStringLiteral("Picture_ani2"));
    table.Picture_ani3 = &image(p, QStringLiteral("Picture_ani3"), 360, 216, 80, 134, Hidden, QStringLiteral("Picture_ani3"));
    image(table.Sai_Image, 0, p, 48, 272, 20, 20, Hidden, QStringLiteral("Sai_Image"));
    image(table.Sai_Image, 1, p, 96, 272, 20, 20, Hidden, QStringLiteral("Sai_Image"));
    image(chat.Speak, 0, p, 312, 120, 135, 81, Hidden | Stretched);
    image(chat.Speak, 1, p, 432, 136, 135, 81, Hidden | Stretched);
    image(chat.Speak, 2, p, 528, 128, 135, 81, Hidden | Stretched);
    // Only index 0 of the seat arrays (Tou, Cash, Level, Nid, lbl_score, lbl_sort) is created
    // here.
    image(table.Tou, 0, p, 8, 16, 70, 62, Stretched);
    image(chat.tsSpeak, 0, p, 92, 526, 90, 67, Hidden | Stretched);
    image(chat.tsSpeak, 1, p, 190, 526, 90, 67, Hidden | Stretched);
    image(chat.tsSpeak, 2, p, 282, 526, 90, 67, Hidden | Stretched);
    chat.Words = &image(p, QStringLiteral("Words"), 360, 56, 90, 67, Stretched);

    // Labels.
    label(table.Cash, 0, p, 168, 64, 161, 17, Transparent, {}, DefaultFont, Cyan);
    Label1 = &label(p, QStringLiteral("Label1"), 264, 640, 33, 41, Transparent, QStringLiteral("."), DefaultFont, Black);
    chat.Lbchat = &label(p, QStringLiteral("Lbchat"), 592, 694, 25, 33, OwnCursor | Transparent, {}, DefaultFont, Black);
    {
        static const char16_t* const captions[3] = {u"骰子点数加倍", u"最少金币定倍数", u"个人金币数封顶"};
        // Three labels 32 pixels apart, at tops 392, 424 and 456. Each caption doubles as its own
        // tooltip.
        for (int i = 0; i < 3; ++i) {
            const QString text = QString::fromUtf16(captions[i]);
            label(table.lbfont, i, p, 448, 392 + 32 * i, 179, 27, Hidden | Transparent | Centred, text, song(14.25, true),
                  Yellow, text);
        }
    }
    match.lbl_matchtime = &label(p, QStringLiteral("lbl_matchtime"), 544, 336, 141, 19,
                           Hidden | AutoSized | Transparent | Centred, QStringLiteral("个人金币数封顶"),
                           song(14.25, true), Yellow, QStringLiteral("个人金币数封顶"));
    label(match.lbl_score, 0, p, 616, 520, 161, 33, Transparent, {}, DefaultFont, Cyan);
    label(match.lbl_sort, 0, p, 640, 576, 161, 17, Transparent, {}, DefaultFont, Cyan);
    table.lblDifen = &label(p, QStringLiteral("lblDifen"), 416, 136, 36, 28, Hidden | Transparent, QStringLiteral("1"),
                      song(18), Green);
    LblShuffle = &label(p, QStringLiteral("LblShuffle"), 68, 482, 185, 25, Hidden | Transparent | Centred,
                        QStringLiteral("正在进入游戏......."), song(14.25), QColor(192, 0, 0));
    props.LbProp = &label(p, QStringLiteral("LbProp"), 376, 496, 177, 33, Hidden | Transparent, QStringLiteral("LbProp"),
                    song(15, true), QColor(0, 0, 192));
    table.lbwealth = &label(p, QStringLiteral("lbwealth"), 592, 136, 76, 28, Hidden | Transparent, QStringLiteral("131072"),
                      song(18), Green);
    // A centred label created visible with a fixed caption.
    table.lbZhuang = &label(p, QStringLiteral("lbZhuang"), 896, 150, 100, 17, Transparent | Centred,
                      QStringLiteral("栎舟游戏栎舟游56512121231戏"), DefaultFont, QColor(0, 255, 255));
    label(table.Level, 0, p, 160, 56, 161, 17, Transparent, {}, song(10.5), Cyan);
    Location = &label(p, QStringLiteral("Location"), 760, 664, 161, 25, Transparent, {}, song(12), Green);
    label(table.Nid, 0, p, 160, 8, 161, 25, Transparent, {}, DefaultFont, Cyan);
    table.Number = &label(p, QStringLiteral("Number"), 248, 240, 24, 24, Hidden | Transparent | Centred, QStringLiteral("9"),
                    song(18), Green);

    // Outside components and the program's own animated controls.
    rewards.APNG_Jadefinish = &host(p, QStringLiteral("APNG_Jadefinish"), QStringLiteral("APNG"), 832, 520, 25, 41);
    rewards.APNG_JadeKuang = &host(p, QStringLiteral("APNG_JadeKuang"), QStringLiteral("APNG"), 920, 472, 25, 25);
    host(rewards.APNG_JadeNum, 0, p, QStringLiteral("APNG"), 768, 528, 41, 33);
    rewards.APNG_prize = &host(p, QStringLiteral("APNG_prize"), QStringLiteral("APNG"), 880, 520, 25, 33);
    host(rewards.APNG_prizenum, 0, p, QStringLiteral("APNG"), 872, 464, 25, 25);
    match.ImgShowMatch = &host(p, QStringLiteral("ImgShowMatch"), QStringLiteral("inode_pic"), 696, 536, 33, 41);
    match.ImgShowSort = &host(p, QStringLiteral("ImgShowSort"), QStringLiteral("inode_pic"), 696, 536, 41, 25);
    chat.moveWord1 = &host(p, QStringLiteral("moveWord1"), QStringLiteral("moveWord"), 64, 192, 41, 33);
    // Three hosted animations side by side at top 136, registered at indices 0 to 2.
    host(chat.ucAni_BBQS, 0, p, QStringLiteral("ucAniGIF"), 680, 136, 57, 41);
    host(chat.ucAni_BBQS, 1, p, QStringLiteral("ucAniGIF"), 752, 136, 57, 49);
    host(chat.ucAni_BBQS, 2, p, QStringLiteral("ucAniGIF"), 824, 136, 65, 49);
    WebBrowser1 = &host(p, QStringLiteral("WebBrowser1"), QStringLiteral("web browser"), 867, 290, 79, 23);
    WebBrowser2 = &host(p, QStringLiteral("WebBrowser2"), QStringLiteral("web browser"), 878, 382, 36, 48);
    WebBrowser3 = &host(p, QStringLiteral("WebBrowser3"), QStringLiteral("web browser"), 938, 371, 47, 82);

    // Windowed controls.
    chat.Chat = &textBox(p, QStringLiteral("Chat"), 312, 732, 250, 33, Hidden, {}, song(15.75), Cyan, Black);
    // The system message lists are one line high: no room for a scroll bar.
    for (int i = 0; i <= 1; ++i) {
        // Two lists 16 pixels apart, at tops 696 and 712, both named Sysmsg and registered at
        // indices 0 and 1. ResetTableAfterLeave clears them through those indices.
        ListBox& l = listBox(p, QStringLiteral("Sysmsg"), 312, 696 + 16 * i, 281, 14, Hidden, DefaultFont,
                             QColor(128, 255, 128), Black);
        l.setScrollBar(false);
        Sysmsg.set(i, l);
    }
    // Pic2 and the other picture boxes below become containers. Their unit decides how the build
    // methods that follow place their children.
    Pic2 = &pictureBox(p, QStringLiteral("Pic2"), Unit::Pixel, 848, 712, 804, 604, Hidden | AutoSized,
                       QStringLiteral("Pic2"));
    rewards.Pic_buy = &pictureBox(p, QStringLiteral("Pic_buy"), Unit::Pixel, 338, 360, 479, 231, 0, QStringLiteral("Pic_buy"),
                          sans(9.75));
    rewards.Pic_chipinfo = &pictureBox(p, QStringLiteral("Pic_chipinfo"), Unit::Twip, 456, 424, 273, 57, 0,
                               QStringLiteral("Pic_chipinfo"));
    rewards.Pic_Jadetask = &pictureBox(p, QStringLiteral("Pic_Jadetask"), Unit::Twip, 656, 184, 200, 70, 0,
                               QStringLiteral("Pic_Jadetask"));
    match.Pic_matchDetail = &pictureBox(p, QStringLiteral("Pic_matchDetail"), Unit::Pixel, 120, 456, 174, 73, Hidden,
                                  QStringLiteral("Pic_matchDetail"));
    match.pic_matchinfo = &pictureBox(p, QStringLiteral("pic_matchinfo"), Unit::Pixel, 80, 592, 526, 34, AutoSized,
                                QStringLiteral("pic_matchinfo"));
    rewards.Pic_prize = &pictureBox(p, QStringLiteral("Pic_prize"), Unit::Twip, 104, 655, 526, 34, 0, QStringLiteral("Pic_prize"));
    rewards.Pic_prizesort = &pictureBox(p, QStringLiteral("Pic_prizesort"), Unit::Twip, 72, 368, 118, 69, 0,
                                QStringLiteral("Pic_prizesort"));
    match.Pic_sortDetail = &pictureBox(p, QStringLiteral("Pic_sortDetail"), Unit::Pixel, 408, 208, 246, 81, Hidden,
                                 QStringLiteral("Pic_sortDetail"));
    // Both boxes start with zero size and no picture.
    Picture1 = &pictureBox(p, QStringLiteral("Picture1"), Unit::Twip, 0, 0, 0, 0, 0);
    Picture2 = &pictureBox(p, QStringLiteral("Picture2"), Unit::Twip, 0, 0, 0, 0, 0);
}

void MainForm::buildPrizeStrip()
{
    // Pic_prize was created with Unit::Twip, so these coordinates are twips. For example, 4260
    // twips is 284 pixels across the strip.
    kit::Container& p = *rewards.Pic_prize;
    rewards.Img_add_bt = &image(p, QStringLiteral("Img_add_bt"), 4260, 105, 285, 285);
    rewards.Img_buy_bt = &image(p, QStringLiteral("Img_buy_bt"), 7425, 45, 360, 390);
    rewards.Img_chip_bt = &image(p, QStringLiteral("Img_chip_bt"), 4620, 60, 705, 375);
    rewards.Img_reduce_bt = &image(p, QStringLiteral("Img_reduce_bt"), 3420, 105, 285, 285);
    rewards.Img_yan = &image(p, QStringLiteral("Img_yan"), 2400, 0, 420, 465);
    rewards.Lb_mysmoke = &label(p, QStringLiteral("Lb_mysmoke"), 6000, 120, 1095, 255, Transparent, QStringLiteral("100000"),
                        sans(12), Green);
    // Twelve left and top pairs for Lb_prize indices 0 to 11. The last two entries are both at 0,
    // 0.
    static const double pos[12][2] = {{480, 0},   {720, 240}, {840, 240}, {720, 0},    {360, 240}, {600, 120},
                                      {360, 0},   {720, 0},   {840, 0},   {2040, 240}, {0, 0},     {0, 0}};
    // Every prize label starts with the same placeholder caption and size, 375 x 255 twips.
    for (int i = 0; i < 12; ++i)
        label(rewards.Lb_prize, i, p, pos[i][0], pos[i][1], 375, 255, Transparent, QStringLiteral("Label1"), sans(12, true),
              Green);
    rewards.Txt_chip = &textBox(p, QStringLiteral("Txt_chip"), 3800, 120, 375, 240, 0, {}, sans(9.75), Green, Black);
}

void MainForm::buildMatchPanels()
{
    // These three labels are registered by calling set directly, rather than through the array
    // overload. Each gets the name lbl_matchinfo explicitly.
    match.lbl_matchinfo.set(0, label(*match.pic_matchinfo, QStringLiteral("lbl_matchinfo"), 96, 10, 105, 17, Transparent,
                               QStringLiteral("比赛倒计时"), song(10.5), Cyan));
    match.lbl_matchinfo.set(1, label(*match.pic_matchinfo, QStringLiteral("lbl_matchinfo"), 285, 10, 49, 17, Transparent,
                               QStringLiteral("4000"), song(10.5), Cyan));
    match.lbl_matchinfo.set(2, label(*match.pic_matchinfo, QStringLiteral("lbl_matchinfo"), 420, 10, 49, 17, Transparent,
                               QStringLiteral("10000"), song(10.5), Cyan));

    // The detail panel was built in pixels. ImgCloseList, ImgDownpage, ImgUppage and LblshowPage
    // get index 0 here and index 1 in the sort panel below, so one array spans both panels.
    kit::Container& d = *match.Pic_matchDetail;
    image(match.ImgCloseList, 0, d, 592, 8, 17, 17);
    image(match.ImgDownpage, 0, d, 168, 368, 57, 25);
    image(match.ImgMatch, 0, d, 56, 120, 137, 33);
    match.ImgShowSign = &image(d, QStringLiteral("ImgShowSign"), 464, 16, 49, 41);
    match.ImgSign = &image(d, QStringLiteral("ImgSign"), 400, 320, 113, 25);
    image(match.ImgUppage, 0, d, 40, 368, 57, 25);
    label(match.LblMathLeft, 0, d, 32, 88, 48, 13, Transparent, QStringLiteral("剩余时间"), DefaultFont, White);
    label(match.LblMathName, 0, d, 16, 56, 105, 25, Transparent | Centred, QStringLiteral("赛事名称"), sans(13.5, true),
          Yellow);
    label(match.LblMathNum, 0, d, 136, 88, 96, 13, Transparent, QStringLiteral("100000参与人数"), DefaultFont, White);
    label(match.LblMathStart, 0, d, 128, 64, 48, 13, AutoSized | Transparent, QStringLiteral("开始时间"), DefaultFont, White);
    match.LblNote = &label(d, QStringLiteral("LblNote"), 376, 136, 201, 25, Transparent, QStringLiteral("简介"), sans(12),
                     QColor(192, 192, 0));
    label(match.LblPrizeInfo, 0, d, 376, 240, 48, 13, AutoSized | Transparent, QStringLiteral("奖励内容"), DefaultFont, White);
    match.LblPrizeTip = &label(d, QStringLiteral("LblPrizeTip"), 376, 224, 36, 13, AutoSized | Transparent,
                         QStringLiteral("奖励："), DefaultFont, White);
    match.LblServerTime = &label(d, QStringLiteral("LblServerTime"), 128, 16, 70, 24, AutoSized | Transparent,
                           QStringLiteral("15:37:30"), sans(13.5), QColor(255, 0, 0));
    label(match.LblShowInfo, 0, d, 448, 64, 72, 13, AutoSized | Transparent, QStringLiteral("当前查看赛事"), DefaultFont, White);
    match.LblShowLeftTime = &label(d, QStringLiteral("LblShowLeftTime"), 376, 344, 193, 29, Transparent | Centred,
                             QStringLiteral("醒目提醒剩余时间"), sans(18), White);
    match.LblShowName = &label(d, QStringLiteral("LblShowName"), 344, 40, 196, 24, Transparent | Centred,
                         QStringLiteral("当前查看"), sans(13.5, true), Yellow);
    label(match.LblshowPage, 0, d, 104, 368, 51, 20, Transparent | Centred, QStringLiteral("10/100"), sans(12), White);
    label(match.LblShowTip, 0, d, 376, 64, 60, 13, AutoSized | Transparent, QStringLiteral("开赛时间："), DefaultFont, White);
    match.ImgMatchListName = &host(d, QStringLiteral("ImgMatchListName"), QStringLiteral("inode_pic"), 88, 80, 33, 41);
    // LMatchShow must exist before the label on the next line, which is placed inside it.
    match.LMatchShow = &pictureBox(d, QStringLiteral("LMatchShow"), Unit::Pixel, 16, 112, 324, 166, Hidden | AutoSized,
                             QStringLiteral("LMatchShow"));
    label(match.LblInfoLMatch, 0, *match.LMatchShow, 96, 82, 55, 24, AutoSized | Transparent, QStringLiteral("10/100"), sans(13.5),
          White);

    // The sort panel is also in pixels. Its paging controls form a narrow column at left 312: up
    // at 168, page label at 200, down at 256.
    kit::Container& s = *match.Pic_sortDetail;
    image(match.ImgCloseList, 1, s, 584, 8, 17, 17);
    image(match.ImgDownpage, 1, s, 312, 256, 17, 25);
    match.ImgRefresh = &image(s, QStringLiteral("ImgRefresh"), 560, 368, 49, 25);
    image(match.ImgUppage, 1, s, 312, 168, 17, 25);
    label(match.LblshowPage, 1, s, 312, 200, 19, 44, Transparent | Centred, QStringLiteral("10/100"), sans(12), White);
    // Each entry gives left, top, width, caption and state for one LblSortInfo index. All five are
    // 20 pixels high, and only the last is not auto-sized.
    static const struct {
        double l, t, w;
        const char16_t* text;
        unsigned state;
    } sort[5] = {{496, 72, 48, u"第一名", AutoSized | Transparent},
                 {496, 128, 43, u"111分", AutoSized | Transparent},
                 {488, 184, 50, u"差20分", AutoSized | Transparent},
                 {424, 352, 91, u"还有1分30秒", AutoSized | Transparent},
                 {424, 272, 91, u"比赛规则：", Transparent}};
    for (int i = 0; i < 5; ++i)
        label(match.LblSortInfo, i, s, sort[i].l, sort[i].t, sort[i].w, 20, sort[i].state, QString::fromUtf16(sort[i].text),
              sans(12), White);
    match.LblSortTime = &label(s, QStringLiteral("LblSortTime"), 344, 16, 70, 24, AutoSized | Transparent,
                         QStringLiteral("15:37:30"), sans(13.5), QColor(255, 0, 0));
    // A hidden list, black text on white, 25 x 16 pixels.
    match.ListSort = &listBox(s, QStringLiteral("ListSort"), 24, 16, 25, 16, Hidden, DefaultFont, Black, White);
}

void MainForm::buildBuyPanel()
{
    // Pic_buy is in pixels, so these coordinates are pixels within the 479 x 231 buy panel.
    kit::Container& b = *rewards.Pic_buy;
    rewards.Img_buy_add_bt = &image(b, QStringLiteral("Img_buy_add_bt"), 232, 40, 31, 31);
    rewards.Img_buy_buy_bt = &image(b, QStringLiteral("Img_buy_buy_bt"), 131, 139, 80, 36);
    rewards.Img_buy_close_bt = &image(b, QStringLiteral("Img_buy_close_bt"), 320, 16, 16, 16);
    rewards.Img_buy_reduce_bt = &image(b, QStringLiteral("Img_buy_reduce_bt"), 96, 40, 31, 31);
    // Only indices 1 and 2 of img_chzhi are created here, side by side at top 185.
    image(rewards.img_chzhi, 1, b, 50, 185, 95, 63);
    image(rewards.img_chzhi, 2, b, 190, 185, 95, 63);
    rewards.Lb_buy_all = &label(b, QStringLiteral("Lb_buy_all"), 16, 72, 321, 25, Transparent | Centred,
                        QStringLiteral("Label2"), sans(12), Yellow);
    rewards.Lb_buy_my = &label(b, QStringLiteral("Lb_buy_my"), 16, 104, 321, 25, Transparent | Centred, QStringLiteral("Label2"),
                       sans(12), QColor(192, 192, 0));
    // The quantity box sits between the reduce button, at left 96, and the add button, at left
    // 232.
    rewards.Txt_buy_num = &textBox(b, QStringLiteral("Txt_buy_num"), 135, 42, 88, 26, 0, QStringLiteral("Text1"), sans(12),
                           Yellow, QColor(102, 76, 49));
}

void MainForm::buildJadePanel()
{
    // Pic_Jadetask is in twips. The first label starts 240 twips to the left of the panel's edge.
    kit::Container& j = *rewards.Pic_Jadetask;
    rewards.laJadetaskname = &label(j, QStringLiteral("laJadetaskname"), -240, 1080, 2775, 375, Transparent | Centred,
                            QStringLiteral("翡翠任务名称"), sans(12), QColor(0, 0, 192));
    rewards.LbJadedesk = &label(j, QStringLiteral("LbJadedesk"), 120, 360, 2775, 255, Transparent | Centred,
                        QStringLiteral("最后一张牌出单3并获胜可获得"), sans(9.75), White);
    rewards.LbJadeprize = &label(j, QStringLiteral("LbJadeprize"), 120, 600, 2655, 255, Transparent | Centred,
                         QStringLiteral("翡翠任务描述"), sans(9.75), White);
}

} // namespace cpq
