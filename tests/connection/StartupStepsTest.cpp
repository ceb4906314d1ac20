/*
 * These tests drive TakeCommandLine and BuildLogin on a Connection over the fake platform. A blank
 * line warns the user and ends the process. A '$'-separated line fills the login block and leaves
 * commandLine.loginTicket empty.
 */
#include "connection/StartupSteps.h"
#include "support/TransportFixture.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace cpq;

TEST(StartupSteps, EmptyLineTellsTheUserAndEnds)
{
    test::FakePlatform fake;
    test::RecordingHost host;
    Connection c(fake.platform, host);
    // A line of only a space counts as empty.
    EXPECT_THROW(TakeCommandLine(c, QStringLiteral(" ")), ProcessEnded);
    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    EXPECT_EQ(fake.messageBox.shown[0].text, QStringLiteral("本游戏需从游戏大厅中启动！"));
    EXPECT_EQ(fake.messageBox.shown[0].title, QStringLiteral("警告"));
}

TEST(StartupSteps, NameReachesTheLoginBlockAndTheTicketIsGone)
{
    test::FakePlatform fake;
    test::RecordingHost host;
    Connection c(fake.platform, host);
    // The first field becomes the name at offset 16 and the second field "T1" lands at offset 32,
    // each followed by a zero.
    TakeCommandLine(c, QStringLiteral("张三$T1$h$4000$loc$5$dir$"));
    BuildLogin(c);
    const Packet& b = c.transport.LoginPacket;
    EXPECT_EQ(b[3], 18);
    // The name is stored in its encoded form, four bytes and a terminating zero.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b.data() + 16), 5), QByteArray("\xD5\xC5\xC8\xFD\0", 5));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b.data() + 32), 3), QByteArray("T1\0", 3));
    EXPECT_TRUE(c.commandLine.loginTicket.isEmpty());
}
