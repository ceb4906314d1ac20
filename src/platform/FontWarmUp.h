#pragma once
// The system's font configuration read ahead.
#include <thread>

namespace cpq {

// Reads the system's font configuration and its list of installed fonts on a thread of its
// own, begun before the application object is made: that takes several milliseconds that
// would otherwise fall on the first text the main window measures. `join()` waits for it;
// call it before the first font is used, so that fonts are never looked up twice at once.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    void join();

private:
    std::thread thread_;
};

} // namespace cpq
