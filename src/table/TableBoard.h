/*
 * Implements TileBoard over the Table's MJ_Image pictures: the geometry, visibility and stacking
 * calls go straight to the view's image items. The picture, sort and hint calls forward to the
 * table's own routines. The Table is held by reference and must outlive the board.
 */
#pragma once
// The tile board over the table's own pictures MJ_Image(0..83).
#include "table/Table.h"
#include "table/TileBoard.h"

#include <cstdint>

namespace cpq {

class TableBoard : public TileBoard {
public:
    explicit TableBoard(Table& t) : table_(t) {}
    double left(int image) const override;
    double top(int image) const override;
    double width(int image) const override;
    double height(int image) const override;
    void move(int image, double left, double top, double width, double height) override;
    void setVisible(int image, bool on) override;
    void toFront(int image) override;
    void toBack(int image) override;
    void setTilePicture(int image, int picture) override;
    void sortHand(int seatPos, int count) override;
    void highlightHintTiles(int list) override;

private:
    Table& table_;
};

} // namespace cpq
