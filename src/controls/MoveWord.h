#pragma once
// moveWord: a transparent marquee that scrolls short messages from right to left, one at
// a time, in the order they were queued (a priority message goes before every waiting
// one). A message enters at the right edge, moves 6 pixels left on every tick of the
// control's own timer until it has left the left edge; then EndShow carries its id and
// the next message is taken.
//
// Only the background picture and the drawn letters show and take the mouse: the cleared
// background is pure red, the mask colour.
#include "controls/InodePicCanvas.h"
#include "platform/Timer.h"
#include "platform/kit/Fonts.h"
#include "platform/kit/Picture.h"

#include <array>

namespace cpq {

class IWaits;

struct MarqueeItem {
    double id = 0;
    QString text;
    quint32 foreColor = 0;
    quint32 shadeColor = 0;
};

class MoveWord : public MaskedCanvas {
public:
    static constexpr int RingSize = 200;
    static constexpr quint32 DefaultColor = 0xFFFF80;

    // `waits` runs pending events while an Add waits for the tick between two messages.
    explicit MoveWord(IWaits* waits, QWidget* parent = nullptr);

    // 9 to 24 as they are; 8 and below give 8, 25 and above give 24. Used from the next frame.
    void setFontSize(qint16 points);
    // The timer interval in ms, applied only when the first accepted message starts it.
    void setSpeed(qint16 ms) { speed_ = ms; }
    // A one-pixel drop shadow in the shade colour on every frame.
    void setFontBold(bool on) { shadow_ = on; }
    const kit::Picture& BackPic() const { return back_; }
    void setBackPic(const kit::Picture& picture);

    // Draws one frame of `text` at the current step.
    void PrintText(const QString& text, quint32 fColor, quint32 rColor);
    // Queues a message and returns its id; 0 for a blank text, and 0 when 199 messages
    // already wait (the ring would otherwise lose them). Neither uses an id.
    double Add(const QString& text, quint32 foreColor = DefaultColor, quint32 shadeColor = DefaultColor,
               quint8 pri = 0);

    struct Events {
        std::function<void(double key)> endShow;
    } events;

    // The width of a text in a font, in pixels; replaceable so that tests fix it.
    std::function<double(const QString& text, const QFont& font)> textWidth;

    // Inside state for the host and the tests.
    Timer& timer() { return timer_; }
    const kit::FontSpec& font() const { return font_; }
    int waiting() const;
    bool showing() const { return step_ != 0; }
    const MarqueeItem& current() const { return current_; }
    qint32 step() const { return step_; }
    qint32 total() const { return total_; }

private:
    void tick();
    QFont drawingFont() const;

    IWaits* waits_;
    std::array<MarqueeItem, RingSize> ring_{};
    qint16 head_ = 0;
    qint16 tail_ = 0;
    MarqueeItem current_;
    qint32 step_ = 0;
    qint32 total_ = 0;
    qint16 stepSize_ = 6;
    qint16 speed_ = 100;
    double lastId_ = 0;
    bool shadow_ = false;
    kit::Picture back_;
    bool inserting_ = false;
    bool between_ = false;
    kit::FontSpec font_;
    Timer timer_;
};

} // namespace cpq
