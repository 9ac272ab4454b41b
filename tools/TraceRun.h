// Drives the motor model through the ticks a TraceOptions asks for, with no window and no
// clock. The state is the caller's so that it can look at the motor after the last tick.
#pragma once

#include "motor/MotorModel.h"
#include "tools/TraceOptions.h"

#include <cstddef>

// Starts `state` from InitMotorState (phaseIndex as it stands: 0 in a fresh process),
// applies the options' settings, and calls onTick(tick, state, result) after each tick,
// ticks counting from 1; the run stops early when onTick returns false. Changes scheduled
// for tick T are made just before tick T.
template <typename OnTick>
void RunTrace(const TraceOptions& options, MotorState& state, OnTick&& onTick) {
    InitMotorState(state);
    SetStepPeriod(state, options.period);
    state.magnetStrength = options.strength;

    std::size_t nextChange = 0;
    for (int tick = 1; tick <= options.ticks; ++tick) {
        for (; nextChange < options.periodChanges.size() &&
               options.periodChanges[nextChange].tick == tick;
             ++nextChange) {
            SetStepPeriod(state, options.periodChanges[nextChange].period);
        }
        if (tick == options.microFrom) {
            state.microSteps = 1;
        }
        const TickResult result = SimulateTick(state);
        if (!onTick(tick, static_cast<const MotorState&>(state), result)) {
            return;
        }
    }
}
