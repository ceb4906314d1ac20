#pragma once
// The table's layout reset.
namespace cpq {

struct Client;

// Hides every play control of the table and puts the wall tiles back in their places. The
// table's controls are not part of the client yet, so there is nothing to reset.
inline void ResetTableLayout(Client&) {}

} // namespace cpq
