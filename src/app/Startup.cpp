#include "app/Startup.h"

#include "shell/ButtonBar.h"

#include "app/Client.h"
#include "connection/LinkLeave.h"
#include "shell/Frame.h"
#include "shell/GameEvents.h"
#include "shell/Information.h"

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
#include "rewards/Bag.h"
#include "rewards/Goods.h"
#include "rewards/PrizeSetup.h"
#include "app/Client.h"
#include "claims/Turn.h"
#include "shell/Layout.h"
#include "shell/MainForm.h"
#include "tournament/Tournament.h"

#include <utility>

namespace cpq {
namespace {

LayoutStarts layoutStarts(Client& c) { return {c.dispatcher.state, c.table.state, c.plugin.state, c.tournament.state}; }

constexpr long long FullVoiceVolume = 3000;

void startValues(Client& c)
{
    MainForm& f = c.form;
    c.shell.state.isFirstGame = true;
    c.connection.pump.CountdownStart = 8;
    c.connection.pump.isHeartbeatMode = false;
    f.WebBrowser3->hide();
    c.shell.state.TitleButtonsNormal = true;
    c.shell.state.AdPane1Failed = false;
}

void pumpAtRest(Client& c)
{
    PutLinkAtRest(c.connection);
    c.shell.state.isAutoStartArmed = false;
    c.connection.pump.isLoginAwaited = false;
}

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

void shuffleDisplayOff(Client& c)
{
    c.connection.pump.g_bCanRecon = false;
    for (UserName& n : c.dispatcher.state.SavedSeatNames)
        n.clear();
    c.dispatcher.state.isSavedSeatNamesSet = false;
    c.shell.state.ShuffleCaptionIndex = 0;
    ShuffleDisplayOff(c.shell);
    const QString base = QStringLiteral("正在随机换座中");
    for (int i = 0; i < 4; ++i)
        at(c.shell.state.ShuffleCaptions, i) = base + QString(i + 2, u'.');
}

void showLocation(Client& c)
{
    MainForm& f = c.form;
    const QString& location = c.connection.commandLine.Location;
    if (c.connection.commandLine.fieldsTaken < 5)
        return;
    f.Location->setFontSize(LocationFontSize(static_cast<int>(f.Location->font().size), c.shell.state.ScaleX, location));
    f.Location->setCaption(location);
}

void loadGoods(Client& c)
{
    const GoodsLoad r = LoadGoodsCatalogue(c.rewards.goods, c.connection.commandLine.GoodsBaseDir, c.connection.commandLine.SiteNumber);
    if (r == GoodsLoad::Loaded || c.connection.commandLine.isSpectator)
        return; // a spectator goes on without goods
    // A player is told whatever is wrong with the goods set-up: an unusable catalogue
    // ends here; a broken one or a goods folder that cannot hold pictures goes on to the
    // error path, which restores the lobby.
    ShowErrorEndBox(c.platform, GoodsMissingText, StartupWarningTitle, mb::OkOnly);
    if (r == GoodsLoad::Unusable)
        c.platform.process->end(ExitOnError);
    throw InternalError(ErrFileNotFound, "the goods catalogue is broken");
}

void showConnecting(Client& c)
{
    c.lines.showAlone(1, ConnectingLine);
}

void lobbyLink(Client& c, bool on)
{
    c.shell.state.isLobbyLinkOn = on;
    ILobbyLink* l = c.platform.lobby;
    if (!l)
        return;
    if (on)
        l->setReceiver([&c](const LobbyMessage& m) { MainWindowProc(c.connection, m); });
    else
        l->setReceiver({});
}

} // namespace

void Form_Load(Client& c, ISingleInstance& instance, const QString& commandLine, const StartupTrace& trace)
{
    const auto step = [&trace](const char* name) {
        if (trace)
            trace(name);
    };
    MainForm& f = c.form;

    step("single instance");
    const InstanceLock lock = instance.tryLock();
    if (lock == InstanceLock::HeldByAnother) {
        c.platform.messageBox->show(AlreadyRunningText, StartupWarningTitle, mb::OkOnly);
        RestoreLobbyWindow(c.connection);
        c.platform.process->end(0);
    }
    if (lock == InstanceLock::CannotWrite) {
        // Not a second instance: no client may start without its lock, and the player is
        // told where it could not be written.
        ShowErrorEndBox(c.platform, RuntimeFolderUnwritableText(instance.folder()), StartupWarningTitle, mb::OkOnly);
        RestoreLobbyBeforeErrorEnd(c.connection);
        c.platform.process->end(ExitOnError);
    }

    // The felt and the top bar, the largest pictures of the first paint, are decoded on
    // threads of their own while the window is laid out, so the first paint finds them
    // ready. A window that is only built, and never shown, does not decode them.
    f.Pic1->picture().decodeAhead();
    f.imgDinglan->picture().decodeAhead();
    try {
        step("ResetRings");
        ResetRings(c.connection.transport);
        startValues(c);

        step("screen");
        // The frame is painted once, at the window's final size: a frame painted at the size
        // in between would be painted over where it shows.
        bool frameWanted = false;
        applyScreenScaling(f, c.shell.state, c.platform.screen->sizePixels(), [&frameWanted] { frameWanted = true; });
        if (frameWanted)
            DrawSkinFrame(f);
        pumpAtRest(c);

        step("sound");
        startSound(c);

        shuffleDisplayOff(c);
        c.dispatcher.state.isTableCleared = false;

        step("InitResourceIds");
        InitResourceIds(c.resourceIds, c.shell.state.ScaleX);
        step("LayoutTableControls");
        LayoutTableControls(f, c.shell.state, c.mainWindow, layoutStarts(c), c.resourceIds);
        WireAvatarClicks(c.chat);
        WireTurnControls(c.claims);

        c.dispatcher.state.HandNumber = 0;
        c.dispatcher.state.isHandOpen = false;
        clearCigaretteOrder(c.rewards);

        step("initMatchData");
        initMatchData(c.tournament);
        step("InitPrizeChip");
        InitPrizeChip(c.rewards, c.shell.state.ScaleX, c.shell.state.ScaleY);

        c.tournament.state.G_MatchType = 0;
        c.dispatcher.state.isSecondEdition = false;
        c.connection.commandLine.isTitleGiven = false;

        step("command line");
        TakeCommandLine(c.connection, commandLine); // an empty line ends the program here
        c.table.state.custom[0].name = c.connection.commandLine.ownName;
        c.plugin.state.Prop_UserName = c.connection.commandLine.ownName;
        c.plugin.state.Prop_swicth = c.connection.commandLine.Prop_swicth;
        c.plugin.state.Prop_Param = c.connection.commandLine.Prop_Param;
        showLocation(c);
        if (c.connection.commandLine.isSpectator)
            c.table.state.Detail[0].userid = c.connection.commandLine.spectatorUserId;

        step("ShowMainFormByMatchType");
        c.tournament.state.G_MatchType = GetMatchTypeById(c.tournament.state, c.tournament.state.G_MatchID);
        ShowMainFormByMatchType(c.tournament);

        step("goods");
        loadGoods(c);
        frmGoods(c.rewards); // loaded hidden; its picture pump starts

        showConnecting(c);

        // The socket's events and the timers' ticks are wired now; the lobby's messages
        // stay unheard until the last step.
        InitTransport(c.connection);
        lobbyLink(c, false);
        step("connect");
        ConnectAtStartup(c.connection);

        step("show");
        f.show();
        if (c.connection.commandLine.isTitleGiven)
            f.setCaption(c.connection.commandLine.OwnCaption);
        else
            c.connection.commandLine.LobbyTitle = DefaultLobbyTitle;

        step("LayoutTablePanels");
        LayoutTablePanels(f, c.shell.state, layoutStarts(c), c.resourceIds);
        WirePlayerCard(c.shell);
        WireButtonBar(c.shell);
        step("InitJadeTask");
        InitJadeTask(c.rewards);

        c.table.state.custom[0].seat = 0;
        c.dispatcher.state.isReconnected = false;
        c.dispatcher.state.isLeavePending = false;
        if (c.connection.commandLine.isSpectator)
            c.dispatcher.state.HandNumber = 0;

        step("lobby link");
        lobbyLink(c, true);
        // Showing the window left the lobby alone: it is minimised now, found by the title
        // start-up settled on, when it is there (one that is not is noticed later).
        if (std::exchange(c.shell.state.isLobbyMinimizeOwed, false))
            LobbyCalls(c.connection).minimize();
    } catch (const InternalError& e) {
        ShowSocketError(c.platform, LobbyCalls(c.connection), e.number());
        RestoreLobbyBeforeErrorEnd(c.connection);
        c.platform.process->end(ExitOnError);
    }
}

} // namespace cpq
