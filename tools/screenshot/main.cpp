// Renders the empty table as a player sees it right after start-up, offscreen, into a PNG.
//
//   cpq_screenshot OUT.png [WIDTH HEIGHT] [LOCATION]
//
// The window is sized for a screen of WIDTH x HEIGHT pixels (1024 x 768 by default) and laid
// out by the steps of start-up that shape the empty table, in their order: the table layout,
// the tournament and prize set-ups (the prize strip shows on an ordinary table), the
// location, the connecting line, the panels layout and the jade set-up.
#include "media/ResourceIds.h"
#include "platform/Platform.h"
#include "rewards/PrizeSetup.h"
#include "app/Client.h"
#include "shell/Frame.h"
#include "shell/Layout.h"
#include "shell/MainForm.h"
#include "tournament/Tournament.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: cpq_screenshot OUT.png [WIDTH HEIGHT] [LOCATION]\n");
        return 2;
    }
    QSize screen(1024, 768);
    if (args.size() >= 4)
        screen = QSize(args[2].toInt(), args[3].toInt());
    const QString location = args.size() >= 5 ? args[4] : QStringLiteral("新手场 第8桌");

    cpq::Platform platform; // nothing of the outside world is reached
    cpq::Client c(platform);
    cpq::MainForm& form = c.form;
    const cpq::LayoutStarts starts{c.dispatcher.state, c.table.state, c.plugin.state, c.tournament.state};
    form.WebBrowser3->hide();
    cpq::applyScreenScaling(form, c.shell.state, screen, [&form] { cpq::DrawSkinFrame(form); });
    cpq::InitResourceIds(c.resourceIds, c.shell.state.ScaleX);
    cpq::LayoutTableControls(form, c.shell.state, c.mainWindow, starts, c.resourceIds);
    cpq::initMatchData(c.tournament);
    cpq::InitPrizeChip(c.rewards, c.shell.state.ScaleX, c.shell.state.ScaleY);
    form.Location->setCaption(location);
    c.tournament.state.G_MatchType = cpq::GetMatchTypeById(c.tournament.state, c.tournament.state.G_MatchID);
    cpq::ShowMainFormByMatchType(c.tournament);
    c.lines.showAlone(1, QStringLiteral("正在连接服务器..."));
    cpq::LayoutTablePanels(form, c.shell.state, starts, c.resourceIds);
    cpq::InitJadeTask(c.rewards);
    // Start-up hides the seat-shuffle banner.
    form.ImgShuffle->hide();

    // Shown (offscreen) as the client shows it: text and list boxes make their widgets only
    // when they are visible on a shown window.
    form.surface()->show();
    const QPixmap shot = form.surface()->grab();
    if (!shot.save(args[1], "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
