// The login and reconnect replies.
#include "connection/LinkLeave.h"
#include "connection/Lobby.h"
#include "connection/Reconnect.h"
#include "connection/SocketError.h"
#include "dispatch/Handlers.h"
#include "media/IniFile.h"
#include "media/Operator.h"
#include "platform/WebPane.h"
#include "plugin/PropHost.h"
#include "protocol/Blocks.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace cpq {
namespace {

constexpr int kTimeoutLimitAt = 9;
constexpr int kCountdownAt = 11;
constexpr int kAdPageAt = 16;
constexpr int kAdPageMax = 100;
constexpr int kEditionAt = 268;

// The advertisement page of bytes 16-115: one character per byte up to the first zero.
QString adPageAddress(const Packet& raw)
{
    QString s;
    for (int k = kAdPageAt; k < kAdPageAt + kAdPageMax; ++k) {
        const std::uint8_t b = blocks::u8(raw, k);
        if (b == 0)
            break;
        s.append(QChar(b));
    }
    return s;
}

void loginAccepted(Dispatcher& d, const Message& m)
{
    PumpState& p = d.link.pump;
    p.isInGame = true;

    const bool second = blocks::u8(m.raw, kEditionAt) == 1;
    d.state.isSecondEdition = second;
    d.sound.VoiceDir =
        VoiceFolderPath(*d.platform.folder, second ? VoiceFolder::DialectSecondEdition : VoiceFolder::Dialect);

    d.lines.clear();
    d.lines.add(0, QStringLiteral("连接服务器成功！"));
    // The welcome names the operator's site when the operator has set one.
    QString welcome = second ? QStringLiteral("欢迎进入北岭翠屏雀") : QStringLiteral("欢迎进入翠屏雀");
    if (const QString site = operatorSiteAddress(Operator()); !site.isEmpty())
        welcome += u' ' + site;
    d.lines.add(1, welcome);

    LoadPhrases(d.chat, d.platform.folder->file(second ? QStringLiteral("chatp.ini") : QStringLiteral("chat.ini")));

    initMatchData(d.tournament);
    MatchView& mv = d.tournament.view;
    mv.Pic_matchDetail->hide();
    mv.Pic_sortDetail->hide();
    mv.ImgShowMatch->hide();
    mv.ImgShowSort->hide();

    PostToLobby(d.link, WM_GAME_LOGGED_IN);
    p.CountdownStart = static_cast<std::int16_t>(blocks::u8(m.raw, kCountdownAt) & 15);
    p.TimeoutLimit = blocks::u8(m.raw, kTimeoutLimitAt);
    p.g_bCanRecon = true;

    // An address that is not a web page counts as none.
    QString url = adPageAddress(m.raw);
    if (!isWebPageAddress(url))
        url.clear();
    d.state.AdPageUrl = url;
    IWebPane& panes = *d.platform.webPane;
    if (!url.isEmpty()) {
        d.state.GameAdUrl = url + QStringLiteral(".gamead");
        panes.navigate(1, url);
        panes.show(1);
    }

    // The second pane shows a page of the operator's update host; without one it stays closed.
    const QString page = operatorUpdatePage(Operator(), d.hooks.scaleX() == 1.0f
                                                            ? QStringLiteral("ad/korrimj.php")
                                                            : QStringLiteral("ad/addorva.php?cat=nqwqz"));
    if (page.isEmpty())
        return;
    panes.navigate(2, page);
    panes.bringToFront(2);
    panes.show(2);
}

void loginRefused(Dispatcher& d, const Message& m)
{
    PostToLobby(d.link, WM_GAME_LOGIN);
    d.lines.clear();
    d.lines.add(0, m.info.Value[3] == 2 ? QStringLiteral("启动游戏失败，请重新在大厅就座后进入游戏！")
                                        : QStringLiteral("验证错误，请重新登陆游戏！"));
    // A refusal is a failure to whoever watches the process: the error status, and a lobby
    // window that is gone does not turn the end into a success.
    RestoreLobbyBeforeErrorEnd(d.link);
    d.platform.process->end(ExitOnError);
}

} // namespace

void OnLogin(Dispatcher& d, const Message& m)
{
    PumpState& p = d.link.pump;
    // Every reply, a refused one too, starts the stay at the table afresh.
    p.isCigaretteHold = false;
    p.isCigaretteShowHold = false;
    d.plugin.state.isPropReinitDue = false;
    d.tournament.state.isLeaving = false;
    p.CigaretteHeld.fill(0);
    p.CigaretteShowHeld.fill(0);
    p.isHeartbeatMode = false;
    d.state.hasHandStarted = 0;
    d.results.state.TableTotal.fill(0);
    d.results.state.isHistoryFailureTold = false;
    p.TimerKeepAlive.setEnabled(true);
    d.state.HandNumber = 0;
    if (d.hooks.resetFirstGame)
        d.hooks.resetFirstGame();
    p.isLoginAwaited = false;

    if (m.info.Value[3] == 1)
        loginAccepted(d, m);
    else
        loginRefused(d, m);
}

void OnReconnectReply(Dispatcher& d, const Message& m)
{
    // The server has answered the reconnect: its window's work is done.
    UnloadReconnectWindow(d.link);
    if (m.info.Value[3] != 1) {
        if (!StopLinkForEnd(d.link))
            return;
        ExitPropPlugin(d.plugin, 0);
        ShowErrorEndBox(d.platform, QStringLiteral("重连服务器失败，退出后请重新入座！"), ProgramTitle, mb::OkOnly);
        // Like a refused login: a failure to whoever watches the process.
        RestoreLobbyBeforeErrorEnd(d.link);
        d.platform.process->end(ExitOnError);
    }
    d.lines.showAlone(2, QStringLiteral("正在重连服务器，请等待...！"));
    d.link.pump.isInGame = true;
    d.state.isReconnected = true;
    d.link.transport.isSendPending = true;
    if (d.state.isCountdownAnimOn) {
        d.state.Animation.Play(false, 1000, false);
        d.state.isCountdownAnimOn = false;
    }
    if (d.plugin.state.PropState > 0 && d.plugin.state.rec_state)
        d.plugin.state.rec_state(3, true, std::nullopt);
}

} // namespace cpq
