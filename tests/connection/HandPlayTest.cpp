// The table server's hand generator against a client that answers as the real one does
// on time-out: a pass, then its newest tile. No socket: the blocks are read as they go out.
#include "HandPlay.h"
#include "TableServer.h"
#include "TimeOutClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace cpq::test {
namespace {

using namespace cpq::tableserver;

int u8(const QByteArray& b, int at) { return static_cast<unsigned char>(b[at]); }

using FakeClient = TimeOutClient;

PlayOptions options(std::uint32_t seed, int hands)
{
    PlayOptions o;
    o.seed = seed;
    o.hands = hands;
    return o;
}

TEST(HandPlay, TheWallHoldsFourOfEachOfTwentyOneTilesAndTheSeedFixesItsOrder)
{
    std::map<int, int> n;
    for (int t : tileSet())
        ++n[t];
    EXPECT_EQ(tileSet().size(), 84u);
    EXPECT_EQ(n.size(), 21u);
    for (const auto& [t, c] : n)
        EXPECT_EQ(c, 4) << t;
    EXPECT_EQ(shuffledWall(7), shuffledWall(7));
    EXPECT_NE(shuffledWall(7), shuffledWall(8));
    auto sorted = shuffledWall(7);
    std::sort(sorted.begin(), sorted.end());
    auto all = tileSet();
    std::sort(all.begin(), all.end());
    EXPECT_EQ(sorted, all);
}

TEST(HandPlay, WinningHands)
{
    const struct {
        std::vector<int> tiles;
        bool wins;
    } cases[] = {
        {{0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x81, 0x81, 0x81, 0x15, 0x15, 0x15, 0x89, 0x89}, true},
        {{0x21, 0x21, 0x22, 0x22, 0x23, 0x23, 0x87, 0x88, 0x89, 0x16, 0x16, 0x16, 0x17, 0x17}, true},
        {{0x21, 0x21, 0x23, 0x23, 0x25, 0x25, 0x81, 0x81, 0x83, 0x83, 0x15, 0x15, 0x15, 0x15}, true}, // seven pairs
        {{0x88, 0x89}, false},
        {{0x15, 0x15}, true},                                                       // after four melds
        {{0x15, 0x16, 0x17, 0x21, 0x21}, false},                                    // dragons make no run
        {{0x28, 0x29, 0x81, 0x15, 0x15}, false},                                    // no run across suits
        {{0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x81, 0x81, 0x81, 0x15, 0x15, 0x15, 0x89}, false}, // 13 tiles
    };
    int i = 0;
    for (const auto& c : cases)
        EXPECT_EQ(isWinningHand(c.tiles), c.wins) << "case " << i++;
}

// Every hand of many seeds: the deal, plausible play and a proper end, the other seats'
// tiles never named, and the client's answers taken with their sequence bytes.
TEST(HandPlay, EveryHandEndsWithItsSettlementResultsAndContinueQuestion)
{
    int wins = 0, drawn = 0, pungs = 0, clientPungsOffered = 0, clientDiscards = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        FakeClient client;
        const auto hands = playHands(client, options(seed, 2));
        ASSERT_EQ(hands.size(), 2u);
        for (const auto& h : hands) {
            SCOPED_TRACE(h.text().toStdString() + " seed " + std::to_string(seed));
            EXPECT_EQ(h.scores[0] + h.scores[1] + h.scores[2], 0);
            EXPECT_EQ(h.seqMismatches, 0);
            EXPECT_EQ(h.clientTimeouts, 0);
            EXPECT_TRUE(h.continued);
            EXPECT_LE(h.draws, 44);
            clientDiscards += h.clientDiscards;
            (h.winner ? wins : drawn) += 1;
            pungs += h.pungs;
        }
        // Per hand: 16 (seating, from the second hand on), 4, nine deals, ..., three 15,
        // three 9, three 17, the continue question 16.
        const auto cmds = client.commands();
        EXPECT_EQ(std::count(cmds.begin(), cmds.end(), 4), 2);
        EXPECT_EQ(std::count(cmds.begin(), cmds.end(), 1), 18);
        EXPECT_EQ(std::count(cmds.begin(), cmds.end(), 9), 6);
        EXPECT_EQ(std::count(cmds.begin(), cmds.end(), 17), 6);
        EXPECT_EQ(std::count(cmds.begin(), cmds.end(), 15), 6);
        EXPECT_EQ(cmds.back(), 16);
        for (const auto& b : client.sent) {
            const int cmd = u8(b, 3), seat = u8(b, 6);
            if ((cmd == 1 || cmd == 5) && seat != client.me)
                EXPECT_EQ(b.mid(8, 8), QByteArray(8, '\0')) << "another seat's tiles were named";
            if (cmd == 6 && seat == client.me && (u8(b, 9) & 8))
                ++clientPungsOffered;
            EXPECT_EQ(u8(b, 260), 0x5A);
        }
        // The three results of a hand end it: 9 before 17, 17 before the continue question.
        const auto first17 = std::find(cmds.begin(), cmds.end(), 17) - cmds.begin();
        EXPECT_LT(std::find(cmds.begin(), cmds.end(), 9) - cmds.begin(), first17);
    }
    // Over 60 hands the table shows every ending and claims.
    EXPECT_GT(wins, 0);
    EXPECT_GT(drawn, 0);
    EXPECT_GT(pungs, 0);
    EXPECT_GT(clientPungsOffered, 0);
    EXPECT_GT(clientDiscards, 100);
}

TEST(HandPlay, TheSameSeedPlaysTheSameHands)
{
    FakeClient a, b, c;
    playHands(a, options(11, 3));
    playHands(b, options(11, 3));
    playHands(c, options(12, 3));
    EXPECT_EQ(a.sent, b.sent);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_NE(a.sent, c.sent);
}

TEST(HandPlay, ASilentClientIsPlayedForAndTheTableGoesOn)
{
    FakeClient client;
    client.answers = false;
    client.continues = false;
    PlayOptions o = options(5, 2);
    o.maxDraws = 9;
    const auto hands = playHands(client, o);
    ASSERT_EQ(hands.size(), 2u);
    EXPECT_GT(hands[0].clientTimeouts, 0);
    EXPECT_FALSE(hands[0].continued);
    EXPECT_EQ(hands[0].clientDiscards, 0);
    EXPECT_LE(hands[0].draws, 9);
}

// Cuts are spread over the hands, never on a prompt the client must answer or on the
// continue question; through a proxy a third of them cut a reconnect's handshake; the cut
// seed fixes them.
TEST(HandPlay, LinkCutsAreSpreadOverTheHandsOnBlocksThatNeedNoAnswer)
{
    auto run = [](std::uint32_t cutSeed, bool socks) {
        FakeClient client;
        PlayOptions o = options(6, 3);
        o.cuts = 9;
        o.cutSeed = cutSeed;
        o.socks = socks;
        const auto hands = playHands(client, o);
        int cuts = 0, handshakes = 0;
        for (const auto& h : hands) {
            EXPECT_GE(h.cuts, 2) << h.text().toStdString();
            cuts += h.cuts;
            handshakes += h.handshakeCuts;
        }
        EXPECT_EQ(cuts, 9);
        EXPECT_EQ(handshakes, socks ? 3 : 0);
        std::set<int> kinds, stages;
        for (const auto& c : client.cuts) {
            const QByteArray& b = client.sent[c.index];
            EXPECT_FALSE(u8(b, 3) == 6 && u8(b, 6) == client.me);
            EXPECT_FALSE(u8(b, 3) == 16 && u8(b, 15) == 0);
            EXPECT_GE(c.at, 1);
            EXPECT_LE(c.at, 271);
            kinds.insert(static_cast<int>(c.how));
            if (c.handshake.stage >= 0) {
                stages.insert(c.handshake.stage);
                EXPECT_GE(c.handshake.at, 1);
                EXPECT_LE(c.handshake.at, 9);
            }
        }
        EXPECT_EQ(static_cast<int>(client.cuts.size()), 9 - handshakes);
        EXPECT_GE(kinds.size(), 2u);
        EXPECT_EQ(stages.empty(), !socks);
    };
    run(1, false);
    run(2, true);
    FakeClient x, y;
    PlayOptions o = options(6, 2);
    o.cuts = 5;
    playHands(x, o);
    playHands(y, o);
    ASSERT_EQ(x.cuts.size(), y.cuts.size());
    for (std::size_t i = 0; i < x.cuts.size(); ++i)
        EXPECT_EQ(x.cuts[i].index, y.cuts[i].index);
}

// A watcher answers nothing: the server plays the watched seat too and names its tiles.
TEST(HandPlay, AWatchedSeatIsPlayedByTheServer)
{
    FakeClient client;
    client.answers = false;
    client.continues = false;
    PlayOptions o = options(8, 1);
    o.watch = true;
    const auto hands = playHands(client, o);
    EXPECT_EQ(hands[0].clientTimeouts, 0);
    EXPECT_EQ(hands[0].clientPasses + hands[0].clientDiscards, 0);
    bool named = false;
    for (const auto& b : client.sent)
        named = named || (u8(b, 3) == 1 && u8(b, 6) == client.me && u8(b, 9) != 0);
    EXPECT_TRUE(named);
}

// The client's claims: a pung it takes is granted with the meld broadcast for its seat and
// is followed by its discard prompt; the stream stays the server's (same seed, same hands).
TEST(HandPlay, AClientThatClaimsGetsItsPungsAndThenDiscards)
{
    int granted = 0;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        FakeClient client;
        client.claims = true;
        const auto hands = playHands(client, options(seed, 1));
        SCOPED_TRACE(hands[0].text().toStdString());
        EXPECT_EQ(hands[0].seqMismatches, 0);
        EXPECT_EQ(hands[0].clientTimeouts, 0);
        EXPECT_EQ(hands[0].scores[0] + hands[0].scores[1] + hands[0].scores[2], 0);
        for (std::size_t i = 0; i + 1 < client.sent.size(); ++i) {
            const QByteArray& b = client.sent[i];
            if (u8(b, 3) != 7 || u8(b, 6) != client.me || u8(b, 9) != 8)
                continue;
            ++granted;
            EXPECT_EQ(u8(b, 11), u8(b, 13));
            EXPECT_EQ(u8(b, 11), u8(b, 15));
            std::size_t d = i;
            while (d > 0 && u8(client.sent[d], 3) != 2)
                --d;
            EXPECT_EQ(u8(b, 11), u8(client.sent[d], 15)) << "the claimed tile is the last discard";
            // Its turn follows at once: a prompt offering nothing, answered by a discard.
            const QByteArray& next = client.sent[i + 1];
            EXPECT_EQ(u8(next, 3), 6);
            EXPECT_EQ(u8(next, 6), client.me);
            EXPECT_EQ(u8(next, 9), 0);
        }
    }
    EXPECT_GT(granted, 2);
}

// Kongs and piao, only when asked for: the other seats kong a discard they hold three of and
// a tile they hold four of, each followed by the replacement draw of that seat; the client is
// offered both kinds and its kongs are granted; each hand asks the client about piao once and
// announces every seat that chose it.
TEST(HandPlay, KongsAndPiaoArePlayedWhenTheOptionsAskForThem)
{
    int exposed = 0, concealed = 0, clientExposedOffered = 0, clientConcealedOffered = 0, clientKongs = 0;
    int announced = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        for (const bool on : {false, true}) {
            FakeClient client;
            client.claims = true;
            client.piao = seed % 2 == 0;
            PlayOptions o = options(seed, 1);
            o.kongs = on;
            o.piao = on;
            const auto hands = playHands(client, o);
            const HandSummary& h = hands[0];
            SCOPED_TRACE(h.text().toStdString());
            EXPECT_EQ(h.seqMismatches, 0);
            EXPECT_EQ(h.clientTimeouts, 0);
            EXPECT_EQ(h.scores[0] + h.scores[1] + h.scores[2], 0);
            EXPECT_TRUE(h.continued);
            int kongs = 0, asked = 0, piaoSeats = 0;
            for (std::size_t i = 0; i < client.sent.size(); ++i) {
                const QByteArray& b = client.sent[i];
                const int cmd = u8(b, 3), seat = u8(b, 6), op = u8(b, 9);
                if (cmd == 8 && u8(b, 11) == 1) {
                    ++asked;
                    EXPECT_EQ(seat, client.me);
                    EXPECT_EQ(u8(b, 100), o.turnSeconds);
                    const auto cmds = client.commands();
                    EXPECT_EQ(std::count(cmds.begin(), cmds.begin() + static_cast<long>(i), 1), 0)
                        << "the piao question comes before the deal";
                } else if (cmd == 8) {
                    EXPECT_EQ(u8(b, 15), 1);
                    piaoSeats |= seat;
                }
                if (cmd == 6 && seat == client.me && (op & 0x10))
                    ++clientExposedOffered;
                if (cmd == 6 && seat == client.me && (op & 0x20)) {
                    ++clientConcealedOffered;
                    EXPECT_EQ(u8(b, 11), 1);
                    EXPECT_NE(u8(b, 13), 0);
                }
                if (cmd != 7 || (op != 0x10 && op != 0x20))
                    continue;
                ++kongs;
                (op == 0x10 ? exposed : concealed) += seat != client.me;
                clientKongs += seat == client.me;
                EXPECT_EQ(u8(b, 11), u8(b, 13));
                EXPECT_EQ(u8(b, 11), u8(b, 15));
                // The replacement draw of the same seat follows, named only for the client.
                ASSERT_LT(i + 1, client.sent.size());
                const QByteArray& draw = client.sent[i + 1];
                EXPECT_EQ(u8(draw, 3), 5);
                EXPECT_EQ(u8(draw, 6), seat);
                EXPECT_EQ(u8(draw, 9) != 0, seat == client.me);
            }
            EXPECT_EQ(kongs, h.kongs);
            EXPECT_EQ(asked, on ? 1 : 0);
            EXPECT_EQ(piaoSeats, h.piaoSeats);
            EXPECT_EQ(h.clientAnsweredPiao, on);
            if (on)
                EXPECT_EQ((piaoSeats & client.me) != 0, client.piao);
            announced += piaoSeats != 0;
            if (!on)
                EXPECT_EQ(kongs + piaoSeats, 0);
        }
    }
    EXPECT_GT(exposed, 0);
    EXPECT_GT(concealed, 0);
    EXPECT_GT(clientExposedOffered, 0);
    EXPECT_GT(clientConcealedOffered, 0);
    EXPECT_GT(clientKongs, 0);
    EXPECT_GT(announced, 10);
}

// Show-hand, only when asked for and once a hand: a seat whose discard leaves its hand ready
// shows it with that discard (its face-up tiles and the tiles it waits for, each of which
// completes it); the client is offered it with its allowed discards, and its declaration is
// answered with 10 (all open) or 11 kind 2 (its triplet kept covered, a list without it).
// A shown hand is offered nothing but wins and, for the client, its newest tile as the one
// discard candidate.
TEST(HandPlay, ShowHandIsDeclaredOnceAHandWhenTheOptionAsksForIt)
{
    int byOthers = 0, byClient = 0, openAnswers = 0, coveredAnswers = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        for (const bool on : {false, true}) {
            FakeClient client;
            client.showsHand = true;
            PlayOptions o = options(seed, 1);
            o.showHand = on;
            const HandSummary h = playHands(client, o)[0];
            SCOPED_TRACE(h.text().toStdString());
            EXPECT_EQ(h.seqMismatches, 0);
            EXPECT_EQ(h.clientTimeouts, 0);
            EXPECT_EQ(h.scores[0] + h.scores[1] + h.scores[2], 0);
            int declared = 0, offers = 0;
            bool clientShown = false;
            for (const QByteArray& b : client.sent) {
                const int cmd = u8(b, 3), seat = u8(b, 6);
                if (!on) {
                    EXPECT_FALSE(cmd == 10 || cmd == 11 || (cmd == 2 && u8(b, 16) != 0) || (cmd == 6 && u8(b, 16) != 0));
                    continue;
                }
                if (cmd == 6 && seat == client.me && u8(b, 16) == 1) {
                    ++offers;
                    EXPECT_NE(u8(b, 20), 0) << "the allowed discards";
                }
                if (cmd == 6 && seat == client.me && clientShown) {
                    // Its turns name the newest tile; a claim prompt (with pass) names none.
                    EXPECT_EQ(u8(b, 16), u8(b, 9) & 1 ? 0 : 4);
                    EXPECT_EQ(u8(b, 9) & 0x78, 0) << "a shown hand is offered no pung or kong";
                }
                if (cmd == 10 || cmd == 11) {
                    EXPECT_EQ(seat, client.me);
                    (cmd == 10 ? openAnswers : coveredAnswers) += 1;
                    if (cmd == 11) {
                        EXPECT_EQ(u8(b, 16), 2);
                        ASSERT_EQ(h.clientShowHandList.size(), 1u);
                        for (int k = 20; k < 34; ++k)
                            EXPECT_NE(u8(b, k), h.clientShowHandList[0]) << "the covered triplet is no allowed discard";
                    }
                }
                if (cmd != 2 || u8(b, 16) != 1)
                    continue;
                ++declared;
                (seat == client.me ? byClient : byOthers) += 1;
                clientShown = clientShown || seat == client.me;
                EXPECT_EQ(h.showHand, seat);
                const int covered = u8(b, 17), open = u8(b, 18), hints = u8(b, 46);
                EXPECT_EQ((open + 3 * covered) % 3, 1) << "a hand of 3n + 1 after the discard";
                ASSERT_GT(hints, 0);
                std::vector<int> tiles;
                for (int k = 0; k < open; ++k)
                    tiles.push_back(u8(b, 20 + k));
                for (int k = 0; k < covered; ++k)
                    tiles.insert(tiles.end(), 3, h.clientShowHandList.at(static_cast<std::size_t>(k)));
                for (int k = 0; k < hints; ++k) {
                    std::vector<int> with = tiles;
                    with.push_back(u8(b, 47 + k));
                    EXPECT_TRUE(isWinningHand(with)) << "hint " << u8(b, 47 + k);
                }
            }
            EXPECT_LE(declared, 1);
            if (!on)
                EXPECT_EQ(h.showHand, 0);
            if (declared && h.showHand == client.me)
                EXPECT_GE(offers, 1);
        }
    }
    EXPECT_GT(byOthers, 2);
    EXPECT_GT(byClient, 2);
    EXPECT_GT(openAnswers, 0);
    EXPECT_GT(coveredAnswers, 0);
}

TEST(HandPlay, TheScriptStepTakesItsOptions)
{
    std::vector<Step> steps;
    QString error;
    ASSERT_TRUE(parseScript("play 3 seed=9 me=4 turn=5 pace=0 draws=12 wait=100 watch=1 cuts=7 cutseed=3 socks=1 kongs=1 "
                            "piao=1 showhand=1",
                            steps, error))
        << error.toStdString();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, Step::Play);
    EXPECT_EQ(steps[0].play.hands, 3);
    EXPECT_EQ(steps[0].play.seed, 9u);
    EXPECT_EQ(steps[0].play.clientSeat, 4);
    EXPECT_EQ(steps[0].play.turnSeconds, 5);
    EXPECT_EQ(steps[0].play.paceMs, 0);
    EXPECT_EQ(steps[0].play.maxDraws, 12);
    EXPECT_EQ(steps[0].play.continueWaitMs, 100);
    EXPECT_TRUE(steps[0].play.watch);
    EXPECT_EQ(steps[0].play.cuts, 7);
    EXPECT_EQ(steps[0].play.cutSeed, 3u);
    EXPECT_TRUE(steps[0].play.socks);
    EXPECT_TRUE(steps[0].play.kongs);
    EXPECT_TRUE(steps[0].play.piao);
    EXPECT_TRUE(steps[0].play.showHand);
    for (const char* bad : {"play", "play 0", "play 2 me=3", "play 2 colour=1", "play 2 seed=x", "play 1 cuts=500"})
        EXPECT_FALSE(parseScript(bad, steps, error)) << bad;
}

} // namespace
} // namespace cpq::test
