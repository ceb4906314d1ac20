#include "HandPlay.h"

#include "TableServer.h"

#include <QElapsedTimer>

#include <iconv.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>

namespace cpq::tableserver {
namespace {

constexpr int OpPass = 1;
constexpr int OpPung = 8;
constexpr int OpDirectKong = 0x10;
constexpr int OpConcealedKong = 0x20;
constexpr int OpWin = 0x80;

constexpr int CmdDeal = 1;
constexpr int CmdDiscard = 2;
constexpr int CmdHandStart = 4;
constexpr int CmdDraw = 5;
constexpr int CmdPrompt = 6;
constexpr int CmdOperation = 7;
constexpr int CmdPiao = 8;
constexpr int CmdShowHandOpen = 10;
constexpr int CmdShowHandCovered = 11;
constexpr int CmdSettle = 9;
constexpr int CmdReveal = 15;
constexpr int CmdContinue = 16;
constexpr int CmdResult = 17;

int bitOf(int index) { return 1 << index; }
int indexOfBit(int bit) { return bit == 1 ? 0 : bit == 2 ? 1 : bit == 4 ? 2 : -1; }

QByteArray gbk(const QString& text)
{
    const QByteArray in = text.toUtf8();
    QByteArray out(in.size() * 2 + 4, '\0');
    iconv_t cd = iconv_open("CP936", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    char* dst = out.data();
    size_t dstLeft = static_cast<size_t>(out.size());
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1))
        return {};
    out.truncate(out.size() - static_cast<int>(dstLeft));
    return out;
}

void putBytes(QByteArray& b, int at, const QByteArray& bytes)
{
    for (int i = 0; i < bytes.size() && at + i < b.size(); ++i)
        b[at + i] = bytes[i];
}

void putI64le(QByteArray& b, int at, std::int64_t v)
{
    const auto u = static_cast<std::uint64_t>(v);
    for (int k = 0; k < 8; ++k)
        b[at + k] = static_cast<char>((u >> (8 * k)) & 0xFF);
}

int u8(const QByteArray& b, int at) { return at < b.size() ? static_cast<unsigned char>(b[at]) : 0; }
int u16be(const QByteArray& b, int at) { return u8(b, at) * 256 + u8(b, at + 1); }

int count(const std::vector<int>& hand, int tile) { return static_cast<int>(std::count(hand.begin(), hand.end(), tile)); }

void removeOne(std::vector<int>& hand, int tile)
{
    auto it = std::find(hand.begin(), hand.end(), tile);
    if (it != hand.end())
        hand.erase(it);
}

bool isSuited(int tile) { return tile / 16 == 2 || tile / 16 == 8; }

// Takes melds off a sorted multiset; true when nothing is left.
bool allMelds(std::map<int, int>& n)
{
    auto it = std::find_if(n.begin(), n.end(), [](const auto& e) { return e.second > 0; });
    if (it == n.end())
        return true;
    const int t = it->first;
    if (it->second >= 3) {
        it->second -= 3;
        const bool ok = allMelds(n);
        it->second += 3;
        if (ok)
            return true;
    }
    if (isSuited(t) && t % 16 <= 7 && n[t + 1] > 0 && n[t + 2] > 0) {
        --n[t];
        --n[t + 1];
        --n[t + 2];
        const bool ok = allMelds(n);
        ++n[t];
        ++n[t + 1];
        ++n[t + 2];
        if (ok)
            return true;
    }
    return false;
}

bool isSevenPairs(const std::vector<int>& tiles)
{
    if (tiles.size() != 14)
        return false;
    std::map<int, int> n;
    for (int t : tiles)
        ++n[t];
    return std::all_of(n.begin(), n.end(), [](const auto& e) { return e.second % 2 == 0; });
}

// The demo table's level titles by seat bit, as the results carry them.
QString titleOf(int bit) { return bit == 1 ? QStringLiteral("高手") : bit == 2 ? QStringLiteral("雀圣") : QStringLiteral("新手"); }

// Where the link cuts fall: each cut has its hand (the cuts are spread evenly over the
// hands), the number of the hand's block it falls on, its kind and, for a cut inside a block,
// the bytes that get through. With a proxy, about a third of the cuts are cuts of the
// handshake of the reconnect that follows a link cut. A cut that cannot be made where it falls
// (the link is down already, or the block is one the client must answer) is made at the next
// block that can take it, in the next hand if need be.
struct CutPlan {
    struct Point {
        int hand;
        int send;
        PlayLink::Cut how;
        int at;
        HandshakeCut handshake;
    };
    std::deque<Point> points;

    CutPlan(const PlayOptions& opts)
    {
        std::mt19937 g(opts.cutSeed);
        const int handshakes = opts.socks ? opts.cuts / 3 : 0;
        const int cuts = opts.cuts - handshakes;
        const int hands = std::max(opts.hands, 1);
        for (int h = 1; h <= hands; ++h) {
            // This hand's share, among its first blocks: the deal and the first turns, or
            // more turns for many cuts.
            const int share = (cuts * h) / hands - (cuts * (h - 1)) / hands;
            const int span = std::max(45, 2 * share);
            std::vector<int> at;
            while (static_cast<int>(at.size()) < std::min(share, span - 1)) {
                const int n = 1 + static_cast<int>(g() % static_cast<unsigned>(span));
                if (std::find(at.begin(), at.end(), n) == at.end())
                    at.push_back(n);
            }
            std::sort(at.begin(), at.end());
            for (int n : at)
                points.push_back({h, n, static_cast<PlayLink::Cut>(g() % 3), 1 + static_cast<int>(g() % (BlockSize - 1)), {}});
        }
        // The handshake cuts go with link cuts the seed picks, one each.
        std::vector<std::size_t> order(points.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), g);
        for (int k = 0; k < handshakes && k < static_cast<int>(order.size()); ++k) {
            HandshakeCut& c = points[order[static_cast<std::size_t>(k)]].handshake;
            c.stage = static_cast<int>(g() % 4);
            c.at = 1 + static_cast<int>(g() % 9);
            // Half of them stall first, longer than the client's reconnect window waits.
            c.stallMs = g() % 2 ? 0 : 300 + static_cast<int>(g() % 500);
        }
    }

    // Whether the next cut is due at this block of the hand.
    bool due(int hand, int send) const
    {
        if (points.empty())
            return false;
        const Point& p = points.front();
        return hand > p.hand || (hand == p.hand && send >= p.send);
    }
};

class Hand {
public:
    Hand(PlayLink& link, const PlayOptions& opts, std::mt19937& rng, int number, int dealer, CutPlan& cuts)
        : link_(link), opts_(opts), rng_(rng), dealer_(dealer), cuts_(cuts)
    {
        sum_.hand = number;
        sum_.dealer = bitOf(dealer);
        client_ = indexOfBit(opts.clientSeat);
    }

    HandSummary play();

private:
    PlayLink& link_;
    const PlayOptions& opts_;
    std::mt19937& rng_;
    int dealer_;
    CutPlan& cuts_;
    int client_ = 1;
    HandSummary sum_;
    std::vector<int> wall_;
    std::size_t next_ = 0;
    std::array<std::vector<int>, 3> hands_;
    std::array<int, 3> newest_{};
    int seq_ = 0;
    int stamp_ = 0;
    int sends_ = 0;
    bool sevenPairs_ = false;

    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    // Whether the client answers prompts (a watcher does not: the server plays its seat).
    bool asks(int seat) const { return seat == client_ && !opts_.watch; }

    void send(QByteArray b)
    {
        stamp_ = (stamp_ + 1) & 0xFF;
        b[260] = static_cast<char>(0x5A);
        b[261] = static_cast<char>(stamp_);
        // A cut never falls on a block the client must answer: its prompts and the continue
        // question.
        const bool answered = (u8(b, 3) == CmdPrompt && asks(indexOfBit(u8(b, 6)))) ||
                              (u8(b, 3) == CmdContinue && u8(b, 15) == 0) ||
                              (u8(b, 3) == CmdPiao && u8(b, 11) == 1);
        ++sends_;
        if (!answered && cuts_.due(sum_.hand, sends_)) {
            const CutPlan::Point p = cuts_.points.front();
            const HandshakeCut handshake = opts_.socks ? p.handshake : HandshakeCut{};
            if (link_.sendCut(b, p.how, p.at, handshake)) {
                cuts_.points.pop_front();
                ++sum_.cuts;
                if (handshake.stage >= 0) {
                    ++sum_.cuts;
                    ++sum_.handshakeCuts;
                }
            }
            return;
        }
        link_.send(b);
    }

    // A prompt; `kongTile` is the one concealed-kong candidate it names; `showList` offers
    // show-hand with those allowed discards; `shown`: the seat has shown its hand, its newest
    // tile is the one discard candidate.
    int prompt(int seat, int ops, int kongTile = 0, const std::vector<int>& showList = {}, bool shown = false)
    {
        seq_ = seq_ % 255 + 1;
        QByteArray b = makeBlock(CmdPrompt, 0, bitOf(seat), seq_, {ops, kongTile ? 1 : 0, kongTile, 0});
        b[100] = static_cast<char>(opts_.turnSeconds);
        if (!showList.empty()) {
            b[16] = 1;
            for (std::size_t k = 0; k < showList.size() && k < 14; ++k)
                b[20 + static_cast<int>(k)] = static_cast<char>(showList[k]);
        } else if (shown) {
            b[16] = 4;
        }
        send(b);
        return seq_;
    }

    void draw(int seat)
    {
        const int tile = wall_[next_++];
        hands_[static_cast<std::size_t>(seat)].push_back(tile);
        newest_[static_cast<std::size_t>(seat)] = tile;
        send(makeBlock(CmdDraw, 0, bitOf(seat), 0, {seat == client_ ? tile : 0, 0, 0, 0}));
    }

    void checkSeq(const QByteArray& b, int seq)
    {
        if (u8(b, 7) != seq)
            ++sum_.seqMismatches;
    }

    int clientWait() const { return opts_.turnSeconds * 1000 + 15000; }

    // What the client did on its turn.
    struct ClientMove {
        enum Kind { Discard, Win, Kong } kind = Discard;
        int tile = 0;
        bool showHand = false;         // the discard goes with the client's show-hand
        std::vector<int> coveredTiles; // the triplets it keeps covered
    };

    // The client's turn after a draw or a claim: its discard, its win when `canWin`, or its
    // concealed kong of `kongTile` when that is not 0.
    ClientMove clientTurn(bool canWin, int kongTile)
    {
        const bool shown = shown_[static_cast<std::size_t>(client_)];
        const std::vector<int> showList = opts_.showHand && !shown && !anyShown() ? readyDiscards(client_) : std::vector<int>{};
        const int seq = prompt(client_, (canWin ? OpWin : 0) | (kongTile ? OpConcealedKong : 0), kongTile, showList, shown);
        QElapsedTimer t;
        t.start();
        auto& hand = hands_[static_cast<std::size_t>(client_)];
        ClientMove declared;
        for (;;) {
            const int left = clientWait() - static_cast<int>(t.elapsed());
            const auto b = left > 0 ? link_.await({CmdDiscard, CmdOperation}, left) : std::nullopt;
            if (!b) {
                ++sum_.clientTimeouts;
                link_.say(QStringLiteral("play: the client did not discard in time; its newest tile goes"));
                declared.tile = newest_[static_cast<std::size_t>(client_)];
                return declared;
            }
            checkSeq(*b, seq);
            if (u8(*b, 3) == CmdOperation && u8(*b, 16) == 1 && !showList.empty() && !declared.showHand) {
                // The show-hand declaration with the triplets the client keeps covered.
                declared.showHand = true;
                const int n = std::min(u8(*b, 17), 4);
                for (int k = 0; k < n; ++k) {
                    const int tile = u8(*b, 20 + k);
                    sum_.clientShowHandList.push_back(tile);
                    if (count(hand, tile) >= 3)
                        declared.coveredTiles.push_back(tile);
                }
                sum_.showHand = bitOf(client_);
                link_.say(QStringLiteral("play: the client declares show-hand, %1 triplets covered").arg(declared.coveredTiles.size()));
                if (declared.coveredTiles.empty()) {
                    send(makeBlock(CmdShowHandOpen, 0, bitOf(client_)));
                } else {
                    QByteArray b11 = makeBlock(CmdShowHandCovered, 0, bitOf(client_));
                    b11[16] = 2;
                    int k = 0;
                    for (int tile : showList)
                        if (std::find(declared.coveredTiles.begin(), declared.coveredTiles.end(), tile) == declared.coveredTiles.end() && k < 14)
                            b11[20 + k++] = static_cast<char>(tile);
                    send(b11);
                }
                continue;
            }
            if (u8(*b, 3) == CmdOperation) {
                const int op = u16be(*b, 8);
                if ((op & OpWin) && canWin) {
                    ++sum_.clientClaims;
                    return {ClientMove::Win, 0};
                }
                // The kong request names its tile (flagged) in each value.
                if ((op & OpConcealedKong) && kongTile && (u8(*b, 11) == kongTile || u8(*b, 15) == kongTile)) {
                    ++sum_.clientClaims;
                    ++sum_.clientKongs;
                    return {ClientMove::Kong, kongTile};
                }
                ++sum_.clientPasses;
                continue;
            }
            const int tile = u8(*b, 15);
            if (count(hand, tile) == 0) {
                link_.say(QStringLiteral("play: the client discarded 0x%1, not in its hand; its newest tile goes")
                              .arg(tile, 2, 16, QChar('0')));
                declared.tile = newest_[static_cast<std::size_t>(client_)];
                return declared;
            }
            ++sum_.clientDiscards;
            declared.tile = tile;
            return declared;
        }
    }

    // The client's answer to a claim prompt: the operation it chose of `ops`, else a pass.
    int askClient(int ops)
    {
        const int seq = prompt(client_, ops | OpPass);
        const auto b = link_.await({CmdOperation}, clientWait());
        if (!b) {
            ++sum_.clientTimeouts;
            return OpPass;
        }
        checkSeq(*b, seq);
        const int op = u16be(*b, 8) & ops & (OpWin | OpPung | OpDirectKong);
        if (op == OpWin || op == OpPung || op == OpDirectKong) {
            ++sum_.clientClaims;
            if (op == OpDirectKong)
                ++sum_.clientKongs;
            return op;
        }
        ++sum_.clientPasses;
        return OpPass;
    }

    // The tile a seat played by the server lets go: the one that helps its hand least.
    int botDiscard(int seat) const
    {
        const auto& hand = hands_[static_cast<std::size_t>(seat)];
        int best = hand.front(), bestScore = 1 << 30;
        std::vector<int> sorted = hand;
        std::sort(sorted.begin(), sorted.end());
        for (int t : sorted) {
            int score = 4 * (count(hand, t) - 1);
            if (isSuited(t))
                score += 2 * (count(hand, t - 1) + count(hand, t + 1)) + count(hand, t - 2) + count(hand, t + 2);
            if (score < bestScore) {
                bestScore = score;
                best = t;
            }
        }
        return best;
    }

    bool winsWith(int seat, int tile) const
    {
        std::vector<int> h = hands_[static_cast<std::size_t>(seat)];
        h.push_back(tile);
        return isWinningHand(h);
    }

    void win(int seat, int from, int tile)
    {
        sum_.winner = bitOf(seat);
        sum_.discarder = from >= 0 ? bitOf(from) : 0;
        if (from >= 0)
            hands_[static_cast<std::size_t>(seat)].push_back(tile);
        sevenPairs_ = isSevenPairs(hands_[static_cast<std::size_t>(seat)]);
        send(makeBlock(CmdOperation, 0, bitOf(seat), 0, {OpWin, tile, 0, 0}));
        const int fan = sevenPairs_ ? 4 : 1;
        if (from >= 0) {
            sum_.scores[static_cast<std::size_t>(from)] = -2 * fan * opts_.base;
            sum_.scores[static_cast<std::size_t>(seat)] = 2 * fan * opts_.base;
        } else {
            for (int s = 0; s < 3; ++s)
                sum_.scores[static_cast<std::size_t>(s)] = s == seat ? 4 * fan * opts_.base : -2 * fan * opts_.base;
        }
    }

    void pung(int seat, int tile)
    {
        auto& hand = hands_[static_cast<std::size_t>(seat)];
        removeOne(hand, tile);
        removeOne(hand, tile);
        ++sum_.pungs;
        send(makeBlock(CmdOperation, 0, bitOf(seat), 0, {OpPung, tile, tile, tile}));
        link_.say(QStringLiteral("play: seat %1 pungs 0x%2").arg(bitOf(seat)).arg(tile, 2, 16, QChar('0')));
    }

    // A kong: `op` OpDirectKong (of a discard: three tiles from the hand) or OpConcealedKong
    // (four from the hand); the replacement draw follows.
    void kong(int seat, int op, int tile)
    {
        auto& hand = hands_[static_cast<std::size_t>(seat)];
        for (int k = 0; k < (op == OpConcealedKong ? 4 : 3); ++k)
            removeOne(hand, tile);
        ++sum_.kongs;
        send(makeBlock(CmdOperation, 0, bitOf(seat), 0, {op, tile, tile, tile}));
        link_.say(QStringLiteral("play: seat %1 %2 kong 0x%3")
                      .arg(bitOf(seat))
                      .arg(op == OpConcealedKong ? QStringLiteral("concealed") : QStringLiteral("exposed"))
                      .arg(tile, 2, 16, QChar('0')));
        link_.pause(opts_.paceMs);
        draw(seat);
        ++sum_.draws;
    }

    // The tile a seat holds four of, when kongs are played and a replacement is left.
    int concealedKongTile(int seat) const
    {
        if (!opts_.kongs || next_ >= wall_.size() || shown_[static_cast<std::size_t>(seat)])
            return 0;
        for (int t : hands_[static_cast<std::size_t>(seat)])
            if (count(hands_[static_cast<std::size_t>(seat)], t) == 4)
                return t;
        return 0;
    }

    bool kongTaken_ = false; // the last claim was a kong: its replacement draw has been made
    std::array<bool, 3> shown_{}; // the seats that have shown their hands

    bool anyShown() const { return shown_[0] || shown_[1] || shown_[2]; }

    // The tiles that would complete a hand of 3n + 1 tiles.
    static std::vector<int> waits(const std::vector<int>& hand)
    {
        std::vector<int> out;
        for (int t : tileSet()) {
            if (std::find(out.begin(), out.end(), t) != out.end() || count(hand, t) >= 4)
                continue;
            std::vector<int> h = hand;
            h.push_back(t);
            if (isWinningHand(h))
                out.push_back(t);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The tiles whose discard leaves the seat's hand of 3n + 2 ready, in hand order.
    std::vector<int> readyDiscards(int seat) const
    {
        const auto& hand = hands_[static_cast<std::size_t>(seat)];
        std::vector<int> sorted = hand, out;
        std::sort(sorted.begin(), sorted.end());
        for (int t : sorted) {
            if (std::find(out.begin(), out.end(), t) != out.end())
                continue;
            std::vector<int> rest = hand;
            removeOne(rest, t);
            if (!waits(rest).empty())
                out.push_back(t);
        }
        return out;
    }

    // The show-hand part of a discard: the covered triplets' count, the face-up tiles, and
    // the tiles the hand waits for as the hint list.
    void showHandBytes(QByteArray& b, int seat, const std::vector<int>& coveredTiles)
    {
        std::vector<int> open = hands_[static_cast<std::size_t>(seat)];
        for (int t : coveredTiles)
            for (int k = 0; k < 3; ++k)
                removeOne(open, t);
        std::sort(open.begin(), open.end());
        const std::vector<int> hints = waits(hands_[static_cast<std::size_t>(seat)]);
        b[16] = 1;
        b[17] = static_cast<char>(coveredTiles.size());
        b[18] = static_cast<char>(std::min<std::size_t>(open.size(), 26));
        for (std::size_t k = 0; k < open.size() && k < 26; ++k)
            b[20 + static_cast<int>(k)] = static_cast<char>(open[k]);
        b[46] = static_cast<char>(std::min<std::size_t>(hints.size(), 18));
        for (std::size_t k = 0; k < hints.size() && k < 18; ++k)
            b[47 + static_cast<int>(k)] = static_cast<char>(hints[k]);
    }

    // The claims on a discard, in turn order: wins first, then a pung or, when kongs are
    // played, a kong. Returns the seat that takes the turn by the claim, -1 when nobody
    // claims, -2 when the hand is won.
    int claims(int from, int tile)
    {
        kongTaken_ = false;
        for (int k = 1; k <= 2; ++k) {
            const int s = (from + k) % 3;
            if (!winsWith(s, tile))
                continue;
            const int pungOp = count(hands_[static_cast<std::size_t>(s)], tile) >= 2 && !shown_[static_cast<std::size_t>(s)] ? OpPung : 0;
            if (!asks(s) || askClient(OpWin | pungOp) == OpWin) {
                win(s, from, tile);
                return -2;
            }
        }
        for (int k = 1; k <= 2; ++k) {
            const int s = (from + k) % 3;
            const int held = count(hands_[static_cast<std::size_t>(s)], tile);
            if (held < 2 || shown_[static_cast<std::size_t>(s)])
                continue; // a shown hand takes nothing but a win
            const bool canKong = opts_.kongs && held >= 3 && next_ < wall_.size();
            if (canKong) {
                // A seat played here always kongs; the client chooses.
                const int op = asks(s) ? askClient(OpPung | OpDirectKong) : OpDirectKong;
                if (op == OpDirectKong) {
                    kong(s, OpDirectKong, tile);
                    kongTaken_ = true;
                    return s;
                }
                if (op == OpPung) {
                    pung(s, tile);
                    return s;
                }
                continue;
            }
            const bool takes = asks(s) ? askClient(OpPung) == OpPung : below(3) != 0;
            if (takes) {
                pung(s, tile);
                return s;
            }
        }
        return -1;
    }

    void deal()
    {
        for (int round = 0; round < 3; ++round) {
            for (int k = 0; k < 3; ++k) {
                const int s = (dealer_ + k) % 3;
                std::vector<int> four(wall_.begin() + static_cast<long>(next_), wall_.begin() + static_cast<long>(next_) + 4);
                next_ += 4;
                auto& hand = hands_[static_cast<std::size_t>(s)];
                hand.insert(hand.end(), four.begin(), four.end());
                send(makeBlock(CmdDeal, 0, bitOf(s), 0, s == client_ ? four : std::vector<int>{0, 0, 0, 0}));
            }
            link_.pause(opts_.paceMs);
        }
        for (int k = 0; k < 3; ++k)
            draw((dealer_ + k) % 3);
        draw(dealer_);
    }

    void finish();

    // The piao question: the client is asked (a watcher is not), the other seats choose by
    // the seed, and every seat that chose piao is announced.
    void piao()
    {
        std::array<bool, 3> chose{};
        if (!opts_.watch) {
            QByteArray ask = makeBlock(CmdPiao, 0, bitOf(client_), 0, {0, 1, 0, 0});
            ask[100] = static_cast<char>(opts_.turnSeconds);
            send(ask);
            const auto b = link_.await({CmdPiao}, clientWait());
            sum_.clientAnsweredPiao = b.has_value();
            if (b) {
                if (u8(*b, 15) != 1)
                    link_.say(QStringLiteral("play: the client's piao answer lacks its mark"));
                chose[static_cast<std::size_t>(client_)] = u16be(*b, 10) == 1;
            } else {
                link_.say(QStringLiteral("play: the client did not answer the piao question"));
            }
        }
        for (int s = 0; s < 3; ++s) {
            if (s != client_ || opts_.watch)
                chose[static_cast<std::size_t>(s)] = below(2) != 0;
        }
        for (int k = 0; k < 3; ++k) {
            const int s = (dealer_ + k) % 3;
            if (!chose[static_cast<std::size_t>(s)])
                continue;
            sum_.piaoSeats |= bitOf(s);
            send(makeBlock(CmdPiao, 0, bitOf(s), 0, {0, 0, 0, 1}));
            link_.pause(opts_.paceMs);
        }
    }
};

HandSummary Hand::play()
{
    wall_ = shuffledWall(opts_.seed * 1000003u + static_cast<std::uint32_t>(sum_.hand));
    // From the second hand on the seating notice names the dealer (the first hand's dealer
    // is the table's first); the hand start throws the dice.
    if (sum_.hand > 1) {
        QByteArray seating = makeBlock(CmdContinue, 0, bitOf(dealer_), 0, {0, 0, 0, 2});
        const int reconnectId = 0x5A0000 + sum_.hand;
        for (int k = 0; k < 4; ++k)
            seating[268 + k] = static_cast<char>((reconnectId >> (8 * k)) & 0xFF);
        send(seating);
        link_.pause(opts_.paceMs);
    }
    std::vector<int> dice;
    for (int k = 0; k < 4; ++k)
        dice.push_back(1 + below(6));
    send(makeBlock(CmdHandStart, 0, bitOf(dealer_), 0, dice));
    link_.say(QStringLiteral("play: hand %1, dealer seat %2, dice %3 %4").arg(sum_.hand).arg(bitOf(dealer_)).arg(dice[0]).arg(dice[1]));
    link_.pause(opts_.paceMs * 4);
    if (opts_.piao)
        piao();
    deal();

    int turn = dealer_;
    bool drew = true;
    for (;;) {
        auto& hand = hands_[static_cast<std::size_t>(turn)];
        const bool canWin = drew && isWinningHand(hand);
        const int kongTile = drew ? concealedKongTile(turn) : 0;
        const bool shown = shown_[static_cast<std::size_t>(turn)];
        int tile = 0;
        bool declares = false;
        std::vector<int> coveredTiles;
        if (asks(turn)) {
            const ClientMove m = clientTurn(canWin, kongTile);
            if (m.kind == ClientMove::Win) {
                win(turn, -1, newest_[static_cast<std::size_t>(turn)]);
                break;
            }
            if (m.kind == ClientMove::Kong) {
                kong(turn, OpConcealedKong, m.tile);
                continue;
            }
            tile = m.tile;
            declares = m.showHand;
            coveredTiles = m.coveredTiles;
        } else {
            prompt(turn, (canWin ? OpWin : 0) | (kongTile ? OpConcealedKong : 0), kongTile, {}, shown);
            link_.pause(opts_.paceMs);
            if (canWin) {
                win(turn, -1, newest_[static_cast<std::size_t>(turn)]);
                break;
            }
            if (kongTile) {
                kong(turn, OpConcealedKong, kongTile);
                continue;
            }
            // A shown hand lets its newest tile go; the first other seat whose hand a
            // discard leaves ready shows it.
            tile = shown && drew ? newest_[static_cast<std::size_t>(turn)] : botDiscard(turn);
            if (opts_.showHand && !shown && !anyShown()) {
                std::vector<int> rest = hand;
                removeOne(rest, tile);
                declares = !waits(rest).empty();
            }
        }
        removeOne(hand, tile);
        const int fromHand = drew && tile == newest_[static_cast<std::size_t>(turn)] ? 0 : 1;
        QByteArray discard = makeBlock(CmdDiscard, 0, bitOf(turn), 0, {0, fromHand, 0, tile});
        if (declares) {
            showHandBytes(discard, turn, coveredTiles);
            shown_[static_cast<std::size_t>(turn)] = true;
            sum_.showHand = bitOf(turn);
            link_.say(QStringLiteral("play: seat %1 shows its hand").arg(bitOf(turn)));
        }
        send(discard);
        link_.pause(opts_.paceMs);
        const int taker = claims(turn, tile);
        if (taker == -2)
            break;
        if (taker >= 0) {
            turn = taker;
            drew = kongTaken_;
            link_.pause(opts_.paceMs);
            continue;
        }
        if (next_ >= wall_.size() || (opts_.maxDraws > 0 && sum_.draws >= opts_.maxDraws))
            break; // a drawn hand
        turn = (turn + 1) % 3;
        draw(turn);
        if (++sum_.draws == 12)
            link_.say(QStringLiteral("play: mid-hand, 12 draws"));
        drew = true;
    }
    finish();
    return sum_;
}

// The hands laid open, the settlement, the results and the continue question.
void Hand::finish()
{
    link_.pause(opts_.paceMs);
    for (int s = 0; s < 3; ++s) {
        QByteArray b = makeBlock(CmdReveal, 0, bitOf(s));
        std::vector<int> tiles = hands_[static_cast<std::size_t>(s)];
        const bool wonOnDiscard = sum_.winner == bitOf(s) && sum_.discarder != 0;
        if (wonOnDiscard)
            tiles.pop_back();
        std::sort(tiles.begin(), tiles.end());
        if (wonOnDiscard)
            tiles.push_back(hands_[static_cast<std::size_t>(s)].back());
        for (std::size_t k = 0; k < tiles.size() && k < 18; ++k)
            b[16 + static_cast<int>(k)] = static_cast<char>(tiles[k]);
        send(b);
    }
    link_.pause(opts_.paceMs);
    for (int s = 0; s < 3; ++s) {
        const int amount = sum_.scores[static_cast<std::size_t>(s)];
        QByteArray b = makeBlock(CmdSettle, 0, bitOf(s), 0, {0, 1, 0, 0});
        putI64le(b, 16, amount);
        putI64le(b, 24, amount < 0 ? -amount : amount);
        send(b);
    }
    const bool won = sum_.winner != 0;
    const QByteArray note = gbk(sum_.discarder ? QStringLiteral("点炮胡牌") : QStringLiteral("自摸胡牌"));
    for (int s = 0; s < 3; ++s) {
        const int bit = bitOf(s);
        const int amount = sum_.scores[static_cast<std::size_t>(s)];
        QByteArray b = makeBlock(CmdResult, 0, bit, 0, {0, opts_.base, 0, 1});
        if (sum_.winner == bit)
            b[19] = static_cast<char>(sevenPairs_ ? 4 : 1); // the fan word's pattern
        b[20] = static_cast<char>(sum_.discarder == bit ? 1 : 0);
        b[21] = static_cast<char>(won && sum_.winner == bit && sum_.discarder == 0 ? 1 : 0);
        b[27] = static_cast<char>(dealer_ == s ? 1 : 0);
        b[33] = static_cast<char>(won ? 1 : 0);
        b[34] = static_cast<char>(sum_.winner == bit ? 1 : 0);
        putI64le(b, 36, amount < 0 ? -amount : amount);
        b[44] = static_cast<char>(amount < 0 ? 2 : 1);
        // The win subtotal: the whole amount, no kongs are played here.
        b[103] = static_cast<char>(amount < 0 ? 2 : 1);
        putI64le(b, 106, amount < 0 ? -amount : amount);
        putBytes(b, 45, gbk(titleOf(bit)).left(16));
        if (won)
            putBytes(b, 235, note.left(20));
        send(b);
    }
    link_.say(QStringLiteral("play: hand %1 results sent").arg(sum_.hand));
    link_.pause(opts_.paceMs);
    send(makeBlock(CmdContinue, 0, 0, 0, {0, 0, 0, 0}));
    if (opts_.watch) {
        link_.pause(opts_.paceMs);
        return;
    }
    const auto answer = link_.await({CmdContinue}, opts_.continueWaitMs);
    sum_.continued = answer && u16be(*answer, 14) == 1;
    if (!sum_.continued)
        link_.say(QStringLiteral("play: the client did not continue; the table goes on"));
}

} // namespace

QString HandSummary::text() const
{
    QString end;
    if (winner == 0)
        end = QStringLiteral("drawn");
    else if (discarder == 0)
        end = QStringLiteral("self-drawn win by seat %1").arg(winner);
    else
        end = QStringLiteral("win by seat %1 on the discard of seat %2").arg(winner).arg(discarder);
    return QStringLiteral("hand %1: dealer seat %2, %3 after %4 draws, %5 pungs; scores %6 %7 %8; "
                          "client: %9 discards, %10 passes, %11 claims, %12 timed out, %13 sequence errors, %14")
        .arg(hand)
        .arg(dealer)
        .arg(end)
        .arg(draws)
        .arg(pungs)
        .arg(scores[0])
        .arg(scores[1])
        .arg(scores[2])
        .arg(clientDiscards)
        .arg(clientPasses)
        .arg(clientClaims)
        .arg(clientTimeouts)
        .arg(seqMismatches)
        .arg(continued ? QStringLiteral("continued") : QStringLiteral("did not continue"))
        + (cuts ? QStringLiteral("; %1 link cuts").arg(cuts) : QString())
        + (handshakeCuts ? QStringLiteral(" (%1 in a proxy handshake)").arg(handshakeCuts) : QString())
        + (kongs ? QStringLiteral("; %1 kongs (%2 by the client)").arg(kongs).arg(clientKongs) : QString())
        + (piaoSeats ? QStringLiteral("; piao seats %1").arg(piaoSeats) : QString())
        + (showHand ? QStringLiteral("; show-hand by seat %1").arg(showHand) : QString());
}

std::vector<int> tileSet()
{
    std::vector<int> tiles;
    for (int copy = 0; copy < 4; ++copy) {
        for (int n = 1; n <= 9; ++n) {
            tiles.push_back(0x20 + n);
            tiles.push_back(0x80 + n);
        }
        for (int d = 0x15; d <= 0x17; ++d)
            tiles.push_back(d);
    }
    return tiles;
}

std::vector<int> shuffledWall(std::uint32_t seed)
{
    std::vector<int> tiles = tileSet();
    std::mt19937 g(seed);
    for (std::size_t i = tiles.size() - 1; i > 0; --i)
        std::swap(tiles[i], tiles[g() % (i + 1)]);
    return tiles;
}

bool isWinningHand(std::vector<int> tiles)
{
    if (tiles.size() % 3 != 2)
        return false;
    if (isSevenPairs(tiles))
        return true;
    std::map<int, int> n;
    for (int t : tiles)
        ++n[t];
    for (auto& [t, c] : n) {
        if (c < 2)
            continue;
        c -= 2;
        const bool ok = allMelds(n);
        c += 2;
        if (ok)
            return true;
    }
    return false;
}

std::vector<HandSummary> playHands(PlayLink& link, const PlayOptions& opts)
{
    std::vector<HandSummary> out;
    std::mt19937 rng(opts.seed);
    CutPlan cuts(opts);
    int dealer = static_cast<int>(opts.seed % 3);
    for (int h = 1; h <= opts.hands; ++h) {
        Hand hand(link, opts, rng, h, dealer, cuts);
        out.push_back(hand.play());
        const HandSummary& s = out.back();
        link.say(s.text());
        link.handFinished(s);
        if (s.winner != 0 && s.winner != bitOf(dealer))
            dealer = (dealer + 1) % 3;
    }
    return out;
}

} // namespace cpq::tableserver
