// A hand on the table: the hand start, the deal, draws from both ends and discards.
#include "support/Names.h"
#include "TableFixture.h"

#include "dispatch/Handlers.h"
#include "support/Blocks.h"
#include "table/DaPai.h"
#include "table/DrawFromWall.h"
#include "table/GameDataReset.h"
#include "table/HandStartAnimations.h"
#include "table/TableLayout.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

Message message(const BlockBuilder& b)
{
    Message m;
    m.raw = b.packet();
    m.info.cmd = m.raw[3];
    m.info.seat = m.raw[6] & 0x0F;
    for (int i = 0; i < 4; ++i)
        m.info.Value[i] = m.raw[9 + 2 * i];
    return m;
}

// A table seated at own seat bit 2, left 1, right 4, cleared for a hand.
struct HandTable : LaidTable {
    HandTable()
    {
        TableState& s = this->s();
        s.custom[0].seat = 2;
        s.custom[1].seat = 1;
        s.custom[2].seat = 4;
        ClearTable(table());
        ResetTableLayout(table());
        ResetGameData(table());
    }
    Dispatcher& d() { return client->dispatcher; }
};

TEST(HandTest, WallEndsAndTheirMeeting)
{
    HandTable h;
    TableState& s = h.s();
    std::array<std::int16_t, 4> none{};
    // The back end from 82 after a kong: 82, 83, 80 for three seats in turn.
    s.WallFront = 0;
    s.WallBack = 82;
    s.DealState = 3;
    std::vector<int> taken;
    for (std::uint8_t seat : {1, 4, 1}) {
        s.DrawFromFront = false;
        const int p = seat == 1 ? 1 : 2;
        DrawFromWall(h.table(), seat, 1, none);
        const PlayerRecord& r = s.custom[p];
        taken.push_back(r.tileSlots[r.firstConcealed + r.sum - 1].image);
        EXPECT_TRUE(s.DrawFromFront);
    }
    EXPECT_EQ(taken, (std::vector<int>{82, 83, 80}));
    // Front 10, back 11: the front takes 11 and goes on at 12.
    s.WallFront = 10;
    s.WallBack = 11;
    DrawFromWall(h.table(), 1, 1, none);
    EXPECT_EQ(s.WallFront, 12);
    // Back 9, front 10: the back takes 10 and goes on at 11.
    s.WallFront = 10;
    s.WallBack = 9;
    s.DrawFromFront = false;
    DrawFromWall(h.table(), 4, 1, none);
    EXPECT_EQ(s.custom[2].tileSlots[s.custom[2].firstConcealed + s.custom[2].sum - 1].image, 10);
    EXPECT_EQ(s.WallBack, 11);
}

TEST(HandTest, TheDealEndsAtFortyWithTheOwnHandTurnedAndSorted)
{
    HandTable h;
    TableState& s = h.s();
    s.custom[0].isDealer = true;
    s.WallFront = 32;
    s.WallBack = 30;
    const std::array<std::array<std::int16_t, 4>, 3> own{{{0x15, 0x23, 0x81, 0x21}, {0x88, 0x11, 0x42, 0x29}, {0x33, 0x34, 0x35, 0x17}}};
    for (int round = 0; round < 3; ++round)
        for (std::uint8_t seat : {2, 4, 1}) {
            auto v = seat == 2 ? own[round] : std::array<std::int16_t, 4>{};
            DrawFromWall(h.table(), seat, 4, v);
        }
    EXPECT_EQ(s.DealState, -1);
    std::array<std::int16_t, 4> d1{0, 0, 0, 0x45}, d2{0x47, 0, 0, 0}, none{};
    DrawFromWall(h.table(), 2, 1, d1); // in Value(3)
    DrawFromWall(h.table(), 4, 1, none);
    DrawFromWall(h.table(), 1, 1, none);
    EXPECT_TRUE(h.fp.waits.sleeps.empty()) << "no discard to lay, no wait yet";
    DrawFromWall(h.table(), 2, 1, d2); // in Value(0) only: the dealer's fourteenth
    EXPECT_EQ(s.custom[0].sum, 14);
    EXPECT_EQ(s.custom[1].sum, 13);
    EXPECT_EQ(s.custom[2].sum, 13);
    EXPECT_EQ(s.DealState, 3);
    EXPECT_EQ(h.fp.waits.sleeps, std::vector<int>{1000});
    EXPECT_EQ(s.WallFront, (32 + 40) % 84);
    const PlayerRecord& r = s.custom[0];
    for (int k = r.firstConcealed; k < r.firstConcealed + r.sum - 1; ++k)
        EXPECT_FALSE(tileSortsAfter(r.tileSlots[k].code, r.tileSlots[k + 1].code)) << k;
    for (int k = r.firstConcealed; k < r.firstConcealed + r.sum; ++k) {
        EXPECT_EQ(h.picOf(r.tileSlots[k].image), 201 + 144 + tileFaceOffset(r.tileSlots[k].code));
        EXPECT_DOUBLE_EQ(h.img(r.tileSlots[k].image).left(), r.handLeft + 48.0 * k) << "the last deal tile not set apart";
    }
    // A further tile past slot 17 changes nothing.
    s.custom[1].sum = 14;
    const auto front = s.WallFront;
    DrawFromWall(h.table(), 1, 1, none);
    EXPECT_EQ(s.custom[1].sum, 14);
    EXPECT_EQ(s.WallFront, front);
}

TEST(HandTest, DiscardsGoToTheCentreAndIntoTheirRows)
{
    HandTable h;
    TableState& s = h.s();
    s.WallFront = 0;
    s.WallBack = 82;
    std::array<std::int16_t, 4> none{};
    for (int i = 0; i < 3; ++i)
        for (std::uint8_t seat : {2, 4, 1}) {
            std::array<std::int16_t, 4> v{0x21, 0x22, 0x23, 0x24};
            DrawFromWall(h.table(), seat, 4, seat == 2 ? v : none);
        }
    for (std::uint8_t seat : {2, 2, 4, 1})
        DrawFromWall(h.table(), seat, 1, none);
    ASSERT_EQ(s.DealState, 3);

    // The right seat throws from its hand: a random image, never its newest.
    const PlayerRecord& right = s.custom[2];
    const int newest = right.tileSlots[right.firstConcealed + 12].image;
    h.fp.random.values = {0.99};
    DaPai(h.table(), 4, 0x25, 1);
    EXPECT_EQ(right.sum, 12);
    EXPECT_NE(s.LastDiscardImage, newest);
    EXPECT_EQ(s.LastDiscardPos, 2);
    EXPECT_EQ(h.picOf(s.LastDiscardImage), 201 + 108 + tileFaceOffset(0x25));
    EXPECT_DOUBLE_EQ(h.img(s.LastDiscardImage).width(), 48);
    EXPECT_DOUBLE_EQ(h.img(s.LastDiscardImage).height(), 35);
    EXPECT_EQ(right.tileSlots[right.firstConcealed + 11].image, newest) << "the newest took the gap";

    // The next draw lays it into the right seat's row after 0.4 s and it blinks.
    const int laid = s.LastDiscardImage;
    const auto rowLeft = right.discardLeft, rowTop = right.discardTop;
    DrawFromWall(h.table(), 1, 1, none);
    EXPECT_EQ(h.fp.waits.sleeps.back(), 400);
    EXPECT_DOUBLE_EQ(h.img(laid).left(), rowLeft);
    EXPECT_DOUBLE_EQ(h.img(laid).top(), rowTop);
    EXPECT_EQ(s.RightSeatDiscardCount, 1);
    EXPECT_EQ(s.BlinkCount, 3);

    // The left seat throws its drawn tile; an own discard the client did not send closes the gap.
    DaPai(h.table(), 1, 0x31, 0);
    EXPECT_EQ(s.custom[1].sum, 13);
    PlayerRecord& own = s.custom[0];
    const int before = own.sum;
    DaPai(h.table(), 2, 0x22, 1);
    EXPECT_EQ(own.sum, before - 1);
    EXPECT_EQ(h.picOf(s.LastDiscardImage), 201 + tileFaceOffset(0x22));
    EXPECT_DOUBLE_EQ(h.img(s.LastDiscardImage).width(), 36);
    for (int k = own.firstConcealed; k < own.firstConcealed + own.sum; ++k)
        EXPECT_DOUBLE_EQ(h.img(own.tileSlots[k].image).left(), own.handLeft + 48.0 * k);
    // Another seat with nothing concealed: nothing moves.
    s.custom[1].sum = 0;
    DaPai(h.table(), 1, 0x31, 1);
    EXPECT_EQ(s.LastDiscardImage, -1);
    EXPECT_EQ(s.custom[1].sum, 0);
}

TEST(HandTest, ShowHandDiscardsOfTheSeats)
{
    HandTable h;
    TableState& s = h.s();
    ChatView& cv = h.client->chat.view;
    h.s().Detail[2].voiceset = QStringLiteral("27");
    h.s().Detail[2].voicesub = QStringLiteral("10");
    s.HintTiles[2][5] = 0x77;
    // The right seat (bit 4) with kind 2 and 30 hint tiles: 18 are kept.
    BlockBuilder right = BlockBuilder(2).seat(0x34).values({0, 0, 0, 0x25}).byte(16, 2).byte(46, 30);
    for (int k = 1; k <= 30; ++k)
        right.byte(46 + k, 0x21);
    QTemporaryDir voices;
    h.client->sound.VoiceDir = voices.path() + QStringLiteral("/");
    for (const char* f : {"v27100001.wav", "v00100001.wav"}) {
        QFile file(h.client->sound.VoiceDir + QString::fromLatin1(f));
        file.open(QIODevice::WriteOnly);
    }
    h.sound.isOpen = true;
    h.sound.played.clear();
    OnDiscard(h.d(), message(right));
    EXPECT_EQ(s.isHandShown[2], 1);
    EXPECT_EQ(s.HintTiles[2][0], 18);
    EXPECT_EQ(s.HintTiles[2][18], 0x21);
    EXPECT_EQ(h.t->view.imgTing(3).toolTip(), QStringLiteral("弃胡"));
    EXPECT_NE(h.t->view.imgTing(2).toolTip(), QStringLiteral("弃胡"));
    EXPECT_EQ(cv.tsSpeak(1).pictureId(), 415);
    EXPECT_TRUE(cv.tsSpeak(1).isVisible());
    EXPECT_TRUE(h.t->turn.isBubbleShown);
    EXPECT_EQ(h.t->turn.BubbleSeat, 1);
    ASSERT_FALSE(h.sound.played.empty());
    EXPECT_TRUE(h.sound.played.back().endsWith(QStringLiteral("01.wav"))) << h.sound.played.back().toStdString();

    // The left seat with kind 1 and no hints keeps its older entries; "00" voices stay silent.
    s.HintTiles[1][3] = 0x19;
    h.s().Detail[1].voiceset = QStringLiteral("00");
    h.s().Detail[1].voicesub = QStringLiteral("10");
    h.sound.played.clear();
    OnDiscard(h.d(), message(BlockBuilder(2).seat(1).values({0, 0, 0, 0x25}).byte(16, 1)));
    EXPECT_EQ(s.HintTiles[1][0], 0);
    EXPECT_EQ(s.HintTiles[1][3], 0x19);
    EXPECT_EQ(cv.tsSpeak(0).pictureId(), 412);
    EXPECT_FALSE(cv.tsSpeak(1).isVisible()) << "the other seat's notice goes";
    for (const QString& f : h.sound.played)
        EXPECT_FALSE(f.endsWith(QStringLiteral("01.wav")));

    // The own show-hand discard marks only the own hand.
    const auto hints = s.HintTiles;
    OnDiscard(h.d(), message(BlockBuilder(2).seat(2).values({0, 0, 0, 0x25}).byte(16, 1).byte(46, 3)));
    EXPECT_EQ(s.isHandShown[0], 1);
    EXPECT_EQ(s.HintTiles, hints);
}

TEST(HandTest, APlainDiscardSetsTheSizesAt800By600)
{
    LaidTable small({800, 600});
    TableState& s = small.s();
    s.custom[0].seat = 2;
    s.custom[1].seat = 1;
    s.custom[2].seat = 4;
    s.custom[1].sum = 0; // nothing to take: nothing moves
    OnDiscard(small.client->dispatcher, message(BlockBuilder(2).seat(1).values({0, 1, 0, 0x25})));
    EXPECT_EQ(s.TileWidth, (std::array<std::int16_t, 4>{38, 35, 28, 35}));
    EXPECT_EQ(s.TileHeight, (std::array<std::int16_t, 4>{47, 27, 30, 27}));
    EXPECT_EQ(s.LastDiscardImage, -1);
    EXPECT_EQ(s.isHandShown, (std::array<std::int16_t, 3>{}));
}

TEST(HandTest, HandStartBuildsTheWallAndPlacesTheEnds)
{
    HandTable h;
    h.s().Detail[1].username = nameOf(QStringLiteral("一二三四五六七八九十一"));
    OnHandStart(h.d(), message(BlockBuilder(4).seat(1).values({3, 4, 2, 5}).byte(18, 1)));
    TableState& s = h.s();
    EXPECT_TRUE(s.custom[1].isDealer);
    EXPECT_EQ(s.WallFront, 32);
    EXPECT_EQ(s.WallBack, 30);
    EXPECT_EQ(h.t->view.lbZhuang->fontSize(), 9);
    EXPECT_EQ(h.t->view.lblDifen->caption(), QStringLiteral("7"));
    EXPECT_EQ(h.t->view.imgsezi(0).pictureId(), 417);
    EXPECT_EQ(h.t->view.imgsezi(1).pictureId(), 420);
    EXPECT_DOUBLE_EQ(h.t->view.lblDifen->left(), h.t->view.imgBeishu->left() + 52);
    EXPECT_EQ(h.d().state.HandNumber, 1);
    EXPECT_TRUE(h.d().state.isPlaying);
    EXPECT_TRUE(s.isBlinkOn);
    for (int i = 0; i < 84; ++i)
        EXPECT_TRUE(h.img(i).isVisible());
    // No bonus hides them again; a die of 9 is read as 1; no matching dealer keeps the ends.
    ResetGameData(h.table());
    OnHandStart(h.d(), message(BlockBuilder(4).seat(8).values({9, 4, 2, 5})));
    EXPECT_FALSE(h.t->view.imgsezi(0).isVisible());
    EXPECT_FALSE(h.t->view.lblDifen->isVisible());
    EXPECT_EQ(s.WallFront, 32);
    for (const PlayerRecord& r : s.custom)
        EXPECT_FALSE(r.isDealer);
    OnHandStart(h.d(), message(BlockBuilder(4).seat(2).values({9, 4, 2, 5})));
    EXPECT_EQ(s.WallFront, wallFrontFromDice(0, 1, 4, 2, 5));
}

// A fault inside the discard display or the wall building (the handlers called directly,
// with a record no block can make, or a step that fails): the lobby window is restored
// when it is there and the client ends with the error status, whether or not the lobby is.
TEST(HandTest, TheHandlersOwnErrorEndsRestoreTheLobbyAndEndWithTheErrorStatus)
{
    const struct {
        const char* what;
        std::function<void(HandTable&)> fault;
    } cases[] = {
        {"a discard of a seat whose concealed row runs past its slots",
         [](HandTable& h) {
             h.s().custom[1].firstConcealed = 17;
             h.s().custom[1].sum = 3;
             DaPai(h.table(), 1, 0x31, 0);
         }},
        {"the wall building with a step that fails",
         [](HandTable& h) {
             h.t->hooks.wallBuilt = [] { throw InternalError(ErrSubscript, "a step failed"); };
             ShowWallBuilding(h.table());
         }},
    };
    for (const auto& k : cases)
        for (const bool lobbyThere : {true, false}) {
            SCOPED_TRACE(std::string(k.what) + (lobbyThere ? ", lobby there" : ", lobby gone"));
            HandTable h;
            h.client->connection.commandLine.LobbyTitle = DefaultLobbyTitle;
            const WindowHandle lobby = lobbyThere ? h.lobby.addWindow(DefaultLobbyTitle) : 0;
            int status = -1;
            try {
                k.fault(h);
            } catch (const ProcessEnded& e) {
                status = e.code;
            }
            EXPECT_EQ(status, ExitOnError);
            EXPECT_EQ(h.lobby.restored, lobbyThere ? std::vector<WindowHandle>{lobby} : std::vector<WindowHandle>{});
        }
}

} // namespace
} // namespace cpq::test
