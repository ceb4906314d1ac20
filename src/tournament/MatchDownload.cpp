#include "tournament/MatchDownload.h"

#include "media/Md5.h"
#include "platform/Error.h"
#include "platform/Http.h"
#include "platform/LocalFile.h"
#include "tournament/MatchConfig.h"
#include "tournament/MatchMessages.h"
#include "tournament/MatchPanel.h"
#include "tournament/Tournament.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace cpq {

namespace {

// The download target shares the folder with the cached file. Its ":" is a character that no
// name taken from a URL may hold (isPlainFileName), so a configuration of any name, "tmp.xml"
// included, never meets the file it is downloaded into.
const QString TmpName = QStringLiteral("download:tmp.xml");

QString cachedPath(Tournament& t, const QString& name)
{
    return matchCacheFolder(t) + QLatin1Char('/') + name;
}

// A failed or refused transfer: the feature waits for the next announcement.
void downloadFailed(TournamentState& s)
{
    s.MatchDownloading = false;
    s.MatchFileLoaded = false;
    s.MatchListShown = false;
}

std::optional<GoodsWords> catalogueWords(const GoodsState& g, std::int32_t id)
{
    for (int k = 1; k <= g.GoodsCount && k < static_cast<int>(g.GoodsList.size()); ++k) {
        const GoodsItem& item = g.GoodsList[static_cast<std::size_t>(k)];
        if (item.id == id)
            return GoodsWords{item.na, item.un};
    }
    return std::nullopt;
}

} // namespace

QString matchCacheFolder(Tournament& t)
{
    return t.link.platform.folder->file(QStringLiteral("matchcache"));
}

bool GetMatchFileName(Tournament& t)
{
    TournamentState& s = t.state;
    if (s.MatchInfoUrl.isEmpty() || s.Md5_Server.isEmpty()) {
        s.MatchFileLoaded = false;
        s.MatchListShown = false;
        s.MatchFileName.clear();
        return false;
    }
    s.MatchFileName = configFileName(s.MatchInfoUrl);
    return !s.MatchFileName.isEmpty();
}

bool checkMd5(Tournament& t)
{
    TournamentState& s = t.state;
    const QString path = cachedPath(t, s.MatchFileName);
    if (s.Md5_Server.isEmpty() || s.MatchFileName.isEmpty() || !isRegularFile(path)) {
        s.MatchListShown = false;
        return false;
    }
    return Md5OfFile(path).compare(s.Md5_Server, Qt::CaseInsensitive) == 0;
}

bool GetAllMatch(Tournament& t)
{
    TournamentState& s = t.state;
    s.AllMatchNum = 0;
    s.AllMatch.assign(1, MatchDef{});
    const QString name = s.MatchFileName.trimmed();
    if (name.isEmpty())
        return false;
    const GoodsState& goods = t.goods;
    MatchConfigFile file = readMatchConfigFile(cachedPath(t, name),
                                               [&goods](std::int32_t id) { return catalogueWords(goods, id); });
    if (file.roomChips) {
        s.RoomChipTable = std::move(*file.roomChips);
        s.RoomChipCount = toInt16(static_cast<long long>(s.RoomChipTable.size()) - 1);
    }
    if (!file.ok)
        return false;
    s.AllMatch = std::move(file.defs);
    s.AllMatchNum = toInt16(static_cast<long long>(s.AllMatch.size()) - 1);
    return true;
}

void OnMatchConfig(Tournament& t, const Message& m)
{
    TournamentState& s = t.state;
    // A transfer still running belongs to the older announcement: it counts for nothing.
    ++s.downloadGeneration;
    s.MatchDownloading = false;
    s.MySignupsReceived = false;
    s.CurMatchNum = 0;
    s.CurMatch.assign(1, MatchInstance{});
    s.MatchInfoUrl.clear();

    const ConfigAnnouncement a = readConfigAnnouncement(m.raw);
    if (a.hasRoombase)
        s.roombase = a.roombase;
    const auto featureOff = [&] {
        s.MatchFileLoaded = false;
        HideMatchButtons(t);
    };
    if (a.url.isEmpty()) {
        featureOff();
        return;
    }
    s.MatchInfoUrl = a.url;
    s.Md5_Server = a.md5;
    if (s.Md5_Server.isEmpty()) {
        featureOff();
        return;
    }
    if (!GetMatchFileName(t))
        return;

    if (checkMd5(t)) {
        initMatchUI(t);
        if (GetAllMatch(t)) {
            s.MatchFileLoaded = true;
            s.MatchXmlLoaded = true;
        } else {
            s.MatchFileLoaded = false;
            s.MatchListShown = false;
        }
        return;
    }

    s.MatchDownloading = true;
    const int generation = s.downloadGeneration;
    IHttp* http = t.link.platform.http;
    const bool started = http && http->get(
        s.MatchInfoUrl, [&t, generation](bool ok, const QByteArray& body) { MatchDownloadDone(t, generation, ok, body); });
    if (!started) // not an http or https address
        downloadFailed(s);
}

void MatchDownloadDone(Tournament& t, int generation, bool ok, const QByteArray& body)
{
    TournamentState& s = t.state;
    if (generation != s.downloadGeneration || !s.MatchDownloading)
        return;
    if (!ok) {
        downloadFailed(s);
        return;
    }

    // Only the announced file is kept, and only one: a body of another MD5, or one larger
    // than any configuration, is not written at all, and the file that takes the cached
    // name replaces every other file of the folder. A player's disk holds one
    // configuration however many announcements name new files.
    if (body.size() > MatchConfigMaxBytes ||
        Md5OfBytes(body.size(), body).compare(s.Md5_Server, Qt::CaseInsensitive) != 0 || s.isLeaving) {
        downloadFailed(s);
        return;
    }

    // The body goes to the download target first, whole or not at all.
    const QString folder = matchCacheFolder(t);
    QDir().mkpath(folder);
    QSaveFile tmp(cachedPath(t, TmpName));
    if (!tmp.open(QIODevice::WriteOnly) || tmp.write(body) != body.size() || !tmp.commit()) {
        downloadFailed(s);
        return;
    }
    const QString cached = cachedPath(t, s.MatchFileName);
    QFile::remove(cached);
    if (!QFile::rename(cachedPath(t, TmpName), cached)) {
        QFile::remove(cachedPath(t, TmpName));
        downloadFailed(s);
        return;
    }
    QDir cache(folder);
    for (const QString& other : cache.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (other != s.MatchFileName)
            cache.remove(other);
    initMatchUI(t);
    if (!GetAllMatch(t)) {
        downloadFailed(s);
        return;
    }
    s.MatchFileLoaded = true;
    s.MatchXmlLoaded = true;
    s.MatchDownloading = false;
    if (s.MySignupsReceived)
        ShowMatchList(t, true);
}

} // namespace cpq
