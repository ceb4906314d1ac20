/*
 * Reads the jade task file into the rank and task tables, and resets the jade display.
 * LoadJadeTaskXml fills JadeRanks from the `rank` element's lvl1..lvlN children and JadeTasks from
 * the `task` element's task_1..task_N children, where N is each element's `n`. InitJadeTask clears
 * the state and loads the file from the program folder when one is known. It then places the
 * finish animation, the banner below it and the first digit on the banner, hides all of them and
 * clears the reward sequence's pending marks.
 */
#include "rewards/JadeTask.h"

#include "controls/Apng.h"
#include "media/XmlText.h"
#include "rewards/PrizeRoll.h"
#include "rewards/Rewards.h"

#include <QDomDocument>

#include <cmath>
#include <limits>

namespace cpq {
namespace {

// The leading number of an attribute as a whole number of type T; 0 when it is missing,
// not a number or outside T.
template <typename T>
T fieldNumber(const QDomElement& e, const QString& attribute)
{
    const double v = std::nearbyint(leadingNumber(e.attribute(attribute)));
    if (!std::isfinite(v) || v < static_cast<double>(std::numeric_limits<T>::min()) ||
        v > static_cast<double>(std::numeric_limits<T>::max()))
        return 0;
    return static_cast<T>(v);
}

template <typename T>
T wholeNumber(const QString& text)
{
    // This reads a number the same way as fieldNumber, but from a plain text instead of an
    // attribute; a value that is NaN, infinite or beyond T gives 0.
    const double v = std::nearbyint(leadingNumber(text));
    if (!std::isfinite(v) || v < static_cast<double>(std::numeric_limits<T>::min()) ||
        v > static_cast<double>(std::numeric_limits<T>::max()))
        return 0;
    return static_cast<T>(v);
}

// The element count of a table: its `n`, none when negative.
int tableSize(const QDomElement& e)
{
    // n is read as 16 bits, so a count above 32767 also reads as 0.
    const std::int16_t n = fieldNumber<std::int16_t>(e, QStringLiteral("n"));
    return n < 0 ? 0 : n;
}

} // namespace

void LoadJadeTaskXml(JadeTaskState& s, const QString& path)
{
    // Both tables are reset to their single empty element first, so a file that cannot be read
    // leaves them empty rather than stale.
    s.JadeRanks.assign(1, JadeRankLevel{});
    s.JadeTasks.assign(1, JadeTaskItem{});
    const std::optional<QDomDocument> doc = readXmlDataFile(path, JadeTaskMaxBytes);
    if (!doc)
        return;
    const QDomElement root = doc->documentElement();
    const QDomElement rank = root.firstChildElement(QStringLiteral("rank"));
    if (!rank.isNull()) {
        const int n = tableSize(rank);
        s.JadeRanks.assign(static_cast<std::size_t>(n) + 1, JadeRankLevel{});
        const FirstChildren levels(rank);
        for (int i = 1; i <= n; ++i) {
            const QDomElement lvl = levels.find(QStringLiteral("lvl%1").arg(i));
            if (lvl.isNull())
                continue;
            JadeRankLevel& l = s.JadeRanks[static_cast<std::size_t>(i)];
            l.lvl = static_cast<std::uint8_t>(i);
            l.color = fieldNumber<std::int32_t>(lvl, QStringLiteral("color"));
            l.mutiple = fieldNumber<std::uint8_t>(lvl, QStringLiteral("mutiple"));
        }
    }
    const QDomElement task = root.firstChildElement(QStringLiteral("task"));
    if (task.isNull())
        return;
    const int n = tableSize(task);
    s.JadeTasks.assign(static_cast<std::size_t>(n) + 1, JadeTaskItem{});
    const FirstChildren tasks(task);
    for (int i = 1; i <= n; ++i) {
        const QDomElement e = tasks.find(QStringLiteral("task_%1").arg(i));
        if (e.isNull())
            continue;
        JadeTaskItem& t = s.JadeTasks[static_cast<std::size_t>(i)];
        t.id = fieldNumber<std::int32_t>(e, QStringLiteral("id"));
        t.des = e.attribute(QStringLiteral("des"));
        t.des2 = e.attribute(QStringLiteral("des2"));
        const QString prize = e.attribute(QStringLiteral("prize"));
        // For example, prize "5:100;7:20" gives count 2, prizeA {5, 7} and prizeB {100, 20}. A
        // piece without a colon gets 0 as its second number, and a trailing ";" adds a pair of
        // zeros.
        const QStringList pairs = prize.isEmpty() ? QStringList{} : prize.split(QLatin1Char(';'));
        // The pair count is capped at 32767 so it fits `count`.
        const int count = static_cast<int>(std::min<qsizetype>(pairs.size(), 32767));
        t.count = static_cast<std::int16_t>(count);
        t.prizeA.assign(static_cast<std::size_t>(count), 0);
        t.prizeB.assign(static_cast<std::size_t>(count), 0);
        for (int j = 0; j < count; ++j) {
            const QStringList parts = pairs.at(j).split(QLatin1Char(':'));
            t.prizeA[static_cast<std::size_t>(j)] = wholeNumber<std::int32_t>(parts.value(0));
            t.prizeB[static_cast<std::size_t>(j)] = wholeNumber<std::int32_t>(parts.value(1));
        }
    }
}

void HideJadeTaskPanel(Rewards& r)
{
    r.view.Pic_Jadetask->hide();
    // The hand's task list keeps only its unused element 0.
    r.jade.HandJadeTasks.assign(1, JadeTaskItem{});
    r.jade.HandJadeTaskNum = 0;
}

void HideJadeDigits(Rewards& r)
{
    for (kit::HostBox* d : r.view.APNG_JadeNum.all()) {
        spriteOf(*d).Pause();
        d->hide();
    }
}

void InitJadeTask(Rewards& r)
{
    JadeTaskState& s = r.jade;
    s.JadeRanks.assign(1, JadeRankLevel{});
    s.JadeTasks.assign(1, JadeTaskItem{});
    s.HandJadeTasks.assign(1, JadeTaskItem{});
    s.HandJadeTaskNum = 0;
    s.JadeShowTime = 0;
    s.JadeShowing = false;
    // Without a program folder, the tables stay empty.
    if (IProgramFolder* folder = r.link.platform.folder)
        LoadJadeTaskXml(s, folder->path() + QStringLiteral("/jadetask.xml"));

    RewardsView& v = r.view;
    const double sx = r.scaleX();
    const double sy = r.scaleY();
    // Positions are scaled by the window's scale factors, but the panel's size is not.
    v.Pic_Jadetask->setGeometry(680 * sx, 88 * sy, 200, 70);

    kit::HostBox& finish = *v.APNG_Jadefinish;
    Apng& anim = spriteOf(finish);
    anim.LoadAnimation(803, 0, 0, 4, 4);
    anim.Pause();
    finish.hide();
    // The finish animation is square, with both sides scaled by sy.
    finish.setGeometry(340 * sx, 171 * sy, 350 * sy, 350 * sy);
    finish.bringToFront();
    anim.Start(-1, 100);

    kit::HostBox& banner = *v.APNG_JadeKuang;
    Apng& frame = spriteOf(banner);
    frame.LoadAnimation(805, 0, 0, 1, 1);
    frame.Pause();
    banner.hide();
    // The banner is placed from the finish animation's geometry and the digit from the banner's,
    // so the finish animation must be placed first, then the banner, then the digit.
    banner.setGeometry(finish.left() - 30 * sx, finish.top() + finish.height() - 50 * sx, 418, 86);
    banner.sendToBack();
    frame.Start(-1, 100);

    kit::HostBox& digit = v.APNG_JadeNum(0);
    Apng& d = spriteOf(digit);
    d.LoadAnimation(804, 0, 0, 1, 10);
    digit.setGeometry(banner.left() + 134 * sx, banner.top() + 30 * sx, 22, 29);
    digit.bringToFront();
    // Every digit paused and hidden: the further digits of an amount shown when the table
    // was left go with the first.
    HideJadeDigits(r);

    HideJadeTaskPanel(r);
    s.ScorePending = false;
    s.MyPrizePending = false;
    s.JadeDigitsPending = false;
    // A press just before leaving must not ask the next table for a hand.
    s.RewardStepPending = false;
}

} // namespace cpq
