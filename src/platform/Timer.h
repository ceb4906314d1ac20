#pragma once
// A timer as the program uses them: created stopped, switched on and off through
// `setEnabled`, with an interval in milliseconds. Its tick is a plain function that
// tests call directly through `fire()` instead of waiting for wall-clock time.
#include <QObject>
#include <QTimer>

#include <functional>

namespace cpq {

class Timer {
public:
    explicit Timer(int intervalMs = 0, std::function<void()> tick = {}) : tick_(std::move(tick))
    {
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
    }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setTick(std::function<void()> tick) { tick_ = std::move(tick); }
    void setInterval(int ms)
    {
        timer_.setInterval(ms);
        if (enabled_ && ms > 0)
            timer_.start();
        else if (ms <= 0)
            timer_.stop();
    }
    int interval() const { return timer_.interval(); }

    // Switching on restarts the interval, as the classic control did.
    void setEnabled(bool on)
    {
        enabled_ = on;
        if (on && timer_.interval() > 0)
            timer_.start();
        else
            timer_.stop();
    }
    bool enabled() const { return enabled_; }

    // Runs the tick now, whatever the state; the real timer calls this too.
    void fire()
    {
        if (tick_)
            tick_();
    }

private:
    QTimer timer_;
    bool enabled_ = false;
    std::function<void()> tick_;
};

} // namespace cpq
