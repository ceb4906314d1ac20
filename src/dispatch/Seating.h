#pragma once
// Seating a table from the user-information messages: the seat panels, the wealth labels,
// the props plug-in's notices, the seat draw with the voices, and a spectator's panels.
#include "dispatch/Dispatcher.h"

namespace cpq {

// The match score and place of the player at `pos`, when the match roster names the
// player.
void ShowRosterLabels(Dispatcher& d, int pos);

// The seat panel of `pos` from Detail(pos): avatar, name colour and caption, VIP badge,
// coins, level, and the records of the score and history windows.
void UpdateSeatPanel(Dispatcher& d, int pos);

// The wealth multiplier of a placed record at `pos`, its label and the rule notices.
void ShowWealthLabels(Dispatcher& d, const Packet& raw, int pos);
// The same for the own seat's record: the multiplier and the label only.
void ShowOwnWealthLabels(Dispatcher& d, const Packet& raw);

// Starts the props plug-in at the first suitable user detail, or switches props off for
// the table.
void PropGate(Dispatcher& d, const Packet& raw);
// Tells the plug-in about the two opponent positions.
void PropPositionNotice(Dispatcher& d);
// Tells the plug-in about the user at `pos`.
void PropUserNotice(Dispatcher& d, int pos);
// Tells the plug-in about the own user (the record parsed when it arrived).
void PropOwnUserNotice(Dispatcher& d);

// The seat draw: the animation for the own seat, the score and history buttons unlocked,
// the voice folder and every position's voice.
void RunSeatDraw(Dispatcher& d);

// A spectator's three kept user-information blocks: the watched player and the others
// placed by their seats, and the three seat panels filled.
void show_detailinfo(Dispatcher& d);

} // namespace cpq
