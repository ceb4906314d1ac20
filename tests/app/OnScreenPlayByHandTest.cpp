// The player plays by hand: real presses through the X server on the shown table, at 1024 ×
// 768 and at 800 × 600, against the scripted table server over loopback. Each case checks the
// blocks the server reads and what the screen shows: the tile under the pointer is the one
// that goes, the claim buttons and the kong choices send what they say, the piao choice stands
// over the wall, and a right press on the felt or on a tile on the table passes once.
#include "PlayedTableFixture.h"

#include "chat/Chat.h"
#include "chat/ChatWindows.h"
#include "claims/ClaimOps.h"
#include "claims/FrmAnDao.h"
#include "claims/Turn.h"
#include "Presses.h"

#include <deque>
#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

using P = PlayedTable;

const QSize Screens[] = {{1024, 768}, {800, 600}};

// A played table whose window is shown on the X display, with the player's hand on it.
struct HandTable : PlayedTable {
    Presser hand;
    XInput& input = hand.input;
    explicit HandTable(QSize screen) { fp.screen.size = screen; }

    bool shown() { return exposed(c.form); }
    // Starts the server with the script, the client's random draws being `random`, and waits
    // until the table's window is shown.
    bool startShown(const QStringList& script, std::deque<double> random = {})
    {
        fp.random.values = std::move(random);
        begin(script);
        return !::testing::Test::HasFatalFailure() && shown();
    }

    // The buttons of the X pointer: 3 is the right one (2 the middle).
    static constexpr int LeftButton = 1;
    static constexpr int RightButton = 3;
    // The player's press (and release) in the middle of a control, or at a point of a container.
    void press(const kit::Item& item, int button = LeftButton) { hand.press(item, button); }
    void pressAt(kit::Container& where, QPoint at, int button) { hand.pressAt(where.surface(), at, button); }
    void hover(const kit::Item& item)
    {
        input.moveTo(surfaceOf(item), middleOf(item) + QPoint(0, 12));
        input.settle();
    }
    bool showsOnScreen(const kit::ImageItem& item) { return test::showsOnScreen(input, item); }

    // A point of a container where no control lies: its own ground.
    static QPoint groundOf(kit::Container& where)
    {
        QWidget* s = where.surface();
        for (int y = s->height() / 3; y < s->height() - 4; y += 7)
            for (int x = s->width() / 4; x < s->width() - 4; x += 7)
                if (!where.itemAt(kit::fromPixels(x, where.unit()), kit::fromPixels(y, where.unit())) &&
                    !s->childAt(x, y))
                    return {x, y};
        ADD_FAILURE() << "no free ground";
        return {};
    }

    // The picture of the tile in slot `slot` (1 the leftmost) of the own concealed run.
    int imageOfSlot(int slot)
    {
        const PlayerRecord& r = st().custom[0];
        return r.tileSlots.at(static_cast<std::size_t>(r.firstConcealed + slot - 1)).image;
    }
    int codeOfSlot(int slot)
    {
        const PlayerRecord& r = st().custom[0];
        return r.tileSlots.at(static_cast<std::size_t>(r.firstConcealed + slot - 1)).code;
    }

    // The blocks of a command the server read, oldest first.
    std::vector<QByteArray> received(int cmd) const { return server->received(cmd); }
    // Runs the client until the server has read `n` blocks of a command, with the clock held:
    // the countdowns, which answer for the player once they have run out (a pass, the newest
    // tile thrown, no piao), stand where they were, so what arrives was sent by the player.
    // That they stand is the countdowns' own: they count on the client's clock alone, and not
    // within one second of it (CountdownTest steps them second by second), while these ticks
    // leave that clock where it is.
    bool receivedUntil(int cmd, std::size_t n)
    {
        EXPECT_GE(c.connection.pump.CountdownSeconds, 1) << "the countdown is about to run out";
        for (int i = 0; i < 2000 && received(cmd).size() < n; ++i)
            tick(0);
        return received(cmd).size() >= n;
    }
    // Runs the client until the server has played its whole script.
    ::testing::AssertionResult playedOut()
    {
        if (tickUntil([&] { return server->finished(); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << server->failure().toStdString();
    }
    // Waits until the own prompt shows its buttons.
    bool promptShown(int button = 5)
    {
        return tickUntil([&] { return c.form.table.Operation(button).isVisible() && c.table.turn.InputState == 0; });
    }
};

// Runs a case once at each screen size, on a hand table of that size on the X display; a
// fatal failure at one size ends the case.
template <class Case>
void onEachScreen(Case play)
{
    for (QSize screen : Screens) {
        SCOPED_TRACE(screen.width());
        HandTable t(screen);
        CPQ_NEEDS_SCREEN(t.input);
        play(t);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

constexpr std::array<int, 13> OwnHand = {0x21, 0x22, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46};

// The seating and the deal of `hand` and, to the own seat as dealer, `last`.
QStringList dealt(const std::array<int, 13>& hand, int last)
{
    QStringList script = P::seating();
    script << "pause 300" << P::deal(hand, last);
    return script;
}

// The own hand after the deal: the own seat deals and throws &H88, the two others play, and the
// own seat draws &H23: fourteen tiles, the drawn one last.
QStringList ownTurn(const std::array<int, 13>& hand = OwnHand, int drawn = 0x23)
{
    QStringList script = dealt(hand, 0x88);
    script << P::line(CMD_DISCARD, 2, {0, 1, 0, 0x88}) << P::line(CMD_DRAW, 4)
           << P::line(CMD_DISCARD, 4, {0, 0, 0, 0x12}) << P::line(CMD_DRAW, 1)
           << P::line(CMD_DISCARD, 1, {0, 0, 0, 0x13}) << P::line(CMD_DRAW, 2, {0, 0, 0, drawn});
    return script;
}

TEST(OnScreenPlayByHand, APressOnASlotDiscardsThatTileAndHoverLiftsOnlyTheTileUnderThePointer)
{
    for (QSize screen : Screens)
        for (int slot : {1, 7, 14}) {
            SCOPED_TRACE(QStringLiteral("%1x%2 slot %3").arg(screen.width()).arg(screen.height()).arg(slot).toStdString());
            HandTable t(screen);
            CPQ_NEEDS_SCREEN(t.input);
            QStringList script = ownTurn();
            script << "send 6 seat=2 seq=0x37 v=1,0,0,0 at=100:0F at=260:5A,A5"
                   << "expect 7 timeout=20000"
                   << "expect 2 timeout=20000"
                   << "pause 300";
            ASSERT_TRUE(t.startShown(script, {0.5}));
            ASSERT_TRUE(t.promptShown()) << t.server->failure().toStdString();
            const PlayerRecord& own = t.st().custom[0];
            ASSERT_EQ(own.sum, 14);
            const int image = t.imageOfSlot(slot);
            const int code = t.codeOfSlot(slot);
            ASSERT_EQ(slot == 14, image == t.st().DrawnTileImage);

            // Hovering: the slot's tile rises, and when the pointer goes on to its neighbour it
            // goes down and the neighbour rises.
            const int neighbour = t.imageOfSlot(slot == 14 ? 13 : slot + 1);
            t.hover(t.img(image));
            ASSERT_TRUE(XInput::waitUntil([&] { return t.img(image).top() == own.handTop - 10; }));
            EXPECT_TRUE(t.showsOnScreen(t.img(image)));
            t.hover(t.img(neighbour));
            ASSERT_TRUE(XInput::waitUntil([&] { return t.img(neighbour).top() == own.handTop - 10; }));
            EXPECT_EQ(t.img(image).top(), own.handTop);
            int lifted = 0;
            for (int k = 1; k <= 14; ++k)
                lifted += t.img(t.imageOfSlot(k)).top() != own.handTop;
            EXPECT_EQ(lifted, 1);
            EXPECT_TRUE(t.showsOnScreen(t.img(neighbour)));

            // The press: the unanswered prompt's pass, then that tile, Value(1) 0 only for the
            // tile just drawn.
            t.press(t.img(image));
            ASSERT_TRUE(t.receivedUntil(CMD_DISCARD, 1)) << t.server->failure().toStdString();
            const std::vector<QByteArray> passes = t.received(CMD_OPERATION);
            ASSERT_EQ(passes.size(), 1u);
            EXPECT_EQ(passes[0].mid(2, 14).toHex(' '), "00 07 00 00 02 37 00 01 00 00 00 00 00 00");
            const QByteArray discard = t.received(CMD_DISCARD)[0];
            EXPECT_EQ(static_cast<unsigned char>(discard[15]), code);
            EXPECT_EQ(static_cast<unsigned char>(discard[14]), 0x40 | ((code >> 8) & 0x0F));
            EXPECT_EQ(static_cast<unsigned char>(discard[11]), slot == 14 ? 0 : 1);
            const auto order = t.server->commands();
            EXPECT_LT(std::find(order.begin(), order.end(), CMD_OPERATION) - order.begin(),
                      std::find(order.begin(), order.end(), CMD_DISCARD) - order.begin());
            // The tile leaves the hand for the middle of the table, and the hand holds 13.
            EXPECT_EQ(own.sum, 13);
            EXPECT_LT(t.img(image).top(), own.handTop - 10);
            ASSERT_TRUE(t.playedOut());
            EXPECT_EQ(t.received(CMD_DISCARD).size(), 1u);
        }
}

// The claims: 碰 with the claimed tile, 过 and a right press on the felt and on a discard on
// the table each one pass, 胡 the win.
TEST(OnScreenPlayByHand, TheClaimButtonsAndTheRightPressesSendWhatThePlayerChose)
{
    onEachScreen([](HandTable& t) {
        QStringList script = dealt({0x25, 0x25, 0x17, 0x11, 0x12, 0x13, 0x21, 0x22, 0x41, 0x42, 0x43, 0x44, 0x88}, 0x47);
        script << P::line(CMD_DISCARD, 2, {0, 1, 0, 0x88}) << P::line(CMD_DRAW, 4)
               << P::line(CMD_DISCARD, 4, {0, 1, 0, 0x25})
               // 碰
               << "send 6 seat=2 seq=0x38 v=9,0,0,0 at=100:0F at=260:5A,B1"
               << "expect 7 timeout=20000" << P::line(CMD_OPERATION, 2, {8, 0x25, 0x25, 0x25})
               << "send 6 seat=2 seq=0x39 v=1,0,0,0 at=100:0F at=260:5A,B2"
               << "expect 2 timeout=20000" << P::line(CMD_DISCARD, 2, {0, 1, 0, 0x17})
               // 过, then a right press on the felt, then one on the lower panel
               << P::line(CMD_DRAW, 4) << P::line(CMD_DISCARD, 4, {0, 1, 0, 0x12})
               << "send 6 seat=2 seq=0x3A v=1,0,0,0 at=100:0F at=260:5A,B3"
               << "expect 7 timeout=20000"
               << P::line(CMD_DRAW, 1) << P::line(CMD_DISCARD, 1, {0, 1, 0, 0x13})
               << "send 6 seat=2 seq=0x3B v=1,0,0,0 at=100:0F at=260:5A,B4"
               << "expect 7 timeout=20000"
               << P::line(CMD_DRAW, 4) << P::line(CMD_DISCARD, 4, {0, 1, 0, 0x14})
               << "send 6 seat=2 seq=0x3C v=1,0,0,0 at=100:0F at=260:5A,B5"
               << "expect 7 timeout=20000"
               // 胡
               << P::line(CMD_DRAW, 1) << P::line(CMD_DISCARD, 1, {0, 1, 0, 0x15})
               << "send 6 seat=2 seq=0x3D v=0x81,0,0,0 at=100:0F at=260:5A,B6"
               << "expect 7 timeout=20000"
               << "pause 300";
        ASSERT_TRUE(t.startShown(script, {0.3}));
        Client& c = t.c;
        TableView& v = c.form.table;
        const auto lastOperation = [&] { return t.received(CMD_OPERATION).back().mid(2, 14).toHex(' '); };

        // 碰: on screen over the table, pressed, the pung of &H25.
        ASSERT_TRUE(t.promptShown(1)) << t.server->failure().toStdString();
        EXPECT_TRUE(t.showsOnScreen(v.Operation(1)));
        t.press(v.Operation(1));
        ASSERT_TRUE(t.receivedUntil(CMD_OPERATION, 1)) << t.server->failure().toStdString();
        EXPECT_EQ(lastOperation(), "00 07 00 00 02 38 00 08 20 25 20 25 20 25");
        // The own turn after it: a press on the &H17 throws it.
        ASSERT_TRUE(t.tickUntil([&] { return c.claims.state.isDiscardAllowed && v.Operation(5).isVisible(); }));
        int slot17 = 0;
        for (int k = 1; k <= t.st().custom[0].sum; ++k)
            if (t.codeOfSlot(k) == 0x17)
                slot17 = k;
        ASSERT_GT(slot17, 0);
        t.press(t.img(t.imageOfSlot(slot17)));
        ASSERT_TRUE(t.receivedUntil(CMD_DISCARD, 1)) << t.server->failure().toStdString();
        EXPECT_EQ(t.received(CMD_DISCARD)[0].mid(14, 2).toHex(' '), "40 17");
        const std::size_t afterTurn = t.received(CMD_OPERATION).size();

        // 过, and right presses on the felt and on the left seat's discard &H13 lying on the
        // table: one pass each.
        struct Pass {
            const char* how;
            const char* block;
        };
        const Pass passes[] = {{"过", "00 07 00 00 02 3a 00 01 00 00 00 00 00 00"},
                               {"felt", "00 07 00 00 02 3b 00 01 00 00 00 00 00 00"},
                               {"a discard", "00 07 00 00 02 3c 00 01 00 00 00 00 00 00"}};
        std::size_t sent = afterTurn;
        int thrown13 = -1;
        for (const Pass& p : passes) {
            SCOPED_TRACE(p.how);
            ASSERT_TRUE(t.promptShown()) << t.server->failure().toStdString();
            EXPECT_TRUE(t.showsOnScreen(v.Operation(5)));
            if (p.how == passes[0].how) {
                t.press(v.Operation(5));
            } else if (p.how == passes[1].how) {
                thrown13 = t.st().LastDiscardImage; // the prompt answers it
                t.pressAt(*c.form.Pic1, HandTable::groundOf(*c.form.Pic1), HandTable::RightButton);
            } else {
                ASSERT_GE(thrown13, 0);
                kit::ImageItem& tile = t.img(thrown13);
                // It blinked while it was the newest discard: the next blink step leaves it
                // shown for good.
                ASSERT_TRUE(t.tickUntil([&] { return t.st().BlinkImage != thrown13 && tile.isVisible(); }));
                EXPECT_TRUE(t.showsOnScreen(tile));
                t.press(tile, HandTable::RightButton);
            }
            ASSERT_TRUE(t.receivedUntil(CMD_OPERATION, sent + 1)) << t.server->failure().toStdString();
            EXPECT_EQ(lastOperation(), p.block);
            ++sent;
        }

        // 胡
        ASSERT_TRUE(t.promptShown(4)) << t.server->failure().toStdString();
        EXPECT_TRUE(t.showsOnScreen(v.Operation(4)));
        t.press(v.Operation(4));
        ASSERT_TRUE(t.receivedUntil(CMD_OPERATION, sent + 1)) << t.server->failure().toStdString();
        EXPECT_EQ(lastOperation(), "00 07 00 00 02 3d 00 80 00 00 00 00 00 00");
        ASSERT_TRUE(t.playedOut());
        t.run(500);
        // One block for each prompt.
        std::map<int, int> perPrompt;
        for (const QByteArray& b : t.received(CMD_OPERATION))
            ++perPrompt[static_cast<unsigned char>(b[7])];
        EXPECT_EQ(perPrompt, (std::map<int, int>{{0x38, 1}, {0x39, 1}, {0x3A, 1}, {0x3B, 1}, {0x3C, 1}, {0x3D, 1}}));
    });
}

// 杠 with one kong sends it at once; with two it shows the choice images over the table and a
// press on each sends that kong.
TEST(OnScreenPlayByHand, TheKongButtonSendsTheOneKongOrShowsTheChoicesThatEachSendTheirs)
{
    for (QSize screen : Screens) {
        SCOPED_TRACE(screen.width());
        {
            // One kong: the right seat throws &H25, of which the hand holds three.
            HandTable t(screen);
            CPQ_NEEDS_SCREEN(t.input);
            QStringList script =
                dealt({0x25, 0x25, 0x25, 0x11, 0x12, 0x13, 0x21, 0x22, 0x41, 0x42, 0x43, 0x44, 0x88}, 0x47);
            script << P::line(CMD_DISCARD, 2, {0, 1, 0, 0x88}) << P::line(CMD_DRAW, 4)
                   << P::line(CMD_DISCARD, 4, {0, 1, 0, 0x25})
                   << "send 6 seat=2 seq=0x38 v=0x19,0,0,0 at=100:0F at=260:5A,B1"
                   << "expect 7 timeout=20000"
                   << "pause 300";
            ASSERT_TRUE(t.startShown(script, {0.3}));
            TableView& v = t.c.form.table;
            ASSERT_TRUE(t.promptShown(2)) << t.server->failure().toStdString();
            EXPECT_TRUE(t.showsOnScreen(v.Operation(2)));
            t.press(v.Operation(2));
            ASSERT_TRUE(t.receivedUntil(CMD_OPERATION, 1)) << t.server->failure().toStdString();
            const QByteArray b = t.received(CMD_OPERATION)[0];
            EXPECT_EQ(static_cast<unsigned char>(b[7]), 0x38);
            EXPECT_EQ(b.mid(8, 2).toHex(' '), "00 10");
            EXPECT_EQ(static_cast<unsigned char>(b[11]), 0x25);
            EXPECT_FALSE(v.Gang(0).isVisible());
            ASSERT_TRUE(t.playedOut());
            EXPECT_EQ(t.received(CMD_OPERATION).size(), 1u);
        }
        for (int choice : {0, 1}) {
            // Two concealed kongs, &H11 and &H21, offered at the own turn.
            SCOPED_TRACE(choice);
            HandTable t(screen);
            QStringList script = ownTurn({0x11, 0x11, 0x11, 0x11, 0x21, 0x21, 0x21, 0x21, 0x41, 0x42, 0x43, 0x44, 0x45});
            script << "send 6 seat=2 seq=0x37 v=0x21,2,0,0 at=13:11,21 at=100:0F at=260:5A,A5"
                   << "expect 7 timeout=20000"
                   << "pause 300";
            ASSERT_TRUE(t.startShown(script, {0.5}));
            TableView& v = t.c.form.table;
            ASSERT_TRUE(t.promptShown(2)) << t.server->failure().toStdString();
            // Nothing goes before the choice: the one operation block the server has read when
            // its script is played out is the choice's.
            t.press(v.Operation(2));
            ASSERT_TRUE(XInput::waitUntil([&] { return v.Gang(0).isVisible() && v.Gang(1).isVisible(); }));
            EXPECT_TRUE(t.showsOnScreen(v.Gang(0)));
            EXPECT_TRUE(t.showsOnScreen(v.Gang(1)));
            t.press(v.Gang(choice));
            ASSERT_TRUE(t.receivedUntil(CMD_OPERATION, 1)) << t.server->failure().toStdString();
            const QByteArray b = t.received(CMD_OPERATION)[0];
            const int code = choice == 0 ? 0x11 : 0x21;
            EXPECT_EQ(b.mid(8, 2).toHex(' '), "00 20");
            EXPECT_TRUE(static_cast<unsigned char>(b[11]) == code || static_cast<unsigned char>(b[15]) == code)
                << b.mid(8, 8).toHex(' ').toStdString();
            EXPECT_FALSE(v.Gang(0).isVisible());
            ASSERT_TRUE(t.playedOut());
            EXPECT_EQ(t.received(CMD_OPERATION).size(), 1u);
        }
    }
}

// 亮倒 without a concealed triplet sends the declaration; with triplets it opens the dialog,
// where presses tick the triplets and OK sends them.
TEST(OnScreenPlayByHand, TheShowHandButtonDeclaresOrOpensTheTripletDialog)
{
    for (QSize screen : Screens)
        for (bool triplets : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(screen.width()).arg(triplets).toStdString());
            HandTable t(screen);
            CPQ_NEEDS_SCREEN(t.input);
            QStringList script =
                triplets ? ownTurn({0x11, 0x11, 0x11, 0x21, 0x21, 0x21, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x45})
                         : ownTurn();
            script << "send 6 seat=2 seq=0x37 v=1,0,0,0 at=16:01 at=20:23,45 at=100:0F at=260:5A,A5"
                   << "expect 7 timeout=20000"
                   << "pause 300";
            ASSERT_TRUE(t.startShown(script, {0.5}));
            Client& c = t.c;
            TableView& v = c.form.table;
            ASSERT_TRUE(t.promptShown(3)) << t.server->failure().toStdString();
            EXPECT_TRUE(t.showsOnScreen(v.Operation(3)));
            t.press(v.Operation(3));
            if (triplets) {
                ASSERT_TRUE(XInput::waitUntil([&] { return isFrmAnDaoVisible(c.claims); }));
                const std::shared_ptr<FrmAnDao> w = c.claims.frmAnDao;
                ASSERT_TRUE(exposed(*w));
                EXPECT_TRUE(t.received(CMD_OPERATION).empty());
                // Ticked last first: the codes still go in the candidates' order, which is the
                // sorted hand's (the characters &H2x before the bamboo &H1x).
                for (int k : {1, 0}) {
                    ASSERT_TRUE(w->Image_pai(k).isVisible());
                    EXPECT_TRUE(t.showsOnScreen(w->Image_pai(k)));
                    t.press(w->Image_pai(k));
                    EXPECT_TRUE(w->Image1(k).isVisible()) << "ticked";
                }
                t.press(*w->imgOK);
            }
            ASSERT_TRUE(t.receivedUntil(CMD_OPERATION, 1)) << t.server->failure().toStdString();
            const QByteArray d = t.received(CMD_OPERATION)[0];
            EXPECT_EQ(d.mid(2, 14).toHex(' '), "00 07 00 00 02 37 00 00 00 00 00 00 00 00");
            if (triplets) {
                EXPECT_EQ(static_cast<unsigned char>(d[16]), 1);
                EXPECT_EQ(static_cast<unsigned char>(d[17]), 2);
                EXPECT_EQ(d.mid(18, 6).toHex(' '), "00 00 21 11 00 00");
                EXPECT_FALSE(isFrmAnDaoVisible(c.claims));
            }
            ASSERT_TRUE(t.playedOut());
            EXPECT_EQ(t.received(CMD_OPERATION).size(), 1u);
        }
}

// The show-hand phase by hand: after 亮倒 and the server's show-hand prompt only the raised
// candidates discard; once the own shown discard is back, only the newest tile does. Each
// phase: a press on each refused tile sends nothing, then the press on the allowed one sends
// its discard.
TEST(OnScreenPlayByHand, InTheShowHandPhaseOnlyTheCandidatesAndThenOnlyTheNewestTileDiscard)
{
    onEachScreen([](HandTable& t) {
        // Fourteen tiles, &H23 drawn; show-hand offered with the candidates &H23 and &H45.
        QStringList script = ownTurn();
        script << "send 6 seat=2 seq=0x37 v=1,0,0,0 at=16:01 at=20:23,45 at=100:0F at=260:5A,A5"
               << "expect 7 timeout=20000"
               << "send 10 seat=2 seq=0x37"
               << "expect 7 timeout=20000"
               << "expect 2 timeout=20000"
               // the broadcast of the own shown discard, the two others, the own draw of &H31 with
               // a win offered (a shown hand's plain turn plays itself at once)
               << P::line(CMD_DISCARD, 2, {0, 1, 0, 0x45}) + " at=16:01"
               << P::line(CMD_DRAW, 4) << P::line(CMD_DISCARD, 4, {0, 1, 0, 0x12}) << P::line(CMD_DRAW, 1)
               << P::line(CMD_DISCARD, 1, {0, 1, 0, 0x13}) << P::line(CMD_DRAW, 2, {0, 0, 0, 0x31})
               << "send 6 seat=2 seq=0x38 v=0x81,0,0,0 at=100:0F at=260:5A,B1"
               << "expect 7 timeout=20000"
               << "expect 2 timeout=20000"
               << "pause 300";
        ASSERT_TRUE(t.startShown(script, {0.5}));
        Client& c = t.c;
        const PlayerRecord& own = t.st().custom[0];
        ASSERT_TRUE(t.promptShown(3)) << t.server->failure().toStdString();
        t.press(c.form.table.Operation(3));
        ASSERT_TRUE(t.receivedUntil(CMD_OPERATION, 1)) << t.server->failure().toStdString();

        const auto slotOf = [&](int code) {
            for (int k = 1; k <= own.sum; ++k)
                if (t.codeOfSlot(k) == code)
                    return k;
            return 0;
        };
        struct Phase {
            const char* name;
            std::function<bool()> reached;
            std::vector<int> refused; // codes of tiles whose press sends nothing
            int allowed;              // the code whose press discards
            int fromDrawn;            // Value(1) of the discard
            const char* operations;   // sequence byte and operation of each command 7 by then
        };
        const Phase phases[] = {
            {"the candidates", [&] { return c.table.state.isShowHandMode && c.claims.state.isDiscardAllowed; },
             {0x21, 0x27, 0x46}, 0x45, 1, "37:00 37:01"},
            {"the newest tile",
             [&] {
                 return t.st().isHandShown[0] == 1 && c.claims.state.isDiscardAllowed && c.table.turn.InputState == 0;
             },
             {0x21, 0x23, 0x46}, 0x31, 0, "37:00 37:01 38:01"},
        };
        std::size_t discards = 0;
        for (const Phase& ph : phases) {
            SCOPED_TRACE(ph.name);
            ASSERT_TRUE(t.tickUntil(ph.reached)) << t.server->failure().toStdString();
            t.run(300);
            const int sum = own.sum;
            for (int code : ph.refused) {
                SCOPED_TRACE(code);
                ASSERT_GT(slotOf(code), 0);
                t.press(t.img(t.imageOfSlot(slotOf(code))));
                t.run(300);
                EXPECT_EQ(t.received(CMD_DISCARD).size(), discards);
                EXPECT_EQ(own.sum, sum);
            }
            const int slot = slotOf(ph.allowed);
            ASSERT_GT(slot, 0);
            kit::ImageItem& tile = t.img(t.imageOfSlot(slot));
            if (ph.fromDrawn == 0)
                EXPECT_EQ(slot, sum) << "the newest tile is the last one";
            else
                EXPECT_EQ(tile.top(), own.handTop - 10) << "a candidate stands raised";
            EXPECT_TRUE(t.showsOnScreen(tile));
            t.press(tile);
            ASSERT_TRUE(t.receivedUntil(CMD_DISCARD, discards + 1)) << t.server->failure().toStdString();
            const QByteArray d = t.received(CMD_DISCARD)[discards++];
            EXPECT_EQ(d.mid(14, 2).toHex(' '), QStringLiteral("40 %1").arg(ph.allowed, 2, 16, QChar('0')).toLatin1());
            EXPECT_EQ(static_cast<unsigned char>(d[11]), ph.fromDrawn);
            EXPECT_EQ(own.sum, sum - 1);
            EXPECT_LT(tile.top(), own.handTop - 10) << "the tile went to the middle";
            // The declaration; each discard passes its prompt first, the declaration being no
            // answer to it.
            QStringList ops;
            for (const QByteArray& b : t.received(CMD_OPERATION))
                ops << QString::fromLatin1(b.mid(7, 1).toHex() + ':' + b.mid(9, 1).toHex());
            EXPECT_EQ(ops.join(' '), ph.operations);
        }
        ASSERT_TRUE(t.playedOut());
        EXPECT_EQ(t.received(CMD_DISCARD).size(), 2u);
    });
}

// Counts the releases of a mouse button that reach a window: a press the window has taken.
struct Releases : QObject {
    int seen = 0;
    explicit Releases(QObject* on) { on->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        seen += e->type() == QEvent::MouseButtonRelease;
        return false;
    }
};

// After the settlement a press on the face-down tile of another seat's concealed kong shows
// its face in that seat's view, once; a press before it shows nothing.
TEST(OnScreenPlayByHand, AfterTheSettlementAPressOnAConcealedKongShowsItsFace)
{
    onEachScreen([](HandTable& t) {
        QStringList script = dealt(OwnHand, 0x88);
        // The right seat and then the left seat lay down a concealed kong.
        script << P::line(CMD_DISCARD, 2, {0, 1, 0, 0x88}) << P::line(CMD_DRAW, 4)
               << P::line(CMD_OPERATION, 4, {OP_CONCEALED_KONG, 0x17, 0x17, 0x17}) << P::line(CMD_DRAW, 4)
               << P::line(CMD_DISCARD, 4, {0, 1, 0, 0x12}) << P::line(CMD_DRAW, 1)
               << P::line(CMD_OPERATION, 1, {OP_CONCEALED_KONG, 0x48, 0x48, 0x48})
               << "hold timeout=60000" // until the press before the settlement is made
               << BlockBuilder(CMD_HAND_SETTLE).seat(2).value(1, 1).sendLine() << "pause 300";
        ASSERT_TRUE(t.startShown(script));
        ClaimsState& h = t.c.claims.state;
        ASSERT_TRUE(t.tickUntil([&] { return h.HiddenKongCount == 2; })) << t.server->failure().toStdString();
        struct Kong {
            int code;
            int position;
            int picture; // the face in that seat's view
        };
        const Kong kongs[] = {{0x17, 2, 108 + 6}, {0x48, 1, 36 + 18 + 7}};
        std::vector<int> images;
        for (int i = 0; i < 2; ++i) {
            const Kong& k = kongs[i];
            EXPECT_EQ(h.HiddenKongCodes[static_cast<std::size_t>(i)], k.code);
            EXPECT_EQ(h.HiddenKongSeatPos[static_cast<std::size_t>(i)], k.position);
            images.push_back(h.HiddenKongImages[static_cast<std::size_t>(i)]);
        }
        // Before the settlement the face stays down.
        const int before = t.img(images[0]).pictureId();
        Releases arrived(surfaceOf(t.img(images[0])));
        t.press(t.img(images[0]));
        ASSERT_TRUE(XInput::waitUntil([&] { return arrived.seen > 0; }, 60000)) << "the press never arrived";
        t.run(300);
        ASSERT_FALSE(t.st().isHandSettled) << "the press came after the settlement";
        EXPECT_EQ(t.img(images[0]).pictureId(), before);
        EXPECT_EQ(h.HiddenKongImages[0], images[0]);
        t.server->release();
        ASSERT_TRUE(t.playedOut());
        t.run(300);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            kit::ImageItem& tile = t.img(images[static_cast<std::size_t>(i)]);
            const int down = tile.pictureId();
            EXPECT_TRUE(t.showsOnScreen(tile)) << "the back on the screen";
            t.press(tile);
            ASSERT_TRUE(XInput::waitUntil([&] { return tile.pictureId() != down; }));
            EXPECT_EQ(tile.pictureId(), 201 + kongs[i].picture);
            EXPECT_TRUE(t.showsOnScreen(tile)) << "the face on the screen";
            EXPECT_EQ(h.HiddenKongImages[static_cast<std::size_t>(i)], -1);
        }
        EXPECT_TRUE(t.received(CMD_DISCARD).empty());
        EXPECT_TRUE(t.received(CMD_OPERATION).empty());
    });
}

// The piao question comes while the whole wall stands: 漂 and 不漂 show over it and each sends
// its choice.
TEST(OnScreenPlayByHand, PiaoAndNoPiaoStandOverTheWallAndSendTheirChoice)
{
    for (QSize screen : Screens)
        for (int choice : {1, 0}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(screen.width()).arg(choice).toStdString());
            HandTable t(screen);
            CPQ_NEEDS_SCREEN(t.input);
            QStringList script = P::seating();
            script << "pause 300" << P::line(CMD_HAND_START, 2, {3, 4, 2, 5}) << "pause 300"
                   << "send 8 seat=2 v=0,1,0,0 at=100:1E"
                   << "expect 8 timeout=20000"
                   << "pause 300";
            ASSERT_TRUE(t.startShown(script));
            TableView& v = t.c.form.table;
            ASSERT_TRUE(t.tickUntil([&] { return v.imgPiao->isVisible(); })) << t.server->failure().toStdString();
            t.run(1000);
            // The wall stands where the two lie.
            int under = 0;
            for (kit::ImageItem* tile : v.MJ_Image.all())
                under += tile->isVisible() && (tile->geometry().intersects(v.imgPiao->geometry()) ||
                                               tile->geometry().intersects(v.imgNoPiao->geometry()));
            EXPECT_GT(under, 0) << "no wall tile under the choice";
            EXPECT_TRUE(t.showsOnScreen(*v.imgPiao));
            EXPECT_TRUE(t.showsOnScreen(*v.imgNoPiao));

            t.press(choice == 1 ? *v.imgPiao : *v.imgNoPiao);
            ASSERT_TRUE(t.receivedUntil(CMD_PIAO, 1)) << t.server->failure().toStdString();
            const QByteArray b = t.received(CMD_PIAO)[0];
            EXPECT_EQ(static_cast<unsigned char>(b[6]), 2);
            EXPECT_EQ(b.mid(8, 8).toHex(' '), QStringLiteral("00 00 00 0%1 00 00 00 01").arg(choice).toLatin1());
            EXPECT_FALSE(v.imgPiao->isVisible());
            EXPECT_FALSE(v.imgNoPiao->isVisible());
            t.run(500);
            EXPECT_EQ(t.received(CMD_PIAO).size(), 1u);
        }
}

} // namespace
} // namespace cpq::test
