/*
 * Turns socket error numbers into texts for the user and ends the program with them:
 * SocketErrorMessage knows four numbers, ConnectFailureMessage adds a host-lookup text and
 * fallbacks, and EndWithSocketMessage shows the box between minimising and restoring the lobby
 * window, then exits with the error status.
 */
#include "connection/SocketError.h"

#include "platform/Platform.h"
#include "platform/Socket.h"

namespace cpq {

QString SocketErrorMessage(int number)
{
    QString reason;
    switch (number) {
    case 10057:
        reason = QStringLiteral("可能您的机器上装有防火墙，游戏程序被阻止，\r\n"
                                "请退出游戏重新设置防火墙或关闭防火墙，再登陆游戏，\r\n");
        break;
    case 10058:
        reason = QStringLiteral("连接已被关闭，请您退出游戏并重新登陆，\r\n");
        break;
    case 10061:
        reason = QStringLiteral("游戏程序可能被您的防火墙(杀毒软件)阻止，\r\n"
                                "导致游戏无法成功连接，请退出游戏重新设置防火墙或关闭防火墙，\r\n");
        break;
    case 11053:
        reason = QStringLiteral("网络连接超时，请您选择相应的服务器专区，\r\n");
        break;
    default:
        // The empty text means no message: ShowSocketError then does nothing, and
        // ConnectFailureMessage falls back to a listed number's text.
        return {};
    }
    return QStringLiteral("尊敬的用户，") + reason + QStringLiteral("感谢您对栎舟游戏中心的支持！");
}

QString ConnectFailureMessage(int number)
{
    if (number == sckerr::HostNotFound)
        return QStringLiteral("尊敬的用户，找不到游戏服务器的地址，请您退出游戏并重新登陆，\r\n"
                              "感谢您对栎舟游戏中心的支持！");
    const QString own = SocketErrorMessage(number);
    if (!own.isEmpty())
        return own;
    // For example, TimedOut gets the ConnectTimeOut text, and any other unlisted number gets the
    // ConnectionRefused text.
    return SocketErrorMessage(number == sckerr::TimedOut ? sckerr::ConnectTimeOut : sckerr::ConnectionRefused);
}

void EndWithSocketMessage(Platform& p, const LobbyWindowCalls& lobby, const QString& message)
{
    // Either call may be unset; an empty std::function is skipped rather than called.
    if (lobby.minimize)
        lobby.minimize();
    ShowErrorEndBox(p, message, SocketErrorTitle, mb::OkOnly | mb::Information);
    if (lobby.restore)
        lobby.restore();
    p.process->end(ExitOnError);
}

void ShowSocketError(Platform& p, const LobbyWindowCalls& lobby, int number)
{
    const QString message = SocketErrorMessage(number);
    if (!message.isEmpty())
        EndWithSocketMessage(p, lobby, message);
}

} // namespace cpq
