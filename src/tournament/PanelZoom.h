#pragma once
// The growing animation that opens a tournament panel: ten steps on a timer of its own,
// from a tenth of the panel's size at its entry button to full size at its final place.
#include "platform/Timer.h"
#include "platform/kit/Windowed.h"

#include <functional>

namespace cpq {

class PanelZoom {
public:
    static constexpr int StepMs = 20;

    PanelZoom();

    // Starts growing `pic` to width × height from (startLeft, startTop) to
    // (finalLeft, finalTop); `done` runs once when the zoom ends, however it ends. A zoom
    // already running is stopped first.
    void start(kit::PictureBox& pic, double width, double height, double finalLeft, double finalTop,
               double startLeft, double startTop, std::function<void()> done = {});
    // One step; the timer calls it. When `leaving` answers true the panel is hidden and the
    // zoom ends.
    void step();
    // Ends a running zoom where it stands (its completion runs); `hide` hides the panel.
    void stop(bool hide = false);
    bool running() const { return pic_ != nullptr; }
    kit::PictureBox* panel() const { return pic_; }

    std::function<bool()> leaving;
    Timer& timer() { return timer_; }

private:
    void finish();

    Timer timer_;
    kit::PictureBox* pic_ = nullptr;
    double width_ = 0, height_ = 0, finalLeft_ = 0, finalTop_ = 0, startLeft_ = 0, startTop_ = 0;
    int next_ = 0;
    std::function<void()> done_;
};

} // namespace cpq
