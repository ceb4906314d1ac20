#include "connection/StartupSteps.h"

#include "connection/CommandLine.h"
#include "connection/LoginBlock.h"
#include "connection/Connection.h"

namespace cpq {

void TakeCommandLine(Connection& c, const QString& line)
{
    CommandLine cl = ParseCommandLine(line);
    if (cl.isEmpty) {
        c.platform.messageBox->show(NoCommandLineText, StartupWarningTitle, mb::OkOnly);
        c.platform.process->end(0);
    }
    c.commandLine = std::move(cl);
}

void BuildLogin(Connection& c)
{
    BuildLoginPacket(c.transport.LoginPacket, c.commandLine.ownName, c.commandLine.loginTicket);
}

} // namespace cpq
