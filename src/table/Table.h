#pragma once
// The table model's owner: the three seats' records and the table's controls.
#include "table/TableState.h"
#include "table/TableView.h"

namespace cpq {

struct Table {
    explicit Table(TableView& v) : view(v) {}
    TableView& view;
    TableState state;
};

} // namespace cpq
