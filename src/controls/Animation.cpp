/*
 * Drives a flip-book over a timer and three pictures that the host supplies. SetControl stores the
 * list and lays out the pictures, and Play switches the timer. Render, called on each tick,
 * advances frame_ and shows the picture that frame_ picks. Element 0 of the list must be the timer
 * and elements 1 to 3 the pictures, or the accessors throw.
 */
#include "controls/Animation.h"

#include "platform/Error.h"

#include <limits>

namespace cpq {

Timer& Animation::timerAt(size_t index) const
{
    if (index >= controls_.size())
        throwSubscript(qint64(index), 0, qint64(controls_.size()) - 1);
    auto* const* t = std::get_if<Timer*>(&controls_[index]);
    if (!t || !*t)
        throw InternalError(ErrObjectMissing, "flip-book element " + std::to_string(index) + " is not a timer");
    return **t;
}

kit::ImageItem& Animation::pictureAt(size_t index) const
{
    if (index >= controls_.size())
        throwSubscript(qint64(index), 0, qint64(controls_.size()) - 1);
    auto* const* i = std::get_if<kit::ImageItem*>(&controls_[index]);
    if (!i || !*i)
        throw InternalError(ErrObjectMissing, "flip-book element " + std::to_string(index) + " is not a picture");
    return **i;
}

void Animation::SetControl(const std::vector<AnimationPart>& p, qint16 top, qint16 left, qint16 width,
                           qint16 height, bool pAuto)
{
    // The list is replaced before any picture is checked, so a throw from pictureAt leaves the new
    // list in place with frame_ unchanged.
    controls_ = p;
    for (size_t k = 1; k <= 3; ++k) {
        kit::ImageItem& pic = pictureAt(k);
        pic.setTop(top);
        pic.setLeft(left);
        pic.setWidth(width);
        pic.setHeight(height);
        pic.setVisible(false);
        pic.setStretch(pAuto);
    }
    frame_ = 0;
}

void Animation::Play(bool p, qint16 interval, bool q)
{
    // The default constructor leaves one empty element, so this returns until SetControl has
    // stored a full list.
    if (controls_.size() <= 1)
        return;
    Timer& t = timerAt(0);
    t.setEnabled(p);
    t.setInterval(interval);
    loop_ = q;
    if (!p)
        for (size_t k = 1; k <= 3; ++k)
            pictureAt(k).setVisible(false);
}

qint16 Animation::Render()
{
    if (controls_.size() < 2)
        return 1;
    if (frame_ < 3) {
        for (size_t k = 1; k < controls_.size(); ++k)
            pictureAt(k).setVisible(false);
        pictureAt(size_t(frame_) + 1).setVisible(true);
    }
    // A run without looping that the host leaves going counts on; the 16-bit counter
    // stays at its highest value instead of overflowing.
    if (frame_ < std::numeric_limits<qint16>::max())
        frame_ = qint16(frame_ + 1);
    if (loop_) {
        // After each call frame_ is 1, 2, 0, 1, ..., so the calls show pictures 1, 2, 3, 1, ... in
        // turn.
        frame_ = qint16(frame_ % 3);
        return 1;
    }
    return frame_ >= 4 ? 2 : 1;
}

} // namespace cpq
