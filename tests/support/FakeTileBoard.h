/*
 * A tile board for tests that draws nothing and only records what table code asks of it. It keeps
 * 84 image records and a back-to-front stacking list. move, setVisible and setTilePicture write
 * the records, and left, top, width and height read them back. toFront and toBack reorder the
 * stacking list, which z reads. sortHand and highlightHintTiles only append their arguments, so a
 * test can check the calls and their order afterwards.
 */
#pragma once
// A tile board that only records: positions, pictures, visibility and the stacking order.
#include "table/TileBoard.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace cpq::test {
struct FakeImage {
    double l = 0, t = 0, w = 0, h = 0;
    int pic = -1;
    bool vis = true;
};
class FakeTileBoard : public TileBoard {
public:
    // The per-tile accessors index this array directly, so callers must keep i within 0..83.
    std::array<FakeImage, 84> img{};
    std::vector<int> order; // stacking: back to front
    std::vector<std::pair<int, int>> sorts;
    std::vector<int> highlights;
    // The stacking list starts as 0..83, so each tile's z begins equal to its index.
    FakeTileBoard()
    {
        for (int i = 0; i < 84; ++i)
            order.push_back(i);
    }
    double left(int i) const override { return img[i].l; }
    double top(int i) const override { return img[i].t; }
    double width(int i) const override { return img[i].w; }
    double height(int i) const override { return img[i].h; }
    void move(int i, double l, double t, double w, double h) override
    {
        img[i].l = l;
        img[i].t = t;
        img[i].w = w;
        img[i].h = h;
    }
    void setVisible(int i, bool on) override { img[i].vis = on; }
    void toFront(int i) override
    {
        // std::erase removes i from wherever it sits, so every index stays in the list exactly
        // once; toFront(5) on a fresh board gives z(5) == 83 and moves tiles 6..83 down by one.
        std::erase(order, i);
        order.push_back(i);
    }
    void toBack(int i) override
    {
        std::erase(order, i);
        order.insert(order.begin(), i);
    }
    void setTilePicture(int i, int p) override
    {
        // Tile or picture numbers out of range are ignored; a picture that is accepted also makes
        // the tile visible again.
        if (i >= 0 && i < 84 && p >= 0 && p < 180) {
            img[i].pic = p;
            img[i].vis = true;
        }
    }
    void sortHand(int s, int n) override { sorts.push_back({s, n}); }
    void highlightHintTiles(int l) override { highlights.push_back(l); }
    // Gives the tile's position in the stacking list, where 0 is the back, or -1 if the tile is
    // not in it.
    int z(int i) const
    {
        for (std::size_t k = 0; k < order.size(); ++k)
            if (order[k] == i)
                return (int)k;
        return -1;
    }
};
} // namespace cpq::test
