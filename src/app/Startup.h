#pragma once
// The main window's load handler: the program's start-up, from the single-instance test to
// the lobby link, in one fixed order.
#include <QString>

#include <functional>

namespace cpq {

class Client;
class ISingleInstance;

inline const QString AlreadyRunningText = QStringLiteral("翠屏雀游戏已经运行！");
// The single-instance lock cannot be written in `folder`.
inline QString RuntimeFolderUnwritableText(const QString& folder)
{
    return QStringLiteral("无法在运行文件夹 %1 中写入文件，游戏不能启动，请检查该文件夹后重新进入游戏！").arg(folder);
}
inline const QString GoodsMissingText = QStringLiteral("请检查栎舟大厅配置文件！");
inline const QString ConnectingLine = QStringLiteral("正在连接服务器...");

// Called with the name of each step just before it runs (for whoever wants to watch the
// order).
using StartupTrace = std::function<void(const char* step)>;

// Starts the client: refuses a second instance, prepares the transport, sizes the window
// to the screen, starts the sound, lays the table out, sets up the tournament and prize
// modules, reads the lobby's command line, checks that the goods catalogue loads, builds
// the login block, connects (directly, through the SOCKS5 proxy, or not at all), shows the
// window, finishes the layout and, last, switches the lobby link on: lobby messages that
// arrive before that are not acted on.
//
// Returns with the window shown, or ends the process through the process seam: a second
// instance, a runtime folder where the single-instance lock cannot be written and a
// player's missing catalogue with their messages, an empty command line
// with its message, any other failure through the start-up's error path (the socket
// error's message where it has one, the lobby restored, the process ended); a player's
// catalogue broken inside, or a goods folder that cannot hold pictures, is told with the
// catalogue's message first.
void Form_Load(Client& c, ISingleInstance& instance, const QString& commandLine, const StartupTrace& trace = {});

} // namespace cpq
