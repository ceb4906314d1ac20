#pragma once
// The props plug-in as the transport sees it: whether it is loaded, and its rec_state
// method (kind 3 tells it the link is up or down).
#include "protocol/Packet.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace cpq {

struct PluginState {
    // Per table: close the plug-in after the score sheet; the state of the props score
    // sheet; the prop icons were reset for this table.
    bool Prop_ExitDeferred = false;
    std::int16_t Prop_SheetPhase = 0;
    bool Prop_IconsReset = false;
    // Message 46 came while the plug-in ran: the pump may ask it for the end-of-hand score.
    bool Prop_ScoreAnnounced = false;
    // The plug-in is to be initialised again at the next user information.
    bool isPropReinitDue = false;

    // 0 not loaded, -1 while registering or switched off, 1 or 2 once initialised; the
    // client calls the plug-in only while it is above 0.
    std::int16_t PropState = 0;
    // The plug-in object exists (created at the first user detail of a table that allows
    // props); it stays after ExitPropPlugin.
    bool isPropObjSet = false;
    // The plug-in object's rec_state(kind, flag, position): kind 2 for the seats' users (the
    // position given), kind 3 for the link (no position). Empty while no object exists.
    std::function<void(std::int16_t kind, bool flag, std::optional<std::int16_t> position)> rec_state;
    // The plug-in object's SetUserinfo: a user at the table; True accepts the user.
    std::function<bool(QString username, QString loginname, std::int16_t seatBit, std::int16_t position,
                       bool isVip, std::uint8_t sex, QString tag, QString avatar)>
        SetUserinfo;
    // The plug-in object's ClearUser: the seat at position 1 or 2 is empty.
    std::function<void(std::int16_t position)> ClearUser;
    // The plug-in object's other methods the shell calls; empty while no object exists.
    std::function<void(std::int16_t code)> InitExit; // 1 at program end, 0 when leaving a table
    std::function<void()> FixBuffPos;                // on every restore of the main window
    std::function<void(bool)> UpdataMyProp;          // False before the leave message
    std::function<void(const Packet& raw)> Rec_MSG;  // a received block it handles itself
};

} // namespace cpq
