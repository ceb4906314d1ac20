#pragma once
// Animation: a flip-book over a host window's timer and three of its pictures. Each
// Render shows the next of the three pictures and hides the others; the host's timer
// handler calls Render. The class owns neither the timer nor the pictures.
//
// A run without looping shows pictures 1, 2 and 3 on the first three calls (Render
// returns 1), keeps picture 3 from then on and returns 2 from the fourth call onwards. A
// looping run cycles 1, 2, 3, 1, ... and always returns 1.
#include "platform/Timer.h"
#include "platform/kit/Items.h"

#include <variant>
#include <vector>

namespace cpq {

// One element of the list handed to SetControl: element 0 the timer, 1 to 3 the pictures.
using AnimationPart = std::variant<std::monostate, Timer*, kit::ImageItem*>;

class Animation {
public:
    Animation() : controls_(1) {}

    // Keeps a copy of the list; places pictures 1 to 3 at the given position and size (the
    // host's units), hides them and sets their stretching; rewinds. A list with fewer than
    // four elements, or elements of the wrong kind, throws InternalError.
    void SetControl(const std::vector<AnimationPart>& p, qint16 top, qint16 left, qint16 width = 100,
                    qint16 height = 100, bool pAuto = true);
    // Runs or stops the timer with the interval and keeps the loop flag; stopping hides the
    // pictures. Does nothing before SetControl. The frame counter is kept.
    void Play(bool p, qint16 interval = 1000, bool q = false);
    // One step; 1 while running or looping, 2 once a run without looping is over.
    qint16 Render();

    qint16 frame() const { return frame_; }
    bool loop() const { return loop_; }

private:
    Timer& timerAt(size_t index) const;
    kit::ImageItem& pictureAt(size_t index) const;

    std::vector<AnimationPart> controls_;
    qint16 frame_ = 0;
    bool loop_ = false;
};

} // namespace cpq
