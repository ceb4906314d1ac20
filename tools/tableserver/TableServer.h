#pragma once
// A scripted stand-in for the game server on loopback (127.0.0.1).
//
// A script is plain text, one step a line; "#" starts a comment. Numbers are decimal or
// 0x-hex; bytes are two hex digits each. A step's timeout is a safety net for a client that
// never answers: a step waits at least LeastWaitMs, however short its timeout, so that a
// client on a machine busy with other work is never cut off.
//
//   accept [timeout=ms]            wait for the next connection (the previous one is dropped)
//   expect <cmd> [timeout=ms]      wait for a block with that command (earlier blocks are logged too)
//   expectbytes <n> [timeout=ms]   raw mode only: wait for n more bytes and take them
//   send <cmd> [flag=] [seat=] [seq=] [v=a,b,c,d] [at=off:AB,CD ...] [split=o1,o2] [splitpause=ms]
//                                  send one block; `at` patches bytes at an offset; `split`
//                                  writes it in pieces cut at those offsets, `splitpause`
//                                  apart (default 50 ms)
//   raw <AB> <CD> ... [split=..] [splitpause=ms]   send raw bytes
//   group                          collect the following sends/raws ...
//   flush [split=..] [splitpause=ms]               ... and write them in one go
//   pause <ms>
//   hold [timeout=ms]              wait until the program calls release() (a test's own moment)
//   close                          close the current connection
//   mode raw | mode blocks         how arriving bytes are taken (blocks by default)
//   play <hands> [seed=] [me=] [turn=] [pace=] [draws=] [wait=] [watch=1] [cuts=] [cutseed=] [socks=1]
//        [kongs=1] [piao=1] [showhand=1]
//                                  plays whole hands with the client at seat bit `me`
//                                  (default 2): a seeded shuffle, the other two seats
//                                  played here, prompts of `turn` seconds (default 3),
//                                  `pace` ms between moves (300), a hand drawn after
//                                  `draws` draws (0: the whole wall), `wait` ms for the
//                                  client's continue (30000). Same seed, same hands.
//                                  `watch=1`: the client watches seat `me`, which the
//                                  server plays too. `cuts`: the link is cut up to that
//                                  many times (200 at most), spread over the hands, before,
//                                  inside or after a block, where `cutseed` says. A
//                                  reconnect (command 28) is answered and the blocks the
//                                  client missed are sent again, whole and in order.
//                                  `socks=1`: the client comes through a SOCKS5 proxy that
//                                  this server plays (the script answers the first
//                                  handshake, the hands every reconnect's); a third of the
//                                  cuts then fall inside a reconnect's handshake.
//                                  `kongs=1`: kongs are played: the other seats kong a
//                                  discard they hold three of and a tile they hold four
//                                  of, each followed by its replacement draw, and the
//                                  client is offered both. `piao=1`: each hand starts
//                                  with the piao question (the other seats choose by
//                                  the seed, every piao is announced). `showhand=1`: the
//                                  first seat whose hand a discard leaves ready may show
//                                  it (亮倒), once a hand: another seat does so with that
//                                  discard; the client is offered it in its prompt and
//                                  the server answers its declaration with 10 (all open)
//                                  or 11 (its triplets kept covered, a new list). A shown
//                                  hand claims nothing but a win and lets its newest tile go.
//
// Every block received is logged (and printed when a log stream is set); in raw mode the
// bytes are kept as raw input instead.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "HandPlay.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace cpq::tableserver {

inline constexpr int BlockSize = 272;
inline constexpr int LeastWaitMs = 60000;

struct Step {
    enum Kind { Accept, Expect, ExpectBytes, Send, Raw, Group, Flush, Pause, Hold, Close, Mode, Play };
    Kind kind = Pause;
    int line = 0;
    int number = 0;        // command, byte count or milliseconds
    int timeoutMs = 10000;
    QByteArray bytes;      // what Send and Raw write
    std::vector<int> splits;
    int splitPauseMs = 50;
    bool rawMode = false;  // Mode
    PlayOptions play;      // Play
};

// Parses a script; on an error returns false and says where in `error`.
bool parseScript(const QString& text, std::vector<Step>& steps, QString& error);

// A block: command in bytes 2-3, flag 5, seat 6, seq 7, the four values big-endian in 8-15.
QByteArray makeBlock(int cmd, int flag = 0, int seat = 0, int seq = 0, const std::vector<int>& values = {});

struct ReceivedBlock {
    int connection; // 1 for the first accepted connection, 2 for the next, ...
    QByteArray bytes;
    int command() const { return bytes.size() > 3 ? static_cast<unsigned char>(bytes[3]) : -1; }
};

class TableServer {
public:
    explicit TableServer(std::vector<Step> steps);
    ~TableServer();
    TableServer(const TableServer&) = delete;
    TableServer& operator=(const TableServer&) = delete;

    // Prints every received block and every step to `out` (for the program).
    void setLog(std::FILE* out);

    // Listens on 127.0.0.1 (port 0: any free port) and runs the script in a thread of its own.
    bool start(quint16 port = 0);
    quint16 port() const;

    std::vector<ReceivedBlock> blocks() const;
    // The bytes of the blocks received with the command, oldest first.
    std::vector<QByteArray> received(int cmd) const;
    std::vector<int> commands() const;
    QByteArray rawReceived() const;
    int connections() const;
    // The index of the step the script waits in (the count of steps when finished).
    int currentStep() const;
    bool finished() const;
    QString failure() const; // empty while all went well
    // What the hands of `play` steps did, one entry per finished hand.
    std::vector<HandSummary> hands() const;
    std::size_t handsFinished() const;
    // Every block the hands sent, in order (after a cut, what was sent again counts once).
    std::vector<QByteArray> played() const;
    // The proxy handshakes of reconnects that the hands cut.
    int handshakeCuts() const;
    // For long runs: false keeps neither the hands' blocks nor the received blocks they took
    // (blocks() and played() then hold only what is recent, hands() only the last hand).
    void keepHistory(bool keep);

    // True while the hands wait for a block of the client, have sent everything they had and
    // have read all of the `clientBytesSent` the client wrote: until the client writes again,
    // nothing comes from here (a test may run the client's clock without waiting).
    bool waitsForClient(qint64 clientBytesSent) const;

    // Lets the script go on past its next `hold` step (or the one it waits in).
    void release();

    // Waits (at most ms) until the script has finished.
    bool waitFinished(int ms) const;
    // Waits (at most ms) until a block with the command has been received; returns it.
    bool waitForBlock(int cmd, int ms, QByteArray* block = nullptr) const;

    struct Impl;

private:
    std::unique_ptr<Impl> d_;
};

} // namespace cpq::tableserver
