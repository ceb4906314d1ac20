// The control arrays of the real program after its real start-up and table layout: every
// element of every array, in the main window and in every window the player can open,
// answers each event that its array's first element answers, whichever subsystem wired the
// array and whenever the element was loaded.
#include "app/StartupFixture.h"
#include "chat/Chat.h"
#include "chat/ChatWindows.h"
#include "claims/FrmAnDao.h"
#include "dispatch/FrmOtherExit.h"
#include "platform/kit/Kit.h"
#include "rewards/Bag.h"
#include "rewards/VipLink.h"
#include "shell/FrmExit.h"
#include "shell/Information.h"
#include "shell/Shell.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <map>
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

TEST(ControlArrays, EveryElementOfEveryWindowAnswersWhatItsArrayAnswersAfterTheRealStartUp)
{
    TableFixture t;
    t.load(t.playerLine());
    Client& c = t.c;
    // Every window the player can open, opened as the program opens it.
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

    std::map<QString, std::map<int, kit::Control*>> arrays;
    std::set<const kit::Container*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (const kit::Container* k = kit::Container::of(w); k && windows.insert(k).second) {
            const auto* window = dynamic_cast<const kit::Window*>(k);
            collect(*k, window ? window->name() : QString::number(windows.size()), arrays);
        }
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

} // namespace
} // namespace cpq::test
