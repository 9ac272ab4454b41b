// MotorRun: one run of the motor as every front end drives it (the dialog, stepper-trace,
// the benchmarks): the model's state, the watch on it (lag, lost steps), the history the
// charts show, and a pause. Tick() is the whole tick sequence, written once: the model's
// tick (SimulateTick), then the watch, then the history. What a front end shows of a tick
// (the motor scene, the charts) it records afterwards from the run's readouts.
//
// The pattern position is not the run's own: the model keeps phaseIndex one per thread,
// shared by every MotorState and so by every MotorRun of that thread. Start() leaves it as it
// is (as InitMotorState does); Reset() sets it to 0 for all of them. Two runs on one thread
// therefore step one pattern between them (MotorProbe lends each of its runs a position of
// its own); runs on different threads never meet.
//
// Nothing here reads a clock, draws or allocates per tick; a run is a plain value that any
// owner (a window, a command-line tool, a probe) may hold.
#pragma once

#include "motor/MotorHistory.h"
#include "motor/MotorModel.h"
#include "motor/MotorWatch.h"

class MotorRun {
public:
    // A run whose history keeps the last ten seconds tick by tick, as the chart window shows.
    MotorRun();
    // A run that keeps `history` (its figures are cleared by Start and Reset).
    explicit MotorRun(MotorHistory history);

    // The model's initial values (InitMotorState, force zero), the watch started on them,
    // the history emptied. phaseIndex and the pause stay as they are.
    void Start();
    // As at program start: Start(), and the pattern at position 0 (phaseIndex, shared by
    // every run in the process). The pause stays as it is.
    void Reset();

    // One timer tick: nothing while paused (false); otherwise the tick sequence (true).
    bool Tick();
    // One tick by hand, only while paused, exactly as the timer would give it; false, and
    // nothing done, while running.
    bool SingleTick();
    void Pause(bool paused) { pausedFlag = paused; }
    bool Paused() const { return pausedFlag; }

    // The model's state. Between ticks a front end may change what the model's own
    // operations allow (SetStepPeriod, magnetStrength, microSteps).
    MotorState& State() { return state; }
    const MotorState& State() const { return state; }
    // What the last tick computed; zero before the first.
    const TickResult& LastResult() const { return last; }
    const MotorWatch& Watch() const { return watch; }
    const MotorHistory& History() const { return history; }
    // Ticks taken since Start (the watch's count).
    std::int64_t Ticks() const { return watch.ticks; }
    // The charts' readout line now, with the mean speed over the last pattern step (the newest
    // value of the speed chart's mean line) and whether the run is paused.
    ChartReadout Readout() const;

private:
    void Step();

    MotorState state;
    TickResult last;
    MotorWatch watch;
    MotorHistory history;
    bool pausedFlag = false;
};
