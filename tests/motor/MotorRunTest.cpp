// MotorRun: the tick sequence every front end drives, its pause and its start-over, against
// the model's own figures and against the free functions it is made of.
#include "motor/MotorRun.h"
#include "tests/motor/MotorTestHelpers.h"

#include <gtest/gtest.h>

namespace {

class MotorRunTest : public ::testing::Test {
protected:
    void SetUp() override { phaseIndex = 0; }
    void TearDown() override { phaseIndex = 0; }
};

// The default motor's worked example: two steps lost while starting, none after.
TEST_F(MotorRunTest, TicksTheDefaultMotorAsTheModelDoes) {
    MotorRun run;
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(run.Tick());
    }
    EXPECT_EQ(run.Ticks(), 400);
    EXPECT_EQ(phaseIndex, 8);
    EXPECT_NEAR(run.State().rotorAngle, 6.1769, 5e-5);
    EXPECT_NEAR(run.Watch().fieldAngle, 7.8540, 5e-5);
    EXPECT_EQ(run.Watch().lostSteps, 2);
    EXPECT_EQ(run.Watch().stepsCommanded, 40);
    EXPECT_EQ(run.History().Size(), 400);
    EXPECT_EQ(run.History().LastTick(), 400);
}

// One Tick is SimulateTick, then the watch, then the history, on the run's own state; the
// settings a front end changes between ticks take effect in the next one.
TEST_F(MotorRunTest, OneTickIsTheModelTheWatchAndTheHistory) {
    MotorRun run;
    MotorState state;
    InitMotorState(state);
    state.force = CVector2D(0, 0);
    MotorWatch watch;
    StartMotorWatch(watch, state);
    MotorHistory history(kChartWindowTicks, 1);
    for (int tick = 1; tick <= 700; ++tick) {
        if (tick == 150) {
            SetStepPeriod(run.State(), 3);
            SetStepPeriod(state, 3);
        }
        if (tick == 300) {
            run.State().microSteps = 1;
            state.microSteps = 1;
            run.State().magnetStrength = 5;
            state.magnetStrength = 5;
        }
        // Both advance the one process-wide pattern: each starts from the same position.
        const int phase = phaseIndex;
        ASSERT_TRUE(run.Tick());
        const int phaseAfterRun = phaseIndex;
        phaseIndex = phase;
        const TickResult result = SimulateTick(state);
        ASSERT_EQ(phaseIndex, phaseAfterRun) << "tick " << tick;
        WatchMotorTick(watch, state);
        history.Add(watch.ticks, MakeChartSample(state, result, watch));
        ASSERT_EQ(run.LastResult().angleStep, result.angleStep) << "tick " << tick;
        ASSERT_EQ(run.LastResult().tangentialForce.x, result.tangentialForce.x);
        ASSERT_EQ(run.LastResult().tangentialForce.y, result.tangentialForce.y);
    }
    ExpectSameMotor(run.State(), state);
    EXPECT_EQ(run.Watch().lostSteps, watch.lostSteps);
    EXPECT_EQ(run.Watch().blockedCycles, watch.blockedCycles);
    EXPECT_EQ(run.Watch().lag, watch.lag);
    ASSERT_EQ(run.History().Size(), history.Size());
    for (int i = 0; i < history.Size(); i += 97) {
        SCOPED_TRACE(testing::Message() << "bucket " << i);
        ExpectSameBucket(run.History().At(i), history.At(i));
    }
    const ChartReadout readout = run.Readout();
    EXPECT_EQ(readout.stepPeriod, 3);
    EXPECT_EQ(readout.strength, 5);
    EXPECT_TRUE(readout.microSteps);
    EXPECT_EQ(readout.lostSteps, watch.lostSteps);
    // The mean over the last pattern step (3 ticks now): the speed chart's mean line ends there.
    EXPECT_EQ(readout.rpm, MeanRevolutionsPerMinute(history, 3));
    EXPECT_NEAR(readout.rpm, history.At(history.Size() - 1).last[ChartSpeedMean], 1e-9);
    EXPECT_FALSE(readout.paused);
}

TEST_F(MotorRunTest, PausedTimerTicksChangeNothingAndSingleTicksOnlyWhilePaused) {
    MotorRun run;
    for (int i = 0; i < 25; ++i) {
        run.Tick();
    }
    EXPECT_FALSE(run.SingleTick()) << "a tick by hand only while paused";
    EXPECT_EQ(run.Ticks(), 25);
    run.Pause(true);
    const MotorState atPause = run.State();
    const int phaseAtPause = phaseIndex;
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(run.Tick());
    }
    ExpectSameMotor(run.State(), atPause);
    EXPECT_EQ(phaseIndex, phaseAtPause);
    EXPECT_EQ(run.Ticks(), 25);
    EXPECT_EQ(run.History().Size(), 25);

    // Three ticks by hand are three timer ticks of a running motor.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(run.SingleTick());
    }
    MotorState expected = atPause;
    phaseIndex = phaseAtPause;
    for (int i = 0; i < 3; ++i) {
        SimulateTick(expected);
    }
    ExpectSameMotor(run.State(), expected);
    EXPECT_EQ(run.Ticks(), 28);
    EXPECT_EQ(run.History().LastTick(), 28);
    run.Pause(false);
    EXPECT_TRUE(run.Tick());
    EXPECT_EQ(run.Ticks(), 29);
}

// Start leaves the shared pattern position alone, as InitMotorState does; Reset puts it back
// to the program's start. Neither touches the pause.
TEST_F(MotorRunTest, StartKeepsThePatternPositionResetStartsOverWholly) {
    MotorState initial;
    InitMotorState(initial);
    initial.force = CVector2D(0, 0);
    MotorRun run(MotorHistory::ForRun(1000, 10));
    for (int i = 0; i < 73; ++i) {
        run.Tick();
    }
    ASSERT_EQ(phaseIndex, 7);
    run.Pause(true);

    run.Start();
    ExpectSameMotor(run.State(), initial);
    EXPECT_EQ(phaseIndex, 7);
    EXPECT_EQ(run.Ticks(), 0);
    EXPECT_EQ(run.Watch().lostSteps, 0);
    EXPECT_EQ(run.History().Size(), 0);
    EXPECT_EQ(run.History().TicksPerBucket(), 100) << "the history given is kept";
    EXPECT_EQ(run.LastResult().angleStep, 0.0);
    EXPECT_TRUE(run.Paused());

    run.SingleTick();
    run.Reset();
    ExpectSameMotor(run.State(), initial);
    EXPECT_EQ(phaseIndex, 0);
    EXPECT_EQ(run.Ticks(), 0);
    EXPECT_EQ(run.History().Size(), 0);
    EXPECT_TRUE(run.Paused());
}

} // namespace
