/*
 * These tests check ShowSocketError and SocketErrorMessage. A known error number shows its message
 * box between minimizing and restoring the lobby, then ends the process by throwing ProcessEnded.
 * Any other number returns quietly, with no box, no lobby calls and no end.
 */
#include "connection/SocketError.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cpq;

namespace {

// Each lobby call records how many boxes were shown at that moment, so the steps reveal the order
// of calls around the box.
struct Sequence {
    test::FakePlatform fake;
    std::vector<std::string> steps;
    LobbyWindowCalls lobby{[this] { steps.push_back("minimize:" + std::to_string(fake.messageBox.shown.size())); },
                           [this] { steps.push_back("restore:" + std::to_string(fake.messageBox.shown.size())); }};
};

} // namespace

TEST(SocketError, KnownErrorShowsItsMessageBetweenMinimizeAndRestoreThenEnds)
{
    Sequence s;
    EXPECT_THROW(ShowSocketError(s.fake.platform, s.lobby, 10058), ProcessEnded);
    ASSERT_EQ(s.fake.messageBox.shown.size(), 1u);
    const auto& box = s.fake.messageBox.shown[0];
    EXPECT_EQ(box.text, QStringLiteral("尊敬的用户，连接已被关闭，请您退出游戏并重新登陆，\r\n感谢您对栎舟游戏中心的支持！"));
    EXPECT_EQ(box.title, QStringLiteral("翠屏雀- 网络连接提示"));
    EXPECT_EQ(box.style, mb::OkOnly | mb::Information);
    // "minimize:0" then "restore:1" means the lobby is minimized before the box and restored after
    // it.
    EXPECT_EQ(s.steps, (std::vector<std::string>{"minimize:0", "restore:1"}));
    EXPECT_EQ(s.fake.process.endCalls, 1);
}

TEST(SocketError, EveryKnownNumberHasATwoPartMessageAndOthersNone)
{
    for (int n : {10057, 10061, 11053}) {
        const QString m = SocketErrorMessage(n);
        EXPECT_TRUE(m.startsWith(QStringLiteral("尊敬的用户，"))) << n;
        EXPECT_TRUE(m.endsWith(QStringLiteral("\r\n感谢您对栎舟游戏中心的支持！"))) << n;
    }
    // One "\r\n" belongs to the closing line, so 10057's text carries one more break inside.
    EXPECT_EQ(SocketErrorMessage(10057).count(QStringLiteral("\r\n")), 2);

    Sequence s;
    // These numbers are unknown, so ShowSocketError returns without throwing.
    for (int n : {10060, 0, 6, 13})
        ShowSocketError(s.fake.platform, s.lobby, n);
    EXPECT_TRUE(s.fake.messageBox.shown.empty());
    EXPECT_TRUE(s.steps.empty());
    EXPECT_EQ(s.fake.process.endCalls, 0);
}
