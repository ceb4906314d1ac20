#include "table/TableBoard.h"

#include "table/TilePictures.h"

namespace cpq {

double TableBoard::left(int image) const { return table_.view.MJ_Image(image).left(); }
double TableBoard::top(int image) const { return table_.view.MJ_Image(image).top(); }
double TableBoard::width(int image) const { return table_.view.MJ_Image(image).width(); }
double TableBoard::height(int image) const { return table_.view.MJ_Image(image).height(); }

void TableBoard::move(int image, double left, double top, double width, double height)
{
    table_.view.MJ_Image(image).setGeometry(left, top, width, height);
}

void TableBoard::setVisible(int image, bool on) { table_.view.MJ_Image(image).setVisible(on); }
void TableBoard::toFront(int image) { table_.view.MJ_Image(image).bringToFront(); }
void TableBoard::toBack(int image) { table_.view.MJ_Image(image).sendToBack(); }

// The table's own routines: the picture of a tile, the sort of a seat's concealed tiles
// and the marks of the tiles another seat's shown hand waits for.
void TableBoard::setTilePicture(int image, int picture) { SetTilePicture(table_, image, picture); }
void TableBoard::sortHand(int seatPos, int count) { SortHand(table_, seatPos, count); }
void TableBoard::highlightHintTiles(int list) { HighlightHintTiles(table_, list); }

} // namespace cpq
