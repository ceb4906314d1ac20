#pragma once
// The props plug-in host: the plug-in's life at a table, the relay of its queued items on
// every pump tick, the score sheet held back until its results are in, its labels and
// messages, and the treasure-box phase.
#include "protocol/Packet.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace cpq {

struct Plugin;
struct PluginState;

inline const QString PropLibraryPath = QStringLiteral("plugin/tools/PropDll.so");

// Starts the plug-in for the table at a user-information message that allows props.
bool InitPropPlugin(Plugin& p);
// When props are on: tells the plug-in (1 at program end, 0 otherwise) and turns props off
// for the table, its pictures, label and timers with them. A score sheet still waiting is
// shown at once when `showWaitingSheet` (the user-information handler's shut-downs), else
// dropped.
void ExitPropPlugin(Plugin& p, std::int16_t code, bool showWaitingSheet = false);
// Releases the plug-in object (the main window's unload).
void ReleasePropObject(PluginState& p);
// Hands a block to the running plug-in.
void Rec_MSG(PluginState& p, const Packet& raw);

void ResetPropIcons(Plugin& p);
// The pump's plug-in step: the queue, the score wait, the box countdown.
void PropPumpStep(Plugin& p);
void ShowPropLabel(Plugin& p, const QString& text, const std::vector<std::int32_t>& rect,
                   const std::array<std::int32_t, 5>& style);
void ShowPropMessage(Plugin& p, const QString& text);
void TimerProp_Timer(Plugin& p);

// The third hand result with props on: the sheet waits for the plug-in.
void PropHandResult(Plugin& p);
// Message 46: the plug-in's results for the hand are coming.
void PropScoreAnnounced(Plugin& p, const Packet& raw);
// The end of the score sheet: a deferred shut-down happens now.
void PropSheetEnded(Plugin& p);
// A continue message that ends props for the table: the own exit shuts the plug-in down at
// once; the game-over summary or another player's exit waits for the end of a pending
// score sheet, else shuts it down too.
void PropExitAtContinue(Plugin& p, bool isOwnExit);
// Another player left: the first departure since a hand start (props on) tells the plug-in
// both other positions are gone and starts it again for the table. True when it did; the
// caller then shows the avatars of positions 1 and 2.
bool PropRestartAfterDeparture(Plugin& p, bool hasHandStarted);

// The treasure boxes.
void PlayBaoXiang(Plugin& p);
void PropBoxCountdown(Plugin& p);
void ImgProp_Click(Plugin& p, int index);
void OpenBaoXiang(Plugin& p, int box);
void RevealBao(Plugin& p, int box, bool animate, int index);
bool MoveBao(Plugin& p, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, int picture);
void DelayMilliseconds(Plugin& p, int ms);
int ShowPropResult(Plugin& p, int stepNo);

} // namespace cpq
