#pragma once
// The composition root: the whole client put together. It builds every subsystem's owner
// in order (the window and its views first, then the connection, the game's owners, the
// dispatcher and the shell), wires their hooks and timed steps, and is the connection's
// host. Start-up and leaving a table, which reach across every subsystem, are its own
// procedures (app/Startup.h, app/Leave.h).
#include "chat/Chat.h"
#include "claims/Claims.h"
#include "connection/Connection.h"
#include "dispatch/Dispatcher.h"
#include "media/ResourceIds.h"
#include "media/Sound.h"
#include "platform/Platform.h"
#include "plugin/Plugin.h"
#include "results/Results.h"
#include "rewards/Rewards.h"
#include "shell/MainForm.h"
#include "shell/MainWindowState.h"
#include "shell/Shell.h"
#include "shell/SystemMessages.h"
#include "shell/VosSet.h"
#include "spectator/Spectator.h"
#include "table/Table.h"
#include "tournament/Tournament.h"

namespace cpq {

class Client : public ConnectionHost {
public:
    explicit Client(Platform& p);
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    Platform& platform;
    ResourceIds resourceIds;
    SoundState sound;
    MainForm form;
    MainWindowState mainWindow;
    SystemMessages lines{mainWindow, form};
    Connection connection{platform, *this};
    Plugin plugin{form.props, platform, connection, lines};
    Table table{form.table, platform, connection, sound, plugin};
    Chat chat{form.chat, platform, connection, lines, table, plugin, sound};
    Claims claims{table, chat, connection, platform, sound, resourceIds};
    Results results{platform, resourceIds, table, plugin, lines};
    Spectator spectator{table};
    Rewards rewards{form.rewards, connection};
    Tournament tournament{form.match, table, rewards, *form.chat.moveWord1, connection};
    Dispatcher dispatcher{platform, connection, lines, plugin, table, chat, claims, results, spectator, rewards, tournament,
                          resourceIds, sound};
    Shell shell{platform, form, mainWindow, connection, dispatcher, sound};

    // The sound settings window's view of the seats' voices and of the edition.
    VosSetHooks vosSetHooks();

    // ConnectionHost.
    void deliver(const Message& m) override;
    void beforeReceive() override;
    void chatBlock(Message& m) override;
    void showSystemLineAlone(int lists, const QString& line) override;
    void linkChanged(bool up) override;
    std::uint8_t ownSeat() const override;
    bool isPlaying() const override;
    bool isReconnected() const override;
    bool isMatchTable() const override;
    void leaveTable(bool closeQuery) override;
    void connectingAgain() override;

private:
    void wireTable();
    void wireChat();
    void wireRewards();
    void wirePlugin();
    void wireResults();
    void wireShell();
};

} // namespace cpq
