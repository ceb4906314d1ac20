#pragma once
// The props plug-in host's state: the plug-in object and its life at the table, the relay
// of its queued items, the held-back score sheet and the treasure-box phase.
#include "plugin/PropObject.h"
#include "protocol/Packet.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cpq {

struct PluginState {
    // 0 not initialised for this table, -1 props off, 1 initialised, 2 with treasure boxes.
    // Props are on while it is above 0.
    std::int16_t PropState = 0;
    // The plug-in object: made by the library's `create`, freed by its `release`. It
    // outlives tables; a refused initialisation releases it.
    std::unique_ptr<PropObject> PropObj;
    // The plug-in object exists (set and cleared with PropObj).
    bool isPropObjSet = false;
    // The plug-in is to be initialised again at the next user information.
    bool isPropReinitDue = false;
    // The bag button `Bank` shows its hover picture.
    bool BankHover = false;
    // The object's methods as other subsystems call them, bound while the object exists.
    std::function<void(std::int16_t kind, bool flag, std::optional<std::int16_t> position)> rec_state;
    std::function<bool(const UserName& username, const UserName& loginname, std::int16_t seatBit, std::int16_t position,
                       bool isVip, std::uint8_t sex, QString tag, QString avatar)>
        SetUserinfo;
    std::function<void(std::int16_t position)> ClearUser;
    std::function<void(std::int16_t code)> InitExit; // 1 at program end, 0 when props shut down
    std::function<void()> FixBuffPos;                // on every restore of the main window
    std::function<void(bool)> UpdataMyProp;          // False before the leave message
    std::function<void(const Packet& raw)> Rec_MSG;  // a received block it handles itself
    // A key of the window: the plug-in may change the code (by reference) it is given.
    std::function<void(std::int16_t& keyCode)> SetKeyDown;
    std::function<void(std::int16_t state)> setbankstate; // 2: a side window was toggled
    std::function<void(const QString& file)> Ainit;       // starts afresh from a configuration file

    bool Prop_BridgeOn = false;  // the pump step works
    UserName Prop_UserName;      // the own login name (command-line field 1); Initdll may rewrite it
    QString Prop_UserCode;       // filled by Initdll
    std::int16_t Prop_swicth = 0; // command-line field 14: props wanted when 1
    std::int16_t Prop_Param = 0;  // command-line field 15: Initdll's last argument
    bool Prop_IconsReset = false;
    bool Prop_ScoreWait = false;      // the score sheet waits for the pump step
    bool Prop_ScoreAnnounced = false; // message 46 came: the plug-in's results are coming
    std::int16_t Prop_SheetPhase = 0; // 0 none, 1 sheet pending, 2 sheet shown
    bool Prop_ExitDeferred = false;

    // The last bridge item.
    QString Prop_SendText;
    std::array<std::uint8_t, 272> Prop_SendMsg{};
    std::int16_t Prop_SendKind = -1;
    std::vector<std::int32_t> Prop_LabelRect;  // width, height, left, top (pixels of Pic1)
    std::array<std::int32_t, 5> Prop_LabelStyle{}; // interval ms, steps, points, colour, alignment
    bool Prop_LabelOn = false;
    std::int16_t Prop_LabelStep = 0;
    std::int16_t Prop_LabelSteps = 0;

    // The hand's results.
    std::array<QString, 4> Prop_ScoreLines;
    std::array<double, 4> Prop_ScoreGold{};
    std::array<std::array<QString, 4>, 2> Prop_BaoText;
    QStringList Prop_Parts;

    // The treasure boxes.
    PropBaoInfo bao;
    QImage Prop_BaoClosedPic, Prop_BaoOpenPic;
    std::array<std::int16_t, 4> Prop_BaoChs{-1, -1, -1, -1};
    bool Prop_BaoChosen = false;
    bool Prop_BaoCountdown = false;
    std::int16_t Prop_BaoTicks = 0;
    std::int16_t Prop_BaoSeconds = 0;
    bool Prop_AnimOn = false;
    std::int16_t Prop_AnimStep = 0;
    std::int16_t Prop_AnimSteps = 0;
    std::array<QString, 4> Prop_ResultNames;
    std::array<float, 4> StepGold{};
    std::array<double, 4> ShownGold{};
    std::int16_t NameWidth = 0;
    std::int16_t GoldWidth = 0;
};

} // namespace cpq
