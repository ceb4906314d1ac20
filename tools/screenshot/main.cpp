// Renders the empty table as a player sees it right after start-up, offscreen, into a PNG.
//
//   cpq_screenshot OUT.png [WIDTH HEIGHT] [LOCATION]
//
// The window is sized for a screen of WIDTH x HEIGHT pixels (1024 x 768 by default) and laid
// out as at start-up; the panels that the tournament, prize and jade set-ups show only when
// they have something to show are hidden, as those set-ups leave them on an ordinary table,
// and so is the seat-shuffle banner, as start-up leaves it.
#include "media/ResourceIds.h"
#include "shell/Layout.h"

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

    cpq::MainForm form;
    cpq::ShellState shell;
    cpq::MainWindowState window;
    cpq::TableLayoutState start;
    cpq::ResourceIds ids;
    cpq::applyScreenScaling(form, shell, screen);
    cpq::InitResourceIds(ids, shell.ScaleX);
    cpq::LayoutTableControls(form, shell, window, start, ids);
    form.Location->setCaption(location);
    form.Sysmsg(0).clear();
    form.Sysmsg(0).addItem(QStringLiteral("正在连接服务器..."));
    cpq::LayoutTablePanels(form, shell, start, ids);
    // Start-up hides the seat-shuffle banner.
    form.ImgShuffle->hide();
    for (cpq::PictureBox* panel : {form.Pic_buy, form.Pic_chipinfo, form.Pic_prizesort, form.pic_matchinfo,
                                   form.Pic_Jadetask, form.Pic_prize})
        panel->hide();

    const QPixmap shot = form.surface()->grab();
    if (!shot.save(args[1], "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
