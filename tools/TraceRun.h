// Drives a MotorRun through the ticks a TraceOptions asks for, with no window and no clock.
// The run is the caller's so that it can look at the motor after the last tick.
#pragma once

#include "motor/MotorRun.h"
#include "tools/TraceOptions.h"

#include <cstddef>

// Applies the options' settings to `run` (started, with phaseIndex as it stands: 0 in a fresh
// process) and ticks it, calling onTick(tick, run) after each tick, ticks counting from 1; the
// run stops early when onTick returns false. Changes scheduled for tick T are made just before
// tick T.
template <typename OnTick>
void RunTrace(const TraceOptions& options, MotorRun& run, OnTick&& onTick) {
    MotorState& state = run.State();
    SetStepPeriod(state, options.period);
    state.magnetStrength = options.strength;
    state.loadTorque = options.load;

    std::size_t nextChange = 0;
    std::size_t nextLoad = 0;
    for (int tick = 1; tick <= options.ticks; ++tick) {
        for (; nextChange < options.periodChanges.size() &&
               options.periodChanges[nextChange].tick == tick;
             ++nextChange) {
            SetStepPeriod(state, options.periodChanges[nextChange].period);
        }
        for (; nextLoad < options.loadChanges.size() && options.loadChanges[nextLoad].tick == tick;
             ++nextLoad) {
            state.loadTorque = options.loadChanges[nextLoad].load;
        }
        if (tick == options.microFrom) {
            state.microSteps = 1;
        }
        run.Tick();
        if (!onTick(tick, static_cast<const MotorRun&>(run))) {
            return;
        }
    }
}
