// The curves' probes keep to themselves: a probe lends its pattern position to the thread and
// takes it back, and a job gives the same points on threads as computed a few at a time on
// the caller's thread (as the page does).
#include "motor/MotorCurves.h"
#include "motor/MotorProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

TEST(MotorProbe, LendsItsPatternPositionToTheThreadOnlyWhileItRuns) {
    phaseIndex = 17;
    MotorProbe probe;
    probe.Start(5, 3, false, 0.0);
    probe.Run(23, false); // four pattern steps
    EXPECT_EQ(phaseIndex, 17);
    EXPECT_EQ(probe.Pattern(), 4);
    // A copy goes on from where the original stood, as the same run would.
    MotorProbe copy = probe;
    copy.Run(100, false);
    probe.Run(100, false);
    EXPECT_EQ(copy.Pattern(), probe.Pattern());
    EXPECT_EQ(copy.State().rotorAngle, probe.State().rotorAngle);
    EXPECT_EQ(phaseIndex, 17);
    // Another thread's position is its own: 0 there, whatever this one's is.
    int elsewhere = -1;
    std::thread([&] { elsewhere = phaseIndex; }).join();
    EXPECT_EQ(elsewhere, 0);
}

TEST(CurveJob, PointsOnThreadsAreThePointsComputedHereAFewAtATime) {
    std::vector<CurveTask> tasks;
    for (const CurveTask& task : CurveTasks(true, true)) {
        if (task.period % 9 == 3) { // periods 3, 12, 21, 30, 39, 48 of every mode and strength
            tasks.push_back(task);
        }
    }
    ASSERT_EQ(tasks.size(), 60u);
    CurveJob here;
    here.Start(tasks, 0);
    EXPECT_FALSE(here.Done());
    while (!here.Done()) {
        here.Advance(7);
    }
    const std::vector<CurvePoint> onThreads = ComputeCurves(tasks, 3, nullptr);
    ASSERT_EQ(here.Points().size(), onThreads.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const CurvePoint& a = here.Points()[i];
        const CurvePoint& b = onThreads[i];
        EXPECT_EQ(a.micro, tasks[i].micro);
        EXPECT_EQ(a.period, tasks[i].period);
        EXPECT_EQ(a.strength, tasks[i].strength);
        EXPECT_EQ(a.started, b.started) << i;
        EXPECT_EQ(a.startLostSteps, b.startLostSteps) << i;
        EXPECT_EQ(a.pullInLoad, b.pullInLoad) << i;
        EXPECT_EQ(a.pullOutLoad, b.pullOutLoad) << i;
        EXPECT_EQ(a.runs, b.runs) << i;
    }
}

// The grid: every load is a whole number of 1 % steps of the strength's holding torque, and
// the holding torque grows with the strength up to the largest load the programs take.
TEST(CurvePoint, LoadsLieOnTheGridOfTheHoldingTorque) {
    for (int strength = kCurveMinStrength; strength < kCurveMaxStrength; ++strength) {
        EXPECT_LT(HoldingTorque(strength), HoldingTorque(strength + 1));
    }
    EXPECT_EQ(MaxLoadTorque(), HoldingTorque(kCurveMaxStrength));
    EXPECT_EQ(MaxLoadTorqueText(), "21.7048");
    const CurvePoint point = ProbeCurvePoint(CurveTask{false, 2, 10});
    for (const double load : {point.pullInLoad, point.pullOutLoad}) {
        const double steps = load / LoadStep(2);
        EXPECT_NEAR(steps, std::round(steps), 1e-9) << load;
    }
}

} // namespace
