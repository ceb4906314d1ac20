// The reckoning behind the claim buttons: the concealed triplets, the kong candidates, the
// request slots and the claim voices.
#include "claims/ClaimLogic.h"

#include <gtest/gtest.h>

namespace cpq::test {

namespace {
// An own record with the concealed run `codes` from slot f, image i+10 in slot i.
PlayerRecord ownRun(std::initializer_list<int> codes, int f = 4, int c = 3)
{
    PlayerRecord r;
    r.firstConcealed = f;
    r.meldCursor = c;
    // sum is the run length, and every slot gets state 1.
    r.sum = static_cast<std::int16_t>(codes.size());
    int i = f;
    for (int code : codes) {
        r.tileSlots[i] = {1, (std::int16_t)code, (std::int16_t)(i + 10)};
        ++i;
    }
    return r;
}
} // namespace

TEST(ConcealedTriplets, Scan)
{
    struct Case {
        std::vector<int> run;
        std::vector<int> starts;
    };
    // Three 0x21 start at 4 and three 0x22 at 7; four 0x24 yield one triplet at 4; three 0x25
    // after a pair start at 6; a lone pair yields none.
    const Case cases[] = {
        {{0x21, 0x21, 0x21, 0x22, 0x22, 0x22, 0x23}, {4, 7}},
        {{0x24, 0x24, 0x24, 0x24, 0x26, 0x26}, {4}},
        {{0x22, 0x22, 0x25, 0x25, 0x25}, {6}},
        {{0x22, 0x22}, {}},
    };
    for (const Case& k : cases) {
        PlayerRecord r;
        r.firstConcealed = 4;
        r.sum = (std::int16_t)k.run.size();
        for (std::size_t i = 0; i < k.run.size(); ++i)
            r.tileSlots[4 + i] = {1, (std::int16_t)k.run[i], (std::int16_t)(20 + i)};
        auto t = scanConcealedTriplets(r);
        std::vector<int> got;
        for (auto& x : t)
            got.push_back(x.slot);
        EXPECT_EQ(got, k.starts);
        if (!t.empty()) {
            // Slot 4 + i holds image 20 + i, so a triplet's image is 20 + slot − 4.
            EXPECT_EQ(t[0].image, 20 + t[0].slot - 4);
        }
    }
}

TEST(KongOptions, Candidates)
{
    Packet pr{};
    PlayerRecord r = ownRun({0x23, 0x25, 0x25, 0x25, 0x27});
    // 0x25 stands at slots 5 to 7, and the candidate is its first slot, 5. A single 0x27 yields
    // nothing.
    auto d = findKongCandidates(r, pr, OP_DIRECT_KONG, 0x25);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].slot, 5);
    EXPECT_EQ(d[0].kind, OP_DIRECT_KONG);
    EXPECT_TRUE(findKongCandidates(r, pr, OP_DIRECT_KONG, 0x27).empty());
    // byte 11 = 0 finds no concealed kong
    EXPECT_TRUE(findKongCandidates(r, pr, OP_CONCEALED_KONG, 0).empty());
    // a code past f+n-4 is not found
    PlayerRecord r2 = ownRun({0x11, 0x12, 0x13, 0x14, 0x15, 0x15, 0x15, 0x15});
    pr[11] = 2;
    pr[13] = 0x15;
    pr[14] = 0x13;
    // Byte 11 gives two listed codes, 0x15 and 0x13. They come back in that order at their first
    // slots, 8 and 6, and 0x13 is found even though it is held only once.
    auto cc = findKongCandidates(r2, pr, OP_CONCEALED_KONG, 0);
    ASSERT_EQ(cc.size(), 2u);
    EXPECT_EQ(cc[0].slot, 8);
    EXPECT_EQ(cc[1].slot, 6);
    pr[14] = 0x16; // not in hand
    EXPECT_EQ(findKongCandidates(r2, pr, OP_CONCEALED_KONG, 0).size(), 1u);
    // six candidates keep five; codes without a face are skipped
    PlayerRecord r3 = ownRun({0x11, 0x11, 0x11, 0x11, 0x12, 0x12, 0x12, 0x12, 0x13, 0x13, 0x13, 0x13, 0x14, 0x14});
    Packet p3{};
    p3[11] = 4;
    p3[12] = 0x14;
    p3[13] = 0x11;
    p3[14] = 0x12;
    p3[15] = 0x13;
    p3[16] = 0x11;
    r3.tileSlots[0].code = 0;
    // With all three kinds asked for, the result stops at five, with the added kong first and the
    // direct kong second.
    auto six = findKongCandidates(r3, p3, OP_ADDED_KONG | OP_CONCEALED_KONG | OP_DIRECT_KONG, 0x11);
    EXPECT_EQ(six.size(), 5u);
    EXPECT_EQ(six[0].kind, OP_ADDED_KONG);
    EXPECT_EQ(six[1].kind, OP_DIRECT_KONG);
}

TEST(ClaimRequests, PungCopiesThePairAndFlagsTheCode)
{
    PlayerRecord r = ownRun({0x22, 0x25, 0x25, 0x28}, 4, 3);
    // 0x25 sits at slots 5 and 6 (images 15 and 16). Their images move to slots 1 and 2, slot 3
    // takes the claimed code with image 77, and each request value is 0x2000 | 0x25 = 0x2025.
    auto v = writePungRequest(r, 0x25, 77);
    EXPECT_EQ(v, (ClaimValues{0x2025, 0x2025, 0x2025}));
    EXPECT_EQ(r.tileSlots[1].image, 15);
    EXPECT_EQ(r.tileSlots[2].image, 16);
    EXPECT_EQ(r.tileSlots[1].state, 3);
    EXPECT_EQ(r.tileSlots[3].state, 3);
    EXPECT_EQ(r.tileSlots[3].code, 0x25);
    EXPECT_EQ(r.tileSlots[3].image, 77);
    PlayerRecord none = ownRun({0x22, 0x25, 0x28});
    PlayerRecord before = none;
    // With one 0x25 in hand the values are the same, but no slot image changes.
    EXPECT_EQ(writePungRequest(none, 0x25, 77), (ClaimValues{0x2025, 0x2025, 0x2025}));
    EXPECT_EQ(none.tileSlots[0].image, before.tileSlots[0].image);
    EXPECT_EQ(none.tileSlots[1].image, before.tileSlots[1].image);
    EXPECT_EQ(none.tileSlots[3].image, before.tileSlots[3].image);
}

TEST(ClaimVoices, Table)
{
    EXPECT_EQ(claimVoiceEnding(OP_PUNG, false, 0, 0), "02.wav");
    EXPECT_EQ(claimVoiceEnding(OP_CONCEALED_KONG, false, 0, 0), "06.wav");
    // For a concealed kong the flag picks 05 only while the third argument is 0; with 1 it falls
    // back to 06.
    EXPECT_EQ(claimVoiceEnding(OP_CONCEALED_KONG, true, 0, 0), "05.wav");
    EXPECT_EQ(claimVoiceEnding(OP_CONCEALED_KONG, true, 1, 0), "06.wav");
    EXPECT_EQ(claimVoiceEnding(OP_ADDED_KONG, false, 0, 0), "03.wav");
    EXPECT_EQ(claimVoiceEnding(OP_ADDED_KONG, true, 0, 0), "04.wav");
    EXPECT_EQ(claimVoiceEnding(OP_ADDED_KONG, true, 2, 0), "06.wav");
    // A win with 6 as the last argument ends in 0901, and with 3 in 09; a chow has no voice.
    EXPECT_EQ(claimVoiceEnding(OP_WIN, true, 0, 6), "0901.wav");
    EXPECT_EQ(claimVoiceEnding(OP_WIN, true, 0, 3), "09.wav");
    EXPECT_EQ(claimVoiceEnding(OP_CHOW, true, 0, 3), "");
}

} // namespace cpq::test
