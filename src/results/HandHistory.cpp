#include "results/HandHistory.h"

#include "media/PictureLoad.h"
#include "platform/Error.h"
#include "platform/Gbk.h"
#include "results/Results.h"

#include "media/IniFile.h"

#include <cmath>
#include <limits>

namespace cpq {
namespace {

constexpr std::array<int, 6> ListOrder{0, 1, 2, 4, 5, 6};

QString nameKey(int i) { return QStringLiteral("name( %1 )").arg(i); }
QString picKey(int i) { return QStringLiteral("PicIndex( %1 )").arg(i); }
QString countKey(int i) { return QStringLiteral("count( %1 )").arg(i); }
QString lineKey(int i, int j) { return QStringLiteral("count( %1 )( %2 )").arg(i).arg(j); }
QString colorKey(int i) { return QStringLiteral("count( %1 ) ForeColor").arg(i); }

// A whole number written with digits only, inside lo..hi; -1 otherwise.
int wholeNumber(const QString& text, int lo, int hi)
{
    if (text.isEmpty() || text.size() > 6)
        return -1;
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9')
            return -1;
    const int v = text.toInt();
    return v >= lo && v <= hi ? v : -1;
}

} // namespace

QString handHistorySection(std::int16_t hand)
{
    return QStringLiteral("juNum:") + QString::number(hand);
}

bool saveHandHistory(const QString& path, std::int16_t hand,
                     const std::array<HistoryPlayer, 4>& players, const ScoreLists& lists)
{
    // One hand's section in one write: the file holds every hand of the stay, so writing it
    // once for each key would read and write it whole some sixty times a hand.
    // The names go in as their own bytes; everything else is text.
    std::vector<std::pair<QString, QByteArray>> keys;
    for (int i = 0; i <= 2; ++i) {
        keys.emplace_back(nameKey(i), players[static_cast<std::size_t>(i)].name.bytes());
        keys.emplace_back(picKey(i), gbk::encode(players[static_cast<std::size_t>(i)].PicIndex));
    }
    for (int i : ListOrder) {
        const QStringList& lines = lists.State[static_cast<std::size_t>(i)];
        keys.emplace_back(countKey(i), QByteArray::number(lines.size()));
        for (int j = 0; j < lines.size(); ++j)
            keys.emplace_back(lineKey(i, j), gbk::encode(lines.at(j)));
    }
    for (int i = 0; i <= 2; ++i)
        keys.emplace_back(colorKey(i), QByteArray::number(static_cast<std::int32_t>(lists.color[static_cast<std::size_t>(i)])));
    classIniFile ini;
    ini.setINIFileName(path);
    return ini.WriteIniKeyBytes(handHistorySection(hand), keys);
}

bool loadHandHistory(const QString& path, std::int16_t hand, ScoreLists& lists, ScoreHeads& heads)
{
    if (hand == 0)
        return false;
    classIniFile ini;
    ini.setINIFileName(path);
    // The hand's section is read once: the file holds every hand of the stay, and a hand
    // has a hundred keys and more.
    const IniSection section = ini.GetIniSection(handHistorySection(hand));
    for (int i = 0; i <= 2; ++i) {
        const auto u = static_cast<std::size_t>(i);
        heads.names[u] = UserName(section.keyBytes(nameKey(i)));
        heads.avatar[u] = wholeNumber(section.key(picKey(i)), 0, 19);
    }
    for (int i : ListOrder) {
        const int c = wholeNumber(section.key(countKey(i)), 0, 32767);
        if (c < 0)
            return true; // an absent or damaged count ends the load
        QStringList& lines = lists.State[static_cast<std::size_t>(i)];
        while (lines.size() < c)
            lines.append(QStringLiteral(" "));
        while (lines.size() > c)
            lines.removeLast();
        for (int j = 0; j < c; ++j) {
            const QString s = section.key(lineKey(i, j));
            lines[j] = s.isEmpty() ? QStringLiteral(" ") : s;
        }
    }
    for (int i = 0; i <= 2; ++i) {
        bool ok = false;
        const double v = section.key(colorKey(i)).toDouble(&ok);
        if (!ok || !std::isfinite(v))
            continue;
        const double r = std::nearbyint(v);
        if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
            continue;
        lists.color[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(static_cast<std::int32_t>(r));
    }
    return true;
}

namespace {
QString historyPath(Results& r) { return r.platform.folder->file(HandHistoryFile); }
} // namespace

void SaveHandHistory(Results& r, std::int16_t hand)
{
    if (saveHandHistory(historyPath(r), hand, r.HistoryPlayers, readScoreLists(r.windows.Score())))
        return;
    // Every hand tries again; the player hears of it once a stay.
    if (r.state.isHistoryFailureTold)
        return;
    r.state.isHistoryFailureTold = true;
    if (r.hooks.showSysMsg)
        r.hooks.showSysMsg(HistoryNotSavedText);
}

void LoadHandHistory(Results& r, std::int16_t hand)
{
    ScoreWindow& w = r.windows.Score();
    ScoreLists lists = readScoreLists(w);
    ScoreHeads heads;
    if (!loadHandHistory(historyPath(r), hand, lists, heads))
        return;
    for (int i = 0; i <= 2; ++i) {
        const auto u = static_cast<std::size_t>(i);
        w.ID(i).setCaption(heads.names[u].text());
        if (heads.avatar[u] >= 0)
            LoadResGif(at(r.resourceIds.TouPicIds, heads.avatar[u]), PictureResourceType, w.Tou(i));
    }
    writeScoreLists(w, lists);
}

} // namespace cpq
