// The control arrays of the real program after its real start-up and table layout: every
// element of every array, in the main window and in every window the player can open,
// answers each event that its array's first element answers, whichever subsystem wired the
// array and whenever the element was loaded.
#include "app/StartupFixture.h"
#include "chat/Chat.h"
#include "chat/ChatWindows.h"
#include "claims/FrmAnDao.h"
#include "controls/AniGif.h"
#include "dispatch/FrmOtherExit.h"
#include "platform/kit/Kit.h"
#include "rewards/Bag.h"
#include "rewards/VipLink.h"
#include "shell/FrmExit.h"
#include "shell/Information.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QListView>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace cpq::test {
namespace {

constexpr kit::Event Events[] = {kit::Event::Down, kit::Event::Up,       kit::Event::Move,
                                 kit::Event::Click, kit::Event::DblClick, kit::Event::Scroll};
const char* const EventNames[] = {"down", "up", "move", "click", "double-click", "scroll"};

// The elements of each array of a container, by the array's name, and those of the picture
// boxes inside it.
void collect(const kit::Container& c, const QString& where, std::map<QString, std::map<int, kit::Control*>>& arrays)
{
    for (kit::Control* control : c.controls()) {
        if (control->index() >= 0)
            arrays[where + "." + control->name()][control->index()] = control;
        if (auto* inner = dynamic_cast<const kit::Container*>(control))
            collect(*inner, where + "." + control->name(), arrays);
    }
}

// Each element that lacks a handler its array's lowest element has, or has one it lacks.
std::vector<std::string> deafElements(const std::map<QString, std::map<int, kit::Control*>>& arrays)
{
    std::vector<std::string> faults;
    for (const auto& [name, elements] : arrays) {
        const kit::Control& first = *elements.begin()->second;
        for (const auto& [index, element] : elements)
            for (std::size_t e = 0; e < std::size(Events); ++e)
                if (element->answers(Events[e]) != first.answers(Events[e]))
                    faults.push_back(QStringLiteral("%1(%2) %3 the %4 of element %5")
                                         .arg(name)
                                         .arg(index)
                                         .arg(element->answers(Events[e]) ? "has" : "lacks")
                                         .arg(EventNames[e])
                                         .arg(elements.begin()->first)
                                         .toStdString());
    }
    return faults;
}

// Every window the player can open, opened as the program opens it; the containers of all
// top-level windows.
std::set<const kit::Container*> openEveryWindow(Client& c)
{
    LoadFrmAnDao(c.claims);
    LoadInformation(c.shell);
    LoadFrmExit(c.shell);
    LoadFrmRule(c.shell);
    LoadVosSet(c.shell);
    c.results.windows.Score();
    c.results.windows.Hero();
    Talk(c.chat);
    FrmBiaoqing(c.chat);
    Huifu(c.chat);
    CreateSpeakBox(c.chat, 1);
    frmGoods(c.rewards);
    frmVip(c.rewards);
    toggleExchangeFrm(c.rewards, c.form.geometry());
    ShowFrmOtherExit(c.dispatcher, QStringLiteral("李四离开了"));
    std::set<const kit::Container*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (const kit::Container* k = kit::Container::of(w))
            windows.insert(k);
    return windows;
}

QString nameOf(const kit::Container& k, std::size_t n)
{
    const auto* window = dynamic_cast<const kit::Window*>(&k);
    return window ? window->name() : QString::number(n);
}

TEST(ControlArrays, EveryElementOfEveryWindowAnswersWhatItsArrayAnswersAfterTheRealStartUp)
{
    TableFixture t;
    t.load(t.playerLine());
    const std::set<const kit::Container*> windows = openEveryWindow(t.c);
    std::map<QString, std::map<int, kit::Control*>> arrays;
    for (const kit::Container* k : windows)
        collect(*k, nameOf(*k, arrays.size()), arrays);
    ASSERT_GE(windows.size(), 15u);
    // The table's tiles, claim buttons and avatars are among them, loaded by the layout.
    std::set<QString> names;
    for (const auto& [name, elements] : arrays)
        names.insert(name.section('.', -1));
    for (const char* expected : {"MJ_Image", "Operation", "Gang", "Tou", "AnNiu", "ImgMatch", "Image_pai", "Grade"})
        EXPECT_TRUE(names.count(QString::fromLatin1(expected))) << expected;

    const std::vector<std::string> faults = deafElements(arrays);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << (faults.empty() ? "" : faults[0]) << "\n"
                                << ::testing::PrintToString(faults);
}

// Every control of every window that takes the mouse, pressed twice in a row as a hand
// double-clicks (the window system's press, release, double-click, release): one click.
// Items, picture boxes and list boxes raise the kit's events; an outside control in a host
// box raises the box's, and its own click signal where it has one.
struct Clicks {
    std::map<QString, int> counted; // by control
    std::vector<std::string> untested;

    // The handlers of a control give way to counters (nothing else runs).
    void count(kit::Control& control, const QString& name)
    {
        auto events = std::make_shared<kit::ArrayEvents>();
        events->down = events->up = events->move = [](int, const kit::MouseEvent&) {};
        events->dblClick = events->scroll = [](int) {};
        events->click = [this, name](int) { ++counted[name]; };
        if (control.arrayEvents())
            control.joinArray(events);
        control.mouse = {};
        control.mouse.down = control.mouse.up = control.mouse.move = [](const kit::MouseEvent&) {};
        control.mouse.dblClick = [] {};
        control.mouse.click = [this, name] { ++counted[name]; };
        counted[name] = 0;
    }
};

void doubleClick(QWidget* w, QPointF at)
{
    const QPointF global = w->mapToGlobal(at);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

// A point of a container's surface where none of its items takes the mouse.
std::optional<QPointF> freePoint(kit::Container& k)
{
    const QSize size = k.surface()->size();
    for (int y = size.height() / 8; y < size.height(); y += std::max(1, size.height() / 8))
        for (int x = size.width() / 8; x < size.width(); x += std::max(1, size.width() / 8))
            if (!k.itemAt(kit::fromPixels(x, k.unit()), kit::fromPixels(y, k.unit())))
                return QPointF(x, y);
    return std::nullopt;
}

void pressEvery(kit::Container& k, const QString& where, Clicks& clicks)
{
    for (kit::Control* control : k.controls()) {
        const QString name = where + "." + control->name() +
                             (control->index() >= 0 ? QStringLiteral("(%1)").arg(control->index()) : QString());
        auto* inner = dynamic_cast<kit::Container*>(control);
        if (inner)
            pressEvery(*inner, name, clicks);
        auto* item = dynamic_cast<kit::Item*>(control);
        auto* list = dynamic_cast<kit::ListBox*>(control);
        auto* host = dynamic_cast<kit::HostBox*>(control);
        const bool clickable = control->answers(kit::Event::Click) || list || host;
        if (!clickable || control->width() <= 0 || control->height() <= 0)
            continue;
        control->setEnabled(true);
        control->show();
        control->bringToFront();
        if (list) {
            if (list->listCount() == 0)
                list->addItem(QStringLiteral("雀友"));
            list->setListIndex(-1);
        }
        clicks.count(*control, name);
        if (item) {
            doubleClick(k.surface(), item->pixelRect().center());
        } else if (inner) {
            if (const std::optional<QPointF> at = freePoint(*inner))
                doubleClick(inner->surface(), *at);
            else
                clicks.counted.erase(name);
        } else if (list) {
            QListView* view = list->list();
            doubleClick(view->viewport(), view->visualRect(view->model()->index(0, 0)).center());
        } else if (host) {
            QWidget* content = host->content();
            if (!content || content->testAttribute(Qt::WA_TransparentForMouseEvents)) {
                clicks.counted.erase(name);
                continue;
            }
            // The outside control's own click, where it raises one.
            const QString own = name + " (its own click)";
            if (auto* gif = dynamic_cast<AniGif*>(content)) {
                clicks.counted[own] = 0;
                QObject::connect(gif, &AniGif::clicked, gif, [&clicks, own] { ++clicks.counted[own]; });
            }
            doubleClick(content, QRectF(content->rect()).center());
        } else {
            clicks.counted.erase(name);
            clicks.untested.push_back(name.toStdString());
        }
    }
}

TEST(ControlArrays, EveryClickableControlOfEveryWindowTakesADoubleClickAsOneClickAfterTheRealStartUp)
{
    TableFixture t;
    t.load(t.playerLine());
    const std::set<const kit::Container*> windows = openEveryWindow(t.c);
    Clicks clicks;
    std::size_t n = 0;
    for (const kit::Container* k : windows)
        pressEvery(const_cast<kit::Container&>(*k), nameOf(*k, ++n), clicks);
    EXPECT_GE(clicks.counted.size(), 100u);
    for (const char* expected : {"frmBiaoqing.ucAni_DBQ(3)", "frmBiaoqing.Cmd_Dnp", "huifu.List2", "MainForm.Pic1.Tou(1)", "MainForm.Pic1.AnNiu(8)"})
        EXPECT_TRUE(clicks.counted.count(QString::fromUtf8(expected))) << expected << " was not pressed";
    std::vector<std::string> faults;
    for (const auto& [name, count] : clicks.counted)
        if (count != 1)
            faults.push_back(QStringLiteral("%1: %2 clicks").arg(name).arg(count).toStdString());
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults\n" << ::testing::PrintToString(faults);
    EXPECT_TRUE(clicks.untested.empty()) << ::testing::PrintToString(clicks.untested);
}

} // namespace
} // namespace cpq::test
