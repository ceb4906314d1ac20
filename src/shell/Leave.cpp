/*
 * Implements the two leave steps declared in Leave.h. Both reset client state fields
 * unconditionally, but touch widgets only when `c.form` is non-null, so they also work when no
 * main window exists. stopShuffleDisplay is shared by both steps. clearDetailKeepingIdentity
 * resets a user detail while preserving the fields that identify the user.
 */
#include "shell/Leave.h"

#include "media/PictureLoad.h"
#include "plugin/PropHost.h"
#include "platform/Error.h"
#include "rewards/PrizeSetup.h"
#include "shell/Client.h"
#include "shell/FrmExit.h"
#include "shell/MainForm.h"
#include "shell/MainFormEvents.h"

#include <QFile>

namespace cpq {
namespace {

// The hand history of the table, beside the program.
const QString HandHistoryFile = QStringLiteral("/info.dv");

// Every field not copied below goes back to the default of a fresh UserDetail. Only the bracket
// tag, the three voice fields and the user id survive.
void clearDetailKeepingIdentity(UserDetail& d)
{
    UserDetail cleared;
    cleared.bracketTag = d.bracketTag;
    cleared.voiceSet = d.voiceSet;
    cleared.voiceSub = d.voiceSub;
    cleared.voiceByte = d.voiceByte;
    cleared.userId = d.userId;
    d = std::move(cleared);
}

// The two shuffle flags are cleared before the form check, so the state is reset even without a
// window. Disabling the timer stops further shuffle ticks.
void stopShuffleDisplay(Client& c)
{
    c.shell.isShuffleAnnounced = false;
    c.shell.isShuffling = false;
    if (MainForm* f = c.form) {
        f->LblShuffle->hide();
        f->ImgShuffle->hide();
        f->TimerShuffle.setEnabled(false);
    }
}

} // namespace

void FinishLeaveMessage(Client& c)
{
    c.chatWindows.DBQS_flag = false;
    c.chatWindows.DBQ_click_time = 0;
    stopShuffleDisplay(c);
    if (MainForm* f = c.form) {
        f->Chat->setText(QString());
        f->WebBrowser3->hide();
    }
}

void ResetTableAfterLeave(Client& c)
{
    MainForm* f = c.form;
    // The stored lines and the two Sysmsg list widgets are cleared separately. The stored copy is
    // emptied whether or not a form exists.
    for (QStringList& lines : c.mainWindow.Sysmsg)
        lines.clear();
    if (f) {
        f->Sysmsg(0).clear();
        f->Sysmsg(1).clear();
    }
    c.chatWindows.DBQS_flag = false;
    c.chatWindows.DBQ_click_time = 0;

    // The seats.
    for (int i = 0; i <= 2; ++i) {
        // Only the name and seat are reset here; other PlayerRecord fields keep their values.
        PlayerRecord& p = at(c.table.custom, i);
        p.name.clear();
        p.seat = 0;
        clearDetailKeepingIdentity(at(c.dispatch.Detail, i));
        if (f) {
            f->Tou(i).clearPicture();
            f->Nid(i).setCaption(QString());
            f->Cash(i).setCaption(QString());
            f->Level(i).setCaption(QString());
            f->lbl_score(i).setCaption(QString());
            f->lbl_sort(i).setCaption(QString());
            f->imgTing(i).hide();
            f->img_vip(i).hide();
            f->OK(i).hide();
        }
    }

    // Clearing both counters and the flag restarts any VIP animation from its first frame at the
    // next table.
    c.layoutStart.VipAnimTicks = {};
    c.layoutStart.VipAnimFrame = {};
    c.layoutStart.isVipAnimOn = false;

    // The result windows.
    ResultWindows& r = c.results;
    for (int i = 0; i <= 2; ++i) {
        at(r.Hero.Tou, i) = 0;
        at(r.Hero.ID, i).clear();
        at(r.Hero.Grade, i).clear();
        at(r.Hero.sumScore, i).clear();
        at(r.Score.Tou, i) = 0;
        at(r.Score.ID, i).clear();
        at(r.Score.State, i).clear();
        // With i from 0 to 2, this clears State entries 4 to 6, in addition to 0 to 2 cleared
        // above.
        at(r.Score.State, i + 4).clear();
    }
    r.Hero.Num.clear();
    r.Hero.visible = false;
    r.Score.visible = false;

    if (f) {
        f->Speak(0).hide();
        f->Speak(1).hide();
        f->Words->hide();
    }
    c.chatWindows.Talk.Text1.clear();

    c.dispatch.isPlaying = false;
    c.shell.TimeoutCount = 0;
    c.shell.isFirstGame = true;

    // The hand history of the table just left; a missing file is normal.
    const QString history = c.platform.folder->file(HandHistoryFile);
    // Checking first means a missing file is not passed to remove.
    if (QFile::exists(history))
        QFile::remove(history);

    c.shell.isTableCleared = false;
    c.dispatch.HandCount = 0;

    if (f)
        MinimizeMainWindow(*f);

    // The dialogs of the table.
    c.dispatch.frmOtherExitLoaded = false;
    UnloadFrmExit(c);
    c.claims.frmAnDaoLoaded = false;
    c.shell.FrmRuleVisible = false;

    if (f) {
        // Loads picture id AnNiuPicIds[4] into button AnNiu(2).
        LoadResGif(at(c.resourceIds.AnNiuPicIds, 4), PictureResourceType, f->AnNiu(2));
        f->lbwealth->setCaption(QStringLiteral("0"));
        f->lbwealth->hide();
        f->Imgwealth->hide();
    }
    c.layoutStart.SeatCoinValues = {};

    ExitPropPlugin(c.plugin, 0);

    if (f)
        f->Chat->setText(QString());
    c.shell.isTipShown = false;
    if (f)
        f->img_tip->hide();
    c.rewardWindows.CigaretteOrderCounters = {};

    if (f) {
        f->ImgShowMatch->hide();
        f->ImgShowSort->hide();
        f->ImgShowMatch->setEnabled(false);
        f->ImgShowSort->setEnabled(false);
        f->Pic_matchDetail->hide();
        f->Pic_sortDetail->hide();
        f->ImgOpenMatchBtn->hide();
        f->ImgOpenMatchBtn->setEnabled(false);
    }
    // InitPrizeChip and InitJadeTask run after the tournament widgets are hidden, as the last
    // steps of the reset.
    InitPrizeChip(c);
    if (f) {
        f->lbl_matchtime->setCaption(QString());
        f->lbl_matchtime->hide();
    }
    InitJadeTask(c);
}

} // namespace cpq
