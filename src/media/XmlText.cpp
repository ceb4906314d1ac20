#include "media/XmlText.h"

#include "platform/Gbk.h"
#include "platform/LocalFile.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace cpq {

namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool startsWithNoCase(QByteArrayView text, qsizetype at, QByteArrayView word)
{
    return at + word.size() <= text.size() && text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// The encoding named by the XML declaration at the head of the bytes: after optional
// blanks, "<?xml" (any case); within the declaration, the last attribute "encoding" (any
// case, standing as a word of its own) with "=" and a value in quotes (single or double;
// the value ends at the first quote of either kind). Nothing when there is none.
std::optional<QByteArray> declaredEncoding(QByteArrayView bytes)
{
    const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 256));
    qsizetype i = 0;
    while (i < head.size() && isBlank(head[i]))
        ++i;
    if (!startsWithNoCase(head, i, "<?xml"))
        return std::nullopt;
    const qsizetype from = i + 5;
    qsizetype close = head.indexOf('>', from);
    if (close < 0)
        close = head.size();
    const auto isQuote = [](char c) { return c == '"' || c == '\''; };
    for (qsizetype at = close; at >= from; --at) {
        if (isWordChar(head[at - 1]) || !startsWithNoCase(head, at, "encoding"))
            continue;
        qsizetype k = at + 8;
        while (k < head.size() && isBlank(head[k]))
            ++k;
        if (k >= head.size() || head[k] != '=')
            continue;
        ++k;
        while (k < head.size() && isBlank(head[k]))
            ++k;
        if (k >= head.size() || !isQuote(head[k]))
            continue;
        const qsizetype start = ++k;
        while (k < head.size() && !isQuote(head[k]))
            ++k;
        if (k >= head.size())
            continue;
        return head.sliced(start, k - start).toByteArray();
    }
    return std::nullopt;
}

} // namespace

// The text in the encoding the declaration names: GBK (what the lobby and the servers
// write) when it names none, UTF-8 after a byte-order mark. An encoding that cannot be read
// gives no text, so the document is unusable rather than misread.
QString decodeXmlText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    const std::optional<QByteArray> declared = declaredEncoding(bytes);
    if (!declared)
        return gbk::decode(bytes);
    const QString enc = QString::fromLatin1(*declared).trimmed().toLower();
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

bool xmlDepthWithin(const QString& text, int maxDepth)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

std::optional<QDomDocument> xmlDataDocument(const QByteArray& bytes, qint64 maxBytes)
{
    if (bytes.size() > maxBytes)
        return std::nullopt;
    const QString text = decodeXmlText(bytes);
    if (!xmlDepthWithin(text, XmlDataMaxDepth))
        return std::nullopt;
    QDomDocument doc;
    if (!doc.setContent(text) || doc.documentElement().isNull())
        return std::nullopt;
    return doc;
}

std::optional<QDomDocument> readXmlDataFile(const QString& path, qint64 maxBytes)
{
    QFile f;
    if (!openRegularFile(f, path))
        return std::nullopt;
    const QByteArray bytes = f.read(maxBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return xmlDataDocument(bytes, maxBytes);
}

FirstChildren::FirstChildren(const QDomElement& parent)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (!byName_.contains(e.tagName()))
            byName_.insert(e.tagName(), e);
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
