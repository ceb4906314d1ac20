#pragma once
// The side windows the shell's buttons, keys and clicks hide, close and show: each is a
// single instance of its owner, created hidden when it is first reached.
namespace cpq {

struct Shell;

enum class SideWindow {
    Information, // the player card
    Talk,        // the chat history
    huifu,       // the quick replies
    VosSet,      // the sound settings
    frmExit,     // the exit dialog
    Hero,        // the table's hand history
    Score,       // the last hand's result
    FrmRule,     // the rules
    frmBiaoqing, // the emoticon picker
};

bool isSideWindowVisible(Shell& s, SideWindow w);
// Hidden: made invisible and kept (created hidden when it does not exist yet).
void hideSideWindow(Shell& s, SideWindow w);
// Shown without blocking, owned by the main window.
void showSideWindow(Shell& s, SideWindow w);
// Closed: destroyed, so that its next use loads it afresh. Windows that are only ever
// hidden are hidden.
void closeSideWindow(Shell& s, SideWindow w);

} // namespace cpq
