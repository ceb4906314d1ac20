#pragma once
// The processor time the calling thread has used, in milliseconds. Unlike the wall clock it
// does not grow while the machine runs other work, so a test bounds the work a step does
// with it, with a margin wide enough for the cache misses of a crowded machine.
#include <ctime>

namespace cpq::test {

inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace cpq::test
