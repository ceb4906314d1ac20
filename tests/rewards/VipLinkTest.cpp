// The signed VIP link: the address, its digest over the GBK bytes, the escaped query values
// and the salts it refuses.
#include "rewards/VipLink.h"
#include "platform/Gbk.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

const QString Site = QStringLiteral("http://op.example");
const QString Salt = QStringLiteral("12345678");

TEST(VipLink, TheSignedAddress)
{
    struct Case {
        QString name, code, query, digest;
    };
    const Case cases[] = {
        {"abc", "xyz", "l=abc&z=xyz", "be415babdc41ba5e8df7f6f88667b73e"},
        {"abc", "", "l=abc&z=", "9a361ed860ec2617da5af72079594a21"},
        // Both bytes of each double-byte character are signed, and sent escaped.
        {QString::fromUtf8("雀友"), "xyz", "l=%C8%B8%D3%D1&z=xyz", "c3845545e41bf5397e50fc9b42dee518"},
        // Characters that would change the query are escaped; the digest stays over the text.
        {"a&b=c", "xyz", "l=a%26b%3Dc&z=xyz", "9f562738dddddb732cf9d8ea389d7f40"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name.toStdString());
        EXPECT_EQ(signedVipAddress(Site, UserName::fromText(k.name), k.code, Salt),
                  Site + "/chongzhi/member.php?" + k.query + "&m=" + k.digest);
    }
    EXPECT_EQ(vipQueryValue("A-z_0.9~ +%#/"), "A-z_0.9~%20%2B%25%23%2F");
    // The name's own bytes, also where they are no text: 16 bytes, each escaped.
    const QByteArray long16 = gbk::encode(QStringLiteral("欧阳王五爱打麻将"));
    const QString address = signedVipAddress(Site, UserName(long16), "", Salt);
    EXPECT_TRUE(address.startsWith(Site + "/chongzhi/member.php?l=%C5%B7%D1%F4%CD%F5%CE%E5%B0%AE%B4%F2%C2%E9%BD%AB&z=&m="))
        << address.toStdString();
    EXPECT_TRUE(signedVipAddress(Site, UserName(QByteArray("\xC8\xB8\xFF", 3)), "", Salt).contains("l=%C8%B8%FF&"));
}

TEST(VipLink, NoAddressWithoutASiteOrAValidSalt)
{
    for (const QString& salt : {QString(), QStringLiteral("1234567"), QStringLiteral("123456789"),
                                QStringLiteral("1234 678"), QString::fromUtf8("1234567翠")}) {
        SCOPED_TRACE(salt.toStdString());
        EXPECT_FALSE(isValidVipSignSalt(salt));
        EXPECT_TRUE(signedVipAddress(Site, UserName::fromText(QStringLiteral("雀友")), "xyz", salt).isEmpty());
    }
    EXPECT_TRUE(isValidVipSignSalt(QStringLiteral("aB3$xY9!")));
    EXPECT_TRUE(signedVipAddress(QString(), UserName::fromText(QStringLiteral("雀友")), "xyz", Salt).isEmpty());
}

} // namespace
} // namespace cpq::test
