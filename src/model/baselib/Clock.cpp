/*
 * Measures elapsed seconds from its own first call, which returns nearly zero.
 */
#include "model/baselib/Clock.h"

#include <chrono>

double GetClockSeconds() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}
