#pragma once
// The player's goods as the item messages report them, and the bag's slots built from them.
#include "rewards/GoodsState.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace cpq {

struct Rewards;

// The catalogue position (1..GoodsCount) of the first goods with this id; 0 when none.
std::int16_t catalogueIndex(const GoodsState& g, std::int32_t id);

// The whole inventory replaced by these (id, count) entries, in order.
void replaceInventory(GoodsState& g, const std::vector<std::pair<std::int32_t, std::int32_t>>& entries);
// One goods' new count: the first entry with the id takes it, and a count of 0 removes that
// entry; an id not owned is appended when the count is above 0, otherwise nothing changes.
void setInventoryCount(GoodsState& g, std::int32_t id, std::int32_t count);

// The bag's slots rebuilt from the inventory: every entry in the catalogue with a count
// above 0 becomes slots of 999999 each, the last one holding the rest.
void splitGoodsInfo(GoodsState& g);

} // namespace cpq
