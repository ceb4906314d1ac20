// The local player's turn: the operation prompt, tile hover and click, the claim buttons,
// the kong choice and the right-click pass, read back from the controls and the send ring.
#include "TurnFixture.h"

#include "claims/ClaimOps.h"
#include "claims/Turn.h"

namespace cpq::test {
namespace {

using Turn = TurnFixture;

// Each case starts from the same offer (0x40) and choosing flag, delivers a seat-2 prompt, then
// reads buttons 1 to 5. canDa reads 2 for a lit button and 0 for an unlit one. Traced from the
// table: 0x09 lights buttons 1 and 5. 0x30 lights only button 2. 0x81 with byte 16 = 1 lights 3, 4
// and 5. While choosing, 0x09 lights only button 5 and hides every button.
TEST_F(Turn, PromptButtonsByBits)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45});
    struct Case {
        int bits;
        int byte16;
        bool choosing;
        std::array<int, 6> canDa;
        std::array<bool, 6> visible;
    };
    // Entry 0 of canDa and visible is never compared, since the loop runs from button 1.
    const Case cases[] = {
        {0x06, 0, false, {0, 0, 0, 0, 0, 0}, {false, true, true, true, true, true}},       // bits 2 and 4: nothing lit
        {0x09, 0, false, {0, 2, 0, 0, 0, 2}, {false, true, true, true, true, true}},       // pass and pung
        {0x30, 0, false, {0, 0, 2, 0, 0, 0}, {false, true, true, true, true, true}},       // two kong bits, one button
        {0x81, 1, false, {0, 0, 0, 2, 2, 2}, {false, true, true, true, true, true}},       // win, show-hand
        {0x09, 0, true, {0, 0, 0, 0, 0, 2}, {false, false, false, false, false, false}}, // choosing: pung skipped
        {0x11, 0, true, {0, 0, 2, 0, 0, 2}, {false, true, true, true, true, true}},       // choosing with a kong
    };
    for (const Case& k : cases) {
        c.claims.state.isShowHandChoosing = k.choosing;
        c.claims.state.OfferedOps = 0x40;
        deliver(prompt(2, k.bits).byte(16, k.byte16).packet());
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(c.claims.state.canDa[static_cast<std::size_t>(i)], k.canDa[static_cast<std::size_t>(i)])
                << "bits " << k.bits << " button " << i;
            EXPECT_EQ(op(i).isVisible(), k.visible[static_cast<std::size_t>(i)]) << "bits " << k.bits << " button " << i;
            // Enabled is bound to canDa exactly: 2 enables the button, anything else leaves it
            // disabled.
            EXPECT_EQ(op(i).isEnabled(), k.canDa[static_cast<std::size_t>(i)] == 2);
        }
        EXPECT_EQ(c.claims.state.OfferedOps, (k.bits & 0x70) ? k.bits : 0x40) << "kept without a kong bit";
    }
    // These pictures are the ones left by the last case, choosing with a kong.
    EXPECT_EQ(op(2).pictureId(), 148);
    EXPECT_EQ(op(1).pictureId(), 144);
    // Only the own seat's prompt sets PromptSeq. These prompts named no sequence byte, so the 0x37
    // checked here comes from the prompt builder.
    EXPECT_EQ(c.connection.transport.PromptSeq, 0x37);
}

// Byte 16 picks the candidate list's source. With 1, bytes 20 onward are copied in order, so byte
// 33 lands in entry 13 (33 − 20). With 4, entry 0 takes the hand's newest tile and the other
// entries stay as they were.
TEST_F(Turn, PromptDiscardCandidatesAndDiscardAllowed)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46});
    deliver(prompt(2, 1).byte(16, 1).bytes(20, {0x12, 0x27, 0x33}).byte(33, 0x45).packet());
    auto& list = c.table.state.DiscardCandidates;
    EXPECT_EQ(list[0], 0x12);
    EXPECT_EQ(list[2], 0x33);
    EXPECT_EQ(list[13], 0x45);
    EXPECT_TRUE(c.claims.state.isDiscardAllowed); // 14 tiles
    // Byte 16 = 4 with 14 tiles: entry 0 becomes 0x46, the last tile dealt, while entry 1 keeps
    // 0x27 from the previous prompt.
    deliver(prompt(2, 1).byte(16, 4).packet());
    EXPECT_EQ(list[0], 0x46);
    EXPECT_EQ(list[1], 0x27);
    // byte 16 = 4 with an empty hand leaves entry 0 alone
    own().sum = 0;
    deliver(prompt(2, 1).byte(16, 4).packet());
    EXPECT_EQ(list[0], 0x46);
    // With sum 0 the discard is no longer allowed.
    EXPECT_FALSE(c.claims.state.isDiscardAllowed);
}

// Byte 100 sets the seconds. For seat 2, 0 and 2 both give 8 and 15 gives 15. Seat 4 keeps 1 and
// seat 1 keeps 12. The timer image moves to the prompted seat's corner, and the green number
// always sits 48 right and 5 down of it.
TEST_F(Turn, PromptCountdown)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45});
    struct Case {
        int seat;
        int byte100;
        int seconds;
        double left, top;
    };
    const Case cases[] = {{2, 0, 8, 752, 430}, {2, 2, 8, 752, 430}, {2, 15, 15, 752, 430},
                          {4, 1, 1, 936, 280}, {1, 12, 12, 8, 280}};
    for (const Case& k : cases) {
        deliver(prompt(k.seat, 1, 0x40, k.byte100).packet());
        EXPECT_EQ(c.connection.pump.CountdownSeconds, k.seconds);
        EXPECT_EQ(c.table.turn.isOwnCountdown, k.seat == 2);
        EXPECT_TRUE(c.connection.pump.isTurnCountdown);
        EXPECT_DOUBLE_EQ(f.table.Time_Img->left(), k.left);
        EXPECT_DOUBLE_EQ(f.table.Time_Img->top(), k.top);
        EXPECT_DOUBLE_EQ(f.table.Number->left(), k.left + 48);
        EXPECT_DOUBLE_EQ(f.table.Number->top(), k.top + 5);
        EXPECT_EQ(f.table.Number->caption(), QString::number(k.seconds));
        EXPECT_EQ(f.table.Number->foreColor(), QColor(0, 255, 0));
        EXPECT_TRUE(f.table.Number->isVisible());
    }
    // another seat's prompt leaves the own offer as it was
    deliver(prompt(2, 0x09, 0x41).packet());
    // The seat-4 prompt with sequence 0x42 leaves PromptSeq at the own prompt's 0x41.
    deliver(prompt(4, 0x81, 0x42).packet());
    EXPECT_EQ(c.connection.transport.PromptSeq, 0x41);
    EXPECT_EQ(c.claims.state.canDa[1], 2);
    // Button 1 is hidden while its canDa entry still reads 2 from the own 0x09 prompt.
    EXPECT_FALSE(op(1).isVisible());
    // boss key; show-hand mode with the own hand shown and neither win nor kong
    c.shell.state.isBossKey = true;
    deliver(prompt(2, 1, 0x40, 20).packet());
    EXPECT_EQ(c.connection.pump.CountdownSeconds, 0);
    c.shell.state.isBossKey = false;
    c.table.state.isShowHandMode = true;
    c.table.state.isHandShown[0] = 1;
    deliver(prompt(2, 1, 0x40, 20).packet());
    EXPECT_EQ(c.connection.pump.CountdownSeconds, 0);
    // Bits 0x81 carry the win bit, so the 20 seconds survive show-hand mode with the own hand
    // shown.
    deliver(prompt(2, 0x81, 0x40, 20).packet());
    EXPECT_EQ(c.connection.pump.CountdownSeconds, 20);
}

// items() runs from back to front, so back() is the topmost item. The prompt leaves Speak(1) on
// top with tsSpeak(0) just beneath it.
TEST_F(Turn, PromptRestacksTheBubbles)
{
    c.form.chat.Speak(1).show();
    c.form.chat.tsSpeak(0).show();
    deliver(prompt(2, 1).packet());
    const auto& items = f.Pic1->items();
    EXPECT_EQ(items.back(), &c.form.chat.Speak(1));
    EXPECT_EQ(items[items.size() - 2], &c.form.chat.tsSpeak(0));
}

// A middle press discards like a left press. Two blocks go out. The first is command 7 for seat 2
// with the prompt's sequence byte 0x37, the pass value 1 in byte 9 and the prompt's stamp at 260.
// The second is command 2 with 0x40 in byte 14 and the tile 0x23 in byte 15. Byte 11 is 0 because
// image 13 is DrawnTileImage.
TEST_F(Turn, ClickDiscardsWithThePassFirstByTheHandler)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x23});
    c.table.state.DrawnTileImage = 13;
    deliver(prompt(2, 1, 0x37).stamp(0x5A, 0xA5).packet());
    MJ_Image_MouseDown(c.claims, 13, kit::MiddleButton);
    const auto blocks = sent();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(hex(blocks[0], 2, 16), "00 07 00 00 02 37 00 01 00 00 00 00 00 00");
    EXPECT_EQ(hex(blocks[0], 260, 262), "5a a5");
    EXPECT_EQ(hex(blocks[1], 2, 16), "00 02 00 00 02 37 00 00 00 00 00 00 40 23");
    // the tile in the centre at 36 × 50, at the back; the hand one shorter and sorted
    EXPECT_DOUBLE_EQ(img(13).width(), 36);
    EXPECT_DOUBLE_EQ(img(13).height(), 50);
    // The discarded tile is centred on a 1024-wide table: (1024 − 48) / 2 = 488.
    EXPECT_DOUBLE_EQ(img(13).left(), (1024 - 48) / 2.0);
    EXPECT_EQ(f.Pic1->items().front(), &img(13));
    EXPECT_EQ(own().sum, 13);
    EXPECT_EQ(c.table.state.isMyClickMJ, 0x23);
    // InputState 2 after the discard is why the next click is ignored.
    EXPECT_EQ(c.table.turn.InputState, 2);
    // a second click does nothing
    MJ_Image_MouseDown(c.claims, 0, kit::LeftButton);
    EXPECT_EQ(sent().size(), 2u);
}

// With isOperationSent already true, the pass is not repeated and only the discard block goes out.
// Its byte 11 is 1 because image 0 is not DrawnTileImage.
TEST_F(Turn, ClickAfterThePassSendsOnlyTheDiscardByTheHandler)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x23});
    c.table.state.DrawnTileImage = 13;
    deliver(prompt(2, 0x21).packet());
    c.table.turn.isOperationSent = true;
    MJ_Image_MouseDown(c.claims, 0, kit::LeftButton);
    const auto blocks = sent();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(hex(blocks[0], 8, 16), "00 00 00 01 00 00 40 21");
    // the first tile: every other tile moves one slot left
    EXPECT_EQ(own().tileSlots[4].image, 1);
    EXPECT_DOUBLE_EQ(img(1).left(), kHandLeft + 4 * 48);
    EXPECT_DOUBLE_EQ(img(13).left(), kHandLeft + 16 * 48);
}

// Each of the three guards stops the click on its own: InputState 3, not being in a game, and
// spectating. The hand keeps all 14 tiles.
TEST_F(Turn, ClickRefusedWhenLockedOrNotInGameByTheHandler)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x23});
    deliver(prompt(2, 1).packet());
    c.table.turn.InputState = 3;
    MJ_Image_MouseDown(c.claims, 0, kit::LeftButton);
    c.table.turn.InputState = 0;
    c.connection.pump.isInGame = false;
    MJ_Image_MouseDown(c.claims, 0, kit::LeftButton);
    c.connection.pump.isInGame = true;
    c.connection.commandLine.isSpectator = true;
    MJ_Image_MouseDown(c.claims, 0, kit::LeftButton);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(own().sum, 14);
}

TEST_F(Turn, LastTileMovesNoOther)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x23});
    deliver(prompt(2, 1).packet());
    const double before = img(12).left();
    MJ_Image_MouseDown(c.claims, 13, kit::LeftButton);
    EXPECT_DOUBLE_EQ(img(12).left(), before);
    // DrawnTileImage is not set here, so even the last image reports 1 in byte 11.
    EXPECT_EQ(hex(sent()[1], 10, 12), "00 01"); // not the drawn tile
}

// While choosing, only a tile in DiscardCandidates is taken. Image 0 holds 0x12 and is refused.
// Image 13 holds 0x45 and goes out after the pass, which then zeroes entry 0 of the list.
TEST_F(Turn, ShowHandPhaseClicksByTheHandler)
{
    hand({0x12, 0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45});
    deliver(prompt(2, 1).packet());
    c.table.state.isShowHandMode = true;
    c.claims.state.isShowHandChoosing = true;
    c.table.state.DiscardCandidates = {0x45};
    MJ_Image_MouseDown(c.claims, 0, kit::LeftButton); // not a candidate
    EXPECT_TRUE(sent().empty());
    MJ_Image_MouseDown(c.claims, 13, kit::LeftButton);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(hex(sent()[1], 14, 16), "40 45");
    EXPECT_EQ(c.table.state.DiscardCandidates[0], 0);
    // after the own show-hand discard only the newest tile goes, without a sort
    own().tileSlots[17] = {1, 0x46, 13};
    own().sum = 14;
    c.table.state.isHandShown[0] = 1;
    c.claims.state.isDiscardAllowed = true;
    // InputState is cleared because the first discard left it non-zero, which would block the next
    // click.
    c.table.turn.InputState = 0;
    MJ_Image_MouseDown(c.claims, 0, kit::LeftButton);
    EXPECT_EQ(sent().size(), 2u);
    MJ_Image_MouseDown(c.claims, 13, kit::LeftButton);
    ASSERT_EQ(sent().size(), 3u);
    EXPECT_EQ(hex(sent()[2], 14, 16), "40 46");
}

// A right press on another seat's prompt hides buttons 0 to 5 and stops the countdown. A second
// press and the right release add nothing, so only one pass (byte 9 = 1) goes out.
TEST_F(Turn, RightPressPassesOnceByTheHandlers)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45});
    deliver(prompt(2, 0x09).packet());
    MJ_Image_MouseDown(c.claims, 60, kit::RightButton);
    for (int i = 0; i <= 5; ++i)
        EXPECT_FALSE(op(i).isVisible());
    EXPECT_FALSE(c.connection.pump.isTurnCountdown);
    MJ_Image_MouseDown(c.claims, 60, kit::RightButton);
    Pic1_MouseUp(c.claims, kit::RightButton);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(hex(sent()[0], 8, 10), "00 01");
    // on the own turn the countdown runs on
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46});
    // With 14 tiles this is the own turn, so the right release sends a second pass but leaves the
    // countdown running.
    deliver(prompt(2, 0x01).packet());
    Pic1_MouseUp(c.claims, kit::RightButton);
    EXPECT_TRUE(c.connection.pump.isTurnCountdown);
    EXPECT_EQ(sent().size(), 2u);
}

// With isKongRevealAllowed set, a left press on an image listed in HiddenKongImages changes that
// image's picture. The list entry is set to −1.
TEST_F(Turn, KongRevealAfterSettlement)
{
    c.table.turn.isKongRevealAllowed = true;
    auto& h = c.claims.state;
    h.HiddenKongCount = 1;
    h.HiddenKongImages[0] = 50;
    h.HiddenKongCodes[0] = 0x25;
    h.HiddenKongSeatPos[0] = 2;
    MJ_Image_MouseDown(c.claims, 50, kit::LeftButton);
    EXPECT_EQ(img(50).pictureId(), 201 + 108 + 9 + 4);
    EXPECT_EQ(h.HiddenKongImages[0], -1);
}

// Only one tile is lifted at a time: moving to tile 4 lowers tile 3 back to kHandTop. No tile is
// lifted while AnNiuLocked[2] is false or while spectating.
TEST_F(Turn, HoverLiftsOneTile)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45});
    MJ_Image_MouseMove(c.claims, 3);
    EXPECT_DOUBLE_EQ(img(3).top(), kHandTop - 10);
    MJ_Image_MouseMove(c.claims, 4);
    EXPECT_DOUBLE_EQ(img(3).top(), kHandTop);
    EXPECT_DOUBLE_EQ(img(4).top(), kHandTop - 10);
    c.dispatcher.state.AnNiuLocked[2] = false;
    MJ_Image_MouseMove(c.claims, 5);
    EXPECT_DOUBLE_EQ(img(5).top(), kHandTop);
    c.dispatcher.state.AnNiuLocked[2] = true;
    c.connection.commandLine.isSpectator = true;
    MJ_Image_MouseMove(c.claims, 5);
    EXPECT_DOUBLE_EQ(img(5).top(), kHandTop);
}

// With two covered triplets chosen, hovering image 4 gives all three images of the second triplet
// (3 to 5) one picture. The first triplet's images (0 to 2) show another picture.
TEST_F(Turn, HoverPeeksACoveredTriplet)
{
    hand({0x25, 0x25, 0x25, 0x27, 0x27, 0x27, 0x41});
    c.table.state.isShowHandMode = true;
    c.claims.state.AnDaoChosenCount = 2;
    MJ_Image_MouseMove(c.claims, 4);
    for (int i : {3, 4, 5})
        EXPECT_EQ(img(i).pictureId(), 201 + 9 + 6);
    for (int i : {0, 1, 2})
        EXPECT_EQ(img(i).pictureId(), 201 + 8);
}

// Four clicks are refused before anything is sent: button 4, which 0x09 does not offer; button 0;
// a click while not in a game; and a click while InputState is 1.
TEST_F(Turn, ButtonGating)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45});
    deliver(prompt(2, 0x09).packet());
    Operation_Click(c.claims, 4); // not offered
    Operation_Click(c.claims, 0); // the chow button
    c.connection.pump.isInGame = false;
    Operation_Click(c.claims, 1);
    c.connection.pump.isInGame = true;
    c.table.turn.InputState = 1;
    Operation_Click(c.claims, 1);
    EXPECT_TRUE(sent().empty());
    c.table.turn.InputState = 0;
    Operation_Click(c.claims, 5);
    ASSERT_EQ(sent().size(), 1u);
    // The 13-tile hand makes this another seat's discard, so passing stops the countdown and hides
    // the number.
    EXPECT_FALSE(c.connection.pump.isTurnCountdown); // another seat's discard: reset and hidden
    EXPECT_FALSE(f.table.Number->isVisible());
    Operation_Click(c.claims, 1); // a second click of the same prompt
    EXPECT_EQ(sent().size(), 1u);
}

// A pass while choosing on the own turn zeroes the seconds but leaves isTurnCountdown set.
TEST_F(Turn, PassInTheShowHandPhaseEndsTheCountdown)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46});
    deliver(prompt(2, 0x01).packet());
    c.claims.state.isShowHandChoosing = true;
    Operation_Click(c.claims, 5);
    EXPECT_EQ(c.connection.pump.CountdownSeconds, 0);
    EXPECT_TRUE(c.connection.pump.isTurnCountdown);
}

// The pung block carries the prompt's sequence 0x38, value 0x08 in byte 9 and the discarded tile
// three times as 20 25. The meld is laid into slots 1 to 3: image 1 from the hand and, in slot 3,
// image 70 of the discard.
TEST_F(Turn, PungButtonSendsTheRequest)
{
    hand({0x22, 0x25, 0x25, 0x28, 0x29, 0x31, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47});
    c.table.state.LastDiscardTile = 0x25;
    c.table.state.LastDiscardImage = 70;
    deliver(prompt(2, 0x09, 0x38).packet());
    Operation_Click(c.claims, 1);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(hex(sent()[0], 2, 16), "00 07 00 00 02 38 00 08 20 25 20 25 20 25");
    EXPECT_EQ(own().tileSlots[1].image, 1);
    EXPECT_EQ(own().tileSlots[3].image, 70);
    EXPECT_EQ(c.table.turn.InputState, 1);
    EXPECT_TRUE(c.table.turn.isOperationSent);
}

// Win sends 0x80 in byte 9 but leaves isOperationSent false, so a later pass is still possible.
TEST_F(Turn, WinAndShowHandButtons)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46});
    deliver(prompt(2, 0x81).byte(16, 1).packet());
    Operation_Click(c.claims, 4);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(hex(sent()[0], 8, 16), "00 80 00 00 00 00 00 00");
    EXPECT_FALSE(c.table.turn.isOperationSent); // a pass may follow
    // show-hand without triplets: one command 7, all values 0, list byte 16 = 1, 17 = 0
    deliver(prompt(2, 0x81).byte(16, 1).packet());
    Operation_Click(c.claims, 3);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(hex(sent()[1], 8, 18), "00 00 00 00 00 00 00 00 01 00");
    EXPECT_FALSE(c.claims.frmAnDao && c.claims.frmAnDao->isVisible());
    // with a triplet: "10" in green, the dialog opened, nothing sent
    hand({0x21, 0x21, 0x21, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46});
    deliver(prompt(2, 0x81).byte(16, 1).packet());
    Operation_Click(c.claims, 3);
    EXPECT_EQ(sent().size(), 2u);
    EXPECT_EQ(f.table.Number->caption(), "10");
    ASSERT_TRUE(c.claims.frmAnDao);
    EXPECT_TRUE(c.claims.frmAnDao->isVisible());
    EXPECT_EQ(c.claims.state.anDaoNum, 1);
}

// A prompt with a single kong bit (0x11) sends straight away with value 0x10 and the last discard
// named three times.
TEST_F(Turn, KongChoices)
{
    // one candidate: one request of its kind, no Gang image, the countdown untouched
    hand({0x21, 0x25, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46});
    c.table.state.LastDiscardTile = 0x25;
    deliver(prompt(2, 0x11, 0x37, 9).packet());
    Operation_Click(c.claims, 2);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(hex(sent()[0], 8, 16), "00 10 20 25 20 25 20 25");
    EXPECT_FALSE(f.table.Gang(0).isVisible());
    EXPECT_FALSE(op(2).isVisible());
    // three candidates: a column of Gang images over Operation(3)'s column, "4" in green
    hand({0x21, 0x21, 0x21, 0x21, 0x25, 0x25, 0x25, 0x25, 0x41, 0x41, 0x41, 0x44, 0x45, 0x46});
    // Bits 0x60 with tiles at bytes 12 to 14 give three candidates. Gang images are 38.4 × 62.4
    // and stack upward from Operation(0)'s top in steps of 49.92.
    deliver(prompt(2, 0x60, 0x37).byte(11, 2).byte(12, 0x44).byte(13, 0x21).byte(14, 0x25).packet());
    Operation_Click(c.claims, 2);
    EXPECT_EQ(sent().size(), 1u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(f.table.Gang(k).isVisible());
        EXPECT_DOUBLE_EQ(f.table.Gang(k).width(), 38.4);
        EXPECT_DOUBLE_EQ(f.table.Gang(k).height(), 62.4);
        EXPECT_DOUBLE_EQ(f.table.Gang(k).top(), op(0).top() - k * 49.92);
        EXPECT_DOUBLE_EQ(f.table.Gang(k).left(), op(3).left());
    }
    EXPECT_EQ(f.table.Number->caption(), "4");
    EXPECT_TRUE(op(2).isVisible());
    // the pick sends one request of that candidate's kind
    Gang_Click(c.claims, 2);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(hex(sent()[1], 8, 16), "00 20 20 25 20 25 20 25");
    EXPECT_FALSE(f.table.Gang(0).isVisible());
}

// Neither option sends anything: the first with InputState as the fixture leaves it, the second
// with InputState 3.
TEST_F(Turn, KongChoiceOfAnAddedKongWithAnEqualNeighbourSendsNothing)
{
    hand({0x21, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48});
    c.claims.state.KongOptions[0] = {5, OP_ADDED_KONG};
    c.claims.state.KongOptionCount = 1;
    Gang_Click(c.claims, 0);
    c.table.turn.InputState = 3;
    c.claims.state.KongOptions[0] = {4, OP_ADDED_KONG};
    Gang_Click(c.claims, 0);
    EXPECT_TRUE(sent().empty());
}

// With byte 11 = 0 nothing is sent, the kong button stays and the pass button is hidden. The
// prompt's byte 100 is 0, which gives 8 seconds for seat 2, so the halved countdown reads 4.
TEST_F(Turn, NoKongCandidateKeepsTheKongButtonAndHalvesTheCountdown)
{
    hand({0x21, 0x22, 0x23, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46});
    deliver(prompt(2, 0x21).byte(11, 0).packet());
    Operation_Click(c.claims, 2);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(op(2).isVisible());
    EXPECT_FALSE(op(5).isVisible());
    EXPECT_EQ(c.connection.pump.CountdownSeconds, 4);
}

} // namespace
} // namespace cpq::test
