#pragma once
// The four socket errors that end the program with a message.
#include <QString>

#include <functional>

namespace cpq {

struct Platform;

// The message for a socket error number, or an empty text for a number that has none
// (only 10057, 10058, 10061 and 11053 have one).
QString SocketErrorMessage(int number);

inline const QString SocketErrorTitle = QStringLiteral("翠屏雀- 网络连接提示");

// The title of a message box that names none of its own: the program's name.
inline const QString ProgramTitle = QStringLiteral("翠屏雀");

// How the lobby's window is minimised and restored (the lobby link provides both; each
// ends the process itself when the lobby window is gone).
struct LobbyWindowCalls {
    std::function<void()> minimize;
    std::function<void()> restore;
};

// Minimises the lobby window, shows `message` (information icon, OK), restores the lobby
// window and ends the process with the error status.
void EndWithSocketMessage(Platform& p, const LobbyWindowCalls& lobby, const QString& message);

// For a number with a message: EndWithSocketMessage with it. Any other number: nothing.
void ShowSocketError(Platform& p, const LobbyWindowCalls& lobby, int number);

// The message for a connection that could not be made at all: a host name that does not
// resolve says that the server's address cannot be found; a number with a message keeps
// it; a time-out is told as one (11053's text) and every other failure as a refused
// connection (10061's text).
QString ConnectFailureMessage(int number);

} // namespace cpq
