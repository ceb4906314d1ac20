#pragma once
// The client object: owns the state of every subsystem, one plain struct each, and the
// seams to the outside world. A test builds a fresh Client over fake seams.
//
// Each subsystem adds its state struct as one member here (header-only plain structs;
// procedures live in the subsystem's folder and take the Client or the structs they need).
#include "chat/ChatState.h"
#include "chat/ChatWindows.h"
#include "claims/ClaimsState.h"
#include "connection/CommandLine.h"
#include "connection/PumpState.h"
#include "connection/Reconnect.h"
#include "connection/Socks5.h"
#include "connection/TransportState.h"
#include "dispatch/DispatchState.h"
#include "media/ResourceIds.h"
#include "media/Sound.h"
#include "platform/Platform.h"
#include "plugin/PluginState.h"
#include "shell/MainWindowState.h"
#include "tournament/TournamentState.h"
#include "rewards/GoodsState.h"
#include "rewards/RewardWindows.h"
#include "results/ResultWindows.h"
#include "shell/ShellState.h"
#include "shell/TableLayoutState.h"
#include "table/TableState.h"

namespace cpq {

class MainForm;

struct Client {
    explicit Client(Platform& p) : platform(p) {}
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    Platform& platform;
    ResourceIds resourceIds;
    TransportState transport;
    CommandLine commandLine;
    TableState table;
    DispatchState dispatch;
    ClaimsState claims;
    ChatState chat;
    PumpState pump;
    ProxyHandshake proxy;
    ReconnectWindow reconnect;
    PluginState plugin;
    TournamentState tournament;
    MainWindowState mainWindow;
    SoundState sound;
    GoodsState goods;
    ShellState shell;
    TableLayoutState layoutStart; // start values the table layout gives
    ResultWindows results;
    ChatWindows chatWindows;
    RewardWindows rewardWindows;
    MainForm* form = nullptr; // the main window, once it exists
};

} // namespace cpq
