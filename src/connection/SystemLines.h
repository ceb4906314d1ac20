#pragma once
// The connection's notes to the player in the system-message lists of the main window.
#include <QString>

namespace cpq {

struct Client;

// Empties the first `lists` system-message lists (1 or 2) and shows `line` alone in the
// first one: in the lines the client keeps and, once the main window exists, on it.
void ShowSystemLineAlone(Client& c, int lists, const QString& line);

} // namespace cpq
