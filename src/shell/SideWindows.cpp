/*
 * Answers, hides, shows and closes the shell's side windows, each chosen by a SideWindow value.
 * Each function switches over the nine kinds and reaches the window through its owner: the shell
 * for the player card, sound settings, exit dialog and rules; the chat for the history, quick
 * replies and emoticons; the results for the hand history and score. Only the visibility test
 * looks at a window without creating it.
 */
#include "shell/SideWindows.h"

#include "shell/FrmExit.h"
#include "shell/Shell.h"

namespace cpq {

// Checks that the window exists before asking whether it is visible, so a window that was never
// loaded reads as hidden and is not created by the test.
bool isSideWindowVisible(Shell& s, SideWindow w)
{
    switch (w) {
    case SideWindow::Information:
        return s.information && s.information->isVisible();
    case SideWindow::Talk:
        return s.game.chat.windows.Talk && s.game.chat.windows.Talk->isVisible();
    case SideWindow::huifu:
        return s.game.chat.windows.huifu && s.game.chat.windows.huifu->isVisible();
    case SideWindow::VosSet:
        return s.vosSet && s.vosSet->isVisible();
    case SideWindow::frmExit:
        return FindFrmExit(s) && FindFrmExit(s)->isVisible();
    case SideWindow::Hero:
        return s.game.results.windows.heroIfLoaded() && s.game.results.windows.heroIfLoaded()->isVisible();
    case SideWindow::Score:
        return s.game.results.windows.scoreIfLoaded() && s.game.results.windows.scoreIfLoaded()->isVisible();
    case SideWindow::FrmRule:
        return s.frmRule && s.frmRule->isVisible();
    case SideWindow::frmBiaoqing:
        return s.game.chat.windows.frmBiaoqing && s.game.chat.windows.frmBiaoqing->isVisible();
    }
    // Reached only by a value outside the enum's named kinds.
    return false;
}

// Goes through the loaders, so hiding a window that does not exist yet creates it hidden.
void hideSideWindow(Shell& s, SideWindow w)
{
    switch (w) {
    case SideWindow::Information:
        LoadInformation(s).hide();
        break;
    case SideWindow::Talk:
        Talk(s.game.chat).hide();
        break;
    case SideWindow::huifu:
        Huifu(s.game.chat).hide();
        break;
    case SideWindow::VosSet:
        LoadVosSet(s).hide();
        break;
    case SideWindow::frmExit:
        LoadFrmExit(s).hide();
        break;
    case SideWindow::Hero:
        s.game.results.windows.Hero().hide();
        break;
    case SideWindow::Score:
        s.game.results.windows.Score().hide();
        break;
    case SideWindow::FrmRule:
        LoadFrmRule(s).hide();
        break;
    case SideWindow::frmBiaoqing:
        FrmBiaoqing(s.game.chat).hide();
        break;
    }
}

// The exit dialog and the rules go through their own Show functions, which load them on first use;
// the hand history and score are shown owned by the main window.
void showSideWindow(Shell& s, SideWindow w)
{
    switch (w) {
    case SideWindow::Information:
        LoadInformation(s).show();
        break;
    case SideWindow::Talk:
        Talk(s.game.chat).show();
        break;
    case SideWindow::huifu:
        Huifu(s.game.chat).show();
        break;
    case SideWindow::VosSet:
        LoadVosSet(s).show();
        break;
    case SideWindow::frmExit:
        ShowFrmExit(s);
        break;
    case SideWindow::Hero:
        s.game.results.windows.Hero().showOwned();
        break;
    case SideWindow::Score:
        s.game.results.windows.Score().showOwned();
        break;
    case SideWindow::FrmRule:
        ShowFrmRule(s);
        break;
    case SideWindow::frmBiaoqing:
        FrmBiaoqing(s.game.chat).show();
        break;
    }
}

// Only the player card is reset here, and the exit dialog goes through UnloadFrmExit; every other
// kind falls through to hideSideWindow and stays loaded.
void closeSideWindow(Shell& s, SideWindow w)
{
    switch (w) {
    case SideWindow::Information:
        s.information.reset();
        break;
    case SideWindow::frmExit:
        UnloadFrmExit(s);
        break;
    default:
        hideSideWindow(s, w);
        break;
    }
}

} // namespace cpq
