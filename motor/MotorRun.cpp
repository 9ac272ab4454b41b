/*
 * Carries the motor through its ticks, passing each one's result from model to watch to history,
 * with the pause deciding whether the timer or a single tick may step.
 */
#include "motor/MotorRun.h"

#include <utility>

MotorRun::MotorRun() : MotorRun(MotorHistory(kChartWindowTicks, 1)) {}

MotorRun::MotorRun(MotorHistory kept) : history(std::move(kept)) {
    Start();
}

void MotorRun::Start() {
    InitMotorState(state);
    state.force = CVector2D(0, 0);
    last = TickResult();
    StartMotorWatch(watch, state);
    // Tick numbers restart with the watch, and Add ignores any not after its last one.
    history.Clear();
}

void MotorRun::Reset() {
    phaseIndex = 0;
    Start();
}

bool MotorRun::Tick() {
    if (pausedFlag)
        return false;
    Step();
    return true;
}

bool MotorRun::SingleTick() {
    if (!pausedFlag)
        return false;
    Step();
    return true;
}

void MotorRun::Step() {
    last = SimulateTick(state);
    // Must precede Add, which files the sample under the count raised here.
    WatchMotorTick(watch, state);
    history.Add(watch.ticks, MakeChartSample(state, last, watch));
}

ChartReadout MotorRun::Readout() const {
    // The mean over the last pattern step, as the speed chart's line shows it.
    ChartReadout readout =
        MakeChartReadout(state, watch, MeanRevolutionsPerMinute(history, state.stepPeriod));
    readout.paused = pausedFlag;
    return readout;
}
