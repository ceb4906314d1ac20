#pragma once
// A stand-in for the client at the hands' table, without a socket: it keeps its own tiles
// from the blocks the hands send and answers every prompt as the client's time-out play
// does (a pass, then its newest tile when it holds 3n + 2), and the continue question with
// a continue; `claims` makes it take every pung and kong it is offered instead, and it
// answers the piao question with `piao`. It records every block, for tests and benchmarks
// of the hands' stream.
#include "HandPlay.h"
#include "TableServer.h"

#include <algorithm>
#include <deque>

namespace cpq::tableserver {

class TimeOutClient : public PlayLink {
public:
    int me = 2;
    bool answers = true;   // false: never answers a prompt
    bool continues = true; // false: never asks for the next hand
    bool claims = false;   // takes the pungs and kongs it is offered
    bool piao = false;     // its piao answer
    bool showsHand = false; // declares show-hand when offered, covering a triplet it holds
    std::vector<int> hand;
    int newest = 0;
    int lastDiscard = 0;
    std::vector<QByteArray> sent;     // every block the hands sent
    std::vector<QByteArray> answered; // every block this client answered with
    QStringList lines;

    struct CutAt {
        std::size_t index; // of the block in `sent`
        Cut how;
        int at;
        HandshakeCut handshake;
    };
    std::vector<CutAt> cuts;

    void send(const QByteArray& b) override
    {
        sent.push_back(b);
        const int cmd = u8(b, 3), seat = u8(b, 6);
        if (cmd == 4)
            hand.clear();
        if (cmd == 1 && seat == me)
            for (int k = 0; k < 4; ++k)
                hand.push_back(u8(b, 9 + 2 * k));
        if (cmd == 5 && seat == me)
            hand.push_back(newest = u8(b, 9));
        if (cmd == 2)
            lastDiscard = u8(b, 15);
        if ((cmd == 2 || cmd == 7) && seat == me) {
            const int tile = u8(b, 15);
            const int op = u8(b, 9);
            const int times = cmd == 2 ? 1 : op == 8 ? 2 : op == 0x10 ? 3 : op == 0x20 ? 4 : 0;
            for (int k = 0; k < times; ++k) {
                auto it = std::find(hand.begin(), hand.end(), tile);
                if (it != hand.end())
                    hand.erase(it);
            }
        }
        if (cmd == 8 && u8(b, 11) == 1 && answers)
            answer(makeBlock(8, 0, me, 0, {0, piao ? 1 : 0, 0, 1}));
        if (cmd == 6 && seat == me && answers) {
            const int seq = u8(b, 7);
            const int ops = u8(b, 9);
            // A claim as the client's buttons send it: the tile flagged with 0x2000.
            const int claim = !claims ? 0 : ops & 0x20 ? 0x20 : ops & 0x10 ? 0x10 : ops & 8 ? 8 : 0;
            if (claim) {
                const int tile = 0x2000 | (claim == 0x20 ? u8(b, 13) : lastDiscard);
                answer(makeBlock(7, 0, me, seq, {claim, tile, tile, tile}));
                return;
            }
            if (showsHand && u8(b, 16) == 1) {
                // The declaration as the client's sender makes it: byte 16 = 1, the count of
                // covered triplets and their tiles; then a discard from the offered list.
                QByteArray declaration = makeBlock(7, 0, me, seq, {0, 0, 0, 0});
                declaration[16] = 1;
                for (int t : hand)
                    if (std::count(hand.begin(), hand.end(), t) >= 3 && t != u8(b, 20)) {
                        declaration[17] = 1;
                        declaration[20] = static_cast<char>(t);
                        break;
                    }
                answer(declaration);
                answer(makeBlock(2, 0, me, seq, {0, 0, 0, 0x4000 | u8(b, 20)}));
                return;
            }
            answer(makeBlock(7, 0, me, seq, {1, 0, 0, 0}));
            if (hand.size() % 3 == 2 && !hand.empty()) {
                const int tile = std::count(hand.begin(), hand.end(), newest) ? newest : hand.back();
                answer(makeBlock(2, 0, me, seq, {0, 0, 0, 0x4000 | tile}));
            }
        }
        if (cmd == 16 && u8(b, 15) == 0 && continues)
            answer(makeBlock(16, 0, me, 0, {0, 0, 0, 1}));
    }
    bool sendCut(const QByteArray& b, Cut how, int at, HandshakeCut handshake) override
    {
        cuts.push_back({sent.size(), how, at, handshake});
        send(b);
        return true;
    }
    void pause(int) override {}
    std::optional<QByteArray> await(const std::vector<int>& cmds, int) override
    {
        while (!queued_.empty()) {
            QByteArray b = queued_.front();
            queued_.pop_front();
            if (std::find(cmds.begin(), cmds.end(), u8(b, 3)) != cmds.end())
                return b;
        }
        return std::nullopt;
    }
    void say(const QString& line) override { lines << line; }

    std::vector<int> commands() const
    {
        std::vector<int> out;
        for (const auto& b : sent)
            out.push_back(u8(b, 3));
        return out;
    }

    static int u8(const QByteArray& b, int at) { return static_cast<unsigned char>(b[at]); }

private:
    std::deque<QByteArray> queued_;

    void answer(const QByteArray& b)
    {
        answered.push_back(b);
        queued_.push_back(b);
    }
};

} // namespace cpq::tableserver
