#include "connection/CommandLine.h"

#include "platform/Error.h"
#include "platform/Gbk.h"

#include <cfenv>
#include <cmath>
#include <optional>

namespace cpq {
namespace {

QString trimBlanks(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

// The blanks the number conversions skip around a number: space, tab, line feed, vertical
// tab, form feed, carriage return.
bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

qsizetype skipBlanks(const QString& text, qsizetype at)
{
    while (at < text.size() && isBlank(text.at(at)))
        ++at;
    return at;
}

// Where the number that starts at `at` ends: an optional sign, digits with an optional
// point and fraction (or a point and at least one digit), then an optional exponent of
// "e" or "E", an optional sign and at least one digit (an exponent without digits is not
// part of the number). -1 when no number starts there.
qsizetype numberEnd(const QString& text, qsizetype at)
{
    const qsizetype n = text.size();
    if (at < n && (text.at(at) == u'+' || text.at(at) == u'-'))
        ++at;
    qsizetype digits = 0;
    while (at < n && isDigit(text.at(at)))
        ++at, ++digits;
    if (at < n && text.at(at) == u'.') {
        ++at;
        while (at < n && isDigit(text.at(at)))
            ++at, ++digits;
    }
    if (digits == 0)
        return -1;
    if (at < n && (text.at(at) == u'e' || text.at(at) == u'E')) {
        qsizetype e = at + 1;
        if (e < n && (text.at(e) == u'+' || text.at(e) == u'-'))
            ++e;
        const qsizetype first = e;
        while (e < n && isDigit(text.at(e)))
            ++e;
        if (e > first)
            at = e;
    }
    return at;
}

// A whole text that is a number (blanks around it allowed), as the classic conversions
// take it; nothing when it is not one.
std::optional<double> number(const QString& text)
{
    const qsizetype start = skipBlanks(text, 0);
    const qsizetype end = numberEnd(text, start);
    if (end < 0 || skipBlanks(text, end) != text.size())
        return std::nullopt;
    bool ok = false;
    const double v = QStringView(text).sliced(start, end - start).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

[[noreturn]] void notANumber(const QString& what)
{
    throw BadCommandLine(ErrTypeMismatch, what);
}

// Converts like the classic whole-number conversion: halves round to even; a value
// outside [lo, hi] overflows.
long long wholeNumber(const QString& text, long long lo, long long hi, const QString& what)
{
    const std::optional<double> v = number(text);
    if (!v)
        notANumber(what);
    const double r = std::nearbyint(*v); // the default rounding: to nearest, halves to even
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi))
        throw BadCommandLine(ErrOverflow, what);
    return static_cast<long long>(r);
}

std::int16_t int16Field(const QString& text, const QString& what)
{
    return static_cast<std::int16_t>(wholeNumber(text, -32768, 32767, what));
}

std::uint16_t portField(const QString& text, const QString& what)
{
    return static_cast<std::uint16_t>(wholeNumber(text, 0, 65535, what));
}

// The numeric value of the text's leading number, 0 when it starts with none.
double leadingValue(const QString& text)
{
    const qsizetype start = skipBlanks(text, 0);
    const qsizetype end = numberEnd(text, start);
    if (end < 0)
        return 0;
    return QStringView(text).sliced(start, end - start).toDouble();
}

std::uint8_t lengthField(const QString& text, const QString& what)
{
    if (text.size() > 255)
        throw BadCommandLine(ErrOverflow, what);
    return static_cast<std::uint8_t>(text.size());
}

const QString SiteField = QStringLiteral("站点编号");
const QString ProxyModeField = QStringLiteral("代理方式");

} // namespace

QString JoinArguments(const QStringList& args)
{
    return args.join(u' ');
}

namespace {

void parseInto(const QString& raw, CommandLine& cl)
{
    const QString line = trimBlanks(raw);
    if (line.isEmpty()) {
        cl.isEmpty = true;
        return;
    }
    cl.isSpectator = !line.endsWith(u'$');

    QString rest = line;
    for (int field = 1; field <= 15; ++field) {
        const qsizetype cut = rest.indexOf(u'$');
        if (cut < 0)
            break; // a trailing piece without "$" is never a field
        const QString text = rest.left(cut);
        rest = rest.mid(cut + 1);
        cl.fieldsTaken = field;
        switch (field) {
        case 1: cl.ownName = UserName::fromText(text).fittedToField(); break;
        case 2:
            cl.loginTicket = gbk::encode(text);
            if (cl.loginTicket.size() > LoginTicketMax)
                throw BadCommandLine(ErrOverflow, QStringLiteral("登录票据"));
            break;
        case 3: cl.ServerHost = text; break;
        case 4: cl.ServerPort = portField(text, QStringLiteral("服务器端口")); break;
        case 5: cl.Location = text; break;
        case 6:
            cl.ProxyMode = int16Field(text, ProxyModeField);
            // Any other way of connecting would leave the client waiting for a connection
            // that never starts.
            if (cl.ProxyMode != ProxyDirect && cl.ProxyMode != ProxySocks5)
                throw BadCommandLine(ErrInvalidCall, ProxyModeField);
            break;
        case 7: cl.ProxyHost = text; break;
        case 8: cl.ProxyPort = portField(text, QStringLiteral("代理端口")); break;
        case 9:
            cl.ProxyUser = text;
            cl.ProxyUserLen = lengthField(text, QStringLiteral("代理用户名"));
            break;
        case 10:
            cl.ProxyPassword = text;
            cl.ProxyPasswordLen = lengthField(text, QStringLiteral("代理密码"));
            break;
        case 11: cl.isTitleGiven = leadingValue(text) == 1.0; break;
        case 12: cl.LobbyTitle = text; break;
        case 13: cl.OwnCaption = text; break;
        case 14: cl.Prop_swicth = int16Field(text, QStringLiteral("道具开关")); break;
        case 15: cl.Prop_Param = int16Field(text, QStringLiteral("道具参数")); break;
        }
        if (field == 5 && cl.isSpectator) {
            // A spectator's line ends with the watched user's id; nothing further is read.
            const std::optional<double> id = number(rest);
            if (!id)
                notANumber(QStringLiteral("旁观用户编号"));
            cl.spectatorUserId = *id;
            break;
        }
    }
    // The goods catalogue's site and folder, counted from the end of the line.
    const QStringList elements = line.split(u'$');
    const long long u = elements.size() - 1;
    if (u < 2)
        throw BadCommandLine(ErrSubscript, SiteField);
    cl.GoodsBaseDir = at(elements, u - 1);
    if (!cl.isSpectator) {
        cl.SiteNumber = int16Field(at(elements, u - 2), SiteField);
    } else {
        // A spectator's line has no goods fields: the element there is the server port,
        // which need not fit a site number. The spectator goes on without goods anyway;
        // only a number beyond 16 bits is let through, anything else is a bad line.
        try {
            cl.SiteNumber = int16Field(at(elements, u - 2), SiteField);
        } catch (const InternalError& e) {
            if (e.number() != ErrOverflow)
                throw;
            cl.SiteNumber = 0;
        }
    }
}

} // namespace

CommandLine ParseCommandLine(const QString& raw)
{
    CommandLine cl;
    try {
        parseInto(raw, cl);
    } catch (BadCommandLine& e) {
        // The fields read before the bad one still name the lobby's window.
        e.lobbyTitle = cl.LobbyTitle;
        cl.loginTicket.fill('\0');
        throw;
    }
    return cl;
}

int LocationFontSize(int currentSize, double scaleX, const QString& location)
{
    int size = scaleX < 1.0 ? 10 : currentSize;
    if (location.size() > 10)
        size -= 2;
    return size;
}

} // namespace cpq
