#pragma once
// APNG: a transparent control that shows one cell of a sprite sheet, a still picture of
// the program's picture store cut into a grid of equal cells. It steps through the cells
// on its own timer or holds a chosen one. (It reads no animated-PNG chunks: every sheet is
// one ordinary picture.)
//
// Cell f lies in column f mod CountX and row f \ CountX from the sheet's top-left; cells
// are Width \ CountX by Height \ CountY pixels, so leftover columns and rows at the right
// and bottom are never shown. The frame index only counts up on the timer; it is wrapped
// to the number of cells whenever the control paints.
#include "platform/Timer.h"
#include "platform/kit/Picture.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>

#include <functional>

namespace cpq {

struct SpriteSheet {
    QImage image; // premultiplied ARGB, upright (decoded when first drawn or read)
    qint32 Width = 0;
    qint32 Height = 0;
    qint32 CountX = 0;
    qint32 CountY = 0;
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 CellWidth = 0;
    qint32 CellHeight = 0;
};

class Apng : public QWidget {
public:
    // The picture of an id, not yet decoded; the picture store unless replaced.
    using SheetSource = std::function<kit::Picture(int id)>;

    explicit Apng(QWidget* parent = nullptr, SheetSource source = {});

    // Loads sheet `resId`, cut into countX x countY cells drawn at (left, top) inside the
    // control. Keeps the frame index and does not repaint. A bad grid or a missing picture
    // leaves the previous sheet as it was. The sheet's size is known without its bytes (the
    // store's size table); its bytes are read and decoded when first drawn (a sheet that
    // never shows never pays for them). Always returns 0.
    qint32 LoadAnimation(qint32 resId, qint32 left, qint32 top, qint32 countX, qint32 countY);
    // Stops the timer; a frame index of 0 or more is shown at once.
    void Pause(qint32 frameIndex = -1);
    // A frame index of 0 or more is shown at once; an interval above 0 replaces the timer's;
    // then the timer runs.
    void Start(qint32 frameIndex = -1, qint32 interval = 40);

    // Draws the current cell (wrapping the frame index first); what a paint does.
    void drawFrameCell(QPainter& painter);

    const SpriteSheet& sheet() const
    {
        decodeSheet();
        return sheet_;
    }
    // Whether the pixels of the sheet exist yet (for tests).
    bool sheetDecoded() const { return pending_.isNull(); }
    qint32 frameIndex() const { return frameIndex_; }
    Timer& timer() { return timer_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Every point of the control takes the mouse, transparent or not.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void repaintNow();
    void wrapFrameIndex();
    void onTick();
    void decodeSheet() const;

    SheetSource source_;
    mutable SpriteSheet sheet_;
    mutable kit::Picture pending_; // the sheet until it is decoded
    qint32 frameIndex_ = 0;
    Timer timer_;
};

} // namespace cpq
