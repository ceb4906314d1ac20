/*
 * Keeps the goods inventory and the bag slots built from it; both vectors hold a blank element 0,
 * so entries count from 1. Each entry stores its catalogue position, which splitGoodsInfo uses to
 * skip goods the catalogue lacks.
 */
#include "rewards/GoodsBag.h"

#include "platform/Error.h"

namespace cpq {

namespace {

// The most one bag slot holds: a count of 2500000 becomes slots of 999999, 999999 and 500001.
constexpr std::int32_t SlotSize = 999999;

} // namespace

std::int16_t catalogueIndex(const GoodsState& g, std::int32_t id)
{
    for (int k = 1; k <= g.GoodsCount; ++k)
        if (at(g.GoodsList, k).id == id)
            return static_cast<std::int16_t>(k);
    return 0;
}

void replaceInventory(GoodsState& g, const std::vector<std::pair<std::int32_t, std::int32_t>>& entries)
{
    // The blank element 0 comes first so that pushed entries start at index 1.
    g.GoodsInventory.assign(1, GoodsStack{});
    for (const auto& [id, count] : entries)
        g.GoodsInventory.push_back(GoodsStack{id, count, catalogueIndex(g, id)});
}

void setInventoryCount(GoodsState& g, std::int32_t id, std::int32_t count)
{
    auto& inv = g.GoodsInventory;
    if (inv.empty())
        inv.assign(1, GoodsStack{});
    for (std::size_t k = 1; k < inv.size(); ++k) {
        if (inv[k].id != id)
            continue;
        if (count == 0)
            inv.erase(inv.begin() + static_cast<std::ptrdiff_t>(k));
        else
            inv[k].count = count;
        return;
    }
    if (count > 0)
        inv.push_back(GoodsStack{id, count, catalogueIndex(g, id)});
}

void splitGoodsInfo(GoodsState& g)
{
    g.GoodsBag.assign(1, GoodsStack{});
    for (std::size_t k = 1; k < g.GoodsInventory.size(); ++k) {
        const GoodsStack& e = g.GoodsInventory[k];
        if (e.catIndex <= 0 || e.count <= 0)
            continue;
        std::int32_t left = e.count;
        while (left > 0) {
            const std::int32_t n = left > SlotSize ? SlotSize : left;
            g.GoodsBag.push_back(GoodsStack{e.id, n, e.catIndex});
            left -= n;
        }
    }
}

} // namespace cpq
