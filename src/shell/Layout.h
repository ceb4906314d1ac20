#pragma once
// Sizing the main window to the screen and laying out the table's controls at start-up.
//
// Every figure of the table layouts is a pixel of the 1024 x 768 table, horizontal ones
// multiplied by ScaleX and vertical ones by ScaleY in single precision and handed to the
// control unrounded.
#include "media/ResourceIds.h"
#include "shell/MainForm.h"
#include "shell/MainWindowState.h"
#include "shell/ShellState.h"
#include "dispatch/DispatchState.h"
#include "tournament/TournamentState.h"
#include "plugin/PluginState.h"
#include "table/TableState.h"

#include <QSize>

#include <functional>

namespace cpq {

// The subsystems' states that the layout gives their start values, before the first server
// message.
struct LayoutStarts {
    DispatchState& dispatch;
    TableState& table;
    PluginState& plugin;
    TournamentState& tournament;
};

// Sizes the window and the table picture box for a screen of `screenPixels` and sets the
// layout factors; on a small screen also puts the small table background in place and
// shrinks the top bar and the system message font. `drawSkinFrame` runs each time a
// direction of the screen is larger than the table (the frame is drawn by its own code).
void applyScreenScaling(MainForm& form, ShellState& shell, QSize screenPixels,
                        const std::function<void()>& drawSkinFrame = {});

// Creates the further avatars, button-bar buttons, seat labels and ready marks, places
// them and the marks of the table, gives them their pictures and sets the start values.
void LayoutTableControls(MainForm& form, const ShellState& shell, MainWindowState& window, LayoutStarts start,
                         const ResourceIds& ids);

// Places the seat labels and the location strip with its two buttons.
void LayoutSeatInfo(MainForm& form, const ShellState& shell);

// Creates the claim buttons, tile images and dice holders, and places the play, chat and
// advertisement controls.
void LayoutTablePanels(MainForm& form, const ShellState& shell, LayoutStarts start, const ResourceIds& ids);

} // namespace cpq
