#pragma once
// The owner of the spectator's view of a table and of the automatic play.
#include "table/Table.h"

namespace cpq {

struct Spectator {
    explicit Spectator(Table& t) : table(t) {}
    Table& table;
};

} // namespace cpq
