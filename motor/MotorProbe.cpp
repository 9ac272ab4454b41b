/*
 * Drives a motor of its own through ticks, swapping its pattern position into the thread's
 * phaseIndex around each run, and measures coil torque by ticking a copy of a state.
 */
#include "motor/MotorProbe.h"

#include <cmath>
#include <limits>

// A probe looks at lost steps only: its history keeps one bucket.
MotorProbe::MotorProbe() : run(MotorHistory(1, std::numeric_limits<int>::max())) {}

void MotorProbe::Start(int period, int strength, bool micro, double load) {
    run.Start();
    // The settings come after run.Start(), which puts the model's initial values back over them.
    MotorState& state = run.State();
    SetStepPeriod(state, period);
    state.magnetStrength = strength;
    state.microSteps = micro ? 1 : 0;
    state.loadTorque = load;
    pattern = 0;
}

bool MotorProbe::Run(int ticks, bool stopAtLoss) {
    const int lent = phaseIndex;
    phaseIndex = pattern;
    // Losses are judged against the count at entry, so slips from earlier runs don't fail this
    // one.
    const std::int64_t lostBefore = run.Watch().lostSteps;
    for (int i = 0; i < ticks; ++i) {
        run.Tick();
        if (stopAtLoss && run.Watch().lostSteps != lostBefore) {
            break;
        }
    }
    pattern = phaseIndex;
    phaseIndex = lent;
    return run.Watch().lostSteps == lostBefore;
}

double StaticTorque(const MotorState& state, double rotorAngle) {
    MotorState held = state;
    held.rotorAngle = rotorAngle;
    // The tick raises this to 1, short of the period, so phaseIndex stays untouched.
    held.tickCounter = 0;
    held.stepPeriod = std::numeric_limits<int>::max(); // no pattern step in this tick
    const TickResult result = SimulateTick(held);
    return held.rotorRadius * (std::cos(rotorAngle) * result.tangentialForce.y -
                               std::sin(rotorAngle) * result.tangentialForce.x);
}
