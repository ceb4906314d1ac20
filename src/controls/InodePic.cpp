/*
 * Runs a picture button: the state (normal, mouse-in, selected) and the widget's enabled flag pick
 * which stored picture refresh draws onto the masked canvas, with a caption centred over it. Mouse
 * moves turn normal into mouse-in and presses into selected, each only when the target picture is
 * loaded; MouseOut only leaves mouse-in. Font and colour setters only store values for the next
 * refresh, while state, caption and enabled changes redraw at once.
 */
#include "controls/InodePic.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>

#include <limits>

namespace cpq {

InodePic::InodePic(QWidget* parent) : MaskedCanvas(parent, RedrawnOnResize{})
{
    // White is both background and mask colour, so cleared areas count as transparent.
    setBackColor(0xFFFFFF);
    setMaskColor(0xFFFFFF);
    clearCanvas();
}

void InodePic::setIState(quint8 state)
{
    state_ = state;
    refresh();
}

void InodePic::setEnabled(bool on)
{
    // One enabled state, the widget's: a disabled button takes no mouse input, which then
    // reaches the container beneath it.
    QWidget::setEnabled(on);
    refresh();
}

void InodePic::setICaption(const QString& text)
{
    caption_ = text;
    refresh();
}

// Only stored: the new font shows at the next refresh.
void InodePic::setIFontName(const QString& name)
{
    fontName_ = name;
    font_.name = name;
}

void InodePic::setIFontSize(qint16 points)
{
    fontSize_ = points;
    font_.size = points;
}

void InodePic::setIColor(quint32 bgr)
{
    color_ = bgr;
    textColor_ = bgr;
}

// Unlike setMouseOriPic, the control keeps its size.
void InodePic::assignMouseOriPic(const kit::Picture& p)
{
    normalPic_ = p;
    if (p.isNull())
        return;
    setMaskPicture(p.image());
    drawStretched(p.image());
}

void InodePic::setMouseOriPic(const kit::Picture& p)
{
    normalPic_ = p;
    if (p.isNull())
        return;
    setMaskPicture(p.image());
    // Width first, then height: each change of size redraws through the resize handler.
    resizeOwn(p.size().width(), height());
    resizeOwn(p.size().width(), p.size().height());
    drawStretched(p.image());
}

const kit::Picture& InodePic::chosenPicture() const
{
    // A static empty picture lets unknown states return a reference that stays valid.
    static const kit::Picture none;
    if (!isEnabled())
        return disabledPic_;
    switch (state_) {
    case Normal: return normalPic_;
    case MouseInState: return mouseInPic_;
    case Selected: return selectPic_;
    default: return none;
    }
}

void InodePic::refresh(bool)
{
    clearCanvas();
    const kit::Picture& pic = chosenPicture();
    if (!pic.isNull()) {
        setMaskPicture(pic.image());
        drawStretched(pic.image());
    }
    // The caption is drawn only with a font name, a caption and a size of at least 1.
    if (!fontName_.isEmpty() && !caption_.isEmpty() && fontSize_ >= 1) {
        font_.name = fontName_;
        font_.size = fontSize_;
        textColor_ = color_;
        const QFont f = kit::makeFont(font_);
        const QFontMetricsF fm(f);
        // Example: a 100-pixel caption on an 80-pixel control starts at x = -10.
        const double tw = fm.horizontalAdvance(caption_), th = fm.height();
        // Centred even when wider than the control: both ends are cut off then.
        const QPointF at((width() - tw) / 2.0, (height() - th) / 2.0);
        QPainter p(&canvas());
        p.setFont(f);
        p.setPen(colorFromBgr(textColor_));
        p.drawText(QRectF(at, QSizeF(tw, th)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, caption_);
    }
    if (!mouseIcon_.isNull())
        setCursor(QCursor(QPixmap::fromImage(mouseIcon_.image())));
    repaintNow();
}

// Resets without redrawing; the state and the disabled picture keep their values.
void InodePic::init()
{
    QWidget::setEnabled(true);
    clearCanvas();
    caption_.clear();
    fontName_ = QStringLiteral("宋体");
    fontSize_ = 10;
    color_ = 0;
    font_.name = fontName_;
    font_.size = fontSize_;
    textColor_ = 0;
    normalPic_ = mouseInPic_ = selectPic_ = mouseIcon_ = kit::Picture{};
}

void InodePic::MouseIn()
{
    if (isEnabled() && state_ == Normal && !mouseInPic_.isNull()) {
        state_ = MouseInState;
        refresh();
    }
}

void InodePic::SelectItem()
{
    if (!isEnabled())
        return;
    // The click handler runs even when already selected or without a select picture.
    if (state_ != Selected && !selectPic_.isNull()) {
        state_ = Selected;
        refresh();
    }
    if (events.click)
        events.click();
}

void InodePic::MouseOut()
{
    if (isEnabled() && state_ == MouseInState && !normalPic_.isNull()) {
        state_ = Normal;
        refresh();
    }
}

void InodePic::onMouseMove(const kit::MouseEvent& e)
{
    if (!isEnabled())
        return;
    // The handler runs before MouseIn, so it still sees the old state.
    if (events.mouseMove)
        events.mouseMove(e);
    MouseIn();
}

void InodePic::onMouseDown(const kit::MouseEvent& e)
{
    if (!isEnabled())
        return;
    if (events.mouseDown)
        events.mouseDown(e);
    SelectItem();
}

void InodePic::onMouseUp(const kit::MouseEvent& e)
{
    if (!isEnabled())
        return;
    if (events.mouseUp)
        events.mouseUp(e);
}

void InodePic::onDoubleClick()
{
    if (isEnabled() && events.dblClick)
        events.dblClick();
}

namespace {
bool readPicture(const QVariantMap& bag, const char* key, kit::Picture& out)
{
    const QVariant v = bag.value(QString::fromLatin1(key));
    // An absent key gives an empty picture so the setter clears it; a value that is not a picture
    // returns false and is skipped.
    if (!v.isValid()) {
        out = kit::Picture{};
        return true;
    }
    if (!v.canConvert<kit::Picture>())
        return false;
    out = v.value<kit::Picture>();
    return true;
}

bool readLong(const QVariantMap& bag, const char* key, qint64 fallback, qint64 lo, qint64 hi, qint64& out)
{
    const QVariant v = bag.value(QString::fromLatin1(key), QVariant::fromValue(fallback));
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok || n < lo || n > hi)
        return false;
    out = n;
    return true;
}
} // namespace

void InodePic::readProperties(const QVariantMap& bag)
{
    kit::Picture pic;
    if (readPicture(bag, "inPic", pic))
        setMouseInPic(pic);
    if (readPicture(bag, "outPic", pic))
        assignMouseOriPic(pic);
    if (readPicture(bag, "Selectpic", pic))
        setISelectPic(pic);
    qint64 n = 0;
    // The range takes both signed and unsigned 32-bit values: -1 becomes 0xFFFFFFFF, and an absent
    // key gives 0xFFFFFF.
    if (readLong(bag, "wColor", 0xFFFFFF, std::numeric_limits<qint32>::min(), std::numeric_limits<quint32>::max(), n))
        setIColor(quint32(n));
    if (readLong(bag, "wFontSize", 10, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(), n))
        setIFontSize(qint16(n));
    // An absent Word gives the caption "1"; this setter's refresh also shows the colour and size
    // read above.
    const QVariant word = bag.value(QStringLiteral("Word"), 1);
    if (word.canConvert<QString>())
        setICaption(word.toString());
}

} // namespace cpq
