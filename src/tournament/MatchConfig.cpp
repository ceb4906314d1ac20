/*
 * Reads the match configuration: the announcement packet's URL, MD5 and room base, a cache file
 * name taken from the URL, and the XML file of definitions and room chips. Both readers share
 * readConfigDocument, which reads room_chip, then the matchinfo count and each m1..mn element. A
 * missing attribute or an out-of-range number throws LoadFailed, which empties the definitions and
 * leaves ok false. Fee and prize texts come from "type:amount" lists named through the goods
 * callback, and BuildMatchPrize later scales a definition's jade prizes into a running instance.
 */
#include "tournament/MatchConfig.h"

#include "media/XmlText.h"
#include "platform/Error.h"

#include <QDomDocument>
#include <QDomElement>

#include <cmath>

namespace cpq {

ConfigAnnouncement readConfigAnnouncement(const Packet& raw)
{
    ConfigAnnouncement a;
    const MatchText url = matchText(raw, 48, 255);
    a.url = url.text.trimmed();
    const int p = url.end;
    // The room base is read only when a zero byte ends the URL text. The unsigned value then sits
    // four bytes past that zero byte, and a zero there becomes 200.
    if (p < static_cast<int>(raw.size()) && raw[static_cast<std::size_t>(p)] == 0) {
        if (const auto v = matchULong(raw, p + 4)) {
            a.roombase = *v == 0 ? 200.0 : static_cast<double>(*v);
            a.hasRoombase = true;
        }
    }
    a.md5 = matchText(raw, 16, 47).text.trimmed();
    return a;
}

// Refuses ".", "..", separators, drive colons and control characters, so the name is one entry of
// the cache folder and never a path.
bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    return true;
}

QString configFileName(const QString& url)
{
    // For "a/b/match.xml" this gives "match.xml"; a URL ending in "/" leaves an empty part, which
    // is refused.
    const QString name = url.section(QLatin1Char('/'), -1).trimmed();
    return isPlainFileName(name) ? name : QString();
}

namespace {

std::optional<GoodsWords> lookup(const GoodsLookup& goods, const QString& type)
{
    if (!goods)
        return std::nullopt;
    const double v = leadingNumber(type);
    // The negated test also refuses NaN; the value is then rounded to the nearest integer before
    // the callback sees it.
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        return std::nullopt;
    return goods(static_cast<std::int32_t>(std::nearbyint(v)));
}

void appendItem(QString& to, const QString& item)
{
    if (!to.isEmpty())
        to += QLatin1Char('+');
    to += item;
}

} // namespace

QString buildFeeText(const QString& ex, const GoodsLookup& goods)
{
    QString fee;
    // Each item is "type:amount", and the first empty or malformed item ends the loop, dropping
    // everything after it. Example: "g:100;5:2" gives "100金币+2" followed by the name of goods 5,
    // while an id the catalogue lacks adds nothing.
    for (const QString& raw : ex.split(QLatin1Char(';'))) {
        const QString item = raw.trimmed();
        const QStringList parts = item.split(QLatin1Char(':'));
        if (item.isEmpty() || parts.size() != 2)
            break;
        if (parts[0] == QLatin1String("g")) {
            appendItem(fee, parts[1] + QStringLiteral("金币"));
        } else if (const auto w = lookup(goods, parts[0])) {
            appendItem(fee, parts[1] + w->na);
        }
    }
    return fee;
}

std::optional<PrizeTable> buildPrizeTable(const QString& pz, const GoodsLookup& goods)
{
    if (pz.isEmpty())
        return std::nullopt;
    const QStringList groups = pz.split(QLatin1Char('|'));
    PrizeTable table(static_cast<std::size_t>(groups.size()));
    for (int r = 0; r < groups.size(); ++r) {
        const QString group = groups[r].trimmed();
        if (group.isEmpty())
            break;
        const QStringList fields = group.split(QLatin1Char(';'));
        if (fields.size() < 2 || fields[0].isEmpty())
            break;
        PrizeRow& row = table[static_cast<std::size_t>(r)];
        // Column 0 holds the rank label, column 1 the prize text joined by "+", and column 2 the
        // jade amount. Example: "1;g:500;1:3" gives "第1名", "500金币+翡翠奖励×3" and "3".
        row[0] = QStringLiteral("第") + fields[0] + QStringLiteral("名");
        if (fields[1].isEmpty())
            break;
        for (int f = 1; f < fields.size(); ++f) {
            const QStringList item = fields[f].split(QLatin1Char(':'));
            if (item.size() != 2)
                break;
            const QString& type = item[0];
            const QString& amount = item[1];
            if (leadingNumber(amount) <= 0)
                continue;
            if (type == QLatin1String("g")) {
                appendItem(row[1], amount + QStringLiteral("金币"));
            } else if (leadingNumber(type) == 1) {
                appendItem(row[1], QStringLiteral("翡翠奖励×") + amount);
                row[2] = amount;
            } else if (const auto w = lookup(goods, type)) {
                appendItem(row[1], amount + w->un + w->na);
            }
        }
    }
    return table;
}

namespace {

// Thrown by the helpers below and caught only in readConfigDocument, so one bad value fails the
// whole load.
struct LoadFailed {};

QString attr(const QDomElement& e, const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (!e.hasAttribute(n))
        throw LoadFailed{};
    return e.attribute(n);
}

std::int32_t long32(const QString& text)
{
    const double v = std::nearbyint(leadingNumber(text));
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        throw LoadFailed{};
    return static_cast<std::int32_t>(v);
}

std::int16_t count16(const QDomElement& e)
{
    const double v = std::nearbyint(leadingNumber(attr(e, "n")));
    if (!(v >= 0.0 && v <= 32767.0))
        throw LoadFailed{};
    return static_cast<std::int16_t>(v);
}

// Unlike long32, the whole trimmed text must parse as a number, so "3x" fails.
std::int16_t strict16(const QString& text)
{
    bool ok = false;
    const double v = std::nearbyint(text.trimmed().toDouble(&ok));
    if (!ok || !(v >= -32768.0 && v <= 32767.0))
        throw LoadFailed{};
    return static_cast<std::int16_t>(v);
}

std::vector<NamedValue> readRoomChips(const QDomElement& roomChip)
{
    const std::int16_t n = count16(roomChip);
    // Sized n+1 so that entry roomchipnumI lands at index I; a missing entry is skipped and keeps
    // its default.
    std::vector<NamedValue> chips(static_cast<std::size_t>(n) + 1);
    const FirstChildren entries(roomChip);
    for (int i = 1; i <= n; ++i) {
        const QDomElement e = entries.find(QStringLiteral("roomchipnum%1").arg(i));
        if (e.isNull())
            continue;
        chips[static_cast<std::size_t>(i)].Name = attr(e, "id");
        chips[static_cast<std::size_t>(i)].Value = long32(attr(e, "num"));
    }
    return chips;
}

MatchDef readDefinition(const QDomElement& m, const GoodsLookup& goods)
{
    MatchDef d;
    d.id = long32(attr(m, "id"));
    d.na = attr(m, "na");
    d.rm = attr(m, "rm");
    d.mtype = strict16(attr(m, "mtype"));
    d.ex = attr(m, "ex");
    d.FeeText = buildFeeText(d.ex, goods);
    d.ut = long32(attr(m, "ut"));
    d.utl = long32(attr(m, "utl"));
    d.des = attr(m, "des");
    d.rl = attr(m, "rl");
    d.pz = attr(m, "pz");
    auto prizes = buildPrizeTable(d.pz, goods);
    if (!prizes)
        throw LoadFailed{};
    d.PrizeTab = std::move(*prizes);
    return d;
}

MatchConfigFile readConfigDocument(const std::optional<QDomDocument>& doc, const GoodsLookup& goods)
{
    MatchConfigFile out;
    if (!doc)
        return out;
    const QDomElement root = doc->documentElement();
    try {
        const QDomElement roomChip = root.firstChildElement(QStringLiteral("room_chip"));
        if (!roomChip.isNull())
            out.roomChips = readRoomChips(roomChip);
        const QDomElement info = root.firstChildElement(QStringLiteral("matchinfo"));
        // Without matchinfo, or with a count of 0, the chips read so far are returned but ok stays
        // false.
        if (info.isNull())
            return out;
        const std::int16_t n = count16(info);
        if (n == 0)
            return out;
        // Index 0 is a placeholder, so definition mI is stored at index I; unlike a room chip, a
        // missing mI fails the load.
        out.defs.assign(1, MatchDef{});
        const FirstChildren defs(info);
        for (int i = 1; i <= n; ++i) {
            const QDomElement m = defs.find(QStringLiteral("m%1").arg(i));
            if (m.isNull())
                throw LoadFailed{};
            out.defs.push_back(readDefinition(m, goods));
        }
        out.ok = true;
    } catch (const LoadFailed&) {
        // Chips stored before the failure stay; only the definitions are dropped.
        out.defs.clear();
        out.ok = false;
    }
    return out;
}

} // namespace

MatchConfigFile readMatchConfig(const QByteArray& bytes, const GoodsLookup& goods)
{
    return readConfigDocument(xmlDataDocument(bytes, MatchConfigMaxBytes), goods);
}

MatchConfigFile readMatchConfigFile(const QString& path, const GoodsLookup& goods)
{
    return readConfigDocument(readXmlDataFile(path, MatchConfigMaxBytes), goods);
}

bool BuildMatchPrize(MatchRecords& r, std::int32_t id, std::int32_t multiplier, const QString& start)
{
    if (id < 1)
        return false;
    const std::int16_t i = FindMatchEntryIndex(r, id);
    if (i < 1)
        return false;
    MatchInstance& m = at(r.CurMatch, i);
    if (!start.isEmpty() && start != m.StratTime)
        return false;
    if (m.DefIndex < 1 || m.DefIndex >= static_cast<int>(r.AllMatch.size()))
        return false;
    // The table is copied fresh from the definition, so repeated calls start from the placeholders
    // and never scale twice.
    m.PrizeTab = at(r.AllMatch, m.DefIndex).PrizeTab;
    // A multiplier of 0 falls back to the instance's PrizeRate. Example: column 2 "3" at rate 1.5
    // gives floor(4.5) = 4, so "翡翠奖励×3" becomes "4个翡翠".
    const double mult = multiplier != 0 ? multiplier : m.PrizeRate;
    for (PrizeRow& row : m.PrizeTab) {
        const double value = leadingNumber(row[2]);
        if (!(value > 0))
            continue;
        const QString jade = QString::number(std::floor(mult * value), 'f', 0) + QStringLiteral("个翡翠");
        row[1].replace(QStringLiteral("翡翠奖励×") + row[2], jade, Qt::CaseInsensitive);
    }
    return true;
}

} // namespace cpq
