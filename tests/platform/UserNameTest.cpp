#include "platform/UserName.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace cpq;

// A name and text do not mix: neither becomes the other without saying which way.
static_assert(!std::is_convertible_v<QString, UserName>);
static_assert(!std::is_constructible_v<UserName, QString>);
static_assert(!std::is_convertible_v<UserName, QString>);
static_assert(!std::is_constructible_v<QString, UserName>);
static_assert(!std::is_constructible_v<UserName, const char*>, "a source literal is UTF-8, not GBK");
static_assert(!std::is_convertible_v<QByteArray, UserName>);

TEST(UserName, HoldsTheGbkBytesAndShowsTheirText)
{
    // 雀友 is C8B8 D3D1 in code page 936; the 16-byte name fills a name field.
    const UserName quyou = UserName::fromText(QStringLiteral("雀友"));
    EXPECT_EQ(quyou.bytes(), QByteArray("\xC8\xB8\xD3\xD1"));
    EXPECT_EQ(quyou.text(), QStringLiteral("雀友"));
    const UserName sixteen = UserName::fromText(QStringLiteral("东南西北中发白板"));
    EXPECT_EQ(sixteen.bytes().size(), 16);
    EXPECT_EQ(sixteen.text(), QStringLiteral("东南西北中发白板"));
}

TEST(UserName, ComparesBytes)
{
    const UserName a(QByteArray("\xC8\xB8\xD3\xD1"));
    EXPECT_EQ(a, UserName::fromText(QStringLiteral("雀友")));
    EXPECT_NE(a, UserName(QByteArray("\xC8\xB8\xD3\xD2")));
    EXPECT_NE(UserName(QByteArray("abc")), UserName(QByteArray("ABC")));
    EXPECT_TRUE(UserName().isEmpty());
}

TEST(UserName, ReadsABlockFieldUpToItsZero)
{
    const unsigned char block[] = {0xC0, 0xEE, 0xCB, 0xC4, 0, 'x'};
    EXPECT_EQ(UserName::fromBlock(block, 6).text(), QStringLiteral("李四"));
    EXPECT_EQ(UserName::fromBlock(block, 2).bytes(), QByteArray("\xC0\xEE"));
    // A byte that is no GBK text still compares as itself and shows a replacement mark.
    const UserName odd(QByteArray("a\xFF", 2));
    EXPECT_EQ(odd.bytes().size(), 2);
    EXPECT_TRUE(odd.text().startsWith(u'a'));
}
