// Counters of a running program for `stepper --stats`: simulation ticks handled.
//
// The dialog counts every tick of its own simulation timer here; the runner reads the count
// when the dialog ends and divides by the time it ran. Process-wide, one thread.
#pragma once

#include <cstdint>

void CountSimulationTick();
std::int64_t SimulationTicks();
void ResetSimulationTicks();
