// A hand played at the scripted table server after a real login: the hand start with the own
// seat dealing, the deal, draws and discards of all three seats, and an own turn that runs
// out and is played for the player; the table as the player sees it is saved as a picture.
#include "PlayedTableFixture.h"

#include "table/TileCode.h"
#include "table/TilePictures.h"

#include <algorithm>
#include <set>

namespace cpq::test {
namespace {

constexpr std::array<int, 13> OwnDeal{0x15, 0x23, 0x81, 0x21, 0x88, 0x11, 0x42, 0x29, 0x33, 0x34, 0x35, 0x17, 0x45};

bool sorted(const std::vector<int>& codes)
{
    for (std::size_t k = 1; k < codes.size(); ++k)
        if (tileSortsAfter(static_cast<std::int16_t>(codes[k - 1]), static_cast<std::int16_t>(codes[k])))
            return false;
    return true;
}

TEST(HandIntegrationTest, DealDrawsDiscardsAndATurnPlayedOnTimeOut)
{
    PlayedTable t;
    using P = PlayedTable;
    QStringList script = P::seating();
    script << "pause 300" << P::deal(OwnDeal, 0x47);
    script << P::line(CMD_DISCARD, 2, {0, 1, 0, 0x88})  // own, from the hand
           << P::line(CMD_DRAW, 4)                      // right
           << P::line(CMD_DISCARD, 4, {0, 1, 0, 0x25})  // right, from its hand
           << P::line(CMD_DRAW, 1)                      // left
           << P::line(CMD_DISCARD, 1, {0, 0, 0, 0x48})  // left, its drawn tile
           << P::line(CMD_DRAW, 2, {0, 0, 0, 0x46})     // own, the code in Value(3)
           << P::line(CMD_DISCARD, 2, {0, 1, 0, 0x11})
           << P::line(CMD_DRAW, 4) << P::line(CMD_DISCARD, 4, {0, 0, 0, 0x12})
           << P::line(CMD_DRAW, 1) << P::line(CMD_DISCARD, 1, {0, 1, 0, 0x27})
           << P::line(CMD_DRAW, 2, {0x24, 0, 0, 0})     // own, the code in Value(0) only
           // The own turn of 8 seconds, which the player lets run out.
           << BlockBuilder(CMD_OPERATION_PROMPT).seat(2).seq(0x41).value(0, 1).byte(100, 8).sendLine()
           << "expect 7 timeout=20000"
           << "expect 2 timeout=20000"
           << "pause 200";
    t.fp.random.values = {0.5};
    t.begin(script);
    Client& c = t.c;
    TableState& s = t.st();
    const PlayerRecord& own = s.custom[0];
    const PlayerRecord& left = s.custom[1];
    const PlayerRecord& right = s.custom[2];

    // The seats, then the hand start: the own seat deals.
    ASSERT_TRUE(t.handledUntil(P::SeatingMessages + 1)) << t.server->failure().toStdString();
    EXPECT_EQ(own.seat, 2);
    EXPECT_EQ(left.name, nameOf(LiSi));
    EXPECT_EQ(right.name, nameOf(Long16));
    EXPECT_TRUE(own.isDealer);
    EXPECT_EQ(c.dispatcher.state.HandNumber, 1);
    const int front = s.WallFront;

    // The deal: 36 tiles in nine messages and four draws, the own hand turned and sorted.
    ASSERT_TRUE(t.handledUntil(P::SeatingMessages + P::DealMessages)) << t.server->failure().toStdString();
    EXPECT_EQ(s.DealState, 3);
    EXPECT_EQ(s.WallFront, (front + 40) % 84);
    EXPECT_EQ(own.sum, 14);
    EXPECT_EQ(left.sum, 13);
    EXPECT_EQ(right.sum, 13);
    std::vector<int> dealt(OwnDeal.begin(), OwnDeal.end());
    dealt.push_back(0x47);
    std::vector<int> held = t.concealed(0);
    EXPECT_TRUE(sorted(held));
    std::sort(dealt.begin(), dealt.end());
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, dealt);

    // The own discard of &H88 lies in the centre, its face up.
    const std::size_t dealt_ = P::SeatingMessages + P::DealMessages;
    ASSERT_TRUE(t.handledUntil(dealt_ + 1));
    EXPECT_EQ(own.sum, 13);
    const int ownFirst = s.LastDiscardImage;
    ASSERT_GE(ownFirst, 0);
    EXPECT_EQ(t.img(ownFirst).pictureId(), 201 + tileFaceOffset(0x88));
    EXPECT_NEAR(t.img(ownFirst).left() + t.img(ownFirst).width() / 2, 512, 30);
    EXPECT_NEAR(t.img(ownFirst).top() + t.img(ownFirst).height() / 2, 384, 30);

    // The right seat's draw lays it into the own row and sets it blinking.
    ASSERT_TRUE(t.handledUntil(dealt_ + 2));
    EXPECT_EQ(right.sum, 14);
    EXPECT_NEAR(t.img(ownFirst).left(), own.discardStartLeft, 1e-9);
    EXPECT_NEAR(t.img(ownFirst).top(), own.discardStartTop, 1e-9);
    EXPECT_GE(s.BlinkCount, 2);
    EXPECT_EQ(s.LastDiscardImage, ownFirst);

    // The right seat throws &H25 from its hand, never its newest tile; the left seat its drawn one.
    const int rightNewest = right.tileSlots[static_cast<std::size_t>(right.firstConcealed + right.sum - 1)].image;
    ASSERT_TRUE(t.handledUntil(dealt_ + 3));
    EXPECT_EQ(right.sum, 13);
    const int rightFirst = s.LastDiscardImage;
    EXPECT_NE(rightFirst, rightNewest);
    EXPECT_EQ(t.img(rightFirst).pictureId(), 201 + 108 + tileFaceOffset(0x25));
    ASSERT_TRUE(t.handledUntil(dealt_ + 5));
    const int leftFirst = s.LastDiscardImage;
    EXPECT_EQ(left.sum, 13);
    EXPECT_EQ(t.img(leftFirst).pictureId(), 201 + 36 + tileFaceOffset(0x48));

    // The own draws: the code in Value(3), then in Value(0) only.
    ASSERT_TRUE(t.handledUntil(dealt_ + 6));
    EXPECT_EQ(own.sum, 14);
    EXPECT_EQ(own.tileSlots[static_cast<std::size_t>(own.firstConcealed + 13)].code, 0x46) << "the drawn tile stays apart";
    ASSERT_TRUE(t.handledUntil(dealt_ + 9));
    const int rightSecond = s.LastDiscardImage;
    ASSERT_TRUE(t.handledUntil(dealt_ + 12));
    EXPECT_EQ(own.sum, 14);
    EXPECT_EQ(left.sum, 13);
    EXPECT_EQ(right.sum, 13);
    EXPECT_EQ(own.tileSlots[static_cast<std::size_t>(own.firstConcealed + 13)].code, 0x24);
    std::vector<int> before13 = t.concealed(0);
    before13.pop_back();
    EXPECT_TRUE(sorted(before13));
    EXPECT_EQ(s.WallFront, (front + 40 + 6) % 84);
    // Two discards in each row, the newest blinking; once the blink is over every one shows.
    const int leftSecond = s.LastDiscardImage;
    t.run(2000);
    EXPECT_EQ(own.discardLeft - own.discardStartLeft, 2 * 36);
    for (int image : {ownFirst, rightFirst, rightSecond, leftFirst, leftSecond})
        EXPECT_TRUE(t.img(image).isVisible()) << image;
    EXPECT_EQ(s.BlinkCount, 0);
    // The side rows run up the right side and down the left one, 18 px a tile.
    EXPECT_DOUBLE_EQ(t.img(rightSecond).left(), t.img(rightFirst).left() - 5);
    EXPECT_DOUBLE_EQ(t.img(rightSecond).top(), t.img(rightFirst).top() - 18);
    EXPECT_DOUBLE_EQ(t.img(leftSecond).left(), t.img(leftFirst).left() - 5);
    EXPECT_DOUBLE_EQ(t.img(leftSecond).top(), t.img(leftFirst).top() + 18);
    EXPECT_EQ(t.img(rightSecond).pictureId(), 201 + 108 + tileFaceOffset(0x12));
    EXPECT_EQ(t.img(leftSecond).pictureId(), 201 + 36 + tileFaceOffset(0x27));

    // The table mid-hand as the player sees it.
    const QImage shot = t.shoot("hand-mid");
    EXPECT_EQ(shot.size(), QSize(1024, 768));
    std::set<int> pictures;
    for (int i = 0; i < 84; ++i)
        if (t.img(i).isVisible())
            pictures.insert(t.img(i).pictureId());
    for (int code : t.concealed(0))
        EXPECT_TRUE(pictures.count(201 + 144 + tileFaceOffset(static_cast<std::int16_t>(code)))) << code;
    EXPECT_TRUE(pictures.count(244)) << "the left seat's tiles";
    EXPECT_TRUE(pictures.count(316)) << "the right seat's tiles";

    // The own turn of 8 runs out on the fake clock: a pass and the newest tile go out.
    ASSERT_TRUE(t.handledUntil(dealt_ + 13));
    EXPECT_TRUE(c.connection.pump.isTurnCountdown);
    EXPECT_TRUE(c.form.table.Number->isVisible());
    t.run(4000);
    EXPECT_FALSE(t.server->waitForBlock(CMD_OPERATION, 0)) << "not within six seconds";
    ASSERT_TRUE(t.tickUntil([&] { return t.server->finished(); }, 400)) << t.server->failure().toStdString();
    EXPECT_TRUE(t.server->failure().isEmpty()) << t.server->failure().toStdString();
    QByteArray discard;
    ASSERT_TRUE(t.server->waitForBlock(CMD_DISCARD, 0, &discard));
    EXPECT_EQ(static_cast<unsigned char>(discard[15]), 0x24) << "the newest tile";
    EXPECT_EQ(static_cast<unsigned char>(discard[14]), 0x40);
    EXPECT_EQ(c.table.turn.InputState, 3);
    EXPECT_EQ(c.shell.state.TimeoutCount, 1);
}

} // namespace
} // namespace cpq::test
