/*
 * Draws the iPic control onto its masked canvas: the background picture, then, when a text is set,
 * the text in white bold, after which the finished canvas becomes the shape mask so the letters
 * take the mouse. Setters store their value and redraw through refresh.
 */
#include "controls/IPic.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace cpq {

namespace {
constexpr quint32 Red = 0x0000FF;
constexpr quint32 White = 0xFFFFFF;
} // namespace

IPic::IPic(QWidget* parent) : MaskedCanvas(parent)
{
    // Red serves as both background and mask colour, so cleared areas count as transparent.
    setBackColor(Red);
    setMaskColor(Red);
    clearCanvas();
}

qint16 IPic::FontSize() const { return qint16(std::lround(font_.size)); }

void IPic::setFontSize(qint16 points)
{
    // Example: 14 is stored as 12 and 5 as 8.
    font_.size = std::clamp<qint16>(points, 8, 12);
    refresh();
}

void IPic::setText(const QString& text)
{
    text_ = text;
    refresh();
}

void IPic::setBackPic(const kit::Picture& picture)
{
    back_ = picture;
    if (picture.isNull())
        return;
    setMaskPicture(picture.image());
    resizeOwn(picture.size().width(), picture.size().height());
    drawStretched(picture.image());
    repaintNow();
}

void IPic::refresh()
{
    clearCanvas();
    // Without a text the picture alone gives the shape; with one, the mask is taken from the
    // finished canvas instead.
    if (!back_.isNull()) {
        if (text_.isEmpty()) {
            setMaskPicture(back_.image());
            drawStretched(back_.image());
        } else {
            drawStretched(back_.image());
            kit::FontSpec bold = font_;
            bold.bold = true;
            QFont f = kit::makeFont(bold);
            // Crisp letters: a smoothed edge would mix with the transparent red.
            f.setStyleStrategy(QFont::NoAntialias);
            const QFontMetricsF fm(f);
            const double tw = fm.horizontalAdvance(text_), th = fm.height();
            QPainter p(&canvas());
            p.setFont(f);
            p.setPen(colorFromBgr(White));
            // Ends in the bottom-right corner; a longer text is cut off at the left edge.
            p.drawText(QRectF(width() - tw, height() - th, tw, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                       text_);
            p.end();
            maskFromCanvas();
        }
    }
    repaintNow();
}

void IPic::readProperties(const QVariantMap& bag)
{
    const QVariant v = bag.value(QStringLiteral("inPic"));
    // An absent key clears the picture; a value that is not a picture leaves it unchanged.
    if (!v.isValid())
        setBackPic(kit::Picture{});
    else if (v.canConvert<kit::Picture>())
        setBackPic(v.value<kit::Picture>());
}

void IPic::onMouseMove(const kit::MouseEvent& e)
{
    if (events.mouseMove)
        events.mouseMove(e);
}

} // namespace cpq
