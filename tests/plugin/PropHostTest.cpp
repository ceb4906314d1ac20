// The props plug-in host against the fake plug-in library, copied for each test into a
// program folder of its own: its life at a table, the queue, labels and messages, the
// held-back score sheet and the treasure boxes.
#include "support/TransportFixture.h"

#include "FakePropDll.h"
#include "connection/SystemLines.h"
#include "plugin/Plugin.h"
#include "plugin/PluginLoader.h"
#include "plugin/PropHost.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <dlfcn.h>

namespace cpq::test {
namespace {

// Keeps only ticker lines, the one kind of system line these tests read. The other calls do
// nothing.
struct FakeLines : SystemLines {
    QStringList tickerLines;
    void showAlone(int, const QString&) override {}
    void add(int, const QString&) override {}
    void clear() override {}
    void clearList(int) override {}
    void ticker(const QString& line) override { tickerLines << line; }
};

// Encodes a one-colour image as PNG bytes, the form in which the fake plug-in hands over its box
// pictures.
QByteArray pngOf(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

// Wires a Plugin to a small window, fake system lines and the loader. The hooks record what the
// host calls back, and script points at the fake library's shared state once install has run.
class PropHost : public TransportTest {
protected:
    kit::Window win{QStringLiteral("main"), kit::Unit::Pixel};
    PropView view;
    FakeLines lines;
    DlopenPluginLoader loader;
    Plugin p{view, fp.platform, c, lines};
    fakeprop::Script* script = nullptr;
    std::vector<std::pair<QString, int>> history;
    std::vector<std::string> hookCalls;
    int sheets = 0;

    PropHost()
    {
        // Bank starts hidden so that LifeCycle can see a failed start show it.
        view.Bank = &win.create<kit::ImageItem>(QStringLiteral("Bank"));
        view.Bank->hide();
        // Only box 0 exists here; a successful start grows the array to fifteen boxes (ubound 14).
        view.ImgProp.set(0, win.create<kit::ImageItem>(QStringLiteral("ImgProp")));
        view.LbProp = &win.create<kit::LabelItem>(QStringLiteral("LbProp"));
        view.LbProp->hide();
        // The host opens the plug-in file through this loader.
        fp.platform.plugins = &loader;
        c.pump.isInGame = true;
        // The name and Prop_Param reach the plug-in in the Initdll call, as its first and last
        // fields.
        p.state.Prop_UserName = UserName::fromText(QStringLiteral("雀友"));
        p.state.Prop_Param = 7;
        p.hooks.historyLines = [this](const QString& t, int w) { history.emplace_back(t, w); };
        p.hooks.showScoreSheet = [this] { ++sheets; };
        p.hooks.tou_Click = [this](int v) { hookCalls.push_back("Tou_Click " + std::to_string(v)); };
        p.hooks.pic1_KeyDown = [this](int v) { hookCalls.push_back("Pic1_KeyDown " + std::to_string(v)); };
        p.hooks.tou_MouseMove = [this](int v) { hookCalls.push_back("Tou_MouseMove " + std::to_string(v)); };
        // The lambda reads the member at each call, so a test can change scaleY between starts.
        p.hooks.scaleY = [this] { return scaleY; };
    }
    double scaleY = 1.0;

    // Copies the fake into the program folder and opens it to reach its script.
    void install()
    {
        const QString dir = fp.folder.path() + "/plugin/tools";
        QDir().mkpath(dir);
        ASSERT_TRUE(QFile::copy(QStringLiteral(CPQ_FAKE_PROP_LIBRARY), dir + "/PropDll.so"));
        // Opening the same path the host loads gives the same loaded library, so the Script
        // fetched here is the one the plug-in under test reads and writes.
        void* lib = dlopen(QFile::encodeName(dir + "/PropDll.so").constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(lib);
        script = reinterpret_cast<fakeprop::ScriptFn>(dlsym(lib, fakeprop::ScriptFnName))();
        ASSERT_TRUE(script);
    }
    bool called(const std::string& what) const
    {
        return std::find(script->calls.begin(), script->calls.end(), what) != script->calls.end();
    }
    // rfind with position 0 can only match at the start, so this counts calls that begin with
    // prefix, such as every "Initdll …" line.
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& c : script->calls)
            n += c.rfind(prefix, 0) == 0;
        return n;
    }
    // Box j sits at (100 + 60·(j mod 5), 300 + 80·(j div 5)), so box 7 is at (220, 380). Player
    // 0's opened box goes to (482, 275).
    void start(bool boxes = false)
    {
        install();
        script->baoAvailable = boxes;
        for (int j = 0; j < 15; ++j) {
            script->baoPos[j][0] = 100 + 60 * (j % 5);
            script->baoPos[j][1] = 300 + 80 * (j / 5);
        }
        script->centre[0] = 512;
        script->centre[1] = 300;
        script->anchor[0] = 512;
        script->anchor[1] = 200;
        script->closedSize[0] = 50;
        script->closedSize[1] = 40;
        script->openSize[0] = 60;
        script->openSize[1] = 50;
        script->target[0][0] = 482;
        script->target[0][1] = 275;
        const QByteArray closed = pngOf(50, 40, QColor(150, 80, 20)), open = pngOf(60, 50, QColor(240, 200, 40));
        script->closedPicture.assign(closed.begin(), closed.end());
        script->openPicture.assign(open.begin(), open.end());
        ASSERT_TRUE(InitPropPlugin(p));
    }
    void tick(int n = 1)
    {
        // Each tick is one pump step; the countdown tests advance one second per 20 ticks.
        for (int i = 0; i < n; ++i)
            PropPumpStep(p);
    }
};

TEST_F(PropHost, LifeCycle)
{
    // No library: the bag button still shows, props off for the run.
    EXPECT_FALSE(InitPropPlugin(p));
    EXPECT_EQ(p.state.PropState, -1);
    EXPECT_TRUE(view.Bank->isVisible());

    // A file that is no library, then a library without a table of this version: failed
    // creations, tried again at the next user detail.
    p.state.PropState = 0;
    const QString dir = fp.folder.path() + "/plugin/tools";
    QDir().mkpath(dir);
    {
        QFile junk(dir + "/PropDll.so");
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        // Leaves a file that dlopen cannot load: a failure that keeps state 0 rather than turning
        // props off.
        junk.write("not a library");
    }
    EXPECT_FALSE(InitPropPlugin(p));
    EXPECT_EQ(p.state.PropState, 0);
    QFile::remove(dir + "/PropDll.so");
    install();
    script->entryRefuses = true;
    EXPECT_FALSE(InitPropPlugin(p));
    EXPECT_EQ(p.state.PropState, 0);
    script->entryRefuses = false;

    // Refused by Initdll: released, 0, created again next time.
    script->initdllAccepts = false;
    EXPECT_FALSE(InitPropPlugin(p));
    EXPECT_EQ(p.state.PropState, 0);
    // The object created for the refused Initdll was released and its pointer cleared.
    EXPECT_EQ(script->releases, 1);
    EXPECT_FALSE(p.state.PropObj);
    script->initdllAccepts = true;

    // Not in a game: -1, nothing created.
    c.pump.isInGame = false;
    EXPECT_FALSE(InitPropPlugin(p));
    EXPECT_EQ(p.state.PropState, -1);
    // This is still the single creation from the refused round, so leaving the game stops the
    // start before anything is made.
    EXPECT_EQ(script->creates, 1);
    c.pump.isInGame = true;

    // Accepted, with boxes, on a small screen.
    p.state.PropState = 0;
    script->baoAvailable = true;
    // The fifth Initdll field follows PropState: 2 with boxes here, 1 without further down.
    scaleY = 0.78125;
    EXPECT_TRUE(InitPropPlugin(p));
    EXPECT_EQ(script->creates, 2);
    EXPECT_EQ(p.state.PropState, 2);
    EXPECT_TRUE(p.state.Prop_BridgeOn);
    // Initdll is not the last call of a start, so it sits second from the end.
    EXPECT_EQ(script->calls[script->calls.size() - 2], "Initdll 雀友|DLL|zuvevovad|0|2|7");
    EXPECT_EQ(p.state.Prop_UserCode, QStringLiteral("code-1"));
    EXPECT_EQ(p.state.Prop_UserName.text(), QStringLiteral("雀友")) << "the plug-in scribbled on its copy only";
    ASSERT_EQ(view.ImgProp.ubound(), 14);
    for (int i = 0; i <= 14; ++i) {
        EXPECT_FALSE(view.ImgProp(i).isVisible());
        EXPECT_FALSE(view.ImgProp(i).isEnabled());
    }

    // The other subsystems' slots reach the object; a shut-down tells it and keeps it.
    p.state.rec_state(3, true, std::nullopt);
    EXPECT_TRUE(called("rec_state 3|1|0"));
    ExitPropPlugin(p, 0);
    EXPECT_TRUE(called("InitExit 0"));
    EXPECT_EQ(p.state.PropState, 0);
    EXPECT_FALSE(p.state.Prop_BridgeOn);
    // The shut-down keeps the object: the release count is unchanged.
    EXPECT_EQ(script->releases, 1);

    // Not in a game with the object kept: -1, the object not asked.
    c.pump.isInGame = false;
    script->calls.clear();
    EXPECT_FALSE(InitPropPlugin(p));
    EXPECT_EQ(p.state.PropState, -1);
    EXPECT_EQ(count("Initdll"), 0);
    c.pump.isInGame = true;
    // The state is set back to 0 so that the next call makes an attempt.
    p.state.PropState = 0;

    // Without boxes: 1; the program's end: InitExit(1), then the object released.
    script->baoAvailable = false;
    scaleY = 1.0;
    EXPECT_TRUE(InitPropPlugin(p));
    EXPECT_EQ(p.state.PropState, 1);
    EXPECT_TRUE(called("Initdll 雀友|DLL|zuvevovad|0|1|7"));
    ExitPropPlugin(p, 1);
    // The release comes after InitExit(1) and takes the count to 2.
    ReleasePropObject(p.state);
    EXPECT_TRUE(called("InitExit 1"));
    EXPECT_EQ(script->releases, 2);
}

TEST_F(PropHost, Queue)
{
    start();
    // The stamp ends up in bytes 260 and 261 of the block that goes out.
    c.transport.EchoStamp = {0xAB, 0xCD};
    using fakeprop::Item;
    // Only this item has the full 272 bytes; the 271- and 273-byte blocks are not sent.
    std::vector<std::uint8_t> block(272, 0);
    block[3] = 44;
    block[100] = 7;
    // A single step drains the whole queue. Of its sixteen items, the checks below find only one
    // ticker line, one sent block and three hook calls.
    script->queue = {
        Item{0, ""},
        Item{0, "道具消息"},
        Item{1, "three", true, {}, {1, 2, 3}},
        Item{1, "five", true, {}, {1, 2, 3, 4, 5}},
        Item{2, "", false, std::vector<std::uint8_t>(271, 1)},
        Item{2, "", false, std::vector<std::uint8_t>(273, 1)},
        Item{2, "", false, block},
        Item{3, "2.5"},
        Item{3, "3"},
        Item{3, "0"},
        Item{4, "112"},
        Item{4, "70000"},
        Item{5, "0"},
        Item{5, "3"},
        Item{-1, "x"},
        Item{6, "1"},
    };
    tick();
    EXPECT_EQ(lines.tickerLines, QStringList{QStringLiteral("道具消息")});
    EXPECT_FALSE(view.LbProp->isVisible());
    EXPECT_EQ(waitingBlocks(), 0);
    ASSERT_EQ(t.SendRing.waiting(), 272);
    const Packet sent = lastSent();
    EXPECT_EQ(sent[3], 44);
    EXPECT_EQ(sent[100], 7);
    EXPECT_EQ(sent[260], 0xAB);
    EXPECT_EQ(sent[261], 0xCD);
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"Tou_Click 2", "Pic1_KeyDown 112", "Tou_MouseMove 0"}));

    // 0 and a negative count fetch nothing.
    script->calls.clear();
    // There is one tick per answer, and neither 0 nor -1 leads to a GetSendBuff fetch.
    script->checkAnswers = {0, -1};
    script->queue = {Item{0, "never"}};
    tick(2);
    EXPECT_EQ(count("GetSendBuff"), 0);

    // A key that shuts the plug-in down ends the drain; the step goes on.
    script->queue = {Item{4, "112"}, Item{0, "after"}};
    // The key hook shuts the plug-in down during the drain, so "after" is never shown, yet the
    // step itself still returns.
    p.hooks.pic1_KeyDown = [this](int) { ExitPropPlugin(p, 0); };
    tick();
    EXPECT_EQ(count("GetSendBuff"), 1);
    EXPECT_EQ(lines.tickerLines.size(), 1);
}

TEST_F(PropHost, LabelsAndMessages)
{
    start();
    // The rectangle is read as width, height, left and top, and colour 0xFF comes out as red. 200
    // is the timer interval and 3 the number of firings the label lasts.
    ShowPropLabel(p, QStringLiteral("道具"), {100, 40, 300, 200}, {200, 3, 12, 0xFF, 2});
    EXPECT_EQ(view.LbProp->left(), 300);
    EXPECT_EQ(view.LbProp->top(), 200);
    EXPECT_EQ(view.LbProp->width(), 100);
    EXPECT_EQ(view.LbProp->height(), 40);
    EXPECT_EQ(view.LbProp->foreColor(), QColor(255, 0, 0));
    EXPECT_EQ(view.TimerProp.interval(), 200);
    // Two firings leave the label up; the third hides it and stops the timer.
    view.TimerProp.fire();
    view.TimerProp.fire();
    EXPECT_TRUE(view.LbProp->isVisible());
    view.TimerProp.fire();
    EXPECT_FALSE(view.LbProp->isVisible());
    EXPECT_FALSE(view.TimerProp.enabled());

    // With interval and count both 0, the label stays up however often the timer fires.
    ShowPropLabel(p, QStringLiteral("常驻"), {100, 40, 300, 200}, {0, 0, 12, 0xFF, 0});
    for (int i = 0; i < 5; ++i)
        view.TimerProp.fire();
    EXPECT_TRUE(view.LbProp->isVisible());

    // Sixty copies of one character go into the history whole, with width 44. The ticker line
    // keeps only the first 45.
    const QString sixty(60, QChar(0x5B9D));
    ShowPropMessage(p, sixty);
    ShowPropMessage(p, "b");
    ShowPropMessage(p, "c");
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0], std::make_pair(sixty, 44));
    EXPECT_EQ(lines.tickerLines[0], QString(45, QChar(0x5B9D)));
}

TEST_F(PropHost, TheScoreSheetWaitsForTheResults)
{
    start();
    PropHandResult(p);
    EXPECT_TRUE(called("InitShowEnd"));
    // Byte 3 holds the message kind, 46 here, as in the queued blocks.
    Packet m46{};
    m46[3] = 46;
    PropScoreAnnounced(p, m46);
    // The fake answers "not ready" ten times. Ten ticks show nothing, and the eleventh shows the
    // sheet once and calls InitShowNext 0.
    script->scoreNotReady = 10;
    tick(10);
    EXPECT_EQ(sheets, 0);
    tick();
    EXPECT_EQ(sheets, 1);
    EXPECT_TRUE(called("InitShowNext 0"));
    tick(3);
    EXPECT_EQ(sheets, 1);

    // Without 46: the next tick.
    PropHandResult(p);
    tick();
    EXPECT_EQ(sheets, 2);

    // The user-information handler shuts the plug-in down during the wait: the sheet at once.
    PropHandResult(p);
    PropScoreAnnounced(p, m46);
    script->scoreNotReady = 100;
    // The third argument makes the shut-down show the waiting sheet at once, and later ticks add
    // none.
    ExitPropPlugin(p, 0, true);
    EXPECT_EQ(sheets, 3);
    tick(5);
    EXPECT_EQ(sheets, 3);

    // Leaving during the wait drops the sheet, and the next table has no wait.
    ASSERT_TRUE(InitPropPlugin(p));
    PropHandResult(p);
    PropScoreAnnounced(p, m46);
    // A plain shut-down during the wait discards the pending sheet instead.
    ExitPropPlugin(p, 0);
    EXPECT_EQ(sheets, 3);
    ASSERT_TRUE(InitPropPlugin(p));
    tick(3);
    EXPECT_EQ(sheets, 3);
    EXPECT_FALSE(p.state.Prop_ScoreWait);
}

// A continue that ends props for the table: the own exit at once; the game-over summary or
// another player's exit waits for a pending sheet's end, and only then shuts the plug-in down.
TEST_F(PropHost, TheShutDownAtAContinueWaitsForAPendingSheet)
{
    struct Case {
        bool isOwnExit;
        std::int16_t phase;
        bool isDeferred;
    };
    // Only another player's exit during phase 1 defers. Phases 0 and 2, and the own exit in phase
    // 1, shut down at once.
    for (const Case k : {Case{true, 1, false}, Case{false, 1, true}, Case{false, 2, false}, Case{false, 0, false}}) {
        SCOPED_TRACE(testing::Message() << k.isOwnExit << " phase " << k.phase);
        // The first case installs and starts the fake. Later cases restart the object that the
        // previous case shut down to state 0.
        if (!script)
            start();
        else
            ASSERT_TRUE(InitPropPlugin(p));
        p.state.Prop_ExitDeferred = false;
        p.state.Prop_SheetPhase = k.phase;
        const int exits = count("InitExit 0");
        PropExitAtContinue(p, k.isOwnExit);
        EXPECT_EQ(p.state.Prop_ExitDeferred, k.isDeferred);
        EXPECT_EQ(p.state.PropState > 0, k.isDeferred);
        EXPECT_EQ(count("InitExit 0"), exits + (k.isDeferred ? 0 : 1));
        if (k.isDeferred) {
            // The sheet's end performs the deferred InitExit and clears the phase.
            PropSheetEnded(p);
            EXPECT_EQ(p.state.PropState, 0);
            EXPECT_EQ(p.state.Prop_SheetPhase, 0);
            EXPECT_EQ(count("InitExit 0"), exits + 1);
        }
    }
}

// The first departure after a hand start tells the plug-in both positions are gone and
// starts it again; a second departure, or one before any hand, does not.
TEST_F(PropHost, TheFirstDepartureAfterAHandStartRestartsThePlugIn)
{
    start();
    p.state.isPropReinitDue = true;
    // With false nothing restarts, even though a restart is due.
    EXPECT_FALSE(PropRestartAfterDeparture(p, false));
    EXPECT_EQ(count("Ainit"), 0);
    EXPECT_TRUE(PropRestartAfterDeparture(p, true));
    // The restart is rec_state 2|0|1, then rec_state 2|0|2, then Ainit with the xml name, in that
    // order.
    const auto first = std::find(script->calls.begin(), script->calls.end(), "rec_state 2|0|1");
    ASSERT_NE(first, script->calls.end());
    ASSERT_GE(std::distance(first, script->calls.end()), 3);
    EXPECT_EQ(*(first + 1), "rec_state 2|0|2");
    EXPECT_EQ(*(first + 2), "Ainit zuvevovad.xml");
    // The first restart cleared the flag, so a second departure does nothing.
    EXPECT_FALSE(PropRestartAfterDeparture(p, true));
    EXPECT_EQ(count("Ainit"), 1);
    // Props off: nothing, and the restart stays due.
    p.state.isPropReinitDue = true;
    p.state.PropState = -1;
    EXPECT_FALSE(PropRestartAfterDeparture(p, true));
    EXPECT_EQ(count("Ainit"), 1);
    EXPECT_TRUE(p.state.isPropReinitDue);
}

TEST_F(PropHost, NoResultShowsTheSheetAtOnce)
{
    start(true);
    // No player has box text, so no box shows and the sheet comes straight away.
    PlayBaoXiang(p);
    EXPECT_EQ(sheets, 1);
    EXPECT_TRUE(called("InitShowNext 0"));
    for (int i = 0; i <= 14; ++i)
        EXPECT_FALSE(view.ImgProp(i).isVisible());
}

TEST_F(PropHost, TheOwnBoxes)
{
    start(true);
    // Player 0 has a name, so its five boxes, 0 to 4, are offered and clickable.
    p.state.Prop_BaoText[0][0] = QStringLiteral("雀友");
    p.state.Prop_ScoreGold[0] = 1000;
    PlayBaoXiang(p);
    for (int j = 0; j <= 4; ++j) {
        EXPECT_TRUE(view.ImgProp(j).isVisible());
        EXPECT_TRUE(view.ImgProp(j).isEnabled());
        EXPECT_EQ(view.ImgProp(j).left(), 100 + 60 * j);
    }
    EXPECT_FALSE(view.ImgProp(5).isVisible());
    EXPECT_EQ(view.LbProp->caption(), QStringLiteral("请选择一个宝箱打开\r\n5"));
    EXPECT_EQ(view.LbProp->width(), 252);
    // The label is 252 wide and centred on the fake's centre x: 512 − 252/2 = 386.
    EXPECT_EQ(view.LbProp->left(), 512 - 126);
    EXPECT_EQ(view.LbProp->foreColor(), QColor(255, 0, 0));
    for (int sec : {4, 3, 2, 1}) {
        tick(20);
        EXPECT_EQ(view.LbProp->caption(), QStringLiteral("请选择一个宝箱打开\r\n%1").arg(sec));
    }
    // At zero with no click, a random draw picks the box: 0.875 × 5 = 4.375 gives box 4.
    fp.random.values = {0.875};
    tick(20);
    EXPECT_EQ(p.state.Prop_BaoChs[0], 4);
    EXPECT_FALSE(p.state.Prop_BaoCountdown);
    EXPECT_TRUE(p.state.Prop_AnimOn);

    // The count: 0, 200, 400, 600, then 1000 at the fifth event, then the sheet.
    QStringList shown;
    for (int i = 0; i < 5; ++i) {
        view.TimerProp.fire();
        shown << view.LbProp->caption();
    }
    // The gold is right-aligned in four places, so 0 shows as three spaces and a 0.
    EXPECT_EQ(shown[0], QStringLiteral("雀友   0金币"));
    EXPECT_EQ(shown[3], QStringLiteral("雀友 600金币"));
    EXPECT_EQ(shown[4], QStringLiteral("雀友1000金币"));
    EXPECT_EQ(sheets, 1);
    EXPECT_TRUE(called("InitShowNext 0"));
    EXPECT_EQ(fp.waits.sleeps.back(), 1000);
    EXPECT_FALSE(view.LbProp->isVisible());
    EXPECT_TRUE(view.ImgProp(4).isVisible()) << "the opened box stays at its player";
    // The box glided to the fake's target for player 0, (482, 275).
    EXPECT_EQ(view.ImgProp(4).left(), 482);
    EXPECT_EQ(history.back().first, QStringLiteral("雀友1000金币"));
}

TEST_F(PropHost, TheBoxClickHandlerEndsTheCountdown)
{
    start(true);
    p.state.Prop_BaoText[1][0] = QStringLiteral("得到宝箱");
    PlayBaoXiang(p);
    // Two seconds into the countdown.
    tick(40);
    // Clicking box 3 chooses it directly. The five boxes then hide, and the glide has processed
    // events at least 5 × 37 times.
    ImgProp_Click(p, 3);
    EXPECT_EQ(p.state.Prop_BaoChs[0], 3);
    for (int j : {0, 1, 2, 3, 4})
        EXPECT_FALSE(view.ImgProp(j).isVisible()) << j;
    EXPECT_GE(fp.waits.processCalls, 5 * 37);
    // A value is offered but must stay undrawn, because the click already ended the countdown.
    fp.random.values = {0.5};
    tick(20);
    EXPECT_FALSE(p.state.Prop_BaoCountdown);
    EXPECT_EQ(fp.random.values.size(), 1u) << "no draw follows the click";
}

TEST_F(PropHost, OtherPlayersBoxes)
{
    start(true);
    p.state.Prop_BaoText[0][1] = QStringLiteral("牌友");
    p.state.Prop_BaoText[0][3] = QStringLiteral("老王");
    // Players 1 and 3 get the first and second rows, boxes 0–4 and 5–9. 0.9 picks box 4 of the
    // first row, and 0.1 picks box 5, the start of the second.
    fp.random.values = {0.9, 0.1};
    PlayBaoXiang(p);
    for (int j = 0; j <= 9; ++j) {
        EXPECT_TRUE(view.ImgProp(j).isVisible());
        // Other players' boxes are shown but cannot be clicked.
        EXPECT_FALSE(view.ImgProp(j).isEnabled());
    }
    EXPECT_EQ(p.state.Prop_BaoChs[1], 4);
    EXPECT_EQ(p.state.Prop_BaoChs[3], 5);
    EXPECT_EQ(view.LbProp->caption(), QStringLiteral("请等待其他玩家打开宝箱\r\n5"));
    tick(20);
    // After the first second the caption switches to a shorter waiting line.
    EXPECT_EQ(view.LbProp->caption(), QStringLiteral("请等待玩家打开宝箱\r\n4"));
    // Two more seconds bring the count to 2, where both boxes open and the countdown ends.
    tick(40);
    EXPECT_FALSE(p.state.Prop_BaoCountdown);
    EXPECT_TRUE(p.state.Prop_AnimOn) << "both open at 2";
}

TEST_F(PropHost, TheGlideAndTheResultLabel)
{
    start(true);
    kit::ImageItem& b = view.ImgProp(0);
    const int before = fp.waits.processCalls;
    std::vector<std::pair<double, double>> at;
    // Records box 0's position at each event-processing call whenever it has moved, so the list
    // holds the distinct stops of the glide.
    fp.waits.onProcessEvents = [&] {
        if (at.empty() || at.back() != std::make_pair(b.left(), b.top()))
            at.emplace_back(b.left(), b.top());
    };
    // Five steps of (482 − 100)/5 = 76.4 across and (275 − 200)/5 = 15 down: the first stop is
    // (176.4, 215) and the fifth is the target.
    MoveBao(p, 100, 200, 482, 275, 0);
    ASSERT_EQ(at.size(), 5u);
    EXPECT_NEAR(at[0].first, 176.4, 1e-3);
    EXPECT_EQ(at[0].second, 215);
    EXPECT_EQ(at[4], std::make_pair(482.0, 275.0));
    EXPECT_GE(fp.waits.processCalls - before, 5 * 37);
    fp.waits.onProcessEvents = {};

    // A four-character name with 1500: 224 × 50.
    p.state.Prop_BaoText[0][0] = QStringLiteral("四个字名");
    p.state.Prop_ScoreGold[0] = 1500;
    p.state.Prop_AnimSteps = 5;
    ShowPropResult(p, -1);
    EXPECT_EQ(view.LbProp->width(), 224);
    EXPECT_EQ(view.LbProp->height(), 50);
    EXPECT_EQ(view.LbProp->foreColor(), QColor(255, 255, 0));

    // Three parts for player 2 without gold; a negative gold: 0 while counting.
    p.state.Prop_ScoreGold = {-300, 0, 0, 0};
    p.state.Prop_BaoText = {};
    p.state.Prop_BaoText[0][0] = QStringLiteral("雀友");
    // "|" splits player 2's text into lines placed under the gold line.
    p.state.Prop_BaoText[1][2] = QStringLiteral("一|二|三");
    history.clear();
    ShowPropResult(p, -1);
    ShowPropResult(p, 0);
    EXPECT_EQ(view.LbProp->caption(), QStringLiteral("雀友0金币"));
    ShowPropResult(p, 5);
    EXPECT_EQ(view.LbProp->caption(), QStringLiteral("雀友-300金币\r\n一\r\n二\r\n三"));
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[1].first, QStringLiteral("一"));
    // The ticker gets the caption whole, line breaks included.
    EXPECT_EQ(lines.tickerLines.back(), QStringLiteral("雀友-300金币\r\n一\r\n二\r\n三"));
}

TEST_F(PropHost, TimingZeroStillReachesTheSheet)
{
    start(true);
    // Both timings are 0, and the host is restarted after the change.
    script->timing[0] = 0;
    script->timing[1] = 0;
    p.state.PropState = 0;
    ASSERT_TRUE(InitPropPlugin(p));
    p.state.Prop_BaoText[0][0] = QStringLiteral("雀友");
    p.state.Prop_ScoreGold[0] = 100;
    PlayBaoXiang(p);
    ImgProp_Click(p, 1);
    // A zero interval is raised to 1, so the timer still runs, and one firing reaches the sheet.
    EXPECT_EQ(view.TimerProp.interval(), 1);
    view.TimerProp.fire();
    EXPECT_EQ(sheets, 1);
}

} // namespace
} // namespace cpq::test
