#pragma once
// The owner of the local player's claims and turn actions.
#include "claims/ClaimsState.h"
#include "table/Table.h"

namespace cpq {

struct Claims {
    explicit Claims(Table& t) : table(t) {}
    Table& table; // the tiles and claim buttons the turn acts on
    ClaimsState state;
};

} // namespace cpq
