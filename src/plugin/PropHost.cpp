/*
 * Drives the props plug-in at a table. InitPropPlugin creates the plug-in object once, binds
 * PluginState's slots to it and initialises it for each table; ExitPropPlugin shuts it down again.
 * While the bridge is on, PropPumpStep turns the plug-in's queued items into chat lines, labels,
 * packets and simulated clicks or keys, releases the held-back score sheet and advances the box
 * countdown. The treasure-box phase goes from PlayBaoXiang through the countdown or a click to
 * OpenBaoXiang, then TimerProp ticks count up the gold. PropState, the Prop_* fields, TimerProp
 * and the LbProp label tie these steps together.
 */
#include "plugin/PropHost.h"

#include "connection/Connection.h"
#include "connection/Encoder.h"
#include "connection/SystemLines.h"
#include "media/PictureLoad.h"
#include "media/Utility.h"
#include "platform/Error.h"
#include "platform/Platform.h"
#include "platform/Seams.h"
#include "plugin/Plugin.h"
#include "plugin/PluginLoader.h"
#include "plugin/PropText.h"

#include <algorithm>
#include <cmath>

namespace cpq {
namespace {

// Column width the history hook wraps each plug-in line at.
constexpr int kHistoryWrap = 44;
// The ticker gets at most this many characters of a plug-in message; the history keeps the full
// text.
constexpr int kTickerChars = 45;
const QString kCrLf = QStringLiteral("\r\n");

// Guards every direct call on PropObj: a positive PropState alone does not prove that the object
// still exists.
bool propsOn(const PluginState& s) { return s.PropState > 0 && s.PropObj; }

// A plug-in call whose failure the host treats like the original's ignored error.
template <typename F>
void quietly(F&& f)
{
    // Only InternalError is swallowed; any other exception still reaches the caller.
    try {
        f();
    } catch (const InternalError&) {
    }
}

// Reads a value laid out as 0x00BBGGRR: 0x0000FF gives pure red and 0xFF0000 pure blue; the top
// byte is ignored.
QColor windowsColour(std::int32_t v)
{
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

kit::Align alignmentOf(std::int32_t v)
{
    // 1 aligns right and 2 centres; 0 and every other value align left.
    return v == 1 ? kit::Align::Right : v == 2 ? kit::Align::Center : kit::Align::Left;
}

void showScoreSheet(Plugin& p)
{
    // Either hook may be unset; a call through an unset hook is skipped.
    if (p.hooks.showScoreSheet)
        p.hooks.showScoreSheet();
}

void historyLine(Plugin& p, const QString& text)
{
    if (p.hooks.historyLines)
        p.hooks.historyLines(text, kHistoryWrap);
}

QString leftChars(const QString& text, int n)
{
    // Cuts to n UTF-16 units, stepping back one unit when the cut would split a surrogate pair.
    // With n = 45 and a pair starting at index 44, the result keeps 44 units.
    if (text.size() <= n)
        return text;
    return text.left(n > 0 && text.at(n - 1).isHighSurrogate() ? n - 1 : n);
}

void bindSlots(PluginState& s)
{
    // Each slot captures the state, not the object, and checks PropObj on every call. A slot
    // another subsystem still holds after the object is released therefore does nothing. The state
    // must outlive every copy of these slots.
    s.isPropObjSet = true;
    PluginState* ps = &s;
    s.rec_state = [ps](std::int16_t kind, bool flag, std::optional<std::int16_t> position) {
        if (ps->PropObj)
            quietly([&] { ps->PropObj->rec_state(kind, flag, position.value_or(0)); });
    };
    s.SetUserinfo = [ps](const UserName& username, const UserName& loginname, std::int16_t seatBit, std::int16_t position, bool isVip,
                         std::uint8_t sex, QString tag, QString avatar) {
        // Reports true when there is no object or the call throws, so a caller sees false only
        // when the plug-in itself answers false.
        bool ok = true;
        if (ps->PropObj)
            quietly([&] { ok = ps->PropObj->SetUserinfo(username, loginname, seatBit, position, isVip, sex, tag, avatar); });
        return ok;
    };
    s.ClearUser = [ps](std::int16_t position) {
        if (ps->PropObj)
            quietly([&] { ps->PropObj->ClearUser(position); });
    };
    s.InitExit = [ps](std::int16_t code) {
        if (ps->PropObj)
            quietly([&] { ps->PropObj->InitExit(code); });
    };
    s.FixBuffPos = [ps] {
        if (ps->PropObj)
            quietly([&] { ps->PropObj->FixBuffPos(); });
    };
    s.UpdataMyProp = [ps](bool flag) {
        if (ps->PropObj)
            quietly([&] { ps->PropObj->UpdataMyProp(flag); });
    };
    s.SetKeyDown = [ps](std::int16_t& keyCode) {
        if (ps->PropObj)
            quietly([&] { ps->PropObj->SetKeyDown(keyCode); });
    };
    s.setbankstate = [ps](std::int16_t state) {
        if (ps->PropObj)
            quietly([&] { ps->PropObj->setbankstate(state); });
    };
    s.Rec_MSG = [ps](const Packet& raw) {
        if (ps->PropObj)
            quietly([&] { ps->PropObj->Rec_MSG(raw); });
    };
    s.Ainit = [ps](const QString& file) {
        if (ps->PropObj)
            quietly([&] { ps->PropObj->Ainit(file); });
    };
}

kit::ImageItem& box(Plugin& p, int index) { return p.view.ImgProp(index); }


void hideBoxes(Plugin& p, int from)
{
    // Skips indices that are not loaded, up to the array's upper bound.
    for (int i = from; i <= p.view.ImgProp.ubound(); ++i)
        if (p.view.ImgProp.exists(i)) {
            box(p, i).hide();
            box(p, i).setEnabled(false);
        }
}

// Shows box j with the closed picture stretched to bao.closedSize at its slot in bao.pos. It is
// enabled only when the player may click it, and raised above the table.
void placeClosedBox(Plugin& p, int j, bool enabled)
{
    PluginState& s = p.state;
    kit::ImageItem& b = box(p, j);
    b.setStretch(true);
    b.setPicture(kit::Picture{s.Prop_BaoClosedPic, 0});
    b.setGeometry(at(s.bao.pos, j)[0], at(s.bao.pos, j)[1], s.bao.closedSize[0], s.bao.closedSize[1]);
    b.show();
    b.setEnabled(enabled);
    b.bringToFront();
}

} // namespace

Plugin::Plugin(PropView& v, Platform& p, Connection& l, SystemLines& ln) : view(v), platform(p), link(l), lines(ln)
{
    // The tick and the click handler capture this Plugin, so it must stay at one address for as
    // long as the view can raise them.
    view.TimerProp.setTick([this] { TimerProp_Timer(*this); });
    // A click on a box picture chooses that box, the boxes loaded later too.
    view.ImgProp.events().click = [this](int index) { ImgProp_Click(*this, index); };
}

// --- Life at a table ---

bool InitPropPlugin(Plugin& p)
{
    PluginState& s = p.state;
    // The bag button is shown on every call, even when props end up off.
    if (p.view.Bank) {
        p.view.Bank->show();
        p.view.Bank->bringToFront();
    }
    s.Prop_ResultNames = {};
    const bool inGame = p.link.pump.isInGame;
    // The library is loaded and the object created only once. Later tables reuse the object and go
    // straight to Initdll.
    if (!s.PropObj) {
        // Outside a game nothing is loaded, and props are off for this table.
        if (!inGame) {
            s.PropState = -1;
            return false;
        }
        IPluginLoader* loader = p.platform.plugins;
        const QString path = p.platform.folder ? p.platform.folder->file(PropLibraryPath) : QString();
        // A missing loader, folder or library file turns props off (-1), unlike a failed creation,
        // which leaves 0.
        if (!loader || path.isEmpty() || !loader->fileExists(path)) {
            s.PropState = -1;
            return false;
        }
        // A library that does not load or offers no table of this version is a failed
        // creation: props stay at 0 and the next user detail tries again.
        if (const CpqPropApi* api = loader->open(path, CPQ_PROP_API_VERSION))
            s.PropObj = PropObject::create(*api);
        if (!s.PropObj) {
            s.PropState = 0;
            return false;
        }
        // Slots are bound only after a successful creation, and they stay bound across tables
        // together with the object.
        bindSlots(s);
    }
    // An object kept from an earlier table is still not initialised outside a game.
    if (!inGame) {
        s.PropState = -1;
        return false;
    }
    // Held at -1 during Initdll and GetBaoInfo, so a throw from either leaves props off; only
    // their success sets 1 or 2.
    s.PropState = -1;
    // Mode 1 when no scale hook is set or the vertical scale is exactly 1.0, otherwise 2; a scale
    // of 1.25 gives 2.
    const std::int16_t mode = (p.hooks.scaleY ? p.hooks.scaleY() : 1.0) == 1.0 ? 1 : 2;
    try {
        const std::uint64_t window = p.hooks.mainWindowId ? p.hooks.mainWindowId() : 0;
        // A refused Initdll stops the bridge, sets props to 0 and releases the object and its
        // slots, so the next attempt creates a fresh object.
        if (!s.PropObj->Initdll(s.Prop_UserName, s.Prop_UserCode, window, mode, s.Prop_Param)) {
            s.Prop_BridgeOn = false;
            s.PropState = 0;
            ReleasePropObject(s);
            return false;
        }
        PropBaoInfo info;
        // The box data is copied and its pictures decoded even when GetBaoInfo reports no boxes;
        // undecodable data gives a null image. PropState 2 marks the treasure-box phase as
        // available.
        const bool boxes = s.PropObj->GetBaoInfo(info);
        s.bao = info;
        s.Prop_BaoClosedPic = QImage::fromData(info.closedPicture);
        s.Prop_BaoOpenPic = QImage::fromData(info.openPicture);
        s.PropState = boxes ? 2 : 1;
    } catch (const InternalError&) {
        return false; // a failure inside the plug-in leaves props off for the table
    }
    // Pictures 1 to boxCount-1 are loaded when missing, and only if box 0 exists; boxCount 15
    // makes sure indices 1 to 14 exist. All of them start hidden and disabled until PlayBaoXiang
    // places them.
    if (p.view.ImgProp.exists(0)) {
        box(p, 0).hide();
        box(p, 0).setEnabled(false);
        const int last = std::max(0, s.bao.boxCount - 1);
        for (int i = 1; i <= last; ++i) {
            kit::ImageItem& b = p.view.ImgProp.exists(i) ? box(p, i) : p.view.ImgProp.load(i);
            b.hide();
            b.setEnabled(false);
        }
    }
    // The bridge turns on last, so PropPumpStep does nothing until initialisation has fully
    // succeeded.
    s.Prop_BridgeOn = true;
    return true;
}

void ExitPropPlugin(Plugin& p, std::int16_t code, bool showWaitingSheet)
{
    PluginState& s = p.state;
    // Only when props were on (above 0); a second call returns at once. The object itself is kept
    // for the next table.
    if (s.PropState <= 0)
        return;
    if (s.InitExit)
        s.InitExit(code);
    s.PropState = 0;
    s.Prop_BridgeOn = false;
    // The timer, countdown, result animation and label steps all stop, so no later tick touches
    // the cleared label.
    p.view.TimerProp.setEnabled(false);
    s.Prop_BaoCountdown = false;
    s.Prop_AnimOn = false;
    s.Prop_LabelOn = false;
    // The further box pictures stay created but hidden: nothing shows them until the next
    // table's phase places them again.
    hideBoxes(p, 0);
    if (p.view.LbProp) {
        p.view.LbProp->setCaption(QString());
        p.view.LbProp->hide();
    }
    // No stale wait meets the next table.
    const bool waiting = s.Prop_ScoreWait;
    s.Prop_ScoreWait = false;
    s.Prop_ScoreAnnounced = false;
    // The held-back sheet is shown only when the caller asks; otherwise it is dropped.
    if (waiting && showWaitingSheet)
        showScoreSheet(p);
}

void ReleasePropObject(PluginState& s)
{
    // PropState is left as it is; every slot is emptied, so callers that test a slot before
    // calling it skip it.
    s.PropObj.reset();
    s.isPropObjSet = false;
    s.rec_state = {};
    s.SetUserinfo = {};
    s.ClearUser = {};
    s.InitExit = {};
    s.FixBuffPos = {};
    s.UpdataMyProp = {};
    s.SetKeyDown = {};
    s.setbankstate = {};
    s.Rec_MSG = {};
    s.Ainit = {};
}

void Rec_MSG(PluginState& s, const Packet& raw)
{
    // Outside these conditions the packet is dropped here.
    if (s.PropState > 0 && s.Rec_MSG)
        s.Rec_MSG(raw);
}

void ResetPropIcons(Plugin& p)
{
    PluginState& s = p.state;
    // After one reset, later calls return at once until Prop_IconsReset is cleared.
    if (s.Prop_IconsReset)
        return;
    s.Prop_IconsReset = true;
    for (int i = 0; i <= p.view.ImgProp.ubound(); ++i) {
        if (!p.view.ImgProp.exists(i))
            continue;
        kit::ImageItem& b = box(p, i);
        if (b.isVisible() || b.isEnabled()) {
            b.hide();
            b.setEnabled(false);
        }
    }
    if (p.view.LbProp && p.view.LbProp->isVisible()) {
        p.view.LbProp->setCaption(QString());
        p.view.LbProp->hide();
    }
    if (propsOn(s))
        quietly([&] { s.PropObj->InitShowNext(true); });
    // The hand's result lines, parts and gold are cleared whether or not the plug-in was told.
    s.Prop_ScoreLines = {};
    s.Prop_Parts.clear();
    s.Prop_ScoreGold = {};
}

void PropHandResult(Plugin& p)
{
    PluginState& s = p.state;
    // Phase 1 and the wait make the pump steps hold the sheet back until the results arrive or
    // props turn out to be off. The buffers are cleared so that GetScoreInfo fills them afresh.
    s.Prop_SheetPhase = 1;
    s.Prop_ScoreWait = true;
    s.Prop_ScoreGold = {};
    s.Prop_ScoreLines = {};
    s.Prop_BaoText = {};
    if (propsOn(s))
        quietly([&] { s.PropObj->InitShowEnd(); });
}

void PropScoreAnnounced(Plugin& p, const Packet& raw)
{
    // The announcement is recorded only while props are on; the packet is forwarded in both cases,
    // and Rec_MSG filters it again.
    if (p.state.PropState > 0)
        p.state.Prop_ScoreAnnounced = true;
    Rec_MSG(p.state, raw);
}

void PropSheetEnded(Plugin& p)
{
    PluginState& s = p.state;
    // An exit put off while the sheet was pending is carried out now, and the phase returns to 0;
    // otherwise the sheet counts as shown (2).
    if (s.Prop_ExitDeferred) {
        ExitPropPlugin(p, 0);
        s.Prop_SheetPhase = 0;
    } else {
        s.Prop_SheetPhase = 2;
    }
}

void PropExitAtContinue(Plugin& p, bool isOwnExit)
{
    PluginState& s = p.state;
    // Another player's exit while the sheet is pending is put off until PropSheetEnded. The own
    // exit, or an exit in any other phase, shuts props down at once.
    if (!isOwnExit && s.Prop_SheetPhase == 1)
        s.Prop_ExitDeferred = true;
    else
        ExitPropPlugin(p, 0);
}

bool PropRestartAfterDeparture(Plugin& p, bool hasHandStarted)
{
    PluginState& s = p.state;
    // Happens once: the due flag is cleared before rec_state is sent for positions 1 and 2 and
    // Ainit restarts the plug-in from the file.
    if (!propsOn(s) || !hasHandStarted || !s.isPropReinitDue)
        return false;
    s.isPropReinitDue = false;
    for (std::int16_t k = 1; k <= 2; ++k)
        if (s.rec_state)
            s.rec_state(2, false, k);
    if (s.Ainit)
        s.Ainit(QStringLiteral("zuvevovad") + QStringLiteral(".xml"));
    return true;
}

// --- The pump step ---

namespace {

void drainQueue(Plugin& p)
{
    PluginState& s = p.state;
    if (!propsOn(s))
        return;
    // A throwing count leaves n at 0, so nothing is fetched.
    std::int32_t n = 0;
    quietly([&] { n = s.PropObj->CheckSendBuff(); });
    for (std::int32_t j = 1; j <= n; ++j) {
        if (!propsOn(s))
            break; // a simulated key may have shut the plug-in down
        // Seeded with the previous text and block, so a kind that leaves them untouched sees the
        // last values. Kind starts at -1, so an item that sets no kind falls to default and does
        // nothing.
        PropSendItem item;
        item.text = s.Prop_SendText;
        item.block = s.Prop_SendMsg;
        item.kind = -1;
        try {
            s.PropObj->GetSendBuff(item);
        } catch (const InternalError&) {
            // A throwing fetch skips that item, but it still counts toward n.
            continue;
        }
        s.Prop_SendText = item.text;
        s.Prop_SendMsg = item.block;
        s.Prop_SendKind = item.kind;
        switch (item.kind) {
        // Kind 0 is a chat line, sent to history and ticker.
        case 0:
            if (!s.Prop_SendText.isEmpty()) {
                ShowPropMessage(p, s.Prop_SendText);
                s.Prop_SendText.clear();
            }
            break;
        // Kind 1 is a timed label, taken only with exactly four rect values.
        case 1:
            if (!s.Prop_SendText.isEmpty() && item.rectCount == 4) {
                s.Prop_LabelRect.assign(item.rect.begin(), item.rect.end());
                s.Prop_LabelStyle = item.style;
                ShowPropLabel(p, s.Prop_SendText, s.Prop_LabelRect, s.Prop_LabelStyle);
                s.Prop_SendText.clear();
                s.Prop_LabelRect.clear();
                s.Prop_LabelStyle = {};
            }
            break;
        case 2:
            // Kind 2 is a raw packet, queued only when its length is exactly PacketSize.
            if (item.blockLength == PacketSize) {
                Packet b = s.Prop_SendMsg;
                QueueRawMessage(p.link.transport, b);
            }
            break;
        // Kinds 3 to 5 carry a number in the text: a click on avatar 1 or 2, a key code, or the
        // pointer over avatar 0 to 2. A number that does not parse or is out of range is ignored.
        case 3:
            if (auto v = propItemNumber(s.Prop_SendText); v && *v >= 1 && *v <= 2 && p.hooks.tou_Click)
                p.hooks.tou_Click(*v);
            break;
        case 4:
            if (auto v = propItemNumber(s.Prop_SendText); v && p.hooks.pic1_KeyDown)
                p.hooks.pic1_KeyDown(*v);
            break;
        case 5:
            if (auto v = propItemNumber(s.Prop_SendText); v && *v >= 0 && *v <= 2 && p.hooks.tou_MouseMove)
                p.hooks.tou_MouseMove(*v);
            break;
        default:
            break;
        }
    }
}

// With props on and results announced, this polls GetScoreInfo each pump step until it answers 1.
// It then either starts the box phase (PropState 2) or shows the sheet. With nothing announced, or
// with props off, the sheet is shown at once.
void scoreWait(Plugin& p)
{
    PluginState& s = p.state;
    if (!s.Prop_ScoreWait)
        return;
    if (propsOn(s) && s.Prop_ScoreAnnounced) {
        PropScoreInfo info;
        info.lines = s.Prop_ScoreLines;
        info.gold = s.Prop_ScoreGold;
        info.baoText = s.Prop_BaoText;
        std::int32_t r = 0;
        quietly([&] { r = s.PropObj->GetScoreInfo(info); });
        // Any other answer, including a throw (r stays 0), keeps the wait for the next pump step.
        if (r != 1)
            return;
        s.Prop_ScoreLines = info.lines;
        s.Prop_ScoreGold = info.gold;
        s.Prop_BaoText = info.baoText;
        s.Prop_ScoreAnnounced = false;
        s.Prop_ScoreWait = false;
        s.Prop_BaoChosen = false;
        if (s.PropState == 2) {
            PlayBaoXiang(p);
        } else {
            showScoreSheet(p);
            quietly([&] { s.PropObj->InitShowNext(false); });
        }
    } else if (propsOn(s)) {
        s.Prop_ScoreWait = false;
        showScoreSheet(p);
        quietly([&] { s.PropObj->InitShowNext(false); });
    } else {
        s.Prop_ScoreWait = false;
        showScoreSheet(p);
    }
}

} // namespace

void PropPumpStep(Plugin& p)
{
    // The three steps run in this order and only while the bridge is on, so the countdown is
    // measured in pump steps.
    if (!p.state.Prop_BridgeOn)
        return;
    drainQueue(p);
    scoreWait(p);
    PropBoxCountdown(p);
}

void ShowPropMessage(Plugin& p, const QString& text)
{
    historyLine(p, text);
    p.lines.ticker(leftChars(text, kTickerChars));
}

// rect is width, height, left, top, and setGeometry takes left, top, width, height. A point size
// of 0 or less keeps the current font size.
void ShowPropLabel(Plugin& p, const QString& text, const std::vector<std::int32_t>& rect,
                   const std::array<std::int32_t, 5>& style)
{
    kit::LabelItem* l = p.view.LbProp;
    if (!l || rect.size() != 4)
        return;
    PluginState& s = p.state;
    l->hide();
    l->setGeometry(rect[2], rect[3], rect[0], rect[1]);
    if (style[2] > 0)
        l->setFontSize(style[2]);
    l->setForeColor(windowsColour(style[3]));
    l->setAlignment(alignmentOf(style[4]));
    l->setCaption(text);
    l->show();
    l->bringToFront();
    // Only a positive interval and step count start the timer; otherwise the label stays until
    // something else hides it. Interval 500 with 6 steps hides it on the sixth tick, after about 3
    // seconds.
    if (style[0] >= 1 && style[1] >= 1) {
        p.view.TimerProp.setInterval(style[0]);
        s.Prop_LabelSteps = static_cast<std::int16_t>(std::min<std::int32_t>(style[1], 32767));
        s.Prop_LabelStep = 0;
        s.Prop_LabelOn = true;
        p.view.TimerProp.setEnabled(true);
    }
}

void TimerProp_Timer(Plugin& p)
{
    PluginState& s = p.state;
    Timer& t = p.view.TimerProp;
    // Stopped on entry and restarted only when another tick is wanted. The result animation takes
    // precedence over the label steps, since both share TimerProp.
    t.setEnabled(false);
    if (s.Prop_AnimOn) {
        s.Prop_AnimStep += 1;
        // With 4 steps, ticks 1 to 3 count the gold up and tick 4 shows the final lines and ends
        // the phase.
        if (s.Prop_AnimStep < s.Prop_AnimSteps) {
            ShowPropResult(p, s.Prop_AnimStep);
            t.setEnabled(true);
            return;
        }
        s.Prop_AnimOn = false;
        s.Prop_AnimStep = 0;
        ShowPropResult(p, s.Prop_AnimSteps);
        if (propsOn(s))
            quietly([&] { s.PropObj->ShowGif(1, false); });
        // The own box (BaoChs[0]) flies to target 0; otherwise each other player's chosen box
        // flies to its target 1 to 3.
        if (s.Prop_BaoChs[0] != -1) {
            RevealBao(p, s.Prop_BaoChs[0], false, 0);
        } else {
            for (int k = 1; k <= 3; ++k)
                if (s.Prop_BaoChs[static_cast<std::size_t>(k)] != -1)
                    RevealBao(p, s.Prop_BaoChs[static_cast<std::size_t>(k)], false, k);
        }
        showScoreSheet(p);
        if (propsOn(s)) {
            quietly([&] { s.PropObj->InitShowNext(false); });
            SleepSeconds(*p.platform.waits, 1.0f); // blocks, as the end of the phase always did
            if (p.view.LbProp)
                p.view.LbProp->hide();
        }
        return;
    }
    if (s.Prop_LabelOn) {
        s.Prop_LabelStep += 1;
        if (s.Prop_LabelStep >= s.Prop_LabelSteps) {
            if (p.view.LbProp) {
                p.view.LbProp->setCaption(QString());
                p.view.LbProp->hide();
            }
            s.Prop_LabelStep = 0;
            s.Prop_LabelOn = false;
            return;
        }
    }
    t.setEnabled(true);
}

// --- The treasure boxes ---

void PlayBaoXiang(Plugin& p)
{
    PluginState& s = p.state;
    try {
        kit::LabelItem* l = p.view.LbProp;
        l->setCaption(QString());
        s.Prop_BaoChs = {-1, -1, -1, -1};
        // A player has a result when either of its two box texts is set.
        auto hasResult = [&](int k) {
            return !s.Prop_BaoText[0][static_cast<std::size_t>(k)].isEmpty() ||
                   !s.Prop_BaoText[1][static_cast<std::size_t>(k)].isEmpty();
        };
        int i = 0;
        while (i < 4 && !hasResult(i))
            ++i;
        // No player has a result, so there is no box phase and the sheet is shown at once.
        if (i == 4) {
            showScoreSheet(p);
            if (propsOn(s))
                quietly([&] { s.PropObj->InitShowNext(false); });
            return;
        }
        QString t;
        // When the own player has a result, boxes 0 to 4 are shown enabled for choosing. Otherwise
        // each other player with a result gets the next disabled group of five and a random box in
        // it. Players 1 and 3 get boxes 0-4 and 5-9.
        if (i == 0) {
            for (int j = 0; j <= 4; ++j)
                placeClosedBox(p, j, true);
            t = QStringLiteral("请选择一个宝箱打开");
        } else {
            int n = 0;
            for (int k = 1; k <= 3; ++k) {
                if (!hasResult(k))
                    continue;
                for (int j = 5 * n; j <= 5 * n + 4; ++j)
                    placeClosedBox(p, j, false);
                s.Prop_BaoChs[static_cast<std::size_t>(k)] =
                    static_cast<std::int16_t>(5 * n + propBoxChoice(p.platform.random->next()));
                ++n;
            }
            t = QStringLiteral("请等待其他玩家打开宝箱");
        }
        // 14 per text column, centred on bao.anchor: 18 columns give a label 252 wide starting at
        // anchor x - 126.
        const double w = CountTextColumns(t) * 14;
        l->setAlignment(kit::Align::Center);
        l->setGeometry(s.bao.anchor[0] - w / 2, s.bao.anchor[1], w, 50);
        // The second line holds the seconds left, starting at 5; PropBoxCountdown rewrites it.
        l->setCaption(t + kCrLf + QStringLiteral("5"));
        l->setForeColor(QColor(255, 0, 0));
        l->show();
        l->bringToFront();
        // Label steps stop, so TimerProp does not clear this caption.
        s.Prop_LabelOn = false;
        s.Prop_BaoCountdown = true;
        s.Prop_BaoTicks = 0;
        s.Prop_BaoSeconds = 5;
    } catch (const InternalError&) {
        // Ends quietly: what was reached stays.
    }
}

void PropBoxCountdown(Plugin& p)
{
    PluginState& s = p.state;
    if (!s.Prop_BaoCountdown)
        return;
    // Every 20th pump step takes one second off; from 5, the waiting branch opens at 2 after 60
    // steps, and the choosing branch at 0 after 100.
    if (++s.Prop_BaoTicks < 20)
        return;
    s.Prop_BaoTicks = 0;
    s.Prop_BaoSeconds -= 1;
    // A choice already made ends the countdown.
    if (s.Prop_BaoChosen) {
        s.Prop_BaoCountdown = false;
        return;
    }
    kit::LabelItem* l = p.view.LbProp;
    const QString seconds = QString::number(s.Prop_BaoSeconds);
    // With no own gold and no own second text the player only waits, and the others' boxes open.
    // Otherwise a random box is opened for the player when time runs out.
    if (s.Prop_ScoreGold[0] <= 0 && s.Prop_BaoText[1][0].isEmpty()) {
        l->setCaption(QStringLiteral("请等待玩家打开宝箱") + kCrLf + seconds);
        if (s.Prop_BaoSeconds <= 2) {
            s.Prop_BaoCountdown = false;
            OpenBaoXiang(p, -1);
        }
    } else {
        l->setCaption(QStringLiteral("请选择一个宝箱打开") + kCrLf + seconds);
        if (s.Prop_BaoSeconds <= 0) {
            s.Prop_BaoCountdown = false;
            OpenBaoXiang(p, propBoxChoice(p.platform.random->next()));
        }
    }
}

void ImgProp_Click(Plugin& p, int index)
{
    PluginState& s = p.state;
    // Only the first click in the box phase picks a box. Any later click, or a click outside the
    // phase, hides pictures 1 and up and leaves picture 0.
    if (s.PropState == 2 && !s.Prop_BaoChosen) {
        s.Prop_BaoChosen = true;
        OpenBaoXiang(p, index);
        return;
    }
    hideBoxes(p, 1);
}

void OpenBaoXiang(Plugin& p, int boxIndex)
{
    PluginState& s = p.state;
    // -1 opens the boxes the other players were given; any other index is the own choice, stored
    // in BaoChs[0].
    if (boxIndex != -1) {
        s.Prop_BaoChs[0] = static_cast<std::int16_t>(boxIndex);
        RevealBao(p, boxIndex, true, 0);
    } else {
        for (int k = 1; k <= 3; ++k)
            if (s.Prop_BaoChs[static_cast<std::size_t>(k)] != -1)
                RevealBao(p, s.Prop_BaoChs[static_cast<std::size_t>(k)], true, 0);
    }
    // Chosen boxes end hidden; TimerProp's last tick brings them back as open boxes.
    for (std::int16_t c : s.Prop_BaoChs)
        if (c != -1 && p.view.ImgProp.exists(c)) {
            box(p, c).hide();
            box(p, c).setEnabled(false);
        }
    if (s.PropState == 2 && s.PropObj)
        quietly([&] { s.PropObj->ShowGif(1, true); });
    // An interval or a step count of 0 would never end the phase or divide by zero.
    p.view.TimerProp.setInterval(std::max<int>(1, s.bao.timing[0]));
    s.Prop_AnimStep = 0;
    s.Prop_AnimOn = true;
    s.Prop_LabelOn = false;
    s.Prop_AnimSteps = static_cast<std::int16_t>(std::max<int>(1, s.bao.timing[1]));
    // ShowPropResult(-1) sizes the label and sets the gold per step; each TimerProp tick then
    // advances the display.
    ShowPropResult(p, -1);
    p.view.TimerProp.setEnabled(true);
}

void RevealBao(Plugin& p, int boxIndex, bool animate, int index)
{
    PluginState& s = p.state;
    if (!p.view.ImgProp.exists(boxIndex))
        return;
    kit::ImageItem& b = box(p, boxIndex);
    // Animate flies the closed box from its place to the centre, hides its group mates and then
    // the box itself. Otherwise the open picture appears at the centre and flies to target index,
    // held to 0..3.
    if (animate) {
        b.setEnabled(false);
        // Groups are five boxes wide: box 7 is in group 1, boxes 5 to 9.
        const int g = boxIndex / 5;
        for (int j = 5 * g; j <= 5 * g + 4; ++j)
            if (j != boxIndex && p.view.ImgProp.exists(j) && box(p, j).isVisible()) {
                box(p, j).hide();
                box(p, j).setEnabled(false);
            }
        // nearbyint rounds in the current rounding mode, halves to even by default.
        const auto x1 = static_cast<std::int32_t>(std::nearbyint(s.bao.centre[0] - s.bao.closedSize[0] / 2.0));
        const auto y1 = static_cast<std::int32_t>(std::nearbyint(s.bao.centre[1] - s.bao.closedSize[1] / 2.0));
        MoveBao(p, static_cast<std::int32_t>(b.left()), static_cast<std::int32_t>(b.top()), x1, y1, boxIndex);
        b.hide();
    } else {
        const double left = s.bao.centre[0] - s.bao.openSize[0] / 2.0;
        const double top = s.bao.centre[1] - s.bao.openSize[1] / 2.0;
        b.setStretch(true);
        b.setPicture(kit::Picture{s.Prop_BaoOpenPic, 0});
        b.setGeometry(left, top, s.bao.openSize[0], s.bao.openSize[1]);
        b.show();
        const auto& target = at(s.bao.target, std::clamp(index, 0, 3));
        MoveBao(p, static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), target[0], target[1], boxIndex);
    }
}

bool MoveBao(Plugin& p, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, int picture)
{
    try {
        kit::ImageItem& img = box(p, picture);
        // Five equal steps with a 37 ms pause after each. From x 100 to 200 the stops are 120,
        // 140, 160, 180, 200. An InternalError also ends in true.
        const float dx = static_cast<float>(x1 - x0) / 5.0f;
        const float dy = static_cast<float>(y1 - y0) / 5.0f;
        for (int k = 1; k <= 5; ++k) {
            img.move(x0 + k * dx, y0 + k * dy);
            DelayMilliseconds(p, 37);
        }
    } catch (const InternalError&) {
    }
    return true;
}

void DelayMilliseconds(Plugin& p, int ms)
{
    if (ms <= 0)
        return;
    // Other events, timer ticks included, run during the wait. The unsigned 32-bit difference
    // stays right when the clock's low bits wrap.
    IClock& clock = *p.platform.clock;
    const auto start = static_cast<std::uint32_t>(clock.monotonicMs());
    while (static_cast<std::uint32_t>(clock.monotonicMs()) - start < static_cast<std::uint32_t>(ms))
        p.platform.waits->processEvents();
}

int ShowPropResult(Plugin& p, int stepNo)
{
    PluginState& s = p.state;
    kit::LabelItem* l = p.view.LbProp;
    // Step -1 prepares the names, widths, gold per step and label size. Lower steps than AnimSteps
    // count the gold up. A later step shows the final gold and parts and writes them to history
    // and ticker. Returns 0 in every case.
    if (stepNo == -1) {
        s.NameWidth = 0;
        for (int k = 0; k < 4; ++k) {
            s.Prop_ResultNames[static_cast<std::size_t>(k)] = s.Prop_BaoText[0][static_cast<std::size_t>(k)];
            s.NameWidth = std::max(s.NameWidth, CountTextColumns(s.Prop_ResultNames[static_cast<std::size_t>(k)]));
        }
        s.StepGold = {};
        s.ShownGold = {};
        int lines = 0;
        double maxGold = 0;
        int partWidth = 0;
        for (int k = 0; k < 4; ++k) {
            const double gold = s.Prop_ScoreGold[static_cast<std::size_t>(k)];
            if (gold > 0) {
                maxGold = std::max(maxGold, gold);
                // 300 gold over 4 steps adds 75 per step. The value is printed before the add, so
                // ticks 1 to 3 show 0, 75 and 150, and the last step shows 300. A negative amount
                // gets no step and shows 0 while counting.
                s.StepGold[static_cast<std::size_t>(k)] = static_cast<float>(gold / std::max<int>(1, s.Prop_AnimSteps));
                // Each player with gold takes two lines of height, and each part one.
                lines += 2;
            }
            const QString& r = s.Prop_BaoText[1][static_cast<std::size_t>(k)];
            if (!r.isEmpty()) {
                s.Prop_Parts = r.split(QLatin1Char('|'));
                for (const QString& part : s.Prop_Parts) {
                    partWidth = std::max<int>(partWidth, CountTextColumns(part));
                    ++lines;
                }
            }
        }
        s.Prop_Parts.clear();
        // 30 per line, at least 50: 3 lines give 90 and 2 lines give 50.
        const double height = lines > 2 ? lines * 30 : 50;
        s.GoldWidth = static_cast<std::int16_t>(decimalText(maxGold).size());
        // The wider of name plus gold and the longest part, plus 4 columns, at 14 each. Widths 6,
        // 4 and 8 give (10 + 4) * 14 = 196.
        const double width = (std::max<int>(s.GoldWidth + s.NameWidth, partWidth) + 4) * 14;
        l->setCaption(QString());
        l->setGeometry(s.bao.anchor[0] - width / 2, s.bao.anchor[1], width, height);
        l->setAlignment(kit::Align::Center);
        l->setForeColor(QColor(255, 255, 0));
        l->show();
        l->bringToFront();
        return 0;
    }
    QStringList text;
    if (stepNo < s.Prop_AnimSteps) {
        for (int k = 0; k < 4; ++k) {
            const auto u = static_cast<std::size_t>(k);
            // Only zero gold is skipped; a negative amount is listed too.
            if (s.Prop_ScoreGold[u] == 0)
                continue;
            text << s.Prop_ResultNames[u] + PadLeft(decimalText(std::nearbyint(s.ShownGold[u])), s.GoldWidth) +
                        QStringLiteral("金币");
            s.ShownGold[u] += s.StepGold[u];
        }
        l->setCaption(text.join(kCrLf));
        l->bringToFront();
        return 0;
    }
    for (int k = 0; k < 4; ++k) {
        const auto u = static_cast<std::size_t>(k);
        if (s.Prop_ScoreGold[u] != 0) {
            const QString line =
                s.Prop_ResultNames[u] + PadLeft(decimalText(s.Prop_ScoreGold[u]), s.GoldWidth) + QStringLiteral("金币");
            text << line;
            historyLine(p, line);
        }
        if (!s.Prop_BaoText[1][u].isEmpty()) {
            s.Prop_Parts = s.Prop_BaoText[1][u].split(QLatin1Char('|'));
            for (const QString& part : s.Prop_Parts) {
                text << part;
                historyLine(p, part);
            }
        }
    }
    s.Prop_Parts.clear();
    // The ticker gets the final lines whole, without the cut that ShowPropMessage applies.
    p.lines.ticker(text.join(kCrLf));
    s.StepGold = {};
    s.ShownGold = {};
    l->setCaption(text.join(kCrLf));
    l->bringToFront();
    return 0;
}

} // namespace cpq
