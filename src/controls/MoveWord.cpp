#include "controls/MoveWord.h"

#include "platform/Seams.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace cpq {

namespace {
constexpr quint32 Red = 0x0000FF;

// Leading and trailing blanks removed (spaces only, as the classic trim).
QString trimSpaces(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' '))
        ++a;
    while (b > a && s[b - 1] == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}
} // namespace

// Until its first frame the marquee's image holds nothing but its background colour, and a
// change of size fills the new parts with that colour: the image can start at one pixel.
MoveWord::MoveWord(IWaits* waits, QWidget* parent) : MaskedCanvas(parent, RedrawnOnResize{}), waits_(waits)
{
    setBackColor(Red);
    setMaskColor(Red);
    font_.name = QStringLiteral("宋体");
    font_.size = 16;
    clearCanvas();
    timer_.setTick([this] { tick(); });
    textWidth = [](const QString& text, const QFont& font) { return QFontMetricsF(font).horizontalAdvance(text); };
}

void MoveWord::setFontSize(qint16 points) { font_.size = std::clamp<qint16>(points, 8, 24); }

void MoveWord::setBackPic(const kit::Picture& picture)
{
    back_ = picture;
    if (picture.isNull())
        return;
    setMaskPicture(picture.image());
    resizeOwn(picture.size().width(), picture.size().height());
}

QFont MoveWord::drawingFont() const
{
    QFont f = kit::makeFont(font_);
    // Crisp letters: a smoothed edge would mix with the transparent red.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

int MoveWord::waiting() const
{
    const int span = (tail_ - head_ + RingSize) % RingSize;
    if (step_ == 0)
        return span;
    // While a message shows, its slot is head; tail meeting head then means a full ring.
    return (span - 1 + RingSize) % RingSize;
}

double MoveWord::Add(const QString& text, quint32 foreColor, quint32 shadeColor, quint8 pri)
{
    const QString t = trimSpaces(text);
    if (t.isEmpty())
        return 0;
    // A message has just ended: the next tick takes the next one first.
    while (between_ && waits_)
        waits_->processEvents();
    if (waiting() >= RingSize - 1)
        return 0;
    inserting_ = true;
    lastId_ += 1;
    const double id = lastId_;
    int slot;
    if (pri == 0) {
        slot = tail_;
        tail_ = qint16((tail_ + 1) % RingSize);
    } else if (step_ != 0) {
        // The message on display was copied out when it began; its slot is free.
        slot = head_;
        head_ = qint16((head_ + RingSize - 1) % RingSize);
    } else {
        head_ = qint16((head_ + RingSize - 1) % RingSize);
        slot = head_;
    }
    ring_[size_t(slot)] = MarqueeItem{id, t, foreColor, shadeColor};
    inserting_ = false;
    if (!timer_.enabled()) {
        timer_.setInterval(speed_);
        timer_.setEnabled(true);
        step_ = 0;
        total_ = 0;
    }
    return id;
}

void MoveWord::tick()
{
    // An Add places its message without yielding, so on this one thread a tick never
    // meets a half-placed message.
    if (inserting_)
        return;
    if (step_ == 0) {
        if (head_ == tail_) {
            between_ = false;
            return;
        }
        current_ = ring_[size_t(head_)];
        between_ = false;
        const double w = textWidth(current_.text + QStringLiteral("  "), drawingFont());
        // Rounded half to even, then divided truncating, as the classic integer division.
        const double rounded = std::nearbyint(w + width());
        total_ = qint32(qint64(rounded) / stepSize_) + 1;
        PrintText(current_.text, current_.foreColor, current_.shadeColor); // repaints at once
        step_ = 1;
        return;
    }
    if (step_ > total_ && total_ >= 1) {
        const double key = current_.id;
        if (events.endShow)
            events.endShow(key);
        head_ = qint16((head_ + 1) % RingSize);
        between_ = true;
        step_ = 0;
        return;
    }
    PrintText(current_.text, current_.foreColor, current_.shadeColor);
    step_ += 1;
}

void MoveWord::PrintText(const QString& text, quint32 fColor, quint32 rColor)
{
    clearCanvas();
    if (!back_.isNull())
        drawStretched(back_.image());
    if (!text.isEmpty()) {
        const int x = int(std::lround(double(width()) - double(stepSize_) * step_));
        QPainter p(&canvas());
        p.setFont(drawingFont());
        // Left and top aligned, clipped to the rectangle up to the control's edge.
        auto draw = [&](int left, int top, quint32 colour) {
            const QRect r(QPoint(left, top), QPoint(width() - 1, height() - 1));
            if (r.isEmpty())
                return;
            p.save();
            p.setClipRect(r);
            p.setPen(colorFromBgr(colour));
            p.drawText(QRect(left, top, std::max(r.width(), 1 << 16), r.height()), Qt::AlignLeft | Qt::AlignTop, text);
            p.restore();
        };
        if (shadow_)
            draw(x, 2, rColor);
        draw(x - 1, 1, fColor);
    }
    maskFromCanvas();
    repaintNow();
}

} // namespace cpq
