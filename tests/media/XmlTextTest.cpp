#include "media/XmlText.h"
#include "platform/Gbk.h"

#include <gtest/gtest.h>

using namespace cpq;

namespace {

enum class Enc { Utf8, Gbk, Latin1, Unreadable };

// The declaration decides the encoding: its case, its quotes, blanks around it, where it
// stands and which of several attributes counts.
TEST(XmlText, TheDeclarationNamesTheEncoding)
{
    struct Case {
        const char* head;
        Enc enc;
    };
    const QByteArray pad(260, ' ');
    const Case cases[] = {
        {R"(<?xml version="1.0" encoding="utf-8"?>)", Enc::Utf8},
        {R"(<?XML VERSION='1.0' ENCODING='UTF-8'?>)", Enc::Utf8},
        {R"(<?xml version="1.0" Encoding="Utf-8"?>)", Enc::Utf8},
        {R"(<?xml encoding="utf-8'?>)", Enc::Utf8}, // the quotes need not pair
        {" \r\n\t<?xml version=\"1.0\" encoding \t=\n \"utf-8\" ?>", Enc::Utf8},
        {R"(<?xml encoding=" UTF-8 "?>)", Enc::Utf8},
        {R"(<?xml version="1.0" encoding="gbk" encoding="utf-8"?>)", Enc::Utf8}, // the last one
        {R"(<?xml version="1.0" encoding="utf-8" encoding=gbk?>)", Enc::Utf8},   // the last readable one
        {R"(<?xml version="1.0" encoding="iso-8859-1"?>)", Enc::Latin1},
        {R"(<?xml version="1.0" encoding="GB2312"?>)", Enc::Gbk},
        {R"(<?xml version="1.0"?>)", Enc::Gbk},
        {R"(<?xml version="1.0"?><a encoding="utf-8"/>)", Enc::Gbk}, // beyond the declaration
        {R"(<?xml xencoding="utf-8"?>)", Enc::Gbk},                  // not a word of its own
        {R"(<?xml encoding=utf-8?>)", Enc::Gbk},                     // no quotes
        {R"(<?xml encoding="utf-8)", Enc::Gbk},                      // no closing quote
        {R"(x<?xml encoding="utf-8"?>)", Enc::Gbk},                  // not at the head
        {R"(<xml encoding="utf-8"?>)", Enc::Gbk},
        {R"(<?xml encoding=""?>)", Enc::Unreadable},
        {R"(<?xml version="1.0" encoding="no-such-encoding"?>)", Enc::Unreadable},
    };
    const QString body = QStringLiteral("<a>翠屏雀</a>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        const QByteArray head(c.head);
        switch (c.enc) {
        case Enc::Utf8:
            EXPECT_EQ(decodeXmlText(head + body.toUtf8()), QString::fromLatin1(head) + body);
            break;
        case Enc::Gbk:
            EXPECT_EQ(decodeXmlText(head + gbk::encode(body)), QString::fromLatin1(head) + body);
            break;
        case Enc::Latin1:
            EXPECT_EQ(decodeXmlText(head + "<a>\xe9</a>"), QString::fromLatin1(head) + QStringLiteral("<a>é</a>"));
            break;
        case Enc::Unreadable:
            EXPECT_TRUE(decodeXmlText(head + body.toUtf8()).isEmpty());
            break;
        }
    }
    // Only the first 256 bytes are looked at.
    const QByteArray late = "<?xml" + pad + R"(encoding="utf-8"?>)";
    EXPECT_EQ(decodeXmlText(late + gbk::encode(body)), QString::fromLatin1(late) + body);
    // A byte-order mark means UTF-8 whatever follows.
    EXPECT_EQ(decodeXmlText("\xEF\xBB\xBF<?xml encoding=\"gbk\"?>" + body.toUtf8()),
              QStringLiteral("<?xml encoding=\"gbk\"?>") + body);
}

} // namespace
