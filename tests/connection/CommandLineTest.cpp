/*
 * Exercises ParseCommandLine, which splits a '$'-separated launch line into a CommandLine record,
 * along with JoinArguments, LocationFontSize and BuildLoginPacket. A line ending in '$' is read as
 * a player's and one without it as a spectator's. Fields are read from the front, while the site
 * number and goods folder are counted from the end. Unusable lines throw InternalError with an
 * error number; BadCommandLine also carries the failing field's name and any lobby title already
 * read. The login block takes the name parsed from the line and always empties the caller's
 * ticket, whether it succeeds or throws.
 */
#include "connection/CommandLine.h"
#include "connection/LoginBlock.h"
#include "platform/Error.h"
#include "platform/Gbk.h"

#include <gtest/gtest.h>

using namespace cpq;

namespace {

// Seventeen '$'-terminated elements: fifteen front fields, then the site number 12 and the goods
// folder. The trailing '$' makes this a player line.
const QString kPlayerLine = QStringLiteral(
    "张三$T0k3n$10.0.0.8$4000$东区一号桌$5$10.0.0.9$1080$pu$pp$1$栎舟大厅$翠屏雀 1号$1$7$12$/srv/goods$");

} // namespace

TEST(CommandLine, FullPlayerLine)
{
    // Blanks around the line are trimmed before splitting, so the padding changes nothing below.
    const CommandLine cl = ParseCommandLine(QStringLiteral("  ") + kPlayerLine + QStringLiteral(" "));
    EXPECT_FALSE(cl.isEmpty);
    EXPECT_FALSE(cl.isSpectator);
    // Only the fifteen front fields are counted; the site and folder are taken from the end.
    EXPECT_EQ(cl.fieldsTaken, 15);
    EXPECT_EQ(cl.ownName.bytes(), QByteArray("\xD5\xC5\xC8\xFD")); // GBK bytes of the name
    EXPECT_EQ(cl.loginTicket, QByteArray("T0k3n"));
    EXPECT_EQ(cl.ServerHost, QStringLiteral("10.0.0.8"));
    EXPECT_EQ(cl.ServerPort, 4000);
    EXPECT_EQ(cl.Location, QStringLiteral("东区一号桌"));
    EXPECT_EQ(cl.ProxyMode, 5);
    EXPECT_EQ(cl.ProxyHost, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(cl.ProxyPort, 1080);
    EXPECT_EQ(cl.ProxyUser, QStringLiteral("pu"));
    EXPECT_EQ(cl.ProxyUserLen, 2);
    EXPECT_EQ(cl.ProxyPassword, QStringLiteral("pp"));
    EXPECT_EQ(cl.ProxyPasswordLen, 2);
    // Field 11 holds 1 here, so the lobby title in field 12 counts as given.
    EXPECT_TRUE(cl.isTitleGiven);
    EXPECT_EQ(cl.LobbyTitle, QStringLiteral("栎舟大厅"));
    EXPECT_EQ(cl.OwnCaption, QStringLiteral("翠屏雀 1号"));
    EXPECT_EQ(cl.Prop_swicth, 1);
    EXPECT_EQ(cl.Prop_Param, 7);
    EXPECT_EQ(cl.SiteNumber, 12);
    EXPECT_EQ(cl.GoodsBaseDir, QStringLiteral("/srv/goods"));
}

TEST(CommandLine, SpectatorLineTakesTheUserIdAndNothingFurther)
{
    // There is no trailing '$', so this is a spectator line. The sixth element is the numeric user
    // id.
    const CommandLine cl = ParseCommandLine(QStringLiteral("watcher$tk$10.0.0.8$4000$东区$123456789"));
    EXPECT_TRUE(cl.isSpectator);
    EXPECT_EQ(cl.fieldsTaken, 5);
    EXPECT_DOUBLE_EQ(cl.spectatorUserId, 123456789.0);
    // A spectator's proxy and title fields keep their defaults.
    EXPECT_EQ(cl.ProxyMode, 0);
    EXPECT_FALSE(cl.isTitleGiven);
    EXPECT_TRUE(cl.LobbyTitle.isEmpty()); // the default comes when the window is shown
    // Counted from the end, the catalogue's elements are the location and the port.
    EXPECT_EQ(cl.GoodsBaseDir, QStringLiteral("东区"));
    // Counting from the end skips the last element. On a '$'-ended line that element is the empty
    // one after the final dollar; here it is the id, so the port falls on the site.
    EXPECT_EQ(cl.SiteNumber, 4000);
}

TEST(CommandLine, PlayerLineWithoutItsLastDollarIsABadSpectatorLine)
{
    QString line = kPlayerLine;
    // With the final '$' removed, the line is parsed as a spectator's, and its fields do not fit
    // that form.
    line.chop(1);
    try {
        ParseCommandLine(line);
        FAIL() << "no error";
    } catch (const InternalError& e) {
        EXPECT_EQ(e.number(), ErrTypeMismatch);
    }
}

TEST(CommandLine, FewerThanFifteenFieldsLeaveTheRestAtTheirStart)
{
    // A short line still ends with the site and the folder, which then also stand as fields.
    const CommandLine cl = ParseCommandLine(QStringLiteral("me$tk$host$4000$loc$5$dir$"));
    // Elements: me, tk, host, 4000, loc, 5, dir and the empty tail, so fields 1 to 7 are read from
    // the front.
    EXPECT_FALSE(cl.isSpectator);
    EXPECT_EQ(cl.fieldsTaken, 7);
    EXPECT_EQ(cl.ProxyMode, 5);
    // Field 7 is the folder element, which is also read as the proxy host.
    EXPECT_EQ(cl.ProxyHost, QStringLiteral("dir"));
    EXPECT_EQ(cl.ProxyPort, 0);
    EXPECT_TRUE(cl.ProxyUser.isEmpty());
    EXPECT_EQ(cl.ProxyUserLen, 0);
    EXPECT_TRUE(cl.ProxyPassword.isEmpty());
    EXPECT_FALSE(cl.isTitleGiven);
    EXPECT_TRUE(cl.LobbyTitle.isEmpty());
    EXPECT_TRUE(cl.OwnCaption.isEmpty());
    EXPECT_EQ(cl.Prop_swicth, 0);
    EXPECT_EQ(cl.Prop_Param, 0);
    // The third-last element "5" is also field 6, the proxy mode.
    EXPECT_EQ(cl.SiteNumber, 5);
    EXPECT_EQ(cl.GoodsBaseDir, QStringLiteral("dir"));

    // A third-last element that is not a number cannot be the site number.
    EXPECT_THROW(ParseCommandLine(QStringLiteral("me$tk$host$4000$loc$0$ph$3$")), InternalError);
}

TEST(CommandLine, EmptyLine)
{
    // A null line and an all-blank line both give isEmpty rather than an error.
    EXPECT_TRUE(ParseCommandLine(QString()).isEmpty);
    EXPECT_TRUE(ParseCommandLine(QStringLiteral("   ")).isEmpty);
}

TEST(CommandLine, NumericFields)
{
    struct Case {
        QString port;      // field 4
        QString proxyPort; // field 8
        QString mode;      // field 6
        QString flag;      // field 11
        int error;         // 0: accepted
    };
    // Ports accept 0 to 65535, and blanks around a number are allowed. The mode must round to 0 or
    // 5; 40000 overflows first. The flag is read from its leading number, so "1abc" counts and
    // "yes" does not.
    const Case cases[] = {
        {"40000", "65535", "0", "1", 0},
        {"0", " 1080 ", "5", "1abc", 0},
        {"65536", "1", "0", "1", ErrOverflow},
        {"-1", "1", "0", "1", ErrOverflow},
        {"80", "x", "0", "1", ErrTypeMismatch},
        {"", "1", "0", "1", ErrTypeMismatch},
        {"80", "1", "40000", "1", ErrOverflow},
        {"80", "1", "3", "1", ErrInvalidCall}, // neither direct nor SOCKS5
        {"80", "1", "-3", "1", ErrInvalidCall},
        {"80", "1", "5.4", "1", 0},
        {"80", "1", "0", "yes", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.port + "|" + c.proxyPort + "|" + c.mode + "|" + c.flag).toStdString());
        const QString line = QStringLiteral("me$tk$h$") + c.port + "$loc$" + c.mode + "$ph$" + c.proxyPort +
                             "$u$p$" + c.flag + "$lobby$cap$0$0$1$dir$";
        try {
            const CommandLine cl = ParseCommandLine(line);
            EXPECT_EQ(c.error, 0);
            // The expected values come from Qt's conversions of the same text, so only the
            // accepted rows reach here.
            EXPECT_EQ(cl.ServerPort, c.port.trimmed().toInt());
            EXPECT_EQ(cl.ProxyPort, c.proxyPort.trimmed().toInt());
            EXPECT_EQ(cl.ProxyMode, qRound(c.mode.toDouble()));
            // "1abc" gives a title, like "1"; "yes" has no leading number and gives none, without
            // an error.
            EXPECT_EQ(cl.isTitleGiven, c.flag != "yes");
        } catch (const InternalError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
}

// The forms a number may take: signs, points, exponents and blanks, whole (the port) and
// leading (the title flag, whatever follows the number).
TEST(CommandLine, NumberForms)
{
    // The port lands in field 4 and the title flag in field 11; every other field holds a valid
    // value.
    const auto line = [](const QString& port, const QString& flag) {
        return "me$tk$h$" + port + "$loc$0$ph$1$u$p$" + flag + "$lobby$cap$0$0$1$dir$";
    };
    struct Port {
        const char* text;
        int port; // -1: not a number; -2: overflow
    };
    // Whole-field numbers allow a sign, a point, an exponent and ASCII blanks. They are rounded
    // half to even: 80.5 gives 80, 81.5 gives 82, .5 gives 0. Values of 1e5 and below zero
    // overflow. Hex, commas, inf, nan, a no-break space and full-width digits are not numbers.
    const Port ports[] = {
        {"+80", 80}, {"80.", 80}, {"80.0", 80}, {"8e1", 80}, {"8.0E+1", 80}, {".8e2", 80},
        {"800e-1", 80}, {"\t80\r\n", 80}, {"\v80\f", 80}, {"80.5", 80}, {"81.5", 82}, {".5", 0},
        {"-0.4", 0}, {"1e5", -2}, {"-1", -2},
        {"1e", -1}, {"1e+", -1}, {"e5", -1}, {".", -1}, {"+", -1}, {"+-1", -1}, {"8 0", -1},
        {"80x", -1}, {"0x50", -1}, {"1,5", -1}, {"..5", -1}, {"5..", -1}, {"1e5.0", -1},
        {"\u00a080", -1}, {"８０", -1}, {"inf", -1}, {"nan", -1},
    };
    for (const Port& c : ports) {
        SCOPED_TRACE(c.text);
        try {
            EXPECT_EQ(ParseCommandLine(line(QString::fromUtf8(c.text), "1")).ServerPort, c.port);
        } catch (const InternalError& e) {
            // -1 marks ErrTypeMismatch rows and -2 marks ErrOverflow rows.
            EXPECT_EQ(e.number(), c.port == -1 ? ErrTypeMismatch : ErrOverflow);
        }
    }
    struct Flag {
        const char* text;
        bool given;
    };
    // Only the leading number counts, and its value must be 1. "1.0x", "1e+" and "1 2" stop after
    // the 1, and "10e-1" is 1. "1e1" is 10, and an empty or non-numeric start gives no title,
    // without an error.
    const Flag flags[] = {
        {"1", true}, {" +1", true}, {"1.", true}, {"1.0x", true}, {"1e", true}, {"1e+", true},
        {"1e0", true}, {"10e-1", true}, {".1e1", true}, {"1 2", true}, {"\n1", true},
        {"2", false}, {"e1", false}, {".", false}, {"-1", false}, {"1e1", false}, {"x1", false},
        {"", false},
    };
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(ParseCommandLine(line("80", QString::fromUtf8(f.text))).isTitleGiven, f.given);
    }
}

TEST(CommandLine, OverlongProxyCredentialsAndShortLinesAreErrors)
{
    const QString longText(256, u'u');
    const auto line = [](const QString& user, const QString& password) {
        return "me$tk$h$1$loc$5$ph$2$" + user + "$" + password + "$0$l$c$0$0$1$dir$";
    };
    // A 255-character proxy user is accepted; 256 characters in the user or the password throws.
    EXPECT_EQ(ParseCommandLine(line(longText.left(255), "p")).ProxyUserLen, 255);
    EXPECT_THROW(ParseCommandLine(line(longText, "p")), InternalError);
    EXPECT_THROW(ParseCommandLine(line("u", longText)), InternalError);
    // Too short for the two elements counted from the end.
    EXPECT_THROW(ParseCommandLine(QStringLiteral("me$")), InternalError);
}

// Every line that cannot be used names the field that failed.
TEST(CommandLine, BadLinesNameTheirField)
{
    struct Case {
        const char* name;
        QString line;
        QString field;
    };
    const QString full = QString(kPlayerLine);
    // A hundred "x$" elements make a long '$'-ended line. Its port "x" fails first, as in "port
    // abc", although the end-counted site is also bad.
    QString dollars;
    for (int i = 0; i < 100; ++i)
        dollars += "x$";
    const Case cases[] = {
        {"one field", QStringLiteral("x$"), QStringLiteral("站点编号")},
        {"x$ a hundred times", dollars, QStringLiteral("服务器端口")},
        {"port abc", QStringLiteral("me$tk$host$abc$loc$0$$0$$$0$$$0$0$1$dir$"), QStringLiteral("服务器端口")},
        {"port 70000", QStringLiteral("me$tk$host$70000$loc$0$$0$$$0$$$0$0$1$dir$"), QStringLiteral("服务器端口")},
        {"spectator id abc", QStringLiteral("me$tk$host$4000$loc$abc"), QStringLiteral("旁观用户编号")},
        {"proxy mode 3", QStringLiteral("me$tk$host$4000$loc$3$$0$$$0$$$0$0$1$dir$"), QStringLiteral("代理方式")},
        {"a spectator's short line", QStringLiteral("me$tk$7"), QStringLiteral("站点编号")},
        {"ticket of 100 KB", QStringLiteral("me$") + QString(100 * 1024, u't') + QStringLiteral("$host$4000$loc$0$$0$$$0$$$0$0$1$dir$"),
         QStringLiteral("登录票据")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        try {
            ParseCommandLine(k.line);
            ADD_FAILURE() << "no error";
        } catch (const BadCommandLine& e) {
            // The field name also appears in the message text built for it.
            EXPECT_EQ(e.field, k.field);
            EXPECT_TRUE(BadCommandLineText(e.field).contains(k.field));
        }
    }
    // A spectator's port beyond a site number's 16 bits is let through; the spectator goes
    // on without goods.
    EXPECT_EQ(ParseCommandLine(QStringLiteral("me$tk$host$40000$loc$7")).SiteNumber, 0);
}

// A bad line still tells the lobby's title when field 12 came before the bad field, so that
// its window can be restored.
TEST(CommandLine, ABadLineCarriesTheLobbyTitleReadBeforeIt)
{
    const struct {
        const char* name;
        QString line;
        QString title;
    } cases[] = {
        {"bad plug-in switch", QStringLiteral("me$tk$h$1$loc$0$$0$$$0$旧大厅$cap$x$0$1$dir$"), QStringLiteral("旧大厅")},
        {"bad site", QStringLiteral("me$tk$h$1$loc$0$$0$$$1$大厅$cap$0$0$x$dir$"), QStringLiteral("大厅")},
        {"bad port", QStringLiteral("me$tk$h$x$loc$0$$0$$$1$大厅$cap$0$0$1$dir$"), QString()},
    };
    // Field 12 is read before the plug-in switch and the end-counted site are checked, so those
    // failures keep the title. A bad port in field 4 comes first and leaves it empty.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        try {
            ParseCommandLine(k.line);
            ADD_FAILURE() << "no error";
        } catch (const BadCommandLine& e) {
            EXPECT_EQ(e.lobbyTitle, k.title);
        }
    }
}

TEST(CommandLine, ArgumentsJoinWithOneBlank)
{
    // Arguments are joined with a single blank, and '$' inside them is kept.
    EXPECT_EQ(JoinArguments({QStringLiteral("a$b"), QStringLiteral("c d$")}), QStringLiteral("a$b c d$"));
    // The location split across two arguments comes back as "lo c".
    EXPECT_EQ(ParseCommandLine(JoinArguments({"me$tk$h$1$lo", "c$5$0$"})).Location, QStringLiteral("lo c"));
}

TEST(CommandLine, LocationFontSize)
{
    // A short location keeps the base size 12. Eleven characters drop it to 10 at scale 1.0, and
    // at scale 0.78125 ten characters give 10 and eleven give 8.
    EXPECT_EQ(LocationFontSize(12, 1.0, QStringLiteral("短")), 12);
    EXPECT_EQ(LocationFontSize(12, 1.0, QString(11, u'a')), 10);
    EXPECT_EQ(LocationFontSize(12, 0.78125, QString(10, u'a')), 10);
    EXPECT_EQ(LocationFontSize(12, 0.78125, QString(11, u'a')), 8);
}

TEST(LoginBlock, LayoutAndTicketWipe)
{
    Packet b;
    // Pre-filling with 0xEE shows that every byte the builder does not set is cleared to zero.
    b.fill(0xEE);
    QByteArray ticket("SECRET");
    BuildLoginPacket(b, UserName::fromText(QStringLiteral("雀友")), ticket);
    Packet expected{};
    // Byte 3 holds command 18, byte 14 holds 1, the name's encoded bytes start at 16 and the
    // ticket starts at 32.
    expected[3] = 18;
    expected[14] = 1;
    expected[16] = 0xC8;
    expected[17] = 0xB8;
    expected[18] = 0xD3;
    expected[19] = 0xD1;
    for (int i = 0; i < 6; ++i)
        expected[static_cast<std::size_t>(32 + i)] = static_cast<std::uint8_t>("SECRET"[i]);
    EXPECT_EQ(b, expected);
    // The caller's ticket is emptied once it has been copied into the block.
    EXPECT_TRUE(ticket.isEmpty());
}

// The lobby's name is cut once, when the line is read, to the 16-byte name field on a whole
// character; the login block carries that name and the ticket after it whole.
TEST(LoginBlock, TheOwnNameIsCutToItsFieldOnAWholeCharacterWhenTheLineIsRead)
{
    const struct {
        const char* lobbyName;
        const char* name;
    } cases[] = {
        {"雀友", "雀友"},
        {"欧阳王五爱打麻将", "欧阳王五爱打麻将"},     // 16 bytes: the whole field
        {"a欧阳王五爱打麻将", "a欧阳王五爱打麻"},     // byte 16 would be the lead byte of 将
        {"ab欧阳王五爱打麻将", "ab欧阳王五爱打麻"},   // byte 16 ends 麻
        {"abcdefghijklmnopqrst", "abcdefghijklmnop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lobbyName);
        const CommandLine cl = ParseCommandLine(QString::fromUtf8(c.lobbyName) + QStringLiteral("$TICKET$h$1$loc$5$dir$"));
        const QByteArray name = gbk::encode(QString::fromUtf8(c.name));
        EXPECT_EQ(cl.ownName.bytes(), name);
        QByteArray ticket = cl.loginTicket;
        Packet b;
        BuildLoginPacket(b, cl.ownName, ticket);
        // The name field is zero-padded to its 16 bytes.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b.data() + 16), 16), name.leftJustified(16, '\0'));
        // The ticket is copied whole and followed by a zero byte.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b.data() + 32), 7), QByteArray("TICKET\0", 7));
    }
    // A name that was not cut to its field is not sent.
    QByteArray ticket("TICKET");
    Packet b;
    // A 17-byte name is refused at build time, and the ticket is still wiped.
    EXPECT_THROW(BuildLoginPacket(b, UserName::fromText(QStringLiteral("a欧阳王五爱打麻将")), ticket), InternalError);
    EXPECT_TRUE(ticket.isEmpty());
}

TEST(LoginBlock, TicketThatDoesNotFitIsAnErrorAndStillWiped)
{
    Packet b;
    QByteArray fits(240, 'k');
    EXPECT_NO_THROW(BuildLoginPacket(b, UserName::fromText(QStringLiteral("李四")), fits));
    // A 240-byte ticket fills bytes 32 to 271, the last byte of the block; one more byte throws.
    EXPECT_EQ(b[271], 'k');
    QByteArray tooLong(241, 'k');
    EXPECT_THROW(BuildLoginPacket(b, UserName::fromText(QStringLiteral("李四")), tooLong), InternalError);
    EXPECT_TRUE(tooLong.isEmpty());
}
