#include "media/XmlText.h"

#include "platform/Gbk.h"

#include <QRegularExpression>

#include <cstdlib>
#include <string>

namespace cpq {

// UTF-8 when the document says so (or starts with its byte-order mark), GBK otherwise,
// which is what the lobby and the servers write.
QString decodeXmlText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    static const QRegularExpression decl(
        QStringLiteral(R"(^\s*<\?xml[^>]*\bencoding\s*=\s*["']([^"']*)["'])"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = decl.match(QString::fromLatin1(bytes.left(256)));
    if (m.hasMatch()) {
        const QString enc = m.captured(1).trimmed().toLower();
        if (enc == QLatin1String("utf-8") || enc == QLatin1String("utf8"))
            return QString::fromUtf8(bytes);
    }
    return gbk::decode(bytes);
}

// The leading number of a text: leading blanks skipped, then an optional sign, digits with
// an optional fraction and exponent; 0 when the text does not start with a number.
double leadingNumber(const QString& text)
{
    const QByteArray s = text.toLatin1();
    int i = 0;
    const int n = s.size();
    while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n'))
        ++i;
    std::string num;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        num += s[i++];
    bool digits = false;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) {
        num += s[i++];
        digits = true;
    }
    if (i < n && s[i] == '.') {
        num += s[i++];
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) {
            num += s[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::string exp = "e";
        int j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-'))
            exp += s[j++];
        bool expDigits = false;
        while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) {
            exp += s[j++];
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    return std::strtod(num.c_str(), nullptr);
}

} // namespace cpq
