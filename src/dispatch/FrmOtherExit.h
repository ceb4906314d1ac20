#pragma once
// The leave-table window (退出): the server's word that the game at this table is over, that
// a player left, or that coins ran short. OK goes back to the lobby at once; Cancel keeps the
// stopped table on screen, and the next new-game press leaves.
#include "platform/kit/Kit.h"

#include <QString>

namespace cpq {

struct Dispatcher;

class FrmOtherExit : public kit::Window {
public:
    FrmOtherExit();

    // Puts the notice into Label1, in the design font when it fits and smaller when not:
    // the whole text is always seen.
    void setNotice(const QString& text);

    kit::LabelItem* Label1 = nullptr; // the notice, set by whoever shows the window
    kit::ImageItem* imgOK = nullptr;     // 返回大厅
    kit::ImageItem* imgCancel = nullptr; // 查看牌局
};

// The window when it is loaded, else null.
FrmOtherExit* FindFrmOtherExit(Dispatcher& d);
// Loads the window when needed, puts the text into Label1 and shows it without blocking,
// owned by the main window and centred over it.
FrmOtherExit& ShowFrmOtherExit(Dispatcher& d, const QString& text);
// Brings the shown window to the front again, over windows shown after it.
void RaiseFrmOtherExit(Dispatcher& d);
// Hides and unloads the window; the next showing loads it afresh.
void UnloadFrmOtherExit(Dispatcher& d);

// The two buttons.
void FrmOtherExit_imgOK_Click(Dispatcher& d);
void FrmOtherExit_imgCancel_Click(Dispatcher& d);

} // namespace cpq
