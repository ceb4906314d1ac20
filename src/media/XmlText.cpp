#include "media/XmlText.h"

#include "platform/Gbk.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cstdlib>
#include <string>

namespace cpq {

// The text in the encoding the declaration names: GBK (what the lobby and the servers
// write) when it names none, UTF-8 after a byte-order mark. An encoding that cannot be read
// gives no text, so the document is unusable rather than misread.
QString decodeXmlText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    static const QRegularExpression decl(
        QStringLiteral(R"(^\s*<\?xml[^>]*\bencoding\s*=\s*["']([^"']*)["'])"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = decl.match(QString::fromLatin1(bytes.left(256)));
    if (!m.hasMatch())
        return gbk::decode(bytes);
    const QString enc = m.captured(1).trimmed().toLower();
    if (enc == QLatin1String("gbk") || enc == QLatin1String("gb2312") || enc == QLatin1String("cp936") ||
        enc == QLatin1String("gb18030") || enc == QLatin1String("x-gbk"))
        return gbk::decode(bytes);
    QStringDecoder decoder(enc.toLatin1().constData());
    if (!decoder.isValid())
        return {};
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {};
    return text;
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
