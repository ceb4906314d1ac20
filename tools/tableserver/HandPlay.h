#pragma once
// Whole hands at the scripted table: a seeded shuffle of the 84 tiles dealt to the three
// seats, the two other seats played by the server, the client's discards and claims
// answered, and each hand ended with a win or a drawn hand, its settlement, results and the
// continue question. A test peer, not a game server: it knows just enough of the rules to
// play plausible hands (pungs, kongs when asked for, plain wins and seven pairs, no chows).
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace cpq::tableserver {

struct PlayOptions {
    std::uint32_t seed = 1;
    int hands = 1;
    int clientSeat = 2;      // the client's seat bit
    int turnSeconds = 3;     // the countdown of every prompt
    int paceMs = 300;        // between the other seats' moves
    int maxDraws = 0;        // a hand with this many draws after the deal ends drawn (0: the whole wall)
    int continueWaitMs = 30000;
    int base = 10;           // the room's base stake
    bool watch = false;      // the client watches seat `clientSeat`: the server plays it too
    int cuts = 0;            // link cuts spread over the hands, at points the cut seed picks
    std::uint32_t cutSeed = 1;
    bool socks = false;      // the client comes through a SOCKS5 proxy that the server plays:
                             // every reconnect starts with its handshake, and about a third of
                             // the cuts fall inside one
    bool kongs = false;      // exposed kongs on a discard and concealed kongs, each with its
                             // replacement draw; the client is offered them
    bool piao = false;       // the piao question at each hand's start
    bool showHand = false;   // a ready seat may show its hand, once a hand (the client is offered it)
};

struct HandSummary {
    int hand = 0;
    int dealer = 0;          // seat bit
    int winner = 0;          // seat bit, 0 for a drawn hand
    int discarder = 0;       // seat bit of the seat whose discard won, 0 when self-drawn or drawn
    int draws = 0;           // draws after the deal
    int pungs = 0;
    std::array<int, 3> scores{}; // by seat index (bits 1, 2, 4)
    int clientDiscards = 0;
    int clientPasses = 0;
    int clientClaims = 0;
    int clientTimeouts = 0;  // turns the server had to play for the client
    int seqMismatches = 0;   // client blocks whose sequence byte was not the prompt's
    bool continued = false;  // the client asked for the next hand
    int cuts = 0;            // link cuts made in the hand
    int handshakeCuts = 0;   // of them, cuts inside a reconnect's proxy handshake
    int kongs = 0;           // exposed and concealed, all seats
    int clientKongs = 0;
    int piaoSeats = 0;       // seat bits of the seats that chose piao
    bool clientAnsweredPiao = false;
    int showHand = 0;        // seat bit of the seat that showed its hand, 0 for none
    std::vector<int> clientShowHandList; // the triplets the client's declaration named
    QString text() const;
};

// Where the proxy handshake of the reconnect after a cut is cut in turn, after a stall of
// `stallMs`: on the greeting (stage 0), on the authentication (1), on the connect request (2),
// each before its reply, or inside the connect reply after `at` of its 10 bytes (3).
struct HandshakeCut {
    int stage = -1; // -1: the handshake runs through
    int at = 0;
    int stallMs = 0;
};

// What the hands need of the connection. Every wait is bounded.
class PlayLink {
public:
    // Where a block's sending cuts the link: before it, inside it (after `at` bytes), after it.
    enum class Cut { Before, Inside, After };

    virtual ~PlayLink() = default;
    virtual void send(const QByteArray& block) = 0;
    // Sends the block and cuts the link there; false when the link was down already (the
    // block is sent, nothing is cut). Blocks that do not reach the client are sent again,
    // whole and in order, once it has reconnected. `handshake` is for a client that comes
    // through the proxy: its next reconnect's handshake.
    virtual bool sendCut(const QByteArray& block, Cut, int /*at*/, HandshakeCut /*handshake*/ = {})
    {
        send(block);
        return true;
    }
    virtual void pause(int ms) = 0;
    // The next block from the client whose command is one of `cmds`; none after `ms`.
    virtual std::optional<QByteArray> await(const std::vector<int>& cmds, int ms) = 0;
    virtual void say(const QString& line) = 0;
    virtual void handFinished(const HandSummary&) {}
};

// The 84 tiles of the table: bamboo and dots 1-9 and the three dragons, four of each.
std::vector<int> tileSet();
// The tiles in the order the seed gives them.
std::vector<int> shuffledWall(std::uint32_t seed);
// Whether the tiles (3n + 2 of them) make four-melds-and-a-pair shapes or seven pairs.
bool isWinningHand(std::vector<int> tiles);

// Plays opts.hands hands over the link and returns what each did.
std::vector<HandSummary> playHands(PlayLink& link, const PlayOptions& opts);

} // namespace cpq::tableserver
