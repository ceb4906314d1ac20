/*
 * Supplies what the tournament tests share: a GBK-encoded match configuration with its MD5,
 * BlockBuilder helpers that lay the channel's commands out at fixed byte offsets, and
 * MatchFixture. The fixture is a TableFixture whose platform answers HTTP through a FakeHttp, and
 * it holds references into the client's tournament, its state and the match view. Its send() hands
 * a packet straight to MatchMsgDecode, so a test sees the effect as soon as the call returns. Its
 * sent() counts what the client queued for the server. loadConfig() and addInstance() build the
 * state that the panel tests then render.
 */
#pragma once
// A started client whose tournament channel a test drives block by block, with the HTTP
// downloads answered by hand and the configuration file's fixture.
#include "StartupFixture.h"

#include "controls/InodePic.h"
#include "protocol/Ring.h"
#include "support/Blocks.h"
#include "support/FakeHttp.h"
#include "tournament/MatchMessages.h"
#include "tournament/MatchPanel.h"
#include "tournament/Tournament.h"

#include <QCryptographicHash>

namespace cpq::test {

// Two definitions (ids 257 and 258) and three room chip entries without the second.
inline QByteArray matchConfigXml()
{
    // The room_chip element says n="3" while only entries 1 and 3 follow, and the integration test
    // reads RoomChipCount 3. Definition 257's values show up in the panel tests: utl and ut as
    // "3-96", and ex g:100 as "100金币". Its 2-3 band gives place 3 its 100 gold. With an instance's
    // PrizeRate 3, the jade 1:2 becomes 6.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"gb2312\"?><config>"
        "<room_chip n=\"3\"><roomchipnum1 id=\"r1\" num=\"10\"/><roomchipnum3 id=\"r3\" num=\"30\"/></room_chip>"
        "<matchinfo n=\"2\">"
        "<m1 id=\"257\" na=\"周末赛\" rm=\"\" mtype=\"1\" ex=\"g:100\" ut=\"96\" utl=\"3\" des=\"每周末一场\" "
        "rl=\"积分高者胜\" pz=\"1;g:500;1:2|2-3;g:100|4-10;g:10\"/>"
        "<m2 id=\"258\" na=\"快速赛\" rm=\"\" mtype=\"1\" ex=\"g:50\" ut=\"9\" utl=\"3\" des=\"十分钟一场\" "
        "rl=\"规则\" pz=\"1;g:500;1:2\"/>"
        "</matchinfo></config>");
    // loadConfig caches these same bytes and md5Hex hashes them, so the MD5 it announces matches
    // the cache.
    return gbk::encode(xml);
}

inline QString md5Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Command 80: the MD5 at 16, the URL at 48 with its zero byte, roombase four bytes later.
inline BlockBuilder configBuilder(const QString& md5, const QString& url, std::uint32_t roombase = 0)
{
    BlockBuilder b(80);
    b.bytes(16, md5.toLatin1());
    b.gbk(48, url);
    b.u32le(48 + static_cast<int>(gbk::encode(url).size()) + 4, roombase);
    return b;
}
inline Packet configBlock(const QString& md5, const QString& url, std::uint32_t roombase = 0)
{
    return configBuilder(md5, url, roombase).packet();
}

// Blocks of the channel for a test to send or a table-server script to carry.
inline constexpr std::uint32_t T0 = 1700000000;    // 22:13:20
inline constexpr std::uint32_t Start = 1700000400; // 22:20:00

struct Run {
    std::uint32_t id, start, duration, rate;
    bool absent = false;
};

inline BlockBuilder list82(std::initializer_list<Run> runs)
{
    BlockBuilder b(82);
    b.byte(16, static_cast<int>(runs.size()));
    int p = 17;
    for (const Run& r : runs) {
        // Records are 14 bytes long and start at 17: id, start and duration as 32-bit values, then
        // the 16-bit rate, low byte first. A second record starts at 31.
        b.u32le(p, r.id).u32le(p + 4, r.start).u32le(p + 8, r.duration).byte(p + 12, r.rate & 0xFF).byte(p + 13, r.rate >> 8);
        if (r.absent)
            b.byte(p + 7, 0x80);
        p += 14;
    }
    return b;
}

inline BlockBuilder mine74(std::initializer_list<std::array<std::uint32_t, 3>> entries)
{
    BlockBuilder b(74);
    b.byte(16, static_cast<int>(entries.size()));
    int p = 17;
    for (const auto& e : entries) {
        b.u32le(p, e[0]).u32le(p + 4, e[1]).byte(p + 8, static_cast<int>(e[2]));
        p += 9;
    }
    return b;
}

inline BlockBuilder signup72(std::uint32_t id, std::uint32_t start, int result, int count, std::uint32_t mult, const QString& text)
{
    return BlockBuilder(72).u32le(16, id).u32le(20, start).byte(24, result).byte(25, count & 0xFF).byte(26, count >> 8)
        .u32le(27, mult).gbk(31, text);
}

inline BlockBuilder state75(std::uint32_t id, std::uint32_t start, int state, const QString& text = {})
{
    return BlockBuilder(75).u32le(16, id).u32le(20, start).byte(24, state).gbk(25, text);
}

inline BlockBuilder rank77(int cmd, std::uint32_t id, std::uint32_t start, std::uint32_t place, std::int32_t score)
{
    return BlockBuilder(cmd).u32le(16, id).u32le(20, start).u32le(24, place).u32le(28, static_cast<std::uint32_t>(score));
}

inline BlockBuilder ranking79(std::uint32_t id, std::uint32_t start, int first, const std::vector<std::pair<QString, int>>& rows)
{
    BlockBuilder b(79);
    b.u32le(16, id).u32le(20, start).byte(24, first & 0xFF).byte(25, first >> 8).byte(26, static_cast<int>(rows.size()));
    for (std::size_t j = 0; j < rows.size(); ++j) {
        // Rows are 36 bytes apart, starting at 28. Each name gets 32 bytes before its score, so
        // row 1's name is at 64 and its score at 96.
        b.gbk(28 + 36 * static_cast<int>(j), rows[j].first);
        b.u32le(60 + 36 * static_cast<int>(j), static_cast<std::uint32_t>(rows[j].second));
    }
    return b;
}

struct MatchFixture : TableFixture {
    FakeHttp http;
    Tournament& t = c.tournament;
    TournamentState& s = c.tournament.state;
    MatchView& v = c.form.match;

    explicit MatchFixture(QSize screen = QSize(1024, 768))
    {
        fp.screen.size = screen;
        fp.platform.http = &http;
        load(playerLine());
    }

    void send(const Packet& p)
    {
        // The block is decoded at once without going through the transport; the command comes from
        // the packet's CmdLow byte.
        Message m;
        m.raw = p;
        m.info.cmd = p[packet::CmdLow];
        MatchMsgDecode(t, m);
    }
    void send(const BlockBuilder& b) { send(b.packet()); }

    // How many blocks of command `cmd` wait in the send ring.
    int sent(int cmd) const
    {
        int n = 0;
        const ByteRing& ring = c.connection.transport.SendRing;
        // Only whole packets are counted, each by its byte 3. peek leaves them queued, so the
        // count includes every earlier block still waiting.
        for (int at = 0; at + PacketSize <= ring.waiting(); at += PacketSize)
            n += ring.peek(at + 3) == cmd;
        return n;
    }

    QString cacheFile(const QString& name) { return folder.path() + "/matchcache/" + name; }
    void writeCache(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(folder.path() + "/matchcache");
        QFile f(cacheFile(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    QByteArray readCache(const QString& name)
    {
        QFile f(cacheFile(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // The configuration loaded from the cache, as after a current command 80.
    void loadConfig()
    {
        writeCache("match.xml", matchConfigXml());
        send(configBlock(md5Hex(matchConfigXml()), "http://h/cfg/match.xml"));
    }

    // An instance of definition `id` with a current run.
    MatchInstance& addInstance(std::int32_t id, const QString& start, std::uint8_t state = 0, std::uint8_t signFlg = 0,
                               std::int32_t secondsLeft = 100)
    {
        MatchInstance m;
        m.CId = id;
        m.StratTime = start;
        m.State = state;
        m.SignFlg = signFlg;
        m.SecondsLeft = secondsLeft;
        m.SignNum = 5;
        m.Duration = 1800;
        m.StrDuration = "30分";
        m.PrizeRate = 3;
        s.CurMatch.push_back(m);
        // CurMatchNum is the list size less one, and the tests read the first added run at index
        // 1, so a slot 0 comes before the runs.
        s.CurMatchNum = static_cast<std::int16_t>(s.CurMatch.size() - 1);
        // A later addInstance can reallocate the list, so use the returned reference before adding
        // another run.
        return s.CurMatch.back();
    }
};

} // namespace cpq::test
