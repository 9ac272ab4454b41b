// One motor simulated apart from every other, for the characteristic curves' probes: a
// MotorRun of its own with its own pattern position.
//
// The model keeps the pattern position in phaseIndex, one per thread. A probe keeps its own
// copy and lends it to its thread's phaseIndex only while it runs, putting back what was
// there: probes on worker threads never meet, and a probe run between the dialog's ticks on
// the user-interface thread leaves the dialog's pattern where it was. A probe is a value: a
// copy goes on from where the original stood (a warm-up run once, then loaded many ways).
#pragma once

#include "motor/MotorRun.h"

#include <cstdint>

class MotorProbe {
public:
    MotorProbe();

    // The motor as at program start (pattern position 0), at `period` and `strength`, in
    // micro steps from the first tick when `micro`, with `load` from the first tick.
    void Start(int period, int strength, bool micro, double load);
    // Runs `ticks` ticks, or fewer: with stopAtLoss it stops after the first tick that loses
    // a step. True when no step was lost in these ticks.
    bool Run(int ticks, bool stopAtLoss);

    MotorState& State() { return run.State(); }
    const MotorState& State() const { return run.State(); }
    std::int64_t LostSteps() const { return run.Watch().lostSteps; }
    int Pattern() const { return pattern; }

private:
    MotorRun run;
    int pattern = 0; // the probe's phaseIndex
};

// The torque of the coils on the pole with the rotor held at rotorAngle, as the tick
// computes it (the chart's torque), positive counter-clockwise.
double StaticTorque(const MotorState& state, double rotorAngle);
