#pragma once
// Every picture the program shows: numbered pictures by id, and the unnumbered art of the
// main window's design by control name. Each entry gives the exact size, the kind of art
// the generator draws and what it shows. Header-only so the store's tests can walk it.
//
// Emoticons 668-685 are animated GIFs: Emoticons.cpp draws their frames and the GIF encoder
// writes them; the table lists them (kind Emoticon) so the store test checks their size.
#include <vector>

namespace cpq::picgen {

enum class Art {
    TileFace,      // a: picture index 0..179; b: 1 = highlighted own-hand face
    TileBack,      // a: picture index of the back slot (7, 8, 43, 44, ...)
    BarButton,     // rounded plate with a word; a: 0 normal, 1 hover
    DialogButton,  // red plate with a word; a: 0 normal, 1 lit
    ClaimButton,   // round claim button with a word; a: 0 plain, 1 offered, 2 spent
    DiceFace,      // a: pips 1..6
    DiceRoll,      // a: frame 0..9
    Avatar,        // a: 0..19 (0..9 men, 10..19 women)
    Bubble,        // speech bubble with a word; a: tail 0 below, 1 down-left, 2 down-right
    VipCard,       // a: level 1..6
    VipBadge,      // a: level 1..6, b: frame 0..3
    Button,        // generic plate with a word; a: 0 normal, 1 hover, 2 disabled, 3 pressed; b: hue
    JadeButton,    // the jade exchange plate, drawn in the left part only (the prize strip covers the rest)
    Arrow,         // a: direction 0 up, 1 down, 2 left, 3 right, 4 first, 5 last; b: state
    CloseMark,     // a cross; b: state
    MinimiseMark,  // a dash; b: state
    PlusMinus,     // a: 0 plus, 1 minus; b: state
    Smiley,        // emoticon button; b: state
    PhraseMark,    // quick-phrase button; b: state
    CigaretteHelp, // cigarette with a question mark; b: state
    CardButton,    // recharge card; a: 0 bank card, 1 Alipay; b: state
    GoodsPlaceholder,
    PageStrip,     // a: 0 plain, 1 next lit, 2 previous lit
    MatchRow,      // a: 0 normal, 1 hover
    Badge,         // round stamp with a word
    Tab,           // a: state
    Prize,         // a: prize index 0..19
    AdPlaceholder, // b: variant
    Sheet,         // sprite sheet; a: id
    Emoticon,      // animated GIF, drawn in Emoticons.cpp
    // Design art
    Felt, TopBar, FrameSkin, WindowIcon, Panel, Plain, ReadyMark, TingBar, TingMark,
    Clock, FlipDigit, DealerPanel, LocationBar, Shuffle, MultiplierPlate, TipCard, JadePanel,
    SpeakBubble,   // a chat speech bubble on a key colour; a: tail 0 down, 1 left, 2 right
    WindowBack,    // a side window's background; a: layout (see drawDesign; 8 a plain panel, 9 the prize grid), text: title|lines
    FrameMark,     // a red frame with a transparent inside
    HandPointer,   // a pointing hand for a mouse pointer, the finger's tip at (12, 4)
};

struct PictureSpec {
    int id;
    int width;
    int height;
    Art art;
    int a = 0;
    int b = 0;
    const char* text = "";
    const char* what = "";
};

struct DesignSpec {
    const char* name;
    int width;
    int height;
    Art art;
    int a = 0;
    int b = 0;
    const char* text = "";
    const char* what = "";
};

// Ids that callers ask for but that the store does not hold: the chow button's pictures
// 141-143, the rules window's close 550/551, 100, 640, 642, the match-table felt 777, the
// highlighted wind faces 873-876 and the highlighted back slots 880-881.
inline const std::vector<int>& absentPictureIds()
{
    static const std::vector<int> ids{100, 141, 142, 143, 550, 551, 640, 642, 777,
                                      873, 874, 875, 876, 880, 881};
    return ids;
}

// Size of tile picture p (0..179): the face size of its view, or the back's own size.
struct TileSize { int w; int h; };
inline TileSize tilePictureSize(int p)
{
    switch (p) {
    case 7: return {50, 77};   // standing back of the own hand
    case 8: return {38, 55};   // lying back, bottom side
    case 43: return {33, 66};  // standing back seen from the side, back to the right
    case 44: return {50, 44};  // lying back, left side
    case 79: return {34, 49};  // standing back, top side
    case 80: return {33, 36};  // lying back, top side
    case 115: return {34, 66}; // standing back seen from the side, back to the left
    case 116: return {50, 44}; // lying back, right side
    default: break;
    }
    switch (p / 36) {
    case 0: return {50, 58};
    case 1: return {59, 46};
    case 2: return {34, 37};
    case 3: return {59, 46};
    default: return {50, 77};
    }
}

inline bool isTileBackSlot(int p) { return p % 36 == 7 || p % 36 == 8; }

inline std::vector<PictureSpec> pictureTable()
{
    std::vector<PictureSpec> t;
    auto add = [&t](PictureSpec s) { t.push_back(s); };

    // Button bar at full scale: 发送 48 x 30, the others 55 x 31; normal then hover.
    static const char* barWords[10] = {"发送", "聊天", "开始", "继续", "设置",
                                       "隐藏", "战绩", "历史", "规则", "退出"};
    for (int i = 0; i < 20; ++i) {
        const bool send = i < 2;
        add({101 + i, send ? 48 : 55, send ? 30 : 31, Art::BarButton, i % 2, 0, barWords[i / 2],
             "button-bar plate"});
    }
    // Button bar for small screens (entries 2..19).
    for (int i = 2; i < 20; ++i)
        add({379 + i, 43, 24, Art::BarButton, i % 2, 1, barWords[i / 2], "small button-bar plate"});

    // Spare advertisement placeholders of the bird's size.
    for (int i = 0; i < 3; ++i)
        add({123 + i, 82, 80, Art::AdPlaceholder, 0, i, "", "advertisement placeholder"});

    // Dialog buttons: a word on a red plate.
    static const char* dialogWords[8] = {"确定", "确定", "取消", "取消", "关闭", "开启", "方言", "普通话"};
    for (int i = 0; i < 8; ++i)
        add({130 + i, 67, 27, Art::DialogButton, (i == 1 || i == 3) ? 1 : 0, 0, dialogWords[i],
             "dialog button"});

    // Claim buttons 1..5 (pung, kong, show-hand, win, pass): plain, offered, spent.
    static const char* claimWords[5] = {"碰", "杠", "亮倒", "胡", "过"};
    for (int b = 0; b < 5; ++b)
        for (int s = 0; s < 3; ++s)
            add({144 + 3 * b + s, 50, s == 1 ? 71 : 69, Art::ClaimButton, s, 0, claimWords[b],
                 "claim button"});

    // Dice: six faces, then ten rolling frames of changing size.
    for (int i = 0; i < 6; ++i)
        add({161 + i, 50, 56, Art::DiceFace, i + 1, 0, "", "dice face"});
    static const int rollSide[10] = {44, 48, 52, 56, 58, 56, 52, 48, 46, 50};
    for (int i = 0; i < 10; ++i)
        add({167 + i, rollSide[i], rollSide[(i + 3) % 10], Art::DiceRoll, i, 0, "", "rolling dice"});

    // Seat avatars: ten men, ten women.
    for (int i = 0; i < 10; ++i)
        add({191 + i, 85, 90, Art::Avatar, i, 0, "", "avatar (man)"});
    for (int i = 0; i < 10; ++i)
        add({401 + i, 85, 90, Art::Avatar, 10 + i, 0, "", "avatar (woman)"});

    // Tile faces and backs in five views.
    for (int p = 0; p < 180; ++p) {
        const TileSize s = tilePictureSize(p);
        add({201 + p, s.w, s.h, isTileBackSlot(p) ? Art::TileBack : Art::TileFace, p, 0, "",
             isTileBackSlot(p) ? "tile back" : "tile face"});
    }
    // Highlighted own-hand faces: dragons and suited tiles only.
    for (int p = 144; p < 180; ++p) {
        const int id = 729 + p;
        if (id <= 876 || id == 880 || id == 881)
            continue;
        add({id, 50, 77, Art::TileFace, p, 1, "", "highlighted own-hand face"});
    }

    // Notices: show-hand bubble with its tail below, then left/right show-hand and give-up.
    add({411, 115, 83, Art::Bubble, 0, 0, "亮倒", "show-hand notice"});
    add({412, 135, 81, Art::Bubble, 1, 0, "亮倒", "show-hand notice, left seat"});
    add({413, 135, 81, Art::Bubble, 2, 0, "亮倒", "show-hand notice, right seat"});
    add({414, 135, 81, Art::Bubble, 1, 1, "弃胡", "give-up notice, left seat"});
    add({415, 135, 81, Art::Bubble, 2, 1, "弃胡", "give-up notice, right seat"});
    // Small multiplier dice faces.
    for (int i = 0; i < 6; ++i)
        add({416 + i, 24, 24, Art::DiceFace, i + 1, 1, "", "small dice face"});

    // Goods bag button.
    add({450, 55, 31, Art::Button, 0, 2, "道具", "props store button"});
    add({451, 55, 31, Art::Button, 1, 2, "道具", "props store button, hover"});
    // VIP links: exchange window (101 x 30) and VIP window (223 x 32).
    add({521, 101, 30, Art::Button, 0, 3, "VIP充值", "VIP link"});
    add({522, 101, 30, Art::Button, 1, 3, "VIP充值", "VIP link, hover"});
    add({523, 223, 32, Art::Button, 0, 3, "开通VIP 立即充值", "VIP recharge button"});
    add({524, 223, 32, Art::Button, 1, 3, "开通VIP 立即充值", "VIP recharge button, hover"});
    for (int l = 1; l <= 6; ++l)
        add({524 + l, 313, 293, Art::VipCard, l, 0, "", "VIP level card"});
    // Prize strip: cigarette help and the grand-prize list button.
    add({579, 28, 31, Art::CigaretteHelp, 0, 0, "", "cigarette help"});
    add({580, 28, 31, Art::CigaretteHelp, 0, 1, "", "cigarette help, hover"});
    add({581, 97, 33, Art::Button, 0, 1, "大奖榜", "grand-prize list button"});
    add({582, 97, 33, Art::Button, 1, 1, "大奖榜", "grand-prize list button, hover"});

    // Emoticon and quick-phrase buttons of the location strip: normal, pressed, hover, spare.
    for (int s = 0; s < 4; ++s) {
        static const int state[4] = {0, 3, 1, 2};
        add({660 + s, 29, 27, Art::Smiley, 0, state[s], "", "emoticon button"});
        add({664 + s, 29, 27, Art::PhraseMark, 0, state[s], "", "quick-phrase button"});
    }
    // Animated emoticons (GIF, drawn in Emoticons.cpp). Id 680 is also the picture that the
    // start-up layout and the hover reset give the jade-task button ImgJadeTask (137 × 45):
    // the id stays the emoticon's, so that button shows emoticon 680 and has no art of
    // its own.
    for (int i = 0; i < 18; ++i)
        add({668 + i, 85, 85, Art::Emoticon, i, 0, "", "animated emoticon"});
    // Stake plus and minus.
    add({691, 19, 19, Art::PlusMinus, 0, 0, "", "stake plus"});
    add({692, 19, 19, Art::PlusMinus, 0, 1, "", "stake plus, hover"});
    add({693, 19, 19, Art::PlusMinus, 1, 0, "", "stake minus"});
    add({694, 19, 19, Art::PlusMinus, 1, 1, "", "stake minus, hover"});

    // Emoticon picker page buttons: first/last (765-768), previous (769-772), next (773-776).
    add({765, 36, 20, Art::Arrow, 4, 0, "", "first page"});
    add({766, 36, 20, Art::Arrow, 4, 1, "", "first page, hover"});
    add({767, 36, 20, Art::Arrow, 5, 0, "", "last page"});
    add({768, 36, 20, Art::Arrow, 5, 1, "", "last page, hover"});
    for (int s = 0; s < 4; ++s) {
        static const int state[4] = {0, 3, 1, 2};
        add({769 + s, 36, 20, Art::Arrow, 2, state[s], "", "previous page"});
        add({773 + s, 36, 20, Art::Arrow, 3, state[s], "", "next page"});
    }
    // Recharge cards: normal, hover, used.
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < 3; ++s)
            add({780 + 3 * c + s, 95, 63, Art::CardButton, c, s, "", "recharge card"});
    add({786, 48, 48, Art::GoodsPlaceholder, 0, 0, "", "goods picture placeholder"});

    // Sprite sheets (PNG).
    add({801, 38, 530, Art::Sheet, 801, 0, "", "prize digits 0-9, 38 x 53 cells"});
    add({802, 603, 345, Art::Sheet, 802, 0, "", "prize frame, three glow cells of 603 x 115"});
    add({803, 1400, 1400, Art::Sheet, 803, 0, "", "jade reward, 16 cells of 350 x 350"});
    add({804, 22, 290, Art::Sheet, 804, 0, "", "jade digits 0-9, 22 x 29 cells"});
    add({805, 418, 83, Art::Sheet, 805, 0, "", "jade banner with a gap for the amount"});

    add({830, 101, 30, Art::Button, 0, 4, "兑换", "exchange button"});
    add({831, 101, 30, Art::Button, 1, 4, "兑换", "exchange button, hover"});

    // VIP badges: four glow frames per level.
    for (int l = 1; l <= 6; ++l)
        for (int f = 0; f < 4; ++f)
            add({906 + 4 * l + f, 41, 35, Art::VipBadge, l, f, "", "VIP badge"});

    // Claim effects for the left (940-944) and right (945-949) seat.
    static const char* effectWords[5] = {"碰", "杠", "暗杠", "补杠", "胡"};
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < 5; ++k)
            add({940 + 5 * p + k, 135, 81, Art::Bubble, 1 + p, 2, effectWords[k], "claim effect"});
    add({950, 135, 81, Art::Bubble, 1, 3, "漂", "piao bubble, left seat"});
    add({951, 135, 81, Art::Bubble, 2, 3, "漂", "piao bubble, right seat"});
    add({952, 135, 81, Art::Bubble, 1, 1, "不漂", "no-piao bubble, left seat"});
    add({953, 135, 81, Art::Bubble, 2, 1, "不漂", "no-piao bubble, right seat"});

    // Exchange window and score windows.
    add({970, 150, 45, Art::PageStrip, 0, 0, "", "page strip"});
    add({971, 150, 45, Art::PageStrip, 1, 0, "", "page strip, next lit"});
    add({972, 150, 45, Art::PageStrip, 2, 0, "", "page strip, previous lit"});
    add({973, 21, 21, Art::CloseMark, 0, 0, "", "close"});
    add({974, 21, 21, Art::CloseMark, 0, 1, "", "close, hover"});
    add({975, 56, 22, Art::Button, 0, 4, "兑换", "exchange link"});
    add({976, 56, 22, Art::Button, 1, 4, "兑换", "exchange link, hover"});
    add({977, 18, 18, Art::MinimiseMark, 0, 0, "", "minimise"});
    add({978, 18, 18, Art::MinimiseMark, 0, 1, "", "minimise, hover"});
    add({979, 18, 18, Art::CloseMark, 0, 0, "", "close"});
    add({980, 18, 18, Art::CloseMark, 0, 1, "", "close, hover"});

    // Tournament panels.
    add({1510, 94, 36, Art::Button, 0, 5, "", "match entry plate (caption drawn over it)"});
    add({1511, 94, 36, Art::Button, 1, 5, "", "match entry plate, hover"});
    add({1512, 93, 29, Art::Button, 0, 6, "比赛排名", "ranking button"});
    add({1513, 93, 29, Art::Button, 1, 6, "比赛排名", "ranking button, hover"});
    add({1514, 25, 25, Art::CloseMark, 0, 0, "", "panel close"});
    add({1515, 25, 25, Art::CloseMark, 0, 1, "", "panel close, hover"});
    add({1520, 85, 32, Art::Button, 0, 5, "", "match list title plate"});
    add({1522, 324, 52, Art::MatchRow, 0, 0, "", "match list row"});
    add({1523, 324, 52, Art::MatchRow, 1, 0, "", "match list row, hover"});
    add({1526, 49, 41, Art::Badge, 0, 0, "已报名", "signed-up badge"});
    add({1527, 113, 25, Art::Button, 0, 1, "我要报名", "sign-up button"});
    add({1528, 113, 25, Art::Button, 1, 1, "我要报名", "sign-up button, hover"});
    add({1529, 13, 13, Art::Arrow, 0, 0, "", "ranking page up"});
    add({1530, 13, 13, Art::Arrow, 0, 1, "", "ranking page up, hover"});
    add({1532, 13, 13, Art::Arrow, 1, 0, "", "ranking page down"});
    add({1533, 13, 13, Art::Arrow, 1, 1, "", "ranking page down, hover"});
    add({1535, 46, 24, Art::Button, 0, 1, "上一页", "match page up"});
    add({1536, 46, 24, Art::Button, 1, 1, "上一页", "match page up, hover"});
    add({1537, 46, 24, Art::Button, 2, 1, "上一页", "match page up, disabled"});
    add({1538, 46, 24, Art::Button, 0, 1, "下一页", "match page down"});
    add({1539, 46, 24, Art::Button, 1, 1, "下一页", "match page down, hover"});
    add({1540, 46, 24, Art::Button, 2, 1, "下一页", "match page down, disabled"});
    add({1542, 49, 41, Art::Badge, 1, 0, "进行中", "match running badge"});
    add({1543, 49, 41, Art::Badge, 2, 0, "已结束", "match ended badge"});
    add({1544, 113, 25, Art::Button, 2, 1, "我要报名", "sign-up button, disabled"});
    add({1550, 16, 16, Art::CloseMark, 0, 0, "", "small close"});
    add({1551, 16, 16, Art::CloseMark, 0, 1, "", "small close, hover"});
    add({1552, 47, 23, Art::Button, 0, 1, "刷新", "ranking refresh"});
    add({1553, 47, 23, Art::Button, 1, 1, "刷新", "ranking refresh, hover"});
    add({1554, 47, 23, Art::Button, 2, 1, "刷新", "ranking refresh, cooling down"});
    add({1560, 137, 69, Art::JadeButton, 0, 7, "翡翠兑换", "jade exchange button"});
    add({1561, 137, 69, Art::JadeButton, 1, 7, "翡翠兑换", "jade exchange button, hover"});
    add({1562, 20, 36, Art::Arrow, 3, 0, "", "show the match button"});
    add({1563, 20, 36, Art::Arrow, 3, 1, "", "show the match button, hover"});
    add({1564, 20, 36, Art::Arrow, 2, 0, "", "hide the match button"});
    add({1565, 20, 36, Art::Arrow, 2, 1, "", "hide the match button, hover"});

    // Goods bag pages, cigarette purchase and chip stake.
    add({1640, 40, 20, Art::Button, 0, 1, "上页", "goods page back"});
    add({1641, 40, 20, Art::Button, 1, 1, "上页", "goods page back, hover"});
    add({1642, 40, 20, Art::Button, 0, 1, "下页", "goods page on"});
    add({1643, 40, 20, Art::Button, 1, 1, "下页", "goods page on, hover"});
    for (int s = 0; s < 4; ++s) {
        static const int state[4] = {0, 1, 2, 3};
        add({1644 + s, 24, 26, Art::Button, state[s], 2, "购", "cigarette purchase panel button"});
    }
    add({1648, 31, 31, Art::PlusMinus, 0, 0, "", "plus 100"});
    add({1649, 31, 31, Art::PlusMinus, 0, 1, "", "plus 100, hover"});
    add({1650, 31, 31, Art::PlusMinus, 1, 0, "", "minus 100"});
    add({1651, 31, 31, Art::PlusMinus, 1, 1, "", "minus 100, hover"});
    for (int s = 0; s < 4; ++s)
        add({1652 + s, 47, 25, Art::Button, s, 0, "下注", "chip stake button"});
    for (int s = 0; s < 4; ++s) {
        static const int state[4] = {0, 1, 2, 3};
        add({1656 + s, 80, 36, Art::Button, state[s], 0, "购买", "buy button"});
    }

    // Quick-phrase window tabs.
    add({1876, 80, 24, Art::Tab, 0, 0, "常用语", "phrase tab"});
    add({1877, 80, 24, Art::Tab, 1, 0, "常用语", "phrase tab, hover"});
    add({1878, 80, 24, Art::Tab, 0, 0, "快捷语", "phrase tab"});
    add({1879, 80, 24, Art::Tab, 1, 0, "快捷语", "phrase tab, hover"});
    // Built-in exchange prizes.
    for (int i = 0; i < 20; ++i)
        add({1880 + i, 100, 100, Art::Prize, i, 0, "", "exchange prize"});
    return t;
}

// The unnumbered art of the main window's design, by control name.
inline std::vector<DesignSpec> designTable()
{
    return {
        {"MainIcon", 32, 32, Art::WindowIcon, 0, 0, "", "window icon"},
        {"ImgClose1", 16, 16, Art::CloseMark, 0, 0, "", "title-bar close"},
        {"ImgClose2", 16, 16, Art::CloseMark, 0, 1, "", "title-bar close, hover"},
        {"ImgClose3", 16, 16, Art::CloseMark, 0, 3, "", "title-bar close, pressed"},
        {"ImgMin1", 16, 16, Art::MinimiseMark, 0, 0, "", "title-bar minimise"},
        {"ImgMin2", 16, 16, Art::MinimiseMark, 0, 1, "", "title-bar minimise, hover"},
        {"ImgMin3", 16, 16, Art::MinimiseMark, 0, 3, "", "title-bar minimise, pressed"},
        {"Pic1", 1024, 768, Art::Felt, 0, 0, "", "the table"},
        {"Pic2", 800, 600, Art::Felt, 1, 0, "", "the table for small screens"},
        {"imgDinglan", 1024, 96, Art::TopBar, 0, 0, "", "top bar"},
        {"Skin", 46, 220, Art::FrameSkin, 0, 0, "", "window frame skin"},
        {"Res_Image", 50, 77, Art::TileBack, 7, 0, "", "standing tile back"},
        {"SZ_Image", 50, 56, Art::DiceFace, 5, 0, "", "dice face"},
        {"Bank", 55, 31, Art::Button, 0, 2, "道具", "props store button"},
        {"Bird", 82, 80, Art::AdPlaceholder, 0, 3, "", "advertisement placeholder"},
        {"Img_An", 145, 61, Art::Plain, 0, 0, "", "dark hand shade"},
        {"img_tip", 222, 134, Art::TipCard, 0, 0, "", "show-hand hint"},
        {"img_vip", 41, 35, Art::VipBadge, 1, 0, "", "VIP badge"},
        {"img_zhuang", 129, 71, Art::DealerPanel, 0, 0, "", "dealer panel"},
        {"imgAd2", 300, 75, Art::AdPlaceholder, 1, 4, "", "advertisement placeholder"},
        {"imgBeishu", 80, 29, Art::MultiplierPlate, 0, 0, "骰子加倍 ×", "dice multiplier plate"},
        {"imgLocation", 394, 39, Art::LocationBar, 0, 0, "", "location bar"},
        {"imgNoPiao", 70, 29, Art::Button, 0, 1, "不漂", "no-piao button"},
        {"imgPiao", 55, 28, Art::Button, 0, 0, "漂", "piao button"},
        {"imgsezi", 24, 24, Art::DiceFace, 3, 1, "", "multiplier dice"},
        {"ImgShuffle", 185, 35, Art::Shuffle, 0, 0, "", "seat shuffle banner"},
        {"imgTing_bar", 150, 12, Art::TingBar, 0, 0, "", "show-hand bar"},
        {"imgTing_mark", 168, 156, Art::TingMark, 0, 0, "亮倒", "show-hand mark"},
        {"Imgwealth", 120, 32, Art::MultiplierPlate, 1, 0, "财富加倍 ×", "wealth multiplier plate"},
        {"MJ_Image", 52, 59, Art::TileFace, 4, 0, "", "tile"},
        {"OK", 51, 55, Art::ReadyMark, 0, 0, "准备", "ready mark"},
        {"Piaoimg", 55, 28, Art::Badge, 3, 0, "漂", "piao mark"},
        {"Pic_buy", 351, 295, Art::Panel, 0, 0, "购买香烟", "cigarette purchase panel"},
        {"Pic_chipinfo", 520, 484, Art::Panel, 1, 0, "抽奖规则", "draw rules panel"},
        {"Pic_Jadetask", 200, 70, Art::JadePanel, 0, 0, "", "jade task panel"},
        {"Pic_matchDetail", 620, 400, Art::Panel, 2, 0, "比赛列表", "match panel"},
        {"pic_matchinfo", 526, 34, Art::Panel, 3, 0, "", "match info strip"},
        {"Pic_prize", 526, 34, Art::Panel, 3, 1, "", "prize strip"},
        {"Pic_prizesort", 718, 293, Art::Panel, 4, 0, "中奖排名", "grand-prize panel"},
        {"Pic_sortDetail", 620, 400, Art::Panel, 5, 0, "比赛排名", "ranking panel"},
        {"LMatchShow", 324, 166, Art::Panel, 6, 0, "", "match result card"},
        {"Picture_ani1", 100, 137, Art::FlipDigit, 3, 0, "", "countdown 3"},
        {"Picture_ani2", 111, 133, Art::FlipDigit, 2, 0, "", "countdown 2"},
        {"Picture_ani3", 80, 134, Art::FlipDigit, 1, 0, "", "countdown 1"},
        {"Sai_Image", 20, 20, Art::DiceFace, 1, 1, "", "small dice"},
        {"Time_Img", 80, 37, Art::Clock, 0, 0, "", "countdown clock"},
        // Backgrounds and fixed pictures of the side windows.
        {"VosSet", 222, 330, Art::WindowBack, 2, 0, "设置|背景音乐|系统声音|功能声音|方言选择", "sound settings"},
        {"frmExit", 320, 182, Art::WindowBack, 0, 0, "退出", "exit dialog"},
        {"frmExit_ok", 70, 37, Art::DialogButton, 0, 0, "确定", "exit dialog OK"},
        {"frmExit_cancel", 70, 37, Art::DialogButton, 0, 0, "取消", "exit dialog cancel"},
        {"frmOtherExit", 320, 182, Art::WindowBack, 8, 0, "", "game-over notice"},
        {"frmOtherExit_ok", 70, 29, Art::DialogButton, 0, 0, "返回大厅", "back to the lobby"},
        {"frmOtherExit_cancel", 70, 29, Art::DialogButton, 0, 0, "查看牌局", "look at the game"},
        {"frmReconnect", 278, 200, Art::WindowBack, 0, 0, "网络断开", "reconnect dialog"},
        {"frmAnDao", 306, 219, Art::WindowBack, 4, 0, "亮倒|点击要扣下的刻子，再按确定|按取消则不扣牌", "show-hand triplet choice"},
        {"frmAnDao_mark", 49, 57, Art::FrameMark, 0, 0, "", "chosen triplet frame"},
        {"frmAnDao_ok", 70, 30, Art::DialogButton, 0, 0, "确定", "show-hand OK"},
        {"frmAnDao_cancel", 70, 30, Art::DialogButton, 0, 0, "取消", "show-hand cancel"},
        {"Score", 503, 542, Art::WindowBack, 3, 0, "战绩", "hand result window"},
        {"Hero", 576, 450, Art::WindowBack, 5, 0, "历史|局数|总分", "hand history window"},
        {"Information", 238, 341, Art::WindowBack, 1, 0,
         "玩家信息|玩家昵称|性别|所在地|积分|会员等级|登录次数|掉线次数|胜场次数|败场次数", "player card"},
        {"FrmRule", 345, 537, Art::WindowBack, 7, 0, "规则", "rules window"},
        {"Talk", 317, 170, Art::WindowBack, 0, 0, "聊天记录", "chat history"},
        {"TalkSmall", 248, 134, Art::WindowBack, 0, 0, "聊天记录", "chat history, small screens"},
        {"imgSpeakBox0", 174, 92, Art::SpeakBubble, 0, 0, "", "speech bubble, own seat"},
        {"imgSpeakBox1", 208, 104, Art::SpeakBubble, 1, 0, "", "speech bubble, left seat"},
        {"imgSpeakBox2", 208, 104, Art::SpeakBubble, 2, 0, "", "speech bubble, right seat"},
        {"frmBiaoqing", 349, 215, Art::WindowBack, 0, 0, "表情", "emoticon picker"},
        {"FrmGoods", 435, 310, Art::WindowBack, 6, 0, "我的道具", "goods bag"},
        {"FrmGoods_selected", 58, 71, Art::FrameMark, 1, 0, "", "goods selection frame"},
        {"Image1_pointer", 32, 32, Art::HandPointer, 0, 0, "", "hand pointer of the result windows' small buttons"},
        {"exchangeFrm", 520, 484, Art::WindowBack, 9, 0, "翡翠兑换", "jade exchange"},
    };
}

} // namespace cpq::picgen
