#pragma once
// The lobby starts the client with one "$"-separated line. Fifteen fields are read from
// the front, two elements are counted from the end, and a line that does not end with
// "$" makes the client a spectator:
//
//   name$ticket$host$port$location$mode$proxy host$proxy port$proxy user$proxy password$
//   flag$lobby title$caption$plug-in switch$plug-in argument$site$folder$
//
// A spectator's line ends after the location with the watched user's id:
//
//   name$ticket$host$port$location$user id
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/Error.h"
#include "platform/UserName.h"

#include <cstdint>

namespace cpq {

inline const QString DefaultLobbyTitle = QStringLiteral("栎舟山庄");
inline const QString NoCommandLineText = QStringLiteral("本游戏需从游戏大厅中启动！");
inline const QString StartupWarningTitle = QStringLiteral("警告");

// A field of the lobby's line that cannot be used: the message names it.
class BadCommandLine : public InternalError {
public:
    BadCommandLine(int number, const QString& fieldName)
        : InternalError(number, "the lobby's line is not valid: " + fieldName.toStdString()), field(fieldName)
    {
    }
    QString field;
    // Field 12 when the line held it before the bad field (the lobby window to restore).
    QString lobbyTitle;
};

// The message for a line that cannot be used, naming the field.
inline QString BadCommandLineText(const QString& field)
{
    return QStringLiteral("游戏大厅传来的启动参数无效（%1），请从游戏大厅重新进入游戏！").arg(field);
}

// The longest login ticket the login block holds (bytes 32 to the end of the block).
inline constexpr int LoginTicketMax = 240;

// The two ways of reaching the game server that ProxyMode names; a line with any other
// mode is not valid.
inline constexpr int ProxyDirect = 0;
inline constexpr int ProxySocks5 = 5;

struct CommandLine {
    bool isEmpty = false;        // no line at all: the client was not started by the lobby
    int fieldsTaken = 0;         // how many of the fifteen front fields the line held

    UserName ownName;            // field 1
    QByteArray loginTicket;      // field 2, GBK bytes; a secret, cleared once the login block is built
    QString ServerHost;          // field 3
    std::uint16_t ServerPort = 0; // field 4
    QString Location;            // field 5
    std::int16_t ProxyMode = 0;  // field 6: 0 direct, 5 SOCKS5
    QString ProxyHost;           // field 7
    std::uint16_t ProxyPort = 0; // field 8
    QString ProxyUser;           // field 9
    std::uint8_t ProxyUserLen = 0;
    QString ProxyPassword;       // field 10; a secret
    std::uint8_t ProxyPasswordLen = 0;
    bool isTitleGiven = false;   // field 11 has the numeric value 1
    QString LobbyTitle;          // field 12 when isTitleGiven, else the default lobby title
    QString OwnCaption;          // field 13
    std::int16_t Prop_swicth = 0; // field 14: 1 lets the props plug-in start
    std::int16_t Prop_Param = 0;  // field 15: the plug-in's initialisation argument

    std::int16_t SiteNumber = 0; // third-last element
    QString GoodsBaseDir;        // second-last element

    bool isSpectator = false;    // the line does not end with "$"
    double spectatorUserId = 0;  // spectator only: the number after the location
};

// The program's arguments (without the program name) joined with one blank into the
// one line the lobby meant.
QString JoinArguments(const QStringList& args);

// Reads the line. Leading and trailing blanks are ignored; an empty line gives a result
// with isEmpty set. A field that does not convert (a port outside 0-65535 or not a
// number, another number outside 16 bits, a proxy mode other than 0 and 5, a proxy user
// or password over 255 characters, a spectator's user id that is not a number, a line too
// short for the two elements counted from the end, a ticket longer than the login block
// holds) throws BadCommandLine naming the field and carrying field 12 when it was read;
// start-up then shows it, restores that lobby window and ends.
CommandLine ParseCommandLine(const QString& line);

// The font size of the location label for a location text: 10 on a reduced screen, and
// 2 points smaller for a text of more than 10 characters.
int LocationFontSize(int currentSize, double scaleX, const QString& location);

} // namespace cpq
