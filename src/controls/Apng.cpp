#include "controls/Apng.h"

#include "media/PictureLoad.h"

#include <QMouseEvent>
#include <QPainter>

#include <limits>

namespace cpq {

Apng::Apng(QWidget* parent, SheetSource source) : QWidget(parent), source_(std::move(source))
{
    if (!source_)
        source_ = [](int id) { return LoadResGifPicture(id, PictureResourceType); };
    setAttribute(Qt::WA_TranslucentBackground);
    timer_.setTick([this] { onTick(); });
}

qint32 Apng::LoadAnimation(qint32 resId, qint32 left, qint32 top, qint32 countX, qint32 countY)
{
    if (countX < 1 || countY < 1)
        return 0;
    kit::Picture picture = source_(resId);
    const QSize size = picture.size();
    if (picture.isNull() || size.width() < 1 || size.height() < 1)
        return 0;
    sheet_ = SpriteSheet{};
    pending_ = std::move(picture);
    sheet_.Width = size.width();
    sheet_.Height = size.height();
    sheet_.CountX = countX;
    sheet_.CountY = countY;
    sheet_.Left = left;
    sheet_.Top = top;
    sheet_.CellWidth = sheet_.Width / countX;
    sheet_.CellHeight = sheet_.Height / countY;
    return 0;
}

void Apng::decodeSheet() const
{
    if (pending_.isNull())
        return;
    QImage decoded = pending_.image();
    pending_ = kit::Picture();
    // Converted in place, once; every paint then copies one rectangle. Bytes whose header
    // read but whose pixels do not decode leave the sheet empty: nothing is drawn.
    if (decoded.size() == QSize(sheet_.Width, sheet_.Height))
        decoded.convertTo(QImage::Format_ARGB32_Premultiplied);
    else
        decoded = QImage();
    sheet_.image = std::move(decoded);
}

void Apng::Pause(qint32 frameIndex)
{
    timer_.setEnabled(false);
    if (frameIndex >= 0) {
        frameIndex_ = frameIndex;
        repaintNow();
    }
}

void Apng::Start(qint32 frameIndex, qint32 interval)
{
    if (frameIndex >= 0) {
        frameIndex_ = frameIndex;
        repaintNow();
    }
    if (interval > 0)
        timer_.setInterval(interval);
    timer_.setEnabled(true);
}

void Apng::onTick()
{
    // The index is wrapped at every paint; a control left hidden for ever must not overflow.
    if (frameIndex_ == std::numeric_limits<qint32>::max())
        wrapFrameIndex();
    frameIndex_ += 1;
    repaintNow();
}

void Apng::wrapFrameIndex()
{
    const qint64 cells = qint64(sheet_.CountX) * sheet_.CountY;
    if (sheet_.CountX <= 0 || sheet_.CountY <= 0 || cells <= 0)
        return;
    frameIndex_ = qint32(frameIndex_ % cells);
}

void Apng::repaintNow()
{
    // The paint wraps the index; do it here too so that a hidden control keeps it in range.
    wrapFrameIndex();
    if (isVisible())
        repaint();
}

void Apng::drawFrameCell(QPainter& painter)
{
    decodeSheet();
    if (sheet_.CountX <= 0 || sheet_.CountY <= 0 || sheet_.image.isNull())
        return;
    wrapFrameIndex();
    const int column = frameIndex_ % sheet_.CountX;
    const int row = frameIndex_ / sheet_.CountX;
    const QRect source(column * sheet_.CellWidth, row * sheet_.CellHeight, sheet_.CellWidth, sheet_.CellHeight);
    painter.drawImage(QPoint(sheet_.Left, sheet_.Top), sheet_.image, source);
}

void Apng::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrameCell(p);
}

void Apng::mousePressEvent(QMouseEvent* e) { e->accept(); }
void Apng::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void Apng::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

} // namespace cpq
