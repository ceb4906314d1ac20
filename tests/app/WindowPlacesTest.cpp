// Where the side windows open, with real clicks on the shown table under a window manager:
// the goods bag is owned by the main window (kept above it, no taskbar entry of its own) and
// opens over the table's middle; the exit dialog and the rules window open centred over the
// main window. A picture of the screen with each of them is written beside the test's output.
#include "ShellFixture.h"

#include "rewards/Bag.h"
#include "rewards/GoodsWindow.h"
#include "shell/FrmExit.h"
#include "support/XInput.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace cpq::test {
namespace {

// The whole screen as the X server shows it, saved under screenshots/.
void shootScreen(const QString& name)
{
    const QString dir = QDir::currentPath() + "/screenshots";
    QDir().mkpath(dir);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/" + name + ".png"));
}

void expectCentredOver(const QWidget* w, const QWidget* main)
{
    const QPoint d = w->geometry().center() - main->geometry().center();
    EXPECT_LE(std::abs(d.x()), 1) << w->geometry().x() << ", " << w->geometry().y();
    EXPECT_LE(std::abs(d.y()), 1) << w->geometry().x() << ", " << w->geometry().y();
}

QPoint centreOf(const kit::Control& c) { return c.geometry().center().toPoint(); }

TEST(OnDesktopWindows, TheBagTheExitDialogAndTheRulesOpenOverTheTable)
{
    XInput input;
    CPQ_NEEDS_SCREEN(input);
    ShellTable t;
    ASSERT_TRUE(QFile::copy(sourceDir() + "/tools/demo/rule.ini", t.folder.path() + "/rule.ini"));
    MainForm& f = t.c.form;
    QWidget* main = f.surface();
    QWidget* table = f.Pic1->surface();
    ASSERT_TRUE(XInput::waitExposed(table));

    // The bag button, clicked: the bag opens owned by the main window, over its middle.
    showBankButton(t.c.rewards);
    input.click(table, centreOf(*f.props.Bank));
    ASSERT_TRUE(XInput::waitUntil([&] {
        return t.c.rewards.windows.frmGoods && t.c.rewards.windows.frmGoods->isVisible();
    }));
    QWidget* bag = t.c.rewards.windows.frmGoods->surface();
    ASSERT_TRUE(XInput::waitExposed(bag));
    EXPECT_EQ(input.transientFor(bag), static_cast<unsigned long>(main->winId()));
    EXPECT_TRUE(bag->windowFlags() & Qt::Tool) << "no taskbar entry of its own";
    expectCentredOver(bag, main);
    // A click on the felt (it hides the show-hand hint) leaves it open above the table.
    kit::ImageItem& tip = *t.c.form.table.img_tip;
    tip.show();
    QPoint felt;
    for (int y = 200; y < table->height() && felt.isNull(); y += 7)
        for (int x = 20; x < table->width() && felt.isNull(); x += 7)
            if (!f.Pic1->itemAt(x, y) && !table->childAt(x, y) && !bag->geometry().contains(table->mapToGlobal(QPoint(x, y))))
                felt = QPoint(x, y);
    input.click(table, felt);
    ASSERT_TRUE(XInput::waitUntil([&] { return !tip.isVisible(); }));
    EXPECT_TRUE(bag->isVisible());
    shootScreen("bag-over-table");
    input.click(table, centreOf(*f.props.Bank));
    ASSERT_TRUE(XInput::waitUntil([&] { return !bag->isVisible(); }));

    // The exit button: the dialog over the middle of the table.
    input.click(table, centreOf(f.AnNiu(8)));
    ASSERT_TRUE(XInput::waitUntil([&] { return t.c.shell.state.frmExit && t.c.shell.state.frmExit->isVisible(); }));
    FrmExit& exit = *t.c.shell.state.frmExit;
    ASSERT_TRUE(XInput::waitExposed(exit.surface()));
    expectCentredOver(exit.surface(), main);
    shootScreen("exit-dialog-over-table");
    input.click(exit.surface(), centreOf(*exit.pbCancel));
    ASSERT_TRUE(XInput::waitUntil([&] { return !t.c.shell.state.frmExit; }));

    // The rules button: the rules over the middle of the table.
    input.click(table, centreOf(f.AnNiu(7)));
    ASSERT_TRUE(XInput::waitUntil([&] { return t.c.shell.frmRule && t.c.shell.frmRule->isVisible(); }));
    ASSERT_TRUE(XInput::waitExposed(t.c.shell.frmRule->surface()));
    expectCentredOver(t.c.shell.frmRule->surface(), main);
    shootScreen("rules-over-table");
}

// A window placed wholly left of the screen, as a speech bubble is parked, and shown: the
// window manager keeps it on the screen, and the window's place follows it, while the place
// the program set is kept apart (what tells a parked bubble from one on the screen).
TEST(OnDesktopWindows, AWindowPlacedOffTheScreenKeepsThePlaceTheProgramSetApartFromTheWindowManagers)
{
    XInput input;
    CPQ_NEEDS_SCREEN(input);
    kit::Window w(QStringLiteral("parked"));
    w.setBorderless(true);
    w.surface()->setWindowFlag(Qt::Tool, true);
    const double width = 200 * kit::TwipsPerPixel;
    w.setGeometry(-2 * width, 300 * kit::TwipsPerPixel, width, 80 * kit::TwipsPerPixel);
    w.show();
    ASSERT_TRUE(XInput::waitExposed(w.surface()));
    ASSERT_TRUE(XInput::waitUntil([&] { return input.placeOf(w.surface()).x() > -400; }))
        << "the window manager left it at " << input.placeOf(w.surface()).x();
    ASSERT_TRUE(XInput::waitUntil([&] { return w.left() > -2 * width; })) << "the window's place is not the real one";
    EXPECT_EQ(w.left(), input.placeOf(w.surface()).x() * kit::TwipsPerPixel);
    EXPECT_EQ(w.placedGeometry().left(), -2 * width);
    EXPECT_LE(w.placedGeometry().left() + w.placedGeometry().width(), 0);
}

} // namespace
} // namespace cpq::test
