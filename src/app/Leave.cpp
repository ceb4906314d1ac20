/*
 * Takes the client away from its table. exitBianma sends the leave block and quiets the timed
 * steps; DisconnectAndReset closes the link and clears the table, its windows and the nearby
 * modules through ResetTableAfterLeave. LeaveForLobby sends the leave only while connected, while
 * the exit-dialog route always sends it; both reach DisconnectAndReset. The two dialog routes then
 * end the process when a named lobby window is gone, or else minimise the main window and restore
 * the lobby.
 */
#include "app/Leave.h"

#include "claims/FrmAnDao.h"
#include "dispatch/FrmOtherExit.h"
#include "results/HandHistory.h"
#include "rewards/Bag.h"

#include "media/PictureLoad.h"
#include "plugin/PropHost.h"
#include "platform/Error.h"
#include "rewards/PrizeSetup.h"
#include "app/Client.h"
#include "connection/Lobby.h"
#include "connection/LinkLeave.h"
#include "media/Utility.h"
#include "platform/Socket.h"
#include "table/GameDataReset.h"
#include "table/TableLayout.h"
#include "shell/FrmExit.h"
#include "shell/GameEvents.h"
#include "shell/MainForm.h"
#include "shell/MainFormEvents.h"

#include <QFile>

namespace cpq {
namespace {

// The timed steps of the table just left come to rest: the next-game countdown must not
// start a game after it, and the blink and the bubble wait for the next table's first hand.
void tableStepsAtRest(Client& c)
{
    // Each leave path runs this before any reset, so no countdown, blink or bubble step acts on
    // the old table during the next ticks.
    c.shell.state.isAutoStartArmed = false;
    c.table.state.isBlinkOn = false;
    c.table.turn.isBubbleShown = false;
}

} // namespace

void exitBianma(Client& c)
{
    // The leave block is sent before any local state changes; the local clean-up runs even if the
    // send cannot get through.
    SendLeaveBlock(c.connection);
    tableStepsAtRest(c);
    c.chat.windows.DBQS_Num = 0;
    FinishLeaveMessage(c);
}

void DisconnectAndReset(Client& c)
{
    // Link watching stops before CloseLink, so the close is not handled as a lost link.
    c.connection.pump.isLinkWatch = false;
    c.dispatcher.state.isPlaying = false;
    // Locking the new-game button also makes the claims' isGameOn hook report true from here on.
    c.dispatcher.state.AnNiuLocked[2] = true;
    tableStepsAtRest(c);
    c.chat.windows.DBQS_Num = 0;
    // Parked messages of the table just left are dropped.
    c.dispatcher.state.ParkedUserLeft.clear();
    CloseLink(c.connection);
    ResetTableAfterLeave(c);
}

void LeaveForLobby(Client& c, bool closeQuery)
{
    // While connected, the link check's tick count is zeroed too, so no pending check fires during
    // the leave.
    if (IsConnected(c.platform.socket)) {
        c.connection.pump.isLinkWatch = false;
        c.connection.pump.LinkCheckTicks = 0;
        exitBianma(c);
    }
    // Runs whether or not the socket was connected.
    DisconnectAndReset(c);
    if (closeQuery)
        ResetTableLayout(c.table);
}

void LeaveByExitDialog(Client& c)
{
    hideExchangeFrm(c.rewards);
    // The rewards read this flag through their isLeaving hook.
    c.tournament.state.isLeaving = true;
    if (c.plugin.state.PropState > 0) {
        // The plug-in is told to update its props only when it is running, followed by a
        // quarter-second wait before the leave block.
        if (c.plugin.state.UpdataMyProp)
            c.plugin.state.UpdataMyProp(false);
        DelaySeconds(*c.platform.clock, *c.platform.waits, 0.25f);
    }
    exitBianma(c);
    // The socket pointer is checked before its state is read.
    if (c.platform.socket && c.platform.socket->state() == sck::Connected) {
        // Closing the socket now must not be taken for a lost link.
        c.connection.pump.isLinkWatch = false;
        c.connection.pump.LinkCheckTicks = 0;
    }
    // Cleared here and again inside ResetTableAfterLeave.
    c.dispatcher.state.isTableCleared = false;
    DisconnectAndReset(c);
    ResetGameDataKeepDiscard(c.table);
    ResetTableLayout(c.table);
    // The dialog's second label is hidden before the dialog is unloaded, and only when the dialog
    // exists.
    if (FrmExit* w = FindFrmExit(c.shell))
        w->Label2->hide();
    UnloadFrmExit(c.shell);

    // A blank title names no lobby to go back to; that never ends the process.
    if (!c.connection.commandLine.LobbyTitle.trimmed().isEmpty() && !FindLobby(c.connection))
        c.platform.process->end(0);
    MinimizeMainWindow(c.form);
    RestoreLobbyWindow(c.connection);

    // The countdown animation is stopped only when it was playing, and the flag is cleared so it
    // is not stopped twice.
    if (c.dispatcher.state.isCountdownAnimOn) {
        c.dispatcher.state.Animation.Play(false, 1000, false);
        c.dispatcher.state.isCountdownAnimOn = false;
    }
}

// Unlike the exit-dialog route, it sends no leave block and does not update the plug-in's props.
void LeaveByNotice(Client& c)
{
    c.dispatcher.state.isTableCleared = false;
    DisconnectAndReset(c);
    ResetGameDataKeepDiscard(c.table);
    ResetTableLayout(c.table);
    UnloadFrmOtherExit(c.dispatcher);
    if (!c.connection.commandLine.LobbyTitle.trimmed().isEmpty() && !FindLobby(c.connection))
        c.platform.process->end(0);
    MinimizeMainWindow(c.form);
    RestoreLobbyWindow(c.connection);
}

void FinishLeaveMessage(Client& c)
{
    // The emoticon state is reset both here and in ResetTableAfterLeave, so each leave path leaves
    // it cleared.
    c.chat.windows.DBQS_flag = false;
    c.chat.windows.DBQ_click_time = 0;
    ShuffleDisplayOff(c.shell);
    {
        MainForm* f = &c.form;
        f->chat.Chat->setText(QString());
        f->WebBrowser3->hide();
    }
}

void ResetTableAfterLeave(Client& c)
{
    MainForm* f = &c.form;
    c.lines.clear();
    c.chat.windows.DBQS_flag = false;
    c.chat.windows.DBQ_click_time = 0;

    // The seats.
    for (int i = 0; i <= 2; ++i) {
        PlayerRecord& p = at(c.table.state.custom, i);
        p.name.clear();
        p.seat = 0;
        ClearLeftUserDetail(at(c.table.state.Detail, i));
        {
            f->table.Tou(i).clearPicture();
            f->table.Nid(i).setCaption(QString());
            f->table.Cash(i).setCaption(QString());
            f->table.Level(i).setCaption(QString());
            f->match.lbl_score(i).setCaption(QString());
            f->match.lbl_sort(i).setCaption(QString());
            f->table.imgTing(i).hide();
            f->table.img_vip(i).hide();
            f->table.OK(i).hide();
        }
    }

    // The VIP animation's tick and frame arrays go back to their defaults, and the animation is
    // turned off.
    c.table.state.VipAnimTicks = {};
    c.table.state.VipAnimFrame = {};
    c.table.state.isVipAnimOn = false;

    // The result windows.
    c.results.windows.clearForLeave();

    {
        f->chat.Speak(0).hide();
        f->chat.Speak(1).hide();
        f->chat.Words->hide();
    }
    ClearChatHistory(c.chat);

    c.dispatcher.state.isPlaying = false;
    c.shell.state.TimeoutCount = 0;
    c.shell.state.isFirstGame = true;

    // The hand history of the table just left; a missing file is normal.
    const QString history = c.platform.folder->file(HandHistoryFile);
    if (QFile::exists(history))
        QFile::remove(history);

    c.dispatcher.state.isTableCleared = false;
    c.dispatcher.state.HandNumber = 0;
    // The next table forms from nobody: its second newcomer restores the window, and its
    // seat draw counts its own names and details.
    c.dispatcher.state.OtherPlayerCount = 0;
    c.dispatcher.state.SeatInfoCount = 0;
    c.dispatcher.state.isSeatInfoCounting = false;

    MinimizeMainWindow(*f);

    // The dialogs of the table.
    UnloadFrmOtherExit(c.dispatcher);
    UnloadFrmExit(c.shell);
    UnloadFrmAnDao(c.claims);
    // The rules window is hidden only when the shell holds one.
    if (c.shell.frmRule)
        c.shell.frmRule->hide();

    {
        // Button 2 gets entry 4 back, the picture it has before showNewGameLocked puts entry 6
        // there.
        LoadResGif(at(c.resourceIds.AnNiuPicIds, 4), PictureResourceType, f->AnNiu(2));
        f->table.lbwealth->setCaption(QStringLiteral("0"));
        f->table.lbwealth->hide();
        f->table.Imgwealth->hide();
    }
    c.dispatcher.state.SeatWealthMultipliers = {};

    // The props plug-in is closed with 0 on each leave through this path.
    ExitPropPlugin(c.plugin, 0);

    f->chat.Chat->setText(QString());
    c.claims.state.isTipShown = false;
    f->table.img_tip->hide();
    clearCigaretteOrder(c.rewards);

    {
        f->match.ImgShowMatch->hide();
        f->match.ImgShowSort->hide();
        // The match buttons are disabled as well as hidden, so they take no clicks until the next
        // table turns them on.
        f->match.ImgShowMatch->setEnabled(false);
        f->match.ImgShowSort->setEnabled(false);
        f->match.Pic_matchDetail->hide();
        f->match.Pic_sortDetail->hide();
        f->match.ImgOpenMatchBtn->hide();
        f->match.ImgOpenMatchBtn->setEnabled(false);
    }
    // The prize chip is laid out again at the current scale, as in Form_Load.
    InitPrizeChip(c.rewards, c.shell.state.ScaleX, c.shell.state.ScaleY);
    {
        f->match.lbl_matchtime->setCaption(QString());
        f->match.lbl_matchtime->hide();
    }
    // The jade task is set up again, as Form_Load does at start-up.
    InitJadeTask(c.rewards);
}

} // namespace cpq
