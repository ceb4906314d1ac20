/*
 * Parses the lobby's command line into the connection and builds the login block from it;
 * TakeCommandLine must run first, because BuildLogin reads the own name and ticket that it stores.
 */
#include "connection/StartupSteps.h"

#include "connection/CommandLine.h"
#include "connection/LoginBlock.h"
#include "connection/Connection.h"
#include "connection/Lobby.h"

namespace cpq {

void TakeCommandLine(Connection& c, const QString& line)
{
    CommandLine cl;
    try {
        cl = ParseCommandLine(line);
    } catch (const BadCommandLine& e) {
        ShowErrorEndBox(c.platform, BadCommandLineText(e.field), StartupWarningTitle, mb::OkOnly);
        // The lobby title that the parser reached before the bad field is stored first, because
        // the restore step reads it from commandLine.
        c.commandLine.LobbyTitle = e.lobbyTitle;
        RestoreLobbyBeforeErrorEnd(c);
        c.platform.process->end(ExitOnError);
    }
    if (cl.isEmpty) {
        ShowErrorEndBox(c.platform, NoCommandLineText, StartupWarningTitle, mb::OkOnly);
        c.platform.process->end(ExitOnError);
    }
    c.commandLine = std::move(cl);
}

void BuildLogin(Connection& c)
{
    BuildLoginPacket(c.transport.LoginPacket, c.commandLine.ownName, c.commandLine.loginTicket);
}

} // namespace cpq
