#pragma once
// The match panel and the ranking panel on the table: their construction, the match list
// and the detail of one match, and the zoom that opens a panel.
#include <cstdint>
#include <functional>

namespace cpq {

struct Tournament;
namespace kit {
class PictureBox;
}

// Lays out the tournament controls on the first call (creating the extra rows, field lines
// and card lines), and on every call returns them to the state in which no match is shown.
void initMatchUI(Tournament& t);

// Shows page `page` of the match list (clamped; the caller's variable holds the page shown).
// On the first call after a new instance list it also binds every instance to its
// definition and builds the prize tables. False when there are no instances, an instance
// has no definition, or the list has no entry.
bool InitCurMatchShow(Tournament& t, std::int16_t& page);

// Fills the detail side from shown entry `entry`; an entry out of range, without a
// definition, or of a finished run leaves it cleared.
void ShowMatchDetail(Tournament& t, std::int16_t entry);

// Opens `pic` with the growing animation from (startLeft, startTop) to full size at
// (finalLeft, finalTop); `done` runs when the zoom ends. The zoom of the other panel is
// stopped and its panel hidden.
void ZoomShowPicture(Tournament& t, kit::PictureBox& pic, double width, double height, double finalLeft,
                     double finalTop, double startLeft, double startTop, std::function<void()> done = {});

// Builds the match list after the configuration, the instances and the own sign-ups are
// all in: list page 1, the entry buttons, the ranking button for a running signed-up
// instance. False (and the feature's switches off) when no page could be shown.
bool ShowMatchList(Tournament& t, bool showDetail);

// The tournament entry buttons switched off: hidden and disabled, the toggle too.
void HideMatchButtons(Tournament& t);

} // namespace cpq
