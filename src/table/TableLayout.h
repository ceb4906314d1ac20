#pragma once
// The table's layout reset.
namespace cpq {

struct Table;

// Hides every play control of the table and puts the wall tiles back in their places.
// Nothing to reset until the table lays out its tiles.
inline void ResetTableLayout(Table&) {}

} // namespace cpq
