#pragma once
// Drawing of every picture kind of the table. Each function paints one whole picture into
// an image of the entry's exact size; nothing here depends on time or randomness.
#include "PictureTable.h"

#include <QImage>

namespace cpq::picgen {

QImage drawPicture(const PictureSpec& spec);
QImage drawDesign(const DesignSpec& spec);

} // namespace cpq::picgen
