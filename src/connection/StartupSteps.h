#pragma once
// The start-up steps that read the lobby's command line and build the login block.
#include <QString>

namespace cpq {

struct Connection;

// Reads the command line into `commandLine`. An empty line shows "本游戏需从游戏大厅中启动！" (title
// "警告") and ends the process without touching the lobby window. A field that does not
// convert shows the message that names it (title "警告"), restores the lobby window titled
// by field 12 when the line held it before the bad field, and ends with the error status.
void TakeCommandLine(Connection& c, const QString& line);

// Builds LoginPacket from the own name and the ticket of the command line, and wipes the
// ticket: it is never kept once the block exists.
void BuildLogin(Connection& c);

} // namespace cpq
