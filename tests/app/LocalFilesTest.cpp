// Files the client reads beside the program and in its folders, when what stands there is
// no regular file: a FIFO, which would hold the thread in open() until some writer came.
// Every reader takes it as absent, and nothing waits.
#include "support/Names.h"
#include "StartupFixture.h"

#include "chat/Chat.h"
#include "chat/ChatWindows.h"
#include "results/HandHistory.h"
#include "rewards/JadeTask.h"
#include "rewards/PrizePool.h"
#include "shell/Shell.h"
#include "support/LocalFiles.h"
#include "tournament/MatchDownload.h"
#include "tournament/Tournament.h"

#include <gtest/gtest.h>

#include <functional>

namespace cpq::test {
namespace {

TEST(LocalFiles, AFifoBesideTheProgramReadsAsAbsent)
{
    struct Case {
        const char* file;
        // Reads (and where the client writes it, writes) the file as the client does;
        // true when the client went on as without the file.
        std::function<bool(TableFixture&, const QString& path)> use;
    };
    const Case cases[] = {
        {"jadetask.xml",
         [](TableFixture& t, const QString&) {
             InitJadeTask(t.c.rewards);
             return t.c.rewards.jade.JadeRanks.size() == 1 && t.c.rewards.jade.JadeTasks.size() == 1;
         }},
        {"rule.ini", [](TableFixture& t, const QString&) { return ShowFrmRule(t.c.shell).LblInfo->caption().isEmpty(); }},
        {"userinfo.ini",
         [](TableFixture&, const QString& path) {
             SaveUserChip(path, nameOf(QStringLiteral("玩家甲")), 5);
             return ReadUserChip(path, nameOf(QStringLiteral("玩家甲"))) == 1;
         }},
        {"chat.ini",
         [](TableFixture& t, const QString& path) {
             LoadPhrases(t.c.chat, path);
             return Huifu(t.c.chat).List1->listCount() == 0;
         }},
        {"chatp.ini",
         [](TableFixture& t, const QString& path) {
             LoadPhrases(t.c.chat, path);
             return Huifu(t.c.chat).List2->listCount() == 0;
         }},
        {"info.dv",
         [](TableFixture& t, const QString&) {
             ScoreWindow& score = t.c.results.windows.Score();
             score.State(0).addItem(QStringLiteral("shown"));
             SaveHandHistory(t.c.results, 1);
             score.State(0).clear();
             LoadHandHistory(t.c.results, 1);
             return score.State(0).listCount() == 0;
         }},
        {"matchcache/match.xml",
         [](TableFixture& t, const QString&) {
             TournamentState& s = t.c.tournament.state;
             s.MatchFileName = QStringLiteral("match.xml");
             s.Md5_Server = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"); // the MD5 of nothing
             return !checkMd5(t.c.tournament) && !GetAllMatch(t.c.tournament);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        TableFixture t;
        t.load(t.playerLine());
        const QString path = t.folder.file(QString::fromLatin1(k.file));
        QDir().mkpath(QFileInfo(path).path());
        Fifo fifo(path);
        ASSERT_TRUE(fifo.made());
        EXPECT_TRUE(k.use(t, path));
        EXPECT_FALSE(fifo.hadToLetGo()) << "waited on the FIFO";
    }
}

} // namespace
} // namespace cpq::test
