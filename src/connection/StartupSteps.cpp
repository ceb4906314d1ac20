#include "connection/StartupSteps.h"

#include "connection/CommandLine.h"
#include "connection/LoginBlock.h"
#include "shell/Client.h"

namespace cpq {

void TakeCommandLine(Client& c, const QString& line)
{
    CommandLine cl = ParseCommandLine(line);
    if (cl.isEmpty) {
        c.platform.messageBox->show(NoCommandLineText, StartupWarningTitle, mb::OkOnly);
        c.platform.process->end(0);
    }
    c.table.custom[0].name = cl.ownName;
    c.commandLine = std::move(cl);
}

void BuildLogin(Client& c)
{
    BuildLoginPacket(c.transport.LoginPacket, c.commandLine.ownName, c.commandLine.loginTicket);
}

} // namespace cpq
