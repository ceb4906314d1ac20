#pragma once
// The match configuration: the announcement of command 80, the cache file's name and the
// XML reader of the definitions and the room chip table.
#include "protocol/MatchFields.h"
#include "tournament/MatchRecords.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace cpq {

struct ConfigAnnouncement {
    QString md5;  // trimmed
    QString url;  // trimmed
    double roombase = 0; // 0 when the URL had no zero byte after it (roombase unchanged)
    bool hasRoombase = false;
};
ConfigAnnouncement readConfigAnnouncement(const Packet& raw);

// The trimmed last "/"-part of a URL when it is a plain file name; empty otherwise.
QString configFileName(const QString& url);
bool isPlainFileName(const QString& name);

// Name and unit word of a catalogue goods; nothing when the catalogue lacks the id.
struct GoodsWords {
    QString na;
    QString un;
};
using GoodsLookup = std::function<std::optional<GoodsWords>(std::int32_t id)>;

QString buildFeeText(const QString& ex, const GoodsLookup& goods);
// Nothing when pz is empty.
std::optional<PrizeTable> buildPrizeTable(const QString& pz, const GoodsLookup& goods);

struct MatchConfigFile {
    std::optional<std::vector<NamedValue>> roomChips; // entries 0..n, element 0 unused
    std::vector<MatchDef> defs;                       // entries 0..n, element 0 unused
    bool ok = false;
};
// The largest configuration: a few dozen matches, each with its rules text, take some tens
// of kilobytes. The file arrives while the player sits at the table and is read on the
// window thread: one within the bound is read in well under a second.
inline constexpr qint64 MatchConfigMaxBytes = 512 * 1024;

// Reads the file's bytes (GBK unless it declares UTF-8). A file larger than
// MatchConfigMaxBytes or more deeply nested than any data file (XmlDataMaxDepth) is
// refused before its document is built; such a file, one that does not parse, lacks matchinfo, counts no definition or a count outside 0..32767, lacks an "m" element or
// one of its attributes, has an mtype that is no number or an empty pz is not ok; the room
// chips read before the failure are still returned.
MatchConfigFile readMatchConfig(const QByteArray& bytes, const GoodsLookup& goods);
// The same for the regular file at `path`, read no further than the bound.
MatchConfigFile readMatchConfigFile(const QString& path, const GoodsLookup& goods);

// Scales the jade prizes of the definition's table into the instance's. False, leaving
// the instance alone, for an id below 1 or unknown, another run's start, or no definition.
bool BuildMatchPrize(MatchRecords& r, std::int32_t id, std::int32_t multiplier, const QString& start);

} // namespace cpq
