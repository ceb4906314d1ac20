/*
 * Runs a scripted TCP peer for testing a client. The script is parsed into Step values, and a
 * thread of its own works through them on its own event loop, against one localhost listener.
 * Incoming bytes are cut into BlockSize blocks, logged, and kept in one list. Expect steps search
 * that list from one index and the hands' await from another. A play step hands the connection to
 * playHands through PlayLink, which adds link cuts with a backlog that is sent again once the
 * reconnect block (28) is answered with block 29, optionally behind a SOCKS5 handshake played
 * here. The public accessors read the shared state under one mutex, whose wait condition wakes
 * callers when steps advance, blocks arrive, hands finish or the script ends.
 */
#include "TableServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <deque>
#include <utility>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace cpq::tableserver {
namespace {

// Parses decimal, or hex after a "0x" prefix in any case. A "-0x" form is tried only when that
// first parse fails: "-0x1A" fails as decimal and then gives -26, while "-12" is read as decimal.
bool toInt(const QString& s, int& out)
{
    bool ok = false;
    out = s.startsWith("0x", Qt::CaseInsensitive) ? s.mid(2).toInt(&ok, 16) : s.toInt(&ok, 10);
    if (!ok && s.startsWith("-0x", Qt::CaseInsensitive)) {
        out = -s.mid(3).toInt(&ok, 16);
    }
    return ok;
}

// Splits on commas and skips empty parts, so "1,,2" gives {1, 2} and an empty string gives an
// empty list and true. The first bad part returns false and leaves `out` partly filled.
bool toIntList(const QString& s, std::vector<int>& out)
{
    out.clear();
    for (const QString& part : s.split(',', Qt::SkipEmptyParts)) {
        int v = 0;
        if (!toInt(part, v))
            return false;
        out.push_back(v);
    }
    return true;
}

// Appends to `out` without clearing it. Each word must be one or two hex digits from 00 to FF:
// "7f" gives 0x7F, while "100" and "-1" are rejected.
bool toHexBytes(const QStringList& parts, QByteArray& out)
{
    for (const QString& p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok, 16);
        if (!ok || v < 0 || v > 255 || p.size() > 2)
            return false;
        out.append(static_cast<char>(v));
    }
    return true;
}

// Formats `n` bytes from `from`, stopping at the array's end, as uppercase two-digit hex joined by
// spaces; {0x0A, 0xFF} gives "0A FF".
QString hex(const QByteArray& b, int from, int n)
{
    QStringList out;
    for (int i = from; i < from + n && i < b.size(); ++i)
        out << QString("%1").arg(static_cast<unsigned char>(b[i]), 2, 16, QChar('0')).toUpper();
    return out.join(' ');
}

} // namespace

// Builds a zero-filled block. The command goes big-endian in bytes 2-3, flag, seat and seq take
// one byte each at 5-7, and up to four values take big-endian 16-bit fields at 8-15. Values past
// the fourth are ignored and each is masked to 16 bits, so -1 becomes FF FF and cmd 29 gives byte
// 2 = 00, byte 3 = 1D.
QByteArray makeBlock(int cmd, int flag, int seat, int seq, const std::vector<int>& values)
{
    QByteArray b(BlockSize, '\0');
    b[2] = static_cast<char>((cmd >> 8) & 0xFF);
    b[3] = static_cast<char>(cmd & 0xFF);
    b[5] = static_cast<char>(flag & 0xFF);
    b[6] = static_cast<char>(seat & 0xFF);
    b[7] = static_cast<char>(seq & 0xFF);
    for (size_t i = 0; i < values.size() && i < 4; ++i) {
        const int v = values[i] & 0xFFFF;
        b[static_cast<int>(8 + 2 * i)] = static_cast<char>(v >> 8);
        b[static_cast<int>(9 + 2 * i)] = static_cast<char>(v & 0xFF);
    }
    return b;
}

// Makes one step per non-empty line. Each word after the verb is either positional or a key=value
// pair with its key lowercased. On the first bad line it sets `error` to "line N: why" and returns
// false, and `steps` keeps the steps parsed before it.
bool parseScript(const QString& text, std::vector<Step>& steps, QString& error)
{
    steps.clear();
    const QStringList lines = text.split('\n');
    for (int ln = 0; ln < lines.size(); ++ln) {
        QString line = lines[ln];
        // Everything after '#' is dropped, inside values too.
        const int hash = line.indexOf('#');
        if (hash >= 0)
            line.truncate(hash);
        const QStringList words = line.simplified().split(' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        auto fail = [&](const QString& why) {
            error = QString("line %1: %2").arg(ln + 1).arg(why);
            return false;
        };
        Step st;
        st.line = ln + 1;
        const QString verb = words[0].toLower();
        QStringList positional;
        std::vector<std::pair<QString, QString>> keys;
        for (int i = 1; i < words.size(); ++i) {
            const int eq = words[i].indexOf('=');
            // A word that starts with '=' has eq == 0 and so counts as positional.
            if (eq > 0)
                keys.emplace_back(words[i].left(eq).toLower(), words[i].mid(eq + 1));
            else
                positional << words[i];
        }
        // A play step takes exactly one positional count of at least 1 and only its own options,
        // each a non-negative integer. An option outside its range, such as me=3, turn=100 or
        // cuts=201, fails as a bad option.
        if (verb == "play") {
            st.kind = Step::Play;
            if (positional.size() != 1 || !toInt(positional[0], st.play.hands) || st.play.hands < 1)
                return fail("play needs a number of hands");
            for (const auto& [k, v] : keys) {
                int n = 0;
                if (!toInt(v, n) || n < 0)
                    return fail("bad option " + k + "=" + v);
                if (k == "seed")
                    st.play.seed = static_cast<std::uint32_t>(n);
                else if (k == "me" && (n == 1 || n == 2 || n == 4))
                    st.play.clientSeat = n;
                else if (k == "turn" && n >= 1 && n <= 99)
                    st.play.turnSeconds = n;
                else if (k == "pace")
                    st.play.paceMs = n;
                else if (k == "draws")
                    st.play.maxDraws = n;
                else if (k == "wait")
                    st.play.continueWaitMs = n;
                else if (k == "watch")
                    st.play.watch = n != 0;
                else if (k == "cuts" && n <= 200)
                    st.play.cuts = n;
                else if (k == "cutseed")
                    st.play.cutSeed = static_cast<std::uint32_t>(n);
                else if (k == "socks")
                    st.play.socks = n != 0;
                else if (k == "kongs")
                    st.play.kongs = n != 0;
                else if (k == "piao")
                    st.play.piao = n != 0;
                else if (k == "showhand")
                    st.play.showHand = n != 0;
                else
                    return fail("bad option " + k + "=" + v);
            }
            steps.push_back(st);
            continue;
        }
        // Every other verb shares this one option set. Options the verb does not use are still
        // parsed but have no effect; flag= on an expect step, for one, is read and dropped.
        int flag = 0, seat = 0, seq = 0;
        std::vector<int> values;
        std::vector<std::pair<int, QByteArray>> patches;
        for (const auto& [k, v] : keys) {
            int n = 0;
            if (k == "timeout" && toInt(v, n))
                st.timeoutMs = n;
            else if (k == "splitpause" && toInt(v, n))
                st.splitPauseMs = n;
            else if (k == "split" && toIntList(v, st.splits))
                ;
            else if (k == "flag" && toInt(v, n))
                flag = n;
            else if (k == "seat" && toInt(v, n))
                seat = n;
            else if (k == "seq" && toInt(v, n))
                seq = n;
            else if (k == "v" && toIntList(v, values) && values.size() <= 4)
                ;
            else if (k == "at") {
                // at=OFF:HH,HH patches hex bytes into the sent block at OFF, and the patch must
                // end inside BlockSize. For example, at=8:00,2A sets bytes 8 and 9 to 00 2A.
                const int colon = v.indexOf(':');
                int off = 0;
                QByteArray bytes;
                if (colon <= 0 || !toInt(v.left(colon), off) || !toHexBytes(v.mid(colon + 1).split(','), bytes) ||
                    off < 0 || off + bytes.size() > BlockSize)
                    return fail("bad at=" + v);
                patches.emplace_back(off, bytes);
            } else
                return fail("bad option " + k + "=" + v);
        }
        // accept, group, flush, hold and close ignore any positional words.
        if (verb == "accept") {
            st.kind = Step::Accept;
        } else if (verb == "expect" || verb == "expectbytes" || verb == "pause") {
            st.kind = verb == "expect" ? Step::Expect : verb == "pause" ? Step::Pause : Step::ExpectBytes;
            if (positional.size() != 1 || !toInt(positional[0], st.number))
                return fail(verb + " needs one number");
        } else if (verb == "send") {
            st.kind = Step::Send;
            int cmd = 0;
            if (positional.size() != 1 || !toInt(positional[0], cmd))
                return fail("send needs a command");
            st.number = cmd;
            st.bytes = makeBlock(cmd, flag, seat, seq, values);
            // Patches are applied after the block is built and in script order, so they override
            // flag, seat, seq and v, and a later patch overwrites an earlier one where they
            // overlap.
            for (const auto& [off, bytes] : patches)
                st.bytes.replace(off, bytes.size(), bytes);
        } else if (verb == "raw") {
            st.kind = Step::Raw;
            // raw takes its bytes as positional hex words, as in "raw 05 02 00".
            if (positional.isEmpty() || !toHexBytes(positional, st.bytes))
                return fail("raw needs hex bytes");
        } else if (verb == "group") {
            st.kind = Step::Group;
        } else if (verb == "flush") {
            st.kind = Step::Flush;
        } else if (verb == "hold") {
            st.kind = Step::Hold;
        } else if (verb == "close") {
            st.kind = Step::Close;
        } else if (verb == "mode") {
            st.kind = Step::Mode;
            if (positional.size() != 1 || (positional[0] != "raw" && positional[0] != "blocks"))
                return fail("mode raw or mode blocks");
            st.rawMode = positional[0] == "raw";
        } else {
            return fail("unknown step " + verb);
        }
        // Checked for every verb, although only the writing steps use the offsets.
        for (int s : st.splits)
            if (s <= 0)
                return fail("split offsets must be positive");
        steps.push_back(st);
    }
    return true;
}

// Everything below runs in the server's own thread, except the accessors, which lock.
struct TableServer::Impl : QThread, PlayLink {
    // Set by the constructor before the thread starts, and only read afterwards.
    std::vector<Step> steps;
    std::FILE* log = nullptr;
    // 0 lets the system pick a free port, which port() then reports.
    quint16 wantedPort = 0;

    // Guards the fields read by the public accessors, up to awaitingClient.
    mutable QMutex mu;
    // Woken when started, a step, a received block, a finished hand or the script's end changes.
    mutable QWaitCondition changed;
    quint16 boundPort = 0;
    bool started = false;
    bool listening = false;
    // Every whole block from every connection, in arrival order, each tagged with its connection
    // number.
    std::vector<ReceivedBlock> received;
    // The bytes taken by expectbytes steps.
    QByteArray raw;
    // Counts accepted connections; it is also the number of the current one.
    int connectionCount = 0;
    int stepIndex = 0;
    bool done = false;
    QString failure;
    std::vector<HandSummary> summaries;
    std::size_t handsFinished = 0;
    std::size_t playFrom = 0; // received blocks before this index are taken by the hands
    std::vector<QByteArray> played; // every block the hands sent, in order
    std::atomic<bool> keepHistory{true}; // false: blocks are dropped once the hands took them
    std::vector<QByteArray> backlog; // blocks held while the hands' link is cut
    // True from a cut, or from a lost link that send() notices, until answerReconnect answers
    // block 28. While it is true, send() only appends to `backlog`.
    bool linkCut = false;
    bool socks = false;              // the hands' client comes through the proxy played here
    HandshakeCut handshakeCut;       // for the next reconnect's proxy handshake
    int handshakeCuts = 0;
    qint64 bytesTaken = 0;           // every byte read from the client's connections
    bool awaitingClient = false;     // the hands wait for the client and have nothing to send

    // Thread-local objects.
    QTcpServer* server = nullptr;
    // A QPointer, so it reads null once the socket object is gone.
    QPointer<QTcpSocket> conn;
    // Bytes read but not yet a whole block in blocks mode, or not yet consumed in raw mode.
    QByteArray pending;
    bool rawMode = false;
    // Between a group step and its flush, send and raw bytes collect in groupBuf instead of going
    // out.
    bool grouping = false;
    QByteArray groupBuf;
    size_t expectFrom = 0; // blocks before this index have been matched already
    // One timer serves whichever step waits. When it fires, the script fails with that step's
    // line.
    QTimer* timeout = nullptr;
    // Set by waitFor. The newConnection, readyRead and release paths advance a step only while it
    // is true.
    bool waiting = false;
    int releases = 0; // release() calls that no hold step has taken yet
    // The context of this thread's connections and timers. Its lambdas run on this thread and are
    // disconnected when run() returns.
    QObject* ctx = nullptr;

    // Flushes after every line so the log stays complete whenever the process stops.
    void logLine(const QString& s)
    {
        if (log) {
            std::fprintf(log, "%s\n", s.toUtf8().constData());
            std::fflush(log);
        }
    }

    void run() override
    {
        // The server, context and timer live on this stack, so the pointers kept to them are valid
        // only while run() is running.
        QTcpServer srv;
        QObject context;
        QTimer to;
        to.setSingleShot(true);
        server = &srv;
        ctx = &context;
        timeout = &to;
        QObject::connect(&to, &QTimer::timeout, &context, [this] {
            finish(QString("line %1: timed out").arg(steps[stepIndex].line));
        });
        // A connection that arrives while no accept step waits stays pending. A later accept step
        // or answerReconnect takes it.
        QObject::connect(&srv, &QTcpServer::newConnection, &context, [this] {
            if (waiting && stepIndex < static_cast<int>(steps.size()) && steps[stepIndex].kind == Step::Accept)
                advance();
        });
        // The result is handed to start() through started and listening. If listening fails, the
        // thread ends without an event loop.
        const bool ok = srv.listen(QHostAddress::LocalHost, wantedPort);
        {
            QMutexLocker l(&mu);
            listening = ok;
            boundPort = srv.serverPort();
            started = true;
            changed.wakeAll();
        }
        if (!ok)
            return;
        // Queued, so the first step runs inside exec().
        QTimer::singleShot(0, &context, [this] { next(); });
        exec();
        // Reached after the destructor's quit() ends exec().
        if (conn)
            conn->abort();
        server = nullptr;
    }

    // Only the first call has effect. An empty `why` means success. It moves stepIndex past the
    // end, so poke, released and currentStep all see a finished script.
    void finish(const QString& why)
    {
        timeout->stop();
        QMutexLocker l(&mu);
        if (done)
            return;
        done = true;
        failure = why;
        stepIndex = static_cast<int>(steps.size());
        changed.wakeAll();
        if (!why.isEmpty())
            say("FAILED " + why);
        else
            say("script finished");
    }

    void setStep(int i)
    {
        QMutexLocker l(&mu);
        stepIndex = i;
        changed.wakeAll();
    }

    // Acknowledges what the client sends at once rather than with the system's delay: a
    // client that writes two blocks in a row then has the second go out without waiting for
    // the first one's acknowledgement. The system falls back to delaying after a while, so
    // this is asked again after every read.
    void quickAck()
    {
        // Skipped while no socket is open.
        const int on = 1;
        if (conn && conn->socketDescriptor() >= 0)
            ::setsockopt(static_cast<int>(conn->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
    }

    // Takes what arrived: whole blocks into the log (blocks mode) or raw bytes.
    void takeInput()
    {
        // Every non-empty read clears awaitingClient and adds to bytesTaken, which waitsForClient
        // compares with the client's count. In blocks mode, pending is cut into BlockSize blocks
        // and a shorter rest waits for the next read. The log line shows the command, the flag,
        // seat and seq bytes, bytes 8-15, 260-261 and 268-271, and hex() clamps at the block's
        // end.
        if (!conn)
            return;
        const QByteArray in = conn->readAll();
        quickAck();
        if (!in.isEmpty()) {
            QMutexLocker l(&mu);
            bytesTaken += in.size();
            awaitingClient = false;
        }
        // In raw mode the bytes stay here for expectbytes steps or the proxy handshake to consume.
        pending += in;
        if (rawMode)
            return;
        while (pending.size() >= BlockSize) {
            ReceivedBlock b{connectionCount, pending.left(BlockSize)};
            pending.remove(0, BlockSize);
            say(QString("recv #%1 cmd %2 flag %3 seat %4 seq %5 values %6 stamp %7 tail %8")
                    .arg(b.connection)
                    .arg(b.command())
                    .arg(static_cast<unsigned char>(b.bytes[5]))
                    .arg(static_cast<unsigned char>(b.bytes[6]))
                    .arg(static_cast<unsigned char>(b.bytes[7]))
                    .arg(hex(b.bytes, 8, 8))
                    .arg(hex(b.bytes, 260, 2))
                    .arg(hex(b.bytes, 268, 4)));
            QMutexLocker l(&mu);
            received.push_back(b);
            changed.wakeAll();
        }
    }

    // Expect finds the first block with the step's command from expectFrom on and jumps past it,
    // so blocks skipped before it are never matched. With commands [5, 7, 5], two "expect 5" steps
    // match index 0 and then index 2. ExpectBytes moves `number` bytes from pending into raw once
    // that many are there.
    bool expectMet(const Step& st)
    {
        QMutexLocker l(&mu);
        if (st.kind == Step::Expect) {
            for (size_t i = expectFrom; i < received.size(); ++i) {
                if (received[i].command() == st.number) {
                    expectFrom = i + 1;
                    return true;
                }
            }
            return false;
        }
        // ExpectBytes
        if (pending.size() < st.number)
            return false;
        raw += pending.left(st.number);
        pending.remove(0, st.number);
        changed.wakeAll();
        return true;
    }

    // Replaces the current connection: the old socket is aborted and deleted later. pending is
    // cleared so the two links' bytes never mix, and expectFrom moves to the end so expect steps
    // match only blocks of the new connection. The handlers compare `s` with conn, so late signals
    // from a replaced socket do nothing.
    void attach(QTcpSocket* s)
    {
        if (conn) {
            conn->abort();
            conn->deleteLater();
        }
        conn = s;
        // Each block goes out as it is written: no block waits for the client's
        // acknowledgement of the one before.
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        pending.clear();
        quickAck();
        {
            QMutexLocker l(&mu);
            ++connectionCount;
            expectFrom = received.size();
        }
        say(QString("accepted connection %1").arg(connectionCount));
        QObject::connect(s, &QTcpSocket::readyRead, ctx, [this, s] {
            if (s != conn)
                return;
            takeInput();
            poke();
        });
        QObject::connect(s, &QTcpSocket::disconnected, ctx, [this, s] {
            if (s == conn)
                say("peer closed");
        });
    }

    // Re-checks a waiting expect step after input.
    void poke()
    {
        // Only an expect or expectbytes step that is actually waiting is re-checked.
        if (!waiting || stepIndex >= static_cast<int>(steps.size()))
            return;
        const Step& st = steps[stepIndex];
        if ((st.kind == Step::Expect || st.kind == Step::ExpectBytes) && expectMet(st))
            advance();
    }

    // A release that finds no hold step waiting is banked in `releases` for a later hold step.
    // release() may therefore come before or after the hold is reached.
    void released()
    {
        ++releases;
        if (waiting && stepIndex < static_cast<int>(steps.size()) && steps[stepIndex].kind == Step::Hold) {
            --releases;
            advance();
        }
    }

    // For accept, it takes the pending connection and reads whatever already arrived on it. Then
    // the script goes on with the next step.
    void advance()
    {
        waiting = false;
        timeout->stop();
        const Step& st = steps[stepIndex];
        if (st.kind == Step::Accept) {
            QTcpSocket* s = server->nextPendingConnection();
            if (s)
                attach(s);
            takeInput();
        }
        setStep(stepIndex + 1);
        next();
    }

    void waitFor(const Step& st)
    {
        waiting = true;
        // Waits at least LeastWaitMs, however small the step's timeout.
        timeout->start(std::max(st.timeoutMs, LeastWaitMs));
    }

    // Writes bytes in pieces cut at `splits`, `pause` ms apart, then goes on with the script.
    void writePieces(const QByteArray& bytes, const std::vector<int>& splits, int pauseMs)
    {
        std::vector<QByteArray> pieces;
        int from = 0;
        for (int cut : splits) {
            if (cut > from && cut < bytes.size()) {
                pieces.push_back(bytes.mid(from, cut - from));
                from = cut;
            }
        }
        pieces.push_back(bytes.mid(from));
        writeNext(std::make_shared<std::deque<QByteArray>>(pieces.begin(), pieces.end()), pauseMs);
    }

    // The shared deque keeps the rest alive for the timer's lambda. Pauses come only between
    // pieces, and the script advances right after the last one. Without a connection, pieces are
    // dropped but the script still advances.
    void writeNext(std::shared_ptr<std::deque<QByteArray>> rest, int pauseMs)
    {
        if (conn && !rest->empty()) {
            conn->write(rest->front());
            conn->flush();
        }
        rest->pop_front();
        if (rest->empty()) {
            setStep(stepIndex + 1);
            next();
            return;
        }
        QTimer::singleShot(pauseMs, ctx, [this, rest, pauseMs] { writeNext(rest, pauseMs); });
    }

    // PlayLink: the hands' view of the connection.
    void record(const QByteArray& block)
    {
        // With history off, nothing is added and `played` keeps what it had.
        if (!keepHistory)
            return;
        QMutexLocker l(&mu);
        played.push_back(block);
    }

    // Without a history, what the hands have taken of the received blocks is dropped.
    void dropTaken()
    {
        // Called with mu held. expectFrom shifts by the erased count so script expects still point
        // at the same blocks: with playFrom 10, an expectFrom of 12 becomes 2 and one of 6 becomes
        // 0.
        if (keepHistory || playFrom == 0)
            return;
        received.erase(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(playFrom));
        expectFrom = expectFrom > playFrom ? expectFrom - playFrom : 0;
        playFrom = 0;
    }

    void send(const QByteArray& block) override
    {
        // Every block is recorded, including held ones, so `played` stays in the hands' order.
        record(block);
        // A link the client lost by itself is held like a cut one until it reconnects.
        if (!linkCut && conn && conn->state() != QAbstractSocket::ConnectedState)
            linkCut = true;
        if (linkCut) {
            backlog.push_back(block);
            return;
        }
        if (conn) {
            conn->write(block);
            conn->flush();
        }
    }

    // On a link that is already down it acts as send(), holding the block, and returns false.
    // Before writes nothing and holds the block. Inside writes `at` bytes and holds the whole
    // block for resending. After writes the whole block and holds nothing. `handshake` is kept for
    // the next reconnect's proxy handshake.
    bool sendCut(const QByteArray& block, Cut how, int at, HandshakeCut handshake) override
    {
        if (linkCut || !conn || conn->state() != QAbstractSocket::ConnectedState) {
            send(block);
            return false;
        }
        record(block);
        // Indexed in Cut's order: Before, Inside, After.
        static const char* const kinds[] = {"before", "inside", "after"};
        say(QString("play: link cut %1 a block of cmd %2%3")
                .arg(kinds[static_cast<int>(how)])
                .arg(static_cast<unsigned char>(block[3]))
                .arg(how == Cut::Inside ? QString(" after %1 bytes").arg(at) : QString()));
        if (how == Cut::Inside)
            conn->write(block.left(at));
        else if (how == Cut::After)
            conn->write(block);
        if (how != Cut::After)
            backlog.push_back(block);
        conn->flush();
        // What was written still goes out before the close.
        conn->disconnectFromHost();
        linkCut = true;
        handshakeCut = handshake;
        return true;
    }

    // Runs the thread's events for at most ms, or until a block arrives.
    void runEvents(int ms, bool untilInput)
    {
        QEventLoop loop;
        QTimer t;
        t.setSingleShot(true);
        QObject::connect(&t, &QTimer::timeout, &loop, &QEventLoop::quit);
        QMetaObject::Connection c;
        if (untilInput && conn)
            c = QObject::connect(conn.data(), &QTcpSocket::readyRead, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QMetaObject::Connection a = QObject::connect(server, &QTcpServer::newConnection, &loop, &QEventLoop::quit);
        t.start(std::max(ms, 0));
        loop.exec();
        QObject::disconnect(c);
        QObject::disconnect(a);
        takeInput();
        answerReconnect();
    }

    // Runs the thread's events for a while, nothing else.
    static void spin(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Waits (at most LeastWaitMs) until `n` raw bytes are pending; false when the link went
    // first.
    bool rawBytes(int n)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            takeInput();
            if (pending.size() >= n)
                return true;
            if (!conn || conn->state() != QAbstractSocket::ConnectedState || t.elapsed() > LeastWaitMs)
                return false;
            spin(5);
        }
    }

    // The proxy's side of a reconnect's SOCKS5 handshake (user name and password, the
    // connect request for an IPv4 address), or its cut where the plan says. True when it
    // ran through; what came after it stays pending.
    bool proxyHandshake()
    {
        const HandshakeCut cut = std::exchange(handshakeCut, HandshakeCut{});
        rawMode = true;
        auto cutHere = [&](int stage, const QByteArray& partial = {}) {
            if (cut.stage != stage)
                return false;
            if (cut.stallMs > 0)
                spin(cut.stallMs);
            static const char* const where[] = {"on the greeting", "on the authentication", "on the connect request",
                                                "inside the connect reply"};
            say(QString("play: proxy handshake cut %1%2 after a stall of %3 ms")
                    .arg(where[stage])
                    .arg(stage == 3 ? QString(" after %1 bytes").arg(partial.size()) : QString())
                    .arg(cut.stallMs));
            if (conn) {
                conn->write(partial);
                conn->flush();
                conn->disconnectFromHost();
            }
            QMutexLocker l(&mu);
            ++handshakeCuts;
            return true;
        };
        auto reply = [&](const QByteArray& b) {
            conn->write(b);
            conn->flush();
        };
        bool ok = rawBytes(4) && pending.startsWith(QByteArray("\x05\x02", 2));
        if (ok) {
            pending.remove(0, 4);
            // A cut leaves rawMode set; answerReconnect turns it off again.
            if (cutHere(0))
                return false;
            reply(QByteArray("\x05\x02", 2));
            ok = rawBytes(2);
        }
        if (ok) {
            // The authentication request is version, user-name length, name, password-length,
            // password. User "ab" with password "xyz" is 01 02 a b 03 x y z, so 5 bytes are needed
            // to read the password length and 3 + 2 + 3 = 8 bytes in all.
            const int user = static_cast<unsigned char>(pending[1]);
            ok = rawBytes(2 + user + 1);
            const int password = ok ? static_cast<unsigned char>(pending[2 + user]) : 0;
            ok = ok && rawBytes(3 + user + password);
            if (ok) {
                pending.remove(0, 3 + user + password);
                if (cutHere(1))
                    return false;
                reply(QByteArray("\x01\x00", 2));
                // The IPv4 connect request is 10 bytes, with the port in its last two.
                ok = rawBytes(10);
            }
        }
        if (ok) {
            const QByteArray port = pending.mid(8, 2);
            pending.remove(0, 10);
            const QByteArray answer = QByteArray("\x05\x00\x00\x01\x7f\x00\x00\x01", 8) + port;
            // Stage 3 writes only the first cut.at bytes of the 10-byte answer before closing:
            // at=4 sends 05 00 00 01. An `at` of 10 or more sends all 10 bytes.
            if (cutHere(2) || cutHere(3, answer.left(cut.at)))
                return false;
            reply(answer);
        }
        rawMode = false;
        if (!ok) {
            say("play: the proxy handshake did not come through");
            return false;
        }
        // Back in blocks mode, the bytes that followed the handshake, such as the reconnect block,
        // are cut into blocks.
        takeInput();
        return true;
    }

    // A client that lost its link comes back with the reconnect block (through the proxy's
    // handshake when it uses one): it gets the reply and the hands go on.
    void answerReconnect()
    {
        if (!server->hasPendingConnections())
            return;
        attach(server->nextPendingConnection());
        if (socks && !proxyHandshake()) {
            rawMode = false;
            return;
        }
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < LeastWaitMs) {
            {
                QMutexLocker l(&mu);
                for (std::size_t i = playFrom; i < received.size(); ++i) {
                    if (received[i].connection == connectionCount && received[i].command() == 28) {
                        // Block 28 and every block before it are taken away from the hands' await.
                        playFrom = i + 1;
                        l.unlock();
                        say(QString("play: reconnect answered, %1 held blocks sent again").arg(backlog.size()));
                        conn->write(makeBlock(29, 0, 0, 0, {0, 0, 0, 1}));
                        linkCut = false;
                        for (const QByteArray& b : backlog)
                            conn->write(b);
                        backlog.clear();
                        conn->flush();
                        return;
                    }
                }
            }
            spin(20);
            takeInput();
        }
        say("play: no reconnect block on the new connection");
    }

    // Loops because runEvents can return early on a new connection. Input and reconnects are
    // served throughout.
    void pause(int ms) override
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            runEvents(ms - static_cast<int>(t.elapsed()), false);
    }

    // Searches from playFrom. The match and every block before it are taken: with cmds {7}, blocks
    // at 9 (cmd 3) and 10 (cmd 7) return block 10, and block 9 is never offered again. When
    // nothing matches, all received blocks count as taken. It waits in slices of at most 50 ms and
    // returns nullopt once `ms` runs out; an `ms` of zero or less searches once.
    std::optional<QByteArray> await(const std::vector<int>& cmds, int ms) override
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            {
                QMutexLocker l(&mu);
                for (std::size_t i = playFrom; i < received.size(); ++i) {
                    if (std::find(cmds.begin(), cmds.end(), received[i].command()) != cmds.end()) {
                        playFrom = i + 1;
                        QByteArray b = received[i].bytes;
                        dropTaken();
                        awaitingClient = false;
                        return b;
                    }
                }
                playFrom = received.size();
                dropTaken();
                // Everything sent went out with its flush: only the client moves things on now.
                awaitingClient = true;
            }
            const int left = ms - static_cast<int>(t.elapsed());
            if (left <= 0)
                return std::nullopt;
            runEvents(std::min(left, 50), true);
        }
    }

    void say(const QString& line) override { logLine(line); }

    // Without history, only the latest summary is kept, while handsFinished still counts every
    // hand.
    void handFinished(const HandSummary& s) override
    {
        QMutexLocker l(&mu);
        ++handsFinished;
        if (!keepHistory)
            summaries.clear();
        summaries.push_back(s);
        changed.wakeAll();
    }

    // Runs steps in order until one must wait for a signal, a timer or a write. Those steps resume
    // by calling setStep and next() again. Steps that complete at once fall to the setStep at the
    // bottom. Passing the last step calls finish with an empty reason.
    void next()
    {
        while (stepIndex < static_cast<int>(steps.size())) {
            const Step& st = steps[stepIndex];
            switch (st.kind) {
            case Step::Accept:
                say(QString("step %1: accept").arg(st.line));
                // The connection arrived before the accept step was reached.
                if (server->hasPendingConnections()) {
                    advance();
                    return;
                }
                waitFor(st);
                return;
            case Step::Expect:
            case Step::ExpectBytes:
                takeInput();
                if (expectMet(st)) {
                    say(QString("step %1: got %2").arg(st.line).arg(st.number));
                    break;
                }
                waitFor(st);
                return;
            case Step::Send:
            case Step::Raw:
                // While grouping, send and raw bytes are only collected, and their own split
                // options go unused. The flush step's splits cut the whole group.
                if (grouping) {
                    groupBuf += st.bytes;
                    break;
                }
                say(QString("step %1: send %2 bytes%3")
                        .arg(st.line)
                        .arg(st.bytes.size())
                        .arg(st.kind == Step::Send ? QString(" cmd %1").arg(st.number) : QString()));
                writePieces(st.bytes, st.splits, st.splitPauseMs);
                return;
            case Step::Group:
                grouping = true;
                groupBuf.clear();
                break;
            case Step::Flush: {
                grouping = false;
                say(QString("step %1: flush %2 bytes").arg(st.line).arg(groupBuf.size()));
                const QByteArray all = groupBuf;
                groupBuf.clear();
                writePieces(all, st.splits, st.splitPauseMs);
                return;
            }
            case Step::Pause:
                // The step's number is milliseconds.
                QTimer::singleShot(st.number, ctx, [this] {
                    setStep(stepIndex + 1);
                    next();
                });
                return;
            case Step::Hold:
                say(QString("step %1: hold").arg(st.line));
                if (releases > 0) {
                    --releases;
                    break;
                }
                waitFor(st);
                return;
            case Step::Close:
                say(QString("step %1: close").arg(st.line));
                // Pending input is read first. Later steps and the hands then see no connection
                // until the next accept.
                if (conn) {
                    takeInput();
                    conn->flush();
                    conn->disconnectFromHost();
                    conn = nullptr;
                }
                break;
            case Step::Mode:
                // Switching back to blocks mode cuts the pending bytes into blocks at once.
                rawMode = st.rawMode;
                takeInput();
                break;
            case Step::Play:
                say(QString("step %1: play %2 hands, seed %3").arg(st.line).arg(st.play.hands).arg(st.play.seed));
                // Out of whatever signal brought us here: the hands wait in loops of their own.
                QTimer::singleShot(0, ctx, [this, opts = st.play] {
                    {
                        QMutexLocker l(&mu);
                        playFrom = received.size();
                    }
                    socks = opts.socks;
                    const auto played = playHands(*this, opts);
                    (void)played;
                    setStep(stepIndex + 1);
                    next();
                });
                return;
            }
            setStep(stepIndex + 1);
        }
        finish(QString());
    }
};

// The steps are moved in before the thread starts.
TableServer::TableServer(std::vector<Step> steps) : d_(std::make_unique<Impl>()) { d_->steps = std::move(steps); }

// Ends the thread's event loop and waits up to 5 s for the thread.
TableServer::~TableServer()
{
    if (d_->isRunning()) {
        d_->quit();
        d_->wait(5000);
    }
}

// Not closed here. Lines go to it only when it is non-null.
void TableServer::setLog(std::FILE* out) { d_->log = out; }

// Queued to ctx, so released() runs on the server thread.
void TableServer::release()
{
    Impl* d = d_.get();
    QMetaObject::invokeMethod(d->ctx, [d] { d->released(); }, Qt::QueuedConnection);
}

// Blocks until the thread has tried to listen, checking every 100 ms, and returns whether
// listening worked.
bool TableServer::start(quint16 port)
{
    d_->wantedPort = port;
    d_->start();
    QMutexLocker l(&d_->mu);
    while (!d_->started)
        d_->changed.wait(&d_->mu, 100);
    return d_->listening;
}

// The port actually bound, useful when start was given 0.
quint16 TableServer::port() const
{
    QMutexLocker l(&d_->mu);
    return d_->boundPort;
}

// True only while the hands wait on the client and the server has read exactly as many bytes as
// the caller says the client sent, so nothing is still in flight. A client that wrote two blocks
// counts as waited on only after both arrived.
bool TableServer::waitsForClient(qint64 clientBytesSent) const
{
    QMutexLocker l(&d_->mu);
    return d_->awaitingClient && d_->bytesTaken == clientBytesSent;
}

// A copy of the list. With history off, blocks the hands took are already gone.
std::vector<ReceivedBlock> TableServer::blocks() const
{
    QMutexLocker l(&d_->mu);
    return d_->received;
}

// Matches across all connections, in arrival order.
std::vector<QByteArray> TableServer::received(int cmd) const
{
    QMutexLocker l(&d_->mu);
    std::vector<QByteArray> out;
    for (const auto& b : d_->received)
        if (b.command() == cmd)
            out.push_back(b.bytes);
    return out;
}

std::vector<int> TableServer::commands() const
{
    QMutexLocker l(&d_->mu);
    std::vector<int> out;
    for (const auto& b : d_->received)
        out.push_back(b.command());
    return out;
}

// Holds only what expectbytes steps took, not proxy handshake bytes.
QByteArray TableServer::rawReceived() const
{
    QMutexLocker l(&d_->mu);
    return d_->raw;
}

int TableServer::connections() const
{
    QMutexLocker l(&d_->mu);
    return d_->connectionCount;
}

// Equals the number of steps once the script finished.
int TableServer::currentStep() const
{
    QMutexLocker l(&d_->mu);
    return d_->stepIndex;
}

bool TableServer::finished() const
{
    QMutexLocker l(&d_->mu);
    return d_->done;
}

QString TableServer::failure() const
{
    QMutexLocker l(&d_->mu);
    return d_->failure;
}

std::vector<HandSummary> TableServer::hands() const
{
    QMutexLocker l(&d_->mu);
    return d_->summaries;
}

std::size_t TableServer::handsFinished() const
{
    QMutexLocker l(&d_->mu);
    return d_->handsFinished;
}

int TableServer::handshakeCuts() const
{
    QMutexLocker l(&d_->mu);
    return d_->handshakeCuts;
}

void TableServer::keepHistory(bool keep) { d_->keepHistory = keep; }

std::vector<QByteArray> TableServer::played() const
{
    QMutexLocker l(&d_->mu);
    return d_->played;
}

// The deadline is fixed before the loop, so spurious wakeups do not extend the wait.
bool TableServer::waitFinished(int ms) const
{
    QMutexLocker l(&d_->mu);
    QDeadlineTimer dl(ms);
    while (!d_->done) {
        if (!d_->changed.wait(&d_->mu, dl))
            return d_->done;
    }
    return true;
}

// Searches the whole list, so a block that arrived earlier returns at once. The first such block
// is returned, and the expect and play indexes do not move.
bool TableServer::waitForBlock(int cmd, int ms, QByteArray* block) const
{
    QMutexLocker l(&d_->mu);
    QDeadlineTimer dl(ms);
    for (;;) {
        for (const auto& b : d_->received) {
            if (b.command() == cmd) {
                if (block)
                    *block = b.bytes;
                return true;
            }
        }
        if (!d_->changed.wait(&d_->mu, dl))
            return false;
    }
}

} // namespace cpq::tableserver
