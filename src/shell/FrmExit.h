#pragma once
// The exit dialog: the small borderless confirmation shown when the player asks to leave
// the table. OK performs the orderly leave; Cancel closes the dialog. Leaving does not end
// the client while the lobby window exists: it stays loaded, minimised and disconnected.
#include "platform/kit/Kit.h"

namespace cpq {

struct Shell;

class FrmExit : public kit::Window {
public:
    FrmExit();

    kit::LabelItem* Label1 = nullptr; // 您真的要退出吗?
    kit::LabelItem* Label2 = nullptr; // the in-progress warning
    kit::LabelItem* Label3 = nullptr; // the warning during the start countdown
    kit::LabelItem* pbCloseMe = nullptr; // 确定
    kit::LabelItem* pbCancel = nullptr;  // 取消
};

inline const QString ExitQuestionText = QStringLiteral("您真的要退出吗?");
inline const QString ExitInGameText = QStringLiteral("游戏正在进行,逃跑会扣分!");
inline const QString ExitStartingText = QStringLiteral("游戏马上开始,请不要退出, 退出会被托管扣分!");

// The dialog, created and loaded when it does not exist yet (hidden until shown).
FrmExit& LoadFrmExit(Shell& c);
// Loads the dialog when needed and shows it without blocking.
FrmExit& ShowFrmExit(Shell& c);
// The dialog when it is loaded, else null.
FrmExit* FindFrmExit(Shell& c);
// Closes and destroys the dialog; the next showing loads it afresh.
void UnloadFrmExit(Shell& c);

// The two buttons. OK leaves the table through the shell's hook.
void FrmExit_pbCancel_Click(Shell& c);
void FrmExit_pbCloseMe_Click(Shell& c);

} // namespace cpq
