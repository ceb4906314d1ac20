/*
 * Runs the client's start-up as one fixed sequence in Form_Load: the single-instance lock, the
 * transport rings and starting values, screen scaling, sound, the table layout, match and prize
 * data, the command line, the goods catalogue, the transport and the connection, showing the
 * window, the panel layout and the jade task. The lobby link is switched on only as the last step.
 * Any InternalError thrown by a step shows a socket error, restores the lobby window and ends the
 * process. An optional trace callback is given each step's name.
 */
#include "shell/Startup.h"

#include "connection/CommandLine.h"
#include "connection/Lobby.h"
#include "connection/Pump.h"
#include "connection/Rings.h"
#include "connection/SocketError.h"
#include "connection/StartupSteps.h"
#include "media/ResourceIds.h"
#include "media/Sound.h"
#include "platform/Error.h"
#include "platform/LobbyLink.h"
#include "platform/SingleInstance.h"
#include "rewards/Goods.h"
#include "rewards/PrizeSetup.h"
#include "shell/Client.h"
#include "shell/Layout.h"
#include "shell/MainForm.h"
#include "tournament/Tournament.h"

namespace cpq {
namespace {

// The volume given to SetVoiceVolume once the start-up music is playing.
constexpr long long FullVoiceVolume = 3000;

void startValues(Client& c, MainForm& f)
{
    c.shell.isFirstGame = true;
    c.shell.CountdownStart = 8;
    c.pump.isHeartbeatMode = false;
    f.WebBrowser3->hide();
    c.shell.TitleButtonsNormal = true;
}

// Clears every send, receive, login and link-watch flag, so that nothing counts as outstanding
// before InitTransport wires the socket and the timers.
void pumpAtRest(Client& c)
{
    c.transport.isSendPending = false;
    c.transport.isRecvPending = false;
    c.pump.isLoginPending = false;
    c.pump.isLinkWatch = false;
    c.shell.isAutoStartArmed = false;
    c.pump.LinkCheckTicks = 0;
    c.pump.isLoginAwaited = false;
}

// All three switches start on. InitSoundFiles and InitDirectSound may each turn isSoundOn off, so
// it is checked after each one. The music starts looping only when a device was found.
void startSound(Client& c)
{
    SoundState& s = c.sound;
    s.isMusicOn = true;
    s.isSysSoundOn = true;
    s.isSoundOn = true;
    InitSoundFiles(s, *c.platform.folder);
    if (!s.isSoundOn)
        return;
    InitDirectSound(s, c.platform.sound);
    if (!s.isSoundOn)
        return; // no device: the client goes on silent
    StopVoice(s, c.platform.sound);
    PlayVoice(s, c.platform.sound, SoundFilePath(s, SoundMusic), true);
    SetVoiceVolume(s, c.platform.sound, FullVoiceVolume);
}

void shuffleDisplayOff(Client& c, MainForm& f)
{
    c.pump.g_bCanRecon = false;
    for (QString& n : c.dispatch.SavedSeatNames)
        n.clear();
    c.dispatch.isSavedSeatNamesSet = false;
    c.shell.ShuffleCaptionIndex = 0;
    f.TimerShuffle.setEnabled(false);
    f.LblShuffle->hide();
    f.ImgShuffle->hide();
    c.shell.isShuffleAnnounced = false;
    c.shell.isShuffling = false;
    const QString base = QStringLiteral("正在随机换座中");
    // Each caption is the base text followed by i + 2 dots: index 0 has two dots and index 3 has
    // five.
    for (int i = 0; i < 4; ++i)
        at(c.shell.ShuffleCaptions, i) = base + QString(i + 2, u'.');
}

void showLocation(Client& c, MainForm& f)
{
    const QString& location = c.commandLine.Location;
    // Fewer than five command-line fields means no location was given, and the label is left as it
    // is.
    if (c.commandLine.fieldsTaken < 5)
        return;
    f.Location->setFontSize(LocationFontSize(static_cast<int>(f.Location->font().size), c.shell.ScaleX, location));
    f.Location->setCaption(location);
}

// Returns when the catalogue loads, or for a spectator whatever the result. An unusable catalogue
// shows a warning and ends the process. Any other result throws, which Form_Load turns into a
// socket error and an exit.
void loadGoods(Client& c)
{
    const GoodsLoad r = LoadGoodsCatalogue(c.goods, c.commandLine.GoodsBaseDir, c.commandLine.SiteNumber);
    if (r == GoodsLoad::Loaded || c.commandLine.isSpectator)
        return; // a spectator goes on without goods
    if (r == GoodsLoad::Unusable) {
        c.platform.messageBox->show(GoodsMissingText, StartupWarningTitle, mb::OkOnly);
        c.platform.process->end(0);
    }
    throw InternalError(ErrFileNotFound, "the goods catalogue is broken");
}

// Puts the same single line into the state's list and into the control, so the two stay in step.
void showConnecting(Client& c, MainForm& f)
{
    c.mainWindow.Sysmsg[0].clear();
    c.mainWindow.Sysmsg[0].append(ConnectingLine);
    f.Sysmsg(0).clear();
    f.Sysmsg(0).addItem(ConnectingLine);
}

void lobbyLink(Client& c, bool on)
{
    // The flag is set before the lobby is checked, so it follows the switch even without a lobby.
    // The receiver captures the client by reference, and turning the link off clears the receiver.
    c.shell.isLobbyLinkOn = on;
    ILobbyLink* l = c.platform.lobby;
    if (!l)
        return;
    if (on)
        l->setReceiver([&c](const LobbyMessage& m) { MainWindowProc(c, m); });
    else
        l->setReceiver({});
}

} // namespace

void Form_Load(Client& c, MainForm& f, ISingleInstance& instance, const QString& commandLine,
               const StartupTrace& trace)
{
    const auto step = [&trace](const char* name) {
        if (trace)
            trace(name);
    };
    c.form = &f;

    step("single instance");
    // This check runs outside the try block: a second instance shows its warning, restores the
    // lobby window and ends.
    if (!instance.tryLock()) {
        c.platform.messageBox->show(AlreadyRunningText, StartupWarningTitle, mb::OkOnly);
        RestoreLobbyWindow(c);
        c.platform.process->end(0);
    }

    try {
        step("ResetRings");
        ResetRings(c.transport);
        startValues(c, f);

        step("screen");
        applyScreenScaling(f, c.shell, c.platform.screen->sizePixels());
        pumpAtRest(c);

        step("sound");
        startSound(c);

        shuffleDisplayOff(c, f);
        c.shell.isTableCleared = false;

        step("InitResourceIds");
        InitResourceIds(c.resourceIds, c.shell.ScaleX);
        step("LayoutTableControls");
        LayoutTableControls(f, c.shell, c.mainWindow, c.layoutStart, c.resourceIds);

        c.dispatch.HandCount = 0;
        c.layoutStart.isHandOpen = false;
        c.rewardWindows.CigaretteOrderCounters = {};

        step("initMatchData");
        initMatchData(c);
        step("InitPrizeChip");
        InitPrizeChip(c);

        c.tournament.G_MatchType = 0;
        c.dispatch.isSecondEdition = false;
        c.commandLine.isTitleGiven = false;

        step("command line");
        TakeCommandLine(c, commandLine); // an empty line ends the program here
        showLocation(c, f);
        if (c.commandLine.isSpectator)
            c.dispatch.Detail[0].userId = c.commandLine.spectatorUserId;

        step("ShowMainFormByMatchType");
        // The match type is derived from G_MatchID, so this must come after TakeCommandLine has
        // read the command line.
        c.tournament.G_MatchType = GetMatchTypeById(c.tournament, c.tournament.G_MatchID);
        ShowMainFormByMatchType(c);

        step("goods");
        loadGoods(c);
        c.rewardWindows.FrmGoodsLoaded = true;

        showConnecting(c, f);

        // The socket's events and the timers' ticks are wired now; the lobby's messages
        // stay unheard until the last step.
        InitTransport(c);
        // The link is set off explicitly before connecting, so lobby messages that arrive during
        // the connection are ignored.
        lobbyLink(c, false);
        step("connect");
        ConnectAtStartup(c);

        step("show");
        // When the window's events are wired, showing it runs Form_Resize. With the link still
        // off, that marks the lobby's minimise as owed.
        f.show();
        // A given title becomes the window caption; otherwise the lobby title falls back to its
        // default.
        if (c.commandLine.isTitleGiven)
            f.setCaption(c.commandLine.OwnCaption);
        else
            c.commandLine.LobbyTitle = DefaultLobbyTitle;

        step("LayoutTablePanels");
        // Panel layout runs after the window is shown, with the same scaling state as the table
        // layout.
        LayoutTablePanels(f, c.shell, c.layoutStart, c.resourceIds);
        step("InitJadeTask");
        InitJadeTask(c);

        c.table.custom[0].seat = 0;
        c.dispatch.isReconnected = false;
        c.shell.isLeaveOnNewGame = false;
        if (c.commandLine.isSpectator)
            c.dispatch.HandCount = 0;

        step("lobby link");
        lobbyLink(c, true);
    } catch (const InternalError& e) {
        ShowSocketError(c.platform, LobbyCalls(c), e.number());
        RestoreLobbyWindow(c);
        c.platform.process->end(0);
    }
}

} // namespace cpq
