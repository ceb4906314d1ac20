// The claim results: the branch of command 7, the bubble and voice of another seat's claim,
// the own melds' counters, the kong bookkeeping and the winners.
#include "TurnFixture.h"

#include "claims/ClaimOps.h"
#include "claims/ClaimResult.h"
#include "claims/Turn.h"

namespace cpq::test {
namespace {

// Test fixture for claim results. It records every voice request and gives the two other seats (1
// and 2) thirteen concealed tiles in slots 4 to 16, with cursors at 4 and distinct hand positions,
// so the tests can check each seat's counters and layout.
struct ClaimResult : TurnFixture {
    // Filled by the voiceFile hook in call order. Each test clears it or checks that it is still
    // empty.
    std::vector<std::pair<int, QString>> voices; // (position, ending) asked for

    ClaimResult()
    {
        // Replacing the hook lets a test see which position and file ending a claim asks for,
        // without loading any file.
        c.claims.hooks.voiceFile = [this](int pos, const QString& ending) {
            voices.emplace_back(pos, ending);
            return QString();
        };
        // The voice is only asked for while sound is on. ChowPassOwnAndSoundOff turns it off to
        // check that the bubble picture still shows.
        c.sound.isSoundOn = true;
        // Only seats 1 and 2 are set up here. Seat 2's layout starts at handLeft 960 and handTop
        // 560, so it cannot be mistaken for seat 1's.
        for (int p = 1; p <= 2; ++p) {
            PlayerRecord& r = c.table.state.custom[static_cast<std::size_t>(p)];
            r.meldCursor = 4;
            r.firstConcealed = 4;
            r.sum = 13;
            r.handLeft = p == 1 ? 60 : 960;
            r.handTop = p == 1 ? 120 : 560;
            // The image number is 20*p+i, so seat 1 holds images 20 to 32 and seat 2 holds images
            // 40 to 52. ShownHandBranch reads img(20) as seat 1's slot 4.
            for (int i = 0; i < 13; ++i)
                r.tileSlots[static_cast<std::size_t>(4 + i)] = {1, 0, static_cast<std::int16_t>(20 * p + i)};
        }
    }

    // A claim result of the seat with the operation and the three tiles.
    static BlockBuilder result(int seat, int op, int t0 = 0, int t1 = 0, int t2 = 0)
    {
        // Callers chain byte() and bytes() onto this builder before packet(), to set the fields
        // that each branch reads.
        BlockBuilder b(CMD_OPERATION);
        b.seat(seat).values({op, t0, t1, t2});
        return b;
    }
};

// Each row goes through one delivery. The expected ending depends on the edition flag and bytes
// 116 and 117. For a second-edition concealed kong, b116 0 gives 05.wav and b116 1 gives 06.wav.
// For a win, b117 6 gives 0901.wav and 3 gives 09.wav.
TEST_F(ClaimResult, BubbleAndVoiceTable)
{
    // seat is the sender in the packet. speak is the bubble index expected to show, picture is its
    // expected picture id and ending is the expected voice ending.
    struct Case {
        int seat, op, edition, b116, b117;
        int speak, picture;
        QString ending;
    };
    // own bit 2: bit 1 sits left (position 1), bit 4 right (position 2)
    const Case cases[] = {
        {1, OP_PUNG, 1, 0, 0, 0, 940, "02.wav"},
        {4, OP_CONCEALED_KONG, 1, 0, 0, 1, 947, "06.wav"},
        {4, OP_CONCEALED_KONG, 2, 0, 0, 1, 947, "05.wav"},
        {4, OP_CONCEALED_KONG, 2, 1, 0, 1, 947, "06.wav"},
        {1, OP_ADDED_KONG, 1, 0, 0, 0, 943, "03.wav"},
        {1, OP_ADDED_KONG, 2, 0, 0, 0, 943, "04.wav"},
        {1, OP_ADDED_KONG, 2, 5, 0, 0, 943, "06.wav"},
        {4, OP_WIN, 2, 0, 6, 1, 949, "0901.wav"},
        {4, OP_WIN, 2, 0, 3, 1, 949, "09.wav"},
    };
    // voices is cleared on each pass, so exactly one request per row is counted.
    for (const Case& k : cases) {
        voices.clear();
        c.dispatcher.state.isSecondEdition = k.edition == 2;
        deliver(result(k.seat, k.op, 0x21, 0x21, 0x21).byte(116, k.b116).byte(117, k.b117).packet());
        EXPECT_TRUE(c.form.chat.Speak(k.speak).isVisible());
        EXPECT_EQ(c.form.chat.Speak(k.speak).pictureId(), k.picture);
        ASSERT_EQ(voices.size(), 1u) << k.ending.toStdString();
        // The voice position is the bubble index plus one. Bubble 0 is position 1 (left) and
        // bubble 1 is position 2 (right).
        EXPECT_EQ(voices[0].first, k.speak + 1);
        EXPECT_EQ(voices[0].second, k.ending);
        EXPECT_EQ(c.table.turn.BubbleSeat, k.speak);
        EXPECT_TRUE(c.table.turn.isBubbleShown);
        // Both flags are expected to be back at 0 once the result has been handled.
        EXPECT_EQ(c.dispatcher.state.KongVoiceFlag, 0);
        EXPECT_EQ(c.dispatcher.state.WinVoiceKind, 0);
    }
}

TEST_F(ClaimResult, ChowPassOwnAndSoundOff)
{
    // a chow shows the bubble without a new picture and builds no voice
    deliver(result(1, OP_PUNG, 0x21, 0x21, 0x21).packet());
    voices.clear();
    // A chow from the same seat keeps the pung's picture 940 and asks for no voice.
    deliver(result(1, OP_CHOW, 0x21, 0x22, 0x23).packet());
    EXPECT_TRUE(c.form.chat.Speak(0).isVisible());
    EXPECT_EQ(c.form.chat.Speak(0).pictureId(), 940);
    EXPECT_TRUE(voices.empty());
    // a pass shows no bubble but takes the other seat's down
    deliver(result(4, OP_PASS).packet());
    EXPECT_FALSE(c.form.chat.Speak(1).isVisible());
    EXPECT_FALSE(c.form.chat.Speak(0).isVisible());
    EXPECT_FALSE(c.form.chat.Words->isVisible());
    // sound off: the picture still shows, no voice
    c.sound.isSoundOn = false;
    // The same pung code from seat 4 shows picture 945, where seat 1 showed 940.
    deliver(result(4, OP_PUNG, 0x21, 0x21, 0x21).packet());
    EXPECT_EQ(c.form.chat.Speak(1).pictureId(), 945);
    EXPECT_TRUE(voices.empty());
    // an own result: no bubble, no voice
    c.sound.isSoundOn = true;
    c.form.chat.Speak(0).hide();
    c.form.chat.Speak(1).hide();
    // Seat 2 is the own seat, so a win there shows no bubble.
    deliver(result(2, OP_WIN).packet());
    EXPECT_FALSE(c.form.chat.Speak(0).isVisible());
    EXPECT_FALSE(c.form.chat.Speak(1).isVisible());
    EXPECT_TRUE(voices.empty());
}

// A pass that follows a prompt hides operation buttons 1 to 5 and the countdown, and resets
// DrawnTileImage to -1.
TEST_F(ClaimResult, TheButtonsAndTheCountdownGoFirst)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45});
    deliver(prompt(2, 0x09).packet());
    deliver(result(1, OP_PASS).packet());
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(op(i).isVisible());
    EXPECT_FALSE(f.table.Number->isVisible());
    EXPECT_EQ(c.table.state.DrawnTileImage, -1);
}

TEST_F(ClaimResult, OwnPungCountersAndLayout)
{
    hand({0x22, 0x25, 0x25, 0x28, 0x29, 0x31, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47});
    c.table.state.LastDiscardTile = 0x25;
    c.table.state.LastDiscardImage = 70;
    deliver(prompt(2, 0x09, 0x38).packet());
    // The own claim is clicked before the result arrives, as in play.
    Operation_Click(c.claims, 1);
    deliver(result(2, OP_PUNG, 0x25, 0x25, 0x25).packet());
    // Claiming a pung drops sum from 13 to 11, moves firstConcealed from 4 to 7 and moves
    // meldCursor to 6.
    EXPECT_EQ(own().sum, 11);
    EXPECT_EQ(own().firstConcealed, 7);
    EXPECT_EQ(own().meldCursor, 6);
    // The meld images sit 43 apart. The claimed discard (image 70) follows at +172 with width 45,
    // while TileWidth[0] stays 48.
    EXPECT_DOUBLE_EQ(img(1).left(), kHandLeft + 86);
    EXPECT_DOUBLE_EQ(img(2).left(), kHandLeft + 129);
    EXPECT_DOUBLE_EQ(img(70).left(), kHandLeft + 172);
    EXPECT_DOUBLE_EQ(img(70).width(), 45);
    EXPECT_EQ(c.table.state.TileWidth[0], 48);
}

TEST_F(ClaimResult, KongBookkeepingAndHints)
{
    c.table.state.LastDiscardImage = 70;
    // Byte 46 holds the hint count and the tiles start at byte 47. They land in HintTiles[1], with
    // the count in element 0.
    deliver(result(1, OP_DIRECT_KONG, 0x17, 0x17, 0x17).byte(46, 3).bytes(47, {0x21, 0x22, 0x23}).packet());
    EXPECT_FALSE(c.table.state.DrawFromFront);
    EXPECT_TRUE(c.table.state.isLastDiscardTaken);
    EXPECT_EQ(c.table.state.HintTiles[1][0], 3);
    EXPECT_EQ(c.table.state.HintTiles[1][3], 0x23);
    // A count of 20 in byte 46 is stored as 18. The concealed kong also raises HiddenKongCount to
    // 1.
    deliver(result(4, OP_CONCEALED_KONG, 0x17, 0x17, 0x17).byte(46, 20).packet());
    EXPECT_EQ(c.table.state.HintTiles[2][0], 18);
    EXPECT_EQ(c.claims.state.HiddenKongCount, 1);
}

TEST_F(ClaimResult, OwnKongWhileChoosingDropsThatTriplet)
{
    hand({0x21, 0x25, 0x25, 0x25, 0x27, 0x28, 0x29, 0x33, 0x33, 0x33, 0x41, 0x42, 0x43});
    c.table.state.LastDiscardImage = 70;
    c.table.state.isShowHandMode = true;
    c.claims.state.AnDaoChosenCount = 2;
    // Two triplets are marked as chosen. The kong on 0x25 must remove only that one and shift 0x33
    // down to index 0.
    c.claims.state.AnDaoChosen[0] = {1, 5, 0x25};
    c.claims.state.AnDaoChosen[1] = {7, 11, 0x33};
    c.claims.state.KongOptions[0] = {5, OP_DIRECT_KONG};
    c.claims.state.KongOptionCount = 1;
    SendDirectKongClaim(c.claims, 5);
    deliver(result(2, OP_DIRECT_KONG, 0x25, 0x25, 0x25).packet());
    EXPECT_EQ(c.claims.state.AnDaoChosenCount, 1);
    EXPECT_EQ(c.claims.state.AnDaoChosen[0].code, 0x33);
    // The own direct kong takes three tiles from the hand (13 to 10) and leaves firstConcealed at
    // 7.
    EXPECT_EQ(own().sum, 10);
    EXPECT_EQ(own().firstConcealed, 7);
}

TEST_F(ClaimResult, RedDragonAddedKongCopiesIntoSlotZero)
{
    PlayerRecord& l = c.table.state.custom[1];
    // Seat 1 holds a meld of code 0x15 in slots 2 to 4. After the added kong, slot 0 must carry
    // the same image as slot 5, which is the last discard's image.
    for (int k = 2; k <= 4; ++k)
        l.tileSlots[static_cast<std::size_t>(k)] = {3, 0x15, static_cast<std::int16_t>(60 + k)};
    l.meldCursor = 7;
    l.firstConcealed = 7;
    l.sum = 10;
    deliver(result(1, OP_ADDED_KONG, 0x15, 0x15, 0x15).packet());
    EXPECT_EQ(l.tileSlots[0].image, l.tileSlots[5].image);
    EXPECT_EQ(l.tileSlots[0].image, c.table.state.LastDiscardImage);
    PlayerRecord& r = c.table.state.custom[2];
    r.meldCursor = 7;
    const TileSlot before = r.tileSlots[0];
    // An added kong of a different code from seat 4 leaves seat 2's slot 0 untouched.
    deliver(result(4, OP_ADDED_KONG, 0x21, 0x21, 0x21).packet());
    EXPECT_EQ(r.tileSlots[0].image, before.image);
}

TEST_F(ClaimResult, WinnersAndTheOwnWinningDiscard)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45});
    c.table.state.LastDiscardImage = 70;
    c.table.state.LastDiscardTile = 0x46;
    deliver(result(1, OP_WIN).packet());
    // A repeated win from seat 1 keeps WinnerSeatBits at 1. Seat 2's win then adds bit 2, giving
    // 3.
    deliver(result(1, OP_WIN).packet());
    EXPECT_EQ(c.table.state.WinnerSeatBits, 1);
    deliver(result(2, OP_WIN).packet());
    EXPECT_EQ(c.table.state.WinnerSeatBits, 3);
    // The own winning discard is laid one tile width (48) to the right of image 12, on the hand's
    // top row.
    EXPECT_DOUBLE_EQ(img(70).left(), img(12).left() + 48);
    EXPECT_DOUBLE_EQ(img(70).top(), kHandTop);
    EXPECT_DOUBLE_EQ(img(70).width(), 48);
    EXPECT_EQ(img(70).pictureId(), 201 + 18 + 5);
}

TEST_F(ClaimResult, ShownHandBranch)
{
    // kind 1: another seat's hand is laid out whatever isHandShown says; the own is not
    deliver(result(1, OP_PASS).byte(16, 1).byte(17, 0).byte(18, 2).bytes(20, {0x21, 0x22}).packet());
    EXPECT_EQ(c.table.state.custom[1].tileSlots[4].code, 0x21);
    EXPECT_EQ(img(20).pictureId(), 201 + 36 + 9);
    // kind 2 needs isHandShown
    deliver(result(4, OP_PASS).byte(16, 2).byte(18, 1).bytes(20, {0x29}).packet());
    EXPECT_EQ(c.table.state.custom[2].tileSlots[4].code, 0);
    c.table.state.isHandShown[2] = 1;
    deliver(result(4, OP_PASS).byte(16, 2).byte(18, 1).bytes(20, {0x29}).packet());
    EXPECT_EQ(c.table.state.custom[2].tileSlots[4].code, 0x29);
    // a count beyond the record is clamped
    deliver(result(4, OP_PASS).byte(16, 1).byte(17, 9).byte(18, 40).byte(46, 30).packet());
    EXPECT_EQ(c.table.state.custom[2].sum, 13);
}

TEST_F(ClaimResult, BadSlotsLeaveTheSeatAlone)
{
    PlayerRecord& l = c.table.state.custom[1];
    // A firstConcealed of 16 leaves no room for a meld, so the pung changes neither sum nor
    // meldCursor, yet the bubble still shows.
    l.firstConcealed = 16;
    const PlayerRecord before = l;
    c.table.state.LastDiscardImage = 70;
    deliver(result(1, OP_PUNG, 0x21, 0x21, 0x21).packet());
    EXPECT_EQ(l.sum, before.sum);
    EXPECT_EQ(l.meldCursor, before.meldCursor);
    EXPECT_EQ(c.form.chat.Speak(0).pictureId(), 940); // the bubble still shows
}

} // namespace
} // namespace cpq::test
