/*
 * Wires the client's subsystems to one another. The constructor fills each subsystem's hooks with
 * lambdas that capture this, so a subsystem reads or changes another one's state only when it
 * calls the hook, never through a stored copy. It also places timed steps into the connection
 * pump's beforeSend, afterLogin and afterLinkCheck lists, and where a step goes in its list sets
 * its order in the tick. The ConnectionHost overrides pass the connection's calls on to the
 * dispatcher, the chat, the system lines, the plug-in and the leave procedures of app/Leave.h.
 */
#include "app/Client.h"

#include "app/Leave.h"
#include "tournament/MatchClock.h"
#include "connection/Lobby.h"
#include "shell/ButtonBar.h"
#include "shell/FrmExit.h"
#include "shell/Frame.h"
#include "shell/GameEvents.h"
#include "claims/Turn.h"
#include "dispatch/Countdowns.h"
#include "dispatch/FrmOtherExit.h"
#include "dispatch/TableResets.h"
#include "media/PictureLoad.h"
#include "media/Utility.h"
#include "platform/Memory.h"
#include "platform/Error.h"
#include "results/HandHistory.h"
#include "results/ScoreSheet.h"
#include "rewards/RewardSequence.h"
#include "shell/MainFormEvents.h"
#include "shell/HoverResets.h"
#include "shell/Keys.h"
#include "shell/WebPanes.h"
#include "media/Operator.h"
#include "rewards/Bag.h"
#include "rewards/JadeTask.h"
#include "rewards/PrizePool.h"
#include "rewards/RewardSequence.h"
#include "rewards/ShopHover.h"
#include "rewards/VipLink.h"
#include "table/HandStartAnimations.h"
#include "plugin/PropHost.h"
#include "shell/Information.h"

#include <QGuiApplication>
#include <QWidget>


namespace cpq {

Client::Client(Platform& p) : platform(p)
{
    KeepLargeBlocksApart();
    // Confirming the exit dialog runs the orderly leave on the whole client, which sends the leave
    // block even when the socket is already down.
    shell.hooks.leaveConfirmed = [this] { LeaveByExitDialog(*this); };
    wireShell();

    // Seating: what the user-information and player name messages do to the window.
    DispatchHooks& h = dispatcher.hooks;
    h.stopShuffleDisplay = [this] { StopShuffleDisplay(shell); };
    h.restoreMainWindow = [this] { RestoreMainWindow(form); };
    // Entry 6 of the button pictures goes onto button 2 when a new game is locked;
    // ResetTableAfterLeave puts entry 4 back on the same button.
    h.showNewGameLocked = [this] {
        LoadResGif(at(resourceIds.AnNiuPicIds, 6), PictureResourceType, form.AnNiu(2));
    };
    // The dispatcher and claims hooks hand the scale on as double, while the tournament, reward,
    // table and result hooks return shell.state.ScaleX in its own type.
    h.scaleX = [this] { return static_cast<double>(shell.state.ScaleX); };
    h.scaleY = [this] { return static_cast<double>(shell.state.ScaleY); };
    h.showSeatDraw = [this](int wind) { ShowSeatDraw(table, wind); };
    h.resetFirstGame = [this] { shell.state.isFirstGame = true; };
    h.isBossKey = [this] { return shell.state.isBossKey; };
    // Hands out a reference, so the dispatcher changes the shell's counter in place; the claims
    // reset it through resetTimeoutCount, and ResetTableAfterLeave zeroes it.
    h.timeoutCount = [this]() -> std::int16_t& { return shell.state.TimeoutCount; };
    h.pressBossKey = [this] { PressBossKeyForPlayer(shell); };
    h.handStarting = [this] { HandStarting(shell); };

    // The spectator's table.
    SpectatorHooks& sp = spectator.hooks;
    // These are copies of the dispatcher's scale lambdas, and they still read shell.state each
    // time they are called.
    sp.scaleX = h.scaleX;
    sp.scaleY = h.scaleY;
    sp.voiceDir = [this] { return sound.VoiceDir; };
    sp.playVoice = [this](const QString& file) { PlayVoiceOnce(sound, platform.sound, file); };

    // The tournaments.
    tournament.hooks.scaleX = [this] { return shell.state.ScaleX; };
    tournament.hooks.scaleY = [this] { return shell.state.ScaleY; };
    tournament.hooks.showSysMsg = [this](const QString& line) { ShowSysMsg(chat, line); };
    // Slot 0 of the table's details is the client's own entry; for a spectator, Form_Load puts the
    // spectator's user id there.
    tournament.hooks.ownNickname = [this] { return table.state.Detail[0].username; };
    tournament.hooks.toggleExchange = [this] {
        toggleExchangeFrm(rewards, form.geometry());
    };
    // The text written here is what the results read back through their wealthText hook.
    tournament.hooks.setWealthText = [this](const QString& text) { dispatcher.state.WealthText = text; };
    tournament.hooks.clearSeats = [this] { ClearSeats(dispatcher); };
    // The tournament clock is the first of the steps before the send step.
    auto& early = connection.pump.steps.beforeSend;
    // Inserting at the front runs the match clock before every step already in beforeSend,
    // whatever was added earlier.
    early.insert(early.begin(), [this] { RefreshMatchTimer(tournament); });
    // The reward steps and the pool's roll follow the tournament clock.
    early.push_back([this] { RewardPumpSteps(rewards); });
    // The wire calls run after the tournament steps, so the steps wireChat appends come after
    // anything already in afterLogin and afterLinkCheck.
    wireRewards();
    wireTable();
    wireChat();

    ClaimsHooks& ch = claims.hooks;
    ch.scaleX = [this] { return static_cast<double>(shell.state.ScaleX); };
    ch.scaleY = [this] { return static_cast<double>(shell.state.ScaleY); };
    ch.isBossKey = [this] { return shell.state.isBossKey; };
    ch.resetTimeoutCount = [this] { shell.state.TimeoutCount = 0; };
    // The claims count the game as on exactly while the new-game button's lock (index 2) is set;
    // DisconnectAndReset sets that lock.
    ch.isGameOn = [this] { return dispatcher.state.AnNiuLocked[2]; };
    ch.isSecondEdition = [this] { return dispatcher.state.isSecondEdition; };
    ch.voiceFile = [this](int pos, const QString& ending) { return SeatVoiceFile(claims, pos, ending); };
    ch.ownVoiceSet = [this] { return table.state.Detail[0].voiceset; };
    ch.mainWindowRect = [this] {
        return form.geometry();
    };
    ch.mainWindowOwner = [this] { return form.surface(); };
    ch.setPiaoPrompt = [this](bool on) { dispatcher.state.isPiaoPrompt = on; };
    ch.winnerNamesGreen = [this] { ScoreNamesGreen(results); };
    // Only the mouse button of the event reaches the claims handlers.
    form.Pic1->mouse.up = [this](const kit::MouseEvent& e) { Pic1_MouseUp(claims, e.button); };
    form.Pic2->mouse.up = [this](const kit::MouseEvent& e) { Pic2_MouseUp(claims, e.button); };
    wirePlugin();
    wireResults();

    // Between hands and departures: what the continue, departure and exit notices reach of
    // the window and the leave.
    h.exitDialogPlainQuestion = [this] { ShowExitPlainQuestion(shell); };
    h.bringTableBack = [this] { BringTableBack(shell); };
    h.hideShuffleDisplay = [this] { HideShuffleDisplay(shell); };
    h.placeShuffleDisplay = [this](bool startNow) { PlaceShuffleDisplay(shell, startNow); };
    h.armAutoStart = [this](bool on) { shell.state.isAutoStartArmed = on; };
    h.isMainMinimized = [this] { return IsMainWindowMinimized(form); };
    // The dispatcher's notices reach the same leave procedures as the exit dialog: the leave
    // message here, the full notice leave below.
    h.exitBianma = [this] { exitBianma(*this); };
    h.leaveFromNotice = [this] { LeaveByNotice(*this); };
    h.unloadMainWindow = [this] { Form_Unload(shell); };
    h.mainWindowSurface = [this] { return form.surface(); };
}

// What the rewards read of the table, the tournaments and the window.
void Client::wireRewards()
{
    // The reward module keeps the chat's moving-word control that the form already holds, not a
    // control of its own.
    rewards.moveWord1 = form.chat.moveWord1;
    RewardsHooks& h = rewards.hooks;
    h.showScoreWindow = [this] { results.windows.Score().showOwned(); };
    h.ownName = [this] { return table.state.custom[0].name; };
    h.roomKey = [this] { return table.state.Detail[0].roomkey; };
    // The chip table is built from the tournament state each time the hook is called.
    h.roomChipTable = [this] { return RoomChipEntries(tournament.state); };
    h.matchType = [this] { return static_cast<int>(tournament.state.G_MatchType); };
    h.scaleX = [this] { return shell.state.ScaleX; };
    h.scaleY = [this] { return shell.state.ScaleY; };
    h.ownCoins = [this] { return table.state.Detail[0].gold; };
    h.roombase = [this] { return tournament.state.roombase; };
    h.showSysMsg = [this](const QString& line) { ShowSysMsg(chat, line); };
    wireChipPanels(rewards);
    // Pages open in the browser, http and https only.
    wireShopHover(rewards, [this](const QString& address) { openWebAddress(*platform.urls, address); });
    form.Label1->mouse.move = [this](const kit::MouseEvent&) { Label1_MouseMove(rewards); };
    form.rewards.bt_prizesort->mouse.click = [this] { bt_prizesort_Click(rewards); };
    h.isLeaving = [this] { return tournament.state.isLeaving; };
    h.openUrl = [this](const QString& url) { openWebAddress(*platform.urls, url); };
    // Captures nothing; it builds an Operator on every call and returns its site.
    h.operatorSite = [] { return Operator().OperatorSite; };
    h.seatVipLevel = [this](int i) { return static_cast<int>(at(table.state.Detail, i).viplevel); };
    h.mainWindowRect = [this] { return form.geometry(); };
    h.mainWindowOwner = [this] { return form.surface(); };
    h.propUserName = [this] { return plugin.state.Prop_UserName; };
    h.propUserCode = [this] { return plugin.state.Prop_UserCode; };
    // The click handler receives the index of the VIP badge, which is passed on as the seat.
    form.table.img_vip.events().click = [this](int i) { img_vip_Click(rewards, i); };

    // The bag button.
    rewards.Bank = form.props.Bank;
    if (kit::ImageItem* bank = form.props.Bank)
        bank->mouse.click = [this] { Bank_Click(rewards, plugin.state); };
}

// The shell's buttons, keys, clicks and panes, and what they reach of the subsystems.
void Client::wireShell()
{
    ShellHooks& h = shell.hooks;
    // Leave.h's DisconnectAndReset, for the shell's own paths.
    h.disconnectAndReset = [this] { DisconnectAndReset(*this); };
    h.loadHandHistory = [this](std::int16_t hand) { LoadHandHistory(results, hand); };
    // The sound window's hooks are stored before the title bar, keys, hover resets and web panes
    // are wired.
    shell.vosSetHooks = vosSetHooks();
    WireTitleBar(shell);
    WireKeys(shell);
    WireHoverResets(shell);
    WireWebPanes(shell);
}

// Returns a fresh set of hooks each time it is called; they hold this, so the client must outlive
// them.
VosSetHooks Client::vosSetHooks()
{
    VosSetHooks h;
    h.seatVoice = [this](int seat) {
        UserDetail& u = at(table.state.Detail, seat);
        // Pointers to the seat's voiceset and voicesub let the sound window change that seat's
        // voice in place.
        return SeatVoiceRef{&u.voiceset, &u.voicesub, at(dispatcher.state.VoiceSubCodes, seat), u.sex};
    };
    h.isSecondEdition = [this] { return dispatcher.state.isSecondEdition; };
    h.soundSwitched = [this](bool isSoundOn) {
        // The plug-in hears of a sound switch only while PropState is above 0 and its callback is
        // set; code 1 marks the sound switch, and linkChanged sends 3.
        if (plugin.state.PropState > 0 && plugin.state.rec_state)
            plugin.state.rec_state(1, isSoundOn, std::nullopt);
    };
    return h;
}

// What the table reads of the window and clears of the subsystems above it.
void Client::wireTable()
{
    TableHooks& h = table.hooks;
    h.ScaleX = [this] { return shell.state.ScaleX; };
    h.ScaleY = [this] { return shell.state.ScaleY; };
    // Divides the felt control's size by 15 on each call; for example, 600 by 450 gives 40 by 30.
    h.pic1Size = [this] { return QSizeF(form.Pic1->width() / 15.0, form.Pic1->height() / 15.0); };
    h.paintTable = [this] { form.Pic1->surface()->repaint(); };
    h.resetGameData = [this] { ResetGameDataAboveTable(dispatcher); };
    h.clearTable = [this] { ClearShowHandChoice(claims); };
    h.resetTableLayout = [this] { ResetTableLayoutAboveTable(dispatcher); };
    h.wallBuilt = [this] { WallBuilt(dispatcher); };
    h.wealthMultiple = [this] { return dispatcher.state.isWealthMutiple; };
    h.chosenTriplets = [this] { return static_cast<int>(claims.state.AnDaoChosenCount); };
    h.HideJadeTaskPanel = [this] { HideJadeTaskPanel(rewards); };
    h.delayMilliseconds = [this](int ms) { DelayMilliseconds(plugin, ms); };
    // The animation timer drives the dispatcher's Animation, and the shuffle timer steps through
    // the shell's caption list and its index.
    form.table.Timer_ani.setTick([this] { Timer_ani_Timer(dispatcher.state.Animation); });
    form.TimerShuffle.setTick(
        [this] { TimerShuffle_Timer(*form.LblShuffle, shell.state.ShuffleCaptions, shell.state.ShuffleCaptionIndex); });
}

void Client::wireResults()
{
    ResultWindows& w = results.windows;
    w.owner = form.surface();
    // The leave-table notice stays in front of the result windows shown after it.
    w.shown = [this] { RaiseFrmOtherExit(dispatcher); };
    w.scaleX = [this] { return shell.state.ScaleX; };
    w.scaleY = [this] { return shell.state.ScaleY; };
    // Every hero window the results create gets a showHand that loads that hand's history and then
    // shows the score window.
    w.heroCreated = [this](HeroWindow& hero) {
        hero.showHand = [this](std::int16_t hand) {
            LoadHandHistory(results, hand);
            results.windows.Score().showOwned();
        };
    };
    ResultsHooks& h = results.hooks;
    h.handNumber = [this] { return dispatcher.state.HandNumber; };
    h.isSecondEdition = [this] { return dispatcher.state.isSecondEdition; };
    h.isSpectator = [this] { return connection.commandLine.isSpectator; };
    h.isMainMinimized = [this] { return IsMainWindowMinimized(form); };
    h.wealthMultiple = [this] { return dispatcher.state.isWealthMutiple; };
    h.wealthText = [this] { return dispatcher.state.WealthText; };
    h.balance = [this](int i) { return SeatBalanceOf(at(table.state.Detail, i)); };
    h.setBalance = [this](int i, const SeatBalance& b) { SetSeatBalance(at(table.state.Detail, i), b); };
    // The score window is armed with the clock's monotonic milliseconds at the moment of the call.
    h.armScoreWindow = [this] { ArmScoreWindow(rewards, platform.clock->monotonicMs()); };
    h.hideJadeTaskPanel = [this] { HideJadeTaskPanel(rewards); };
    h.handOver = [this] { HandOver(dispatcher); };
    h.armContinueCountdown = [this] { ArmContinueCountdown(shell); };
    h.showSysMsg = [this](const QString& line) { ShowSysMsg(chat, line); };
    // Put here, with the result wiring, though the hook belongs to the dispatcher.
    dispatcher.hooks.clearBossKey = [this] { ClearBossKey(shell); };
}

void Client::wireChat()
{
    // Closing quick replies from the shell goes through the chat's window hider with these three
    // flags.
    shell.hooks.hideQuickReplies = [this] { HideChatWindows(chat, false, true, false); };
    ChatHooks& h = chat.hooks;
    h.person = [this](int seat) { return ChatPersonOf(at(table.state.Detail, seat)); };
    h.isSecondEdition = [this] { return dispatcher.state.isSecondEdition; };
    h.isSpeakBoxOn = [this] { return dispatcher.state.isSpeakBoxOn; };
    h.isBlinkOn = [this] { return table.state.isBlinkOn; };
    h.place = [this] { return ChatPlaceOf(shell); };
    h.mainWindowOwner = [this] { return form.surface(); };
    // The given entry of the button pictures goes onto button 1.
    h.historyButtonPicture = [this](int entry) {
        LoadResGif(at(resourceIds.AnNiuPicIds, entry), PictureResourceType, form.AnNiu(1));
    };
    // The discard blink and the chat button's flash, then the countdowns; after the link check
    // the bubbles first, then the plug-in, the emoticons and the VIP badges.
    auto& afterLogin = connection.pump.steps.afterLogin;
    // Appended in this order after any afterLogin steps already there, so the blinks run before
    // the countdowns within a tick.
    afterLogin.push_back([this] { BlinkStep(dispatcher); });
    afterLogin.push_back([this] { ChatBlinkStep(chat); });
    afterLogin.push_back([this] { PiaoCountdownStep(dispatcher); });
    afterLogin.push_back([this] { TurnCountdownStep(dispatcher); });
    afterLogin.push_back([this] { ShowHandCountdownStep(dispatcher); });
    afterLogin.push_back([this] { AutoStartCountdownStep(shell); });
    auto& afterLinkCheck = connection.pump.steps.afterLinkCheck;
    // The bubble goes to the front of afterLinkCheck, ahead of any step put there earlier.
    afterLinkCheck.insert(afterLinkCheck.begin(), [this] { BubbleStep(dispatcher); });
    // The plug-in's step comes before the emoticons' in the tick.
    afterLinkCheck.push_back([this] { PropPumpStep(plugin); });
    afterLinkCheck.push_back([this] { EmoticonEndStep(chat); });
    afterLinkCheck.push_back([this] { VipBadgeStep(dispatcher); });
}

// What the plug-in host reaches above it: the chat history, the avatars, the window.
void Client::wirePlugin()
{
    PluginHooks& h = plugin.hooks;
    h.historyLines = [this](const QString& text, int width) { AddHistoryLines(chat, text, width); };
    h.tou_Click = [this](int index) { chat.input().Tou_Click(index); };
    h.tou_MouseMove = [this](int index) { Tou_MouseMove(shell, index); };
    // The plug-in's key is passed on as a key press with 0 for the third argument.
    h.pic1_KeyDown = [this](int keyCode) { Pic1_KeyDown(shell, keyCode, 0); };
    h.scaleY = [this] { return shell.state.ScaleY; };
    h.showScoreSheet = [this] { ShowScoreSheet(results); };
    h.mainWindowId = [this] { return MainWindowId(form); };
}

void Client::deliver(const Message& m) { DeliverMessage(dispatcher, m); }

void Client::beforeReceive()
{
    // Parked user-left messages are released only outside heartbeat mode; DisconnectAndReset drops
    // any that are still parked.
    if (!connection.pump.isHeartbeatMode)
        ReleaseParkedUserLeft(dispatcher);
}

void Client::chatBlock(Message& m) { ShowChatMsg(chat, m); }

void Client::showSystemLineAlone(int lists, const QString& line) { lines.showAlone(lists, line); }

void Client::linkChanged(bool up)
{
    // Same gate as the sound switch; code 3 carries the link's new state.
    if (plugin.state.PropState > 0 && plugin.state.rec_state)
        plugin.state.rec_state(3, up, std::nullopt);
}

// The own seat comes from the first player record, which Form_Load sets to 0 and
// ResetTableAfterLeave zeroes again.
std::uint8_t Client::ownSeat() const { return table.state.custom[0].seat; }

bool Client::isPlaying() const { return dispatcher.state.isPlaying; }

bool Client::isReconnected() const { return dispatcher.state.isReconnected; }

// A match type of 2 or more is a match table; 0, the start-up value, and 1 are not.
bool Client::isMatchTable() const { return tournament.state.G_MatchType >= 2; }

void Client::leaveTable(bool closeQuery) { LeaveForLobby(*this, closeQuery); }

void Client::connectingAgain() { ConnectingAgain(shell); }

} // namespace cpq
