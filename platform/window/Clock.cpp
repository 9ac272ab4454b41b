/*
 * Supplies real time by converting the steady clock's reading to nanoseconds.
 */
#include "platform/window/Clock.h"

#include <chrono>

std::int64_t SteadyClock::Now() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
