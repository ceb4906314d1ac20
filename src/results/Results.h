#pragma once
// The owner of the hand results: the Score and history windows.
#include "results/ResultWindows.h"

namespace cpq {

struct Results {
    ResultWindows windows;
};

} // namespace cpq
