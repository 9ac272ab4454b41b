/*
 * Keeps a running count that starts at zero until reset.
 */
#include "app/RunStatistics.h"

namespace {
std::int64_t ticks = 0;
}

void CountSimulationTick() {
    ++ticks;
}

std::int64_t SimulationTicks() {
    return ticks;
}

void ResetSimulationTicks() {
    ticks = 0;
}
