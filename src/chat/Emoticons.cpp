// Animated emoticons: the picker window with three pages of eight, sending one as a chat
// message of kind 3 and showing it at once in the own place, and the display of received
// emoticons over the seats.
#include "chat/Chat.h"
#include "connection/Connection.h"
#include "controls/AniGif.h"
#include "media/PictureLoad.h"
#include "media/PictureStore.h"
#include "platform/Platform.h"
#include "platform/Seams.h"
#include "table/Table.h"

namespace cpq {
namespace {

// Emoticon id d (1..18) uses resource 667 + d, so ids 1 and 18 are resources 668 and 685.
constexpr int kFirstEmoticon = 668; // resource of emoticon 1; 18 in all
constexpr int kEmoticons = 18;
// The least time between two counted emoticon clicks of the local player.
constexpr qint64 kSendIntervalMs = 7000;

struct Place {
    double left, top;
};
// Player corners by relative seat (0 the local player) at scale 1; PlaceEmoticonPlayers multiplies
// them by ScaleX and ScaleY.
constexpr Place kSeatPlaces[3] = {{510, 441}, {197, 341}, {752, 262}};

ChatPlace placeOf(Chat& c) { return c.hooks.place ? c.hooks.place() : ChatPlace{}; }

void loadCell(BiaoqingForm& f, int cell, int resource)
{
    if (AniGif* g = f.cells[static_cast<std::size_t>(cell)])
        g->loadAnimatedGifArray(pictureBytes(resource));
    // The id is recorded even when the cell has no player.
    f.cellIds[static_cast<std::size_t>(cell)] = resource;
}

// The pictures of a page: 1 and 2 fill all eight cells, 3 the first two.
void loadPage(BiaoqingForm& f, int page)
{
    // Every cell is cleared first, so cells a page does not fill stay empty: page 3 starts at 684,
    // loads 684 and 685 into cells 0 and 1, and stops at cell 2 because 686 is past the last
    // resource.
    for (AniGif* g : f.cells)
        if (g)
            g->setAnimatedGif(std::nullopt);
    f.cellIds = {};
    const int first = kFirstEmoticon + (page - 1) * 8;
    for (int i = 0; i < 8; ++i)
        if (first + i < kFirstEmoticon + kEmoticons)
            loadCell(f, i, first + i);
}

void showOnSeat(Chat& c, int seat, int resource)
{
    // The seat is not checked here; ShowReceivedEmoticon checks it and ucAni_DBQ_Click passes 0.
    if (AniGif* g = c.windows.bbqs[static_cast<std::size_t>(seat)])
        g->loadAnimatedGifArray(pictureBytes(resource));
    c.windows.bbqsIds[static_cast<std::size_t>(seat)] = resource;
}

} // namespace

BiaoqingForm::BiaoqingForm() : kit::Window(QStringLiteral("frmBiaoqing"), kit::Unit::Twip)
{
    setBorderless(true);
    setPicture(designPicture(QStringLiteral("frmBiaoqing")));
    // Cells go in two rows of four, with tops at 720 and 1965 twips, each 975 twips square; the
    // second row's first cell starts at 315 instead of 330.
    static const double lefts[2][4] = {{330, 1515, 2730, 3930}, {315, 1515, 2730, 3930}};
    for (int i = 0; i < 8; ++i) {
        // Cell 0 is created and set into ucAni_DBQ; cells 1 to 7 are then loaded from that array.
        kit::HostBox& h = i == 0 ? create<kit::HostBox>(QStringLiteral("ucAni_DBQ"), QStringLiteral("ucAniGIF"))
                                 : ucAni_DBQ.load(i);
        if (i == 0)
            ucAni_DBQ.set(0, h);
        h.setGeometry(lefts[i / 4][i % 4], i < 4 ? 720 : 1965, 975, 975);
        h.show();
        auto* g = new AniGif;
        g->setUnitsPerPixel(kit::TwipsPerPixel);
        h.setContent(g);
        cells[static_cast<std::size_t>(i)] = g;
    }
    Lbl_Dcp = &create<kit::LabelItem>(QStringLiteral("Lbl_Dcp"));
    Lbl_Dcp->setTransparent(true);
    Lbl_Dcp->setAlignment(kit::Align::Center);
    Lbl_Dcp->setGeometry(2385, 2955, 450, 240);
    Cmd_Dpp = &create<kit::ImageItem>(QStringLiteral("Cmd_Dpp"));
    Cmd_Dpp->move(1500, 2940);
    Cmd_Dnp = &create<kit::ImageItem>(QStringLiteral("Cmd_Dnp"));
    Cmd_Dnp->move(3030, 2940);
    Cmd_Dpp->setOwnCursor(true);
    Cmd_Dnp->setOwnCursor(true);
}

BiaoqingForm& FrmBiaoqing(Chat& c)
{
    if (!c.windows.frmBiaoqing) {
        auto w = std::make_unique<BiaoqingForm>();
        BiaoqingForm& f = *w;
        // The window is stored before setPagebtnImg runs, because setPagebtnImg reads
        // c.windows.frmBiaoqing.
        c.windows.frmBiaoqing = std::move(w);
        f.setWidth(5235);
        f.setHeight(3225);
        setPagebtnImg(c, 1);
        for (int i = 0; i < 8; ++i)
            loadCell(f, i, kFirstEmoticon + i);
        // The handlers capture the Chat by reference, so it must outlive this window.
        f.ucAni_DBQ.events().click = [&c](int i) { ucAni_DBQ_Click(c, i); };
        c.state.curpage = 1;
        f.Lbl_Dcp->setCaption(QStringLiteral("1"));
        f.Cmd_Dpp->setEnabled(false);
        f.Cmd_Dpp->mouse.click = [&c] { Cmd_Dpp_Click(c); };
        f.Cmd_Dnp->mouse.click = [&c] { Cmd_Dnp_Click(c); };
        // The tag "0" or "1" marks a page button as showing its normal or its hover picture, so a
        // move over the button loads the hover picture once and a move over the form loads the
        // normal one back.
        auto hover = [&c](kit::ImageItem* b, int picture) {
            if (b->isEnabled() && b->tag == QStringLiteral("0")) {
                b->tag = QStringLiteral("1");
                LoadResGif(picture, PictureResourceType, *b);
            }
        };
        f.Cmd_Dpp->mouse.move = [&f, hover](const kit::MouseEvent&) { hover(f.Cmd_Dpp, 771); };
        f.Cmd_Dnp->mouse.move = [&f, hover](const kit::MouseEvent&) { hover(f.Cmd_Dnp, 775); };
        f.mouse.move = [&f](const kit::MouseEvent&) {
            if (f.Cmd_Dnp->isEnabled() && f.Cmd_Dnp->tag == QStringLiteral("1")) {
                f.Cmd_Dnp->tag = QStringLiteral("0");
                LoadResGif(773, PictureResourceType, *f.Cmd_Dnp);
            }
            if (f.Cmd_Dpp->isEnabled() && f.Cmd_Dpp->tag == QStringLiteral("1")) {
                f.Cmd_Dpp->tag = QStringLiteral("0");
                LoadResGif(769, PictureResourceType, *f.Cmd_Dpp);
            }
        };
    }
    return *c.windows.frmBiaoqing;
}

void UnloadFrmBiaoqing(Chat& c) { c.windows.frmBiaoqing.reset(); }

void setPagebtnImg(Chat& c, int cPage)
{
    BiaoqingForm& f = *c.windows.frmBiaoqing;
    auto set = [](kit::ImageItem* b, bool on, int picture) {
        b->setEnabled(on);
        LoadResGif(picture, PictureResourceType, *b);
    };
    // The buttons follow c.state.curpage; cPage is looked at only when curpage is neither 3 nor 2,
    // and any value but 1 then leaves the pictures alone. Both tags are reset, so the next hover
    // loads its picture again.
    if (c.state.curpage == 3) {
        set(f.Cmd_Dnp, false, 776);
        set(f.Cmd_Dpp, true, 769);
    } else if (c.state.curpage == 2) {
        set(f.Cmd_Dpp, true, 769);
        set(f.Cmd_Dnp, true, 773);
    } else if (cPage == 1) {
        set(f.Cmd_Dpp, false, 772);
        set(f.Cmd_Dnp, true, 773);
    }
    f.Cmd_Dpp->tag = QStringLiteral("0");
    f.Cmd_Dnp->tag = QStringLiteral("0");
}

void Cmd_Dnp_Click(Chat& c)
{
    BiaoqingForm& f = FrmBiaoqing(c);
    // The cells change only with the page: a click on the last page leaves them alone.
    if (c.state.curpage < 3) {
        // A curpage below 1 counts as 1: curpage 2 becomes 3 and loads page 3.
        c.state.curpage = static_cast<std::int16_t>(std::max<int>(c.state.curpage, 1) + 1);
        loadPage(f, c.state.curpage);
        f.Lbl_Dcp->setCaption(QString::number(c.state.curpage));
    }
    setPagebtnImg(c, c.state.curpage);
}

void Cmd_Dpp_Click(Chat& c)
{
    BiaoqingForm& f = FrmBiaoqing(c);
    if (c.state.curpage > 1) {
        // Curpage 3 becomes 2, and any curpage above 3 also becomes 2.
        c.state.curpage = static_cast<std::int16_t>(std::min<int>(c.state.curpage, 3) - 1);
        loadPage(f, c.state.curpage);
        f.Lbl_Dcp->setCaption(QString::number(c.state.curpage));
    }
    setPagebtnImg(c, c.state.curpage);
}

void imgword1_MouseMove(Chat& c)
{
    kit::ImageItem* b = c.view.imgword1;
    if (b && b->isEnabled() && b->tag == QStringLiteral("0")) {
        b->tag = QStringLiteral("1");
        LoadResGif(662, PictureResourceType, *b);
    }
}

void imgword1_Click(Chat& c)
{
    HideChatWindows(c, true, true, false);
    BiaoqingForm& f = FrmBiaoqing(c);
    // A click while the picker is shown only hides it.
    if (f.isVisible()) {
        f.hide();
        return;
    }
    const ChatPlace p = placeOf(c);
    // ScaleX is compared exactly: a scale above 1 sets no position, so the picker opens where it
    // last was.
    if (p.ScaleX == 1.0) {
        f.setLeft(p.mainWindow.left() + p.pic1.left() + 0.3 * p.pic1.width());
        f.setTop(p.mainWindow.top() + p.pic1.top() + 0.57 * p.pic1.height() + 30 * p.ScaleY);
    } else if (p.ScaleX < 1.0) {
        f.setLeft(p.mainWindow.left() + p.pic1.left() + 0.27 * p.mainWindow.width());
        f.setTop(p.mainWindow.top() + p.pic1.top() + 0.47 * p.mainWindow.height() + 30 * p.ScaleY);
    }
    ShowChatWindow(c, f);
}

void PlaceEmoticonPlayers(Chat& c)
{
    const ChatPlace p = placeOf(c);
    // At most three players are placed, and fewer when ucAni_BBQS holds fewer.
    for (int i = 0; i < 3 && i < c.view.ucAni_BBQS.count(); ++i) {
        kit::HostBox& h = c.view.ucAni_BBQS(i);
        h.setGeometry(kSeatPlaces[i].left * p.ScaleX, kSeatPlaces[i].top * p.ScaleY, 65 * p.ScaleX, 65 * p.ScaleY);
        h.show();
    }
}

void ucAni_DBQ_Click(Chat& c, int index)
{
    // A spectator's client sends no chat: its seat bit and name are the watched player's.
    if (c.link.commandLine.isSpectator)
        return;
    const ChatPerson me = c.hooks.person ? c.hooks.person(0) : ChatPerson{};
    // Coins of 1000 or fewer refuse the send with a system message, before the interval is
    // checked.
    if (me.coins <= 1000) {
        ShowSysMsg(c, QStringLiteral("您的金币低于1000，不能发送表情!"));
        return;
    }
    const qint64 now = c.platform.clock->monotonicMs();
    // A click time of 0 means no counted click yet. A click within 7000 ms of the last counted one
    // is ignored without a message.
    if (c.windows.DBQ_click_time > 0 && now - c.windows.DBQ_click_time < kSendIntervalMs)
        return;
    // The time is counted before the id is checked, so a click on an empty cell still starts a new
    // interval.
    c.windows.DBQ_click_time = now;
    MsgRecord rec = ChatRecord(c);
    rec.Value[0] = 3;
    // Page 2 cell 3 gives id 12; page 3 cell 2 gives 19, which is past 18 and sends nothing.
    const int dbqid = (c.state.curpage - 1) * 8 + index + 1;
    if (dbqid < 1 || dbqid > kEmoticons)
        return;
    rec.Value[3] = static_cast<std::int16_t>(dbqid);
    // A single NUL character makes the text non-empty, which SendChatRecord needs before it queues
    // a block.
    c.state.ChatSendText = QString(QChar(0));
    if (!c.state.WhisperPrefix.isEmpty())
        rec.Value[1] = c.state.WhisperSeat;
    c.state.WhisperPrefix.clear();
    PlaceEmoticonPlayers(c);
    // The own emoticon is shown at seat 0 at once, and DBQS_Num restarts the count after which the
    // display is cleared.
    showOnSeat(c, 0, kFirstEmoticon - 1 + dbqid);
    c.windows.DBQS_flag = true;
    c.windows.DBQS_Num = 0;
    SendChat(c, rec);
    if (c.windows.frmBiaoqing)
        c.windows.frmBiaoqing->hide();
}

void ShowReceivedEmoticon(Chat& c, int senderIndex, int relativeSeat, int id, bool ownEmoticon, bool load)
{
    // The cost message shows even when load is false and nothing is drawn.
    if (ownEmoticon)
        ShowSysMsg(c, QStringLiteral("您使用动态表情，消耗50金币!"));
    if (!load)
        return;
    PlaceEmoticonPlayers(c);
    // The players are placed before the id is checked, so a bad id still places them but draws
    // nothing.
    if (id < 1 || id > kEmoticons)
        return;
    if (senderIndex >= 0 && senderIndex < 3)
        showOnSeat(c, senderIndex, kFirstEmoticon - 1 + id);
    c.windows.DBQS_flag = true;
    c.windows.DBQS_Num = 0;
    if (relativeSeat > 0)
        c.state.ChatBlinkCount = 8;
}

} // namespace cpq
