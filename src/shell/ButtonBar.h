#pragma once
// The button bar: nine image buttons on the table, AnNiu(0) to AnNiu(8), each with a
// normal and a hover picture and a tooltip. Send the chat line, the chat history, a new
// game (or leave, once the server has ended the game here), the sound settings, minimise
// with the boss key, the last hand's result, the table's history, the rules and the exit
// dialog.
#include <QString>

namespace cpq {

struct Shell;

// The tooltip of button 0-8.
const QString& ButtonBarTip(int index);

// A click on button `index`; the title bar's close and minimise run 8 and 4. An index
// outside 0-8 does nothing.
void AnNiu_Click(Shell& s, int index);
// The pointer over button `index`: its hover picture once per entry, its tooltip always.
void AnNiu_MouseMove(Shell& s, int index);
// The table surface under the bar puts every lit button back to its normal picture.
void ResetButtonBarHover(Shell& s);

// The exit dialog as the exit button and Esc toggle it: hidden when visible, else its
// notices chosen (the start countdown's warning while the countdown animation runs; the
// in-progress warning for a seated player during a hand) and shown.
void ToggleFrmExit(Shell& s);

// The seat-shuffle display that starts the next hand when both the server and the continue
// message asked for it: the seat bits cleared, the banner and its caption, the caption
// timer, and the shuffle's advertisement page. Shared by the new-game button and the
// next-game countdown.
void StartShuffleDisplay(Shell& s);
// The continue question's seat-shuffle display: the picture, caption and advertisement pane
// placed under the table and armed for the next continue; started at once when asked (the
// seats and the armed flag kept).
void PlaceShuffleDisplay(Shell& s, bool startNow);

// The pump's next-game countdown after a hand's score sheet, once a second while it is armed
// and the player is in the game: it counts down silently and, at its end, starts the next hand
// as the new-game button would (the table cleared once, the stake refreshed), sends the
// continue message at once and starts the seat-shuffle display when both sides asked for it.
void AutoStartCountdownStep(Shell& s);

// Gives every button its handlers; runs once the layout has made the buttons.
void WireButtonBar(Shell& s);

} // namespace cpq
