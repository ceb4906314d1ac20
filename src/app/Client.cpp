#include "app/Client.h"

#include "app/Leave.h"
#include "tournament/MatchClock.h"
#include "connection/Lobby.h"
#include "shell/FrmExit.h"
#include "shell/Frame.h"
#include "media/PictureLoad.h"
#include "platform/Error.h"
#include "shell/MainFormEvents.h"

namespace cpq {

Client::Client(Platform& p) : platform(p)
{
    shell.hooks.leaveConfirmed = [this] { LeaveByExitDialog(*this); };
    shell.hooks.buttonBarClick = [this](int index) {
        if (index == 8)
            ShowFrmExit(shell);
    };
    WireTitleBar(shell);

    // Seating: what the user-information and player name messages do to the window.
    DispatchHooks& h = dispatcher.hooks;
    h.stopShuffleDisplay = [this] {
        if (form.TimerShuffle.enabled() || form.LblShuffle->isVisible() || shell.state.isShuffleArmed) {
            form.TimerShuffle.setEnabled(false);
            form.LblShuffle->hide();
            form.ImgShuffle->hide();
            shell.state.isShuffleArmed = false;
            shell.state.isShuffling = false;
        }
        form.WebBrowser3->hide();
    };
    h.restoreMainWindow = [this] { RestoreMainWindow(form); };
    h.showNewGameLocked = [this] {
        LoadResGif(at(resourceIds.AnNiuPicIds, 6), PictureResourceType, form.AnNiu(2));
    };
    h.scaleX = [this] { return static_cast<double>(shell.state.ScaleX); };
    h.scaleY = [this] { return static_cast<double>(shell.state.ScaleY); };
    h.resetFirstGame = [this] { shell.state.isFirstGame = true; };

    // The spectator's table.
    SpectatorHooks& sp = spectator.hooks;
    sp.scaleX = h.scaleX;
    sp.scaleY = h.scaleY;
    sp.voiceDir = [this] { return sound.VoiceDir; };
    sp.playVoice = [this](const QString& file) {
        if (!sound.isSoundOn)
            return;
        PlayVoice(sound, platform.sound, file, false);
        SetVoiceVolume(sound, platform.sound, 3000);
    };
    sp.restoreLobbyAndEnd = [this] {
        RestoreLobbyWindow(connection);
        platform.process->end(0);
    };

    // The tournaments.
    tournament.hooks.scaleX = [this] { return shell.state.ScaleX; };
    tournament.hooks.scaleY = [this] { return shell.state.ScaleY; };
    tournament.hooks.showSysMsg = [this](const QString& line) { lines.add(0, line); };
    tournament.hooks.ownNickname = [this] { return table.state.Detail[0].username; };
    tournament.hooks.toggleExchange = [this] {
        rewards.windows.exchangeFrmLoaded = true;
        rewards.windows.exchangeFrmVisible = !rewards.windows.exchangeFrmVisible;
    };
    // The tournament clock is the first of the steps before the send step.
    auto& early = connection.pump.steps.beforeSend;
    early.insert(early.begin(), [this] { RefreshMatchTimer(tournament); });
}

VosSetHooks Client::vosSetHooks()
{
    VosSetHooks h;
    h.seatVoice = [this](int seat) {
        UserDetail& u = at(table.state.Detail, seat);
        return SeatVoiceRef{&u.voiceset, &u.voicesub, at(dispatcher.state.VoiceSubCodes, seat), u.sex};
    };
    h.isSecondEdition = [this] { return dispatcher.state.isSecondEdition; };
    return h;
}

void Client::deliver(const Message& m) { DeliverMessage(dispatcher, m); }

void Client::beforeReceive()
{
    if (!connection.pump.isHeartbeatMode)
        ReleaseParkedUserLeft(dispatcher);
}

void Client::chatBlock(Message&)
{
    // The chat display is not wired yet: a received chat block shows nothing, and the
    // record keeps the sender's seat bit.
}

void Client::showSystemLineAlone(int lists, const QString& line) { lines.showAlone(lists, line); }

void Client::linkChanged(bool up)
{
    if (plugin.state.PropState > 0 && plugin.state.rec_state)
        plugin.state.rec_state(3, up, std::nullopt);
}

std::uint8_t Client::ownSeat() const { return table.state.custom[0].seat; }

bool Client::isPlaying() const { return dispatcher.state.isPlaying; }

bool Client::isReconnected() const { return dispatcher.state.isReconnected; }

bool Client::isMatchTable() const { return tournament.state.G_MatchType >= 2; }

void Client::leaveTable(bool closeQuery) { LeaveForLobby(*this, closeQuery); }

void Client::connectingAgain()
{
    // The new-game button unlocked with its picture; the countdown hidden.
    dispatcher.state.AnNiuLocked[2] = false;
    LoadResGif(at(resourceIds.AnNiuPicIds, 4), PictureResourceType, form.AnNiu(2));
    form.table.Time_Img->hide();
    form.table.Number->hide();
}

} // namespace cpq
