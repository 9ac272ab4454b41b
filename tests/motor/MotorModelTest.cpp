// The tick's physics, the initial state and the step-period control.
#include "motor/MotorModel.h"
#include "tests/motor/MotorTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

constexpr double kRelativeTolerance = 1e-6;

void ExpectRelative(double actual, double expected) {
    EXPECT_NEAR(actual, expected, std::abs(expected) * kRelativeTolerance);
}

// Every test starts from the dialog's initial state with the process-wide pattern index
// at 0, so the order in which tests run does not matter.
class MotorTick : public ::testing::Test {
protected:
    void SetUp() override {
        phaseIndex = 0;
        InitMotorState(state);
    }

    MotorState state;
};

TEST_F(MotorTick, FirstTickFromTheInitialState) {
    const TickResult result = SimulateTick(state);

    EXPECT_EQ(state.tickCounter, 1);
    EXPECT_EQ(phaseIndex, 0);
    EXPECT_EQ(CoilMask(state), Coils({1, 2}));
    ExpectRelative(state.force.x, 6.19076);
    ExpectRelative(state.force.y, 16.33086);
    EXPECT_NEAR(result.tangentialForce.x, 0.0, 1e-12);
    ExpectRelative(result.tangentialForce.y, 16.33086);
    ExpectRelative(0.7 * result.tangentialForce.y, 11.4316);
    ExpectRelative(state.momentum, 10.86002);
    ExpectRelative(state.angularSpeed, 2.086002);
    ExpectRelative(result.angleStep, 0.0104300);
    EXPECT_EQ(state.rotorAngle, result.angleStep);
    ExpectRelative(result.angleStep * 180.0 / 3.141592653589793, 0.597596);
}

TEST_F(MotorTick, TorqueIsAddedInSinglePrecision) {
    const TickResult result = SimulateTick(state);

    // With the pole on the x axis the torque is 0.7 * Ft.y; the momentum must carry that
    // value rounded to float, not the double, before damping.
    const float torque = static_cast<float>(0.7 * result.tangentialForce.y);
    EXPECT_NE(static_cast<double>(torque), 0.7 * result.tangentialForce.y);
    EXPECT_EQ(state.momentum, static_cast<double>(torque) * 0.95);
}

// The load comes off after the coils' torque and before the damping, once per tick, and
// against the pattern's direction of travel (counter-clockwise) whichever way the rotor
// turns.
TEST_F(MotorTick, LoadIsTakenOffTheMomentumBeforeTheDamping) {
    MotorState loaded = state;
    loaded.loadTorque = 2.5;
    const TickResult result = SimulateTick(state);
    SimulateTick(loaded);
    const float torque = static_cast<float>(0.7 * result.tangentialForce.y);
    EXPECT_EQ(loaded.momentum, (static_cast<double>(torque) - 2.5) * 0.95);
    EXPECT_EQ(loaded.angularSpeed, (loaded.momentum + 10.0) * 0.1);

    // No coil on: the load alone turns the rotor clockwise.
    SetCoils(loaded, 0);
    loaded.momentum = 0.0;
    SimulateTick(loaded);
    EXPECT_EQ(loaded.momentum, -2.5 * 0.95);
}

// With no coil on there is no torque: the rotor, started at speed 10, loses nine tenths of
// its speed every tick and comes to rest after 0.005 * 10 * (0.1 + 0.01 + ...) = 0.05 / 9
// radians, turning the same way all along.
TEST_F(MotorTick, WithoutTorqueTheRotorCoastsToRestAfterAFiniteTurn) {
    SetCoils(state, 0);
    state.stepPeriod = 1000; // no pattern step switches coils on meanwhile
    double previous = state.rotorAngle;
    for (int tick = 0; tick < 40; ++tick) {
        SimulateTick(state);
        // Late steps fall below the angle's last bit; none goes back.
        ASSERT_GE(state.rotorAngle, previous) << "tick " << tick;
        previous = state.rotorAngle;
    }
    EXPECT_EQ(state.momentum, 0.0);
    EXPECT_GT(state.angularSpeed, 0.0);
    EXPECT_LT(state.angularSpeed, 1e-30);
    EXPECT_NEAR(state.rotorAngle, 0.05 / 9, 1e-15);
}

// Momentum gathered while the coils pull dies away once they are off: damped by a twentieth
// per tick, it halves in 13.5 ticks (ln 2 / -ln 0.95).
TEST_F(MotorTick, MomentumHalvesInThirteenAndAHalfTicksOnceTheCoilsAreOff) {
    state.stepPeriod = 1000;
    SimulateTick(state);
    const double gathered = state.momentum;
    ASSERT_GT(gathered, 1.0);
    SetCoils(state, 0);
    for (int tick = 1; tick <= 14; ++tick) {
        SimulateTick(state);
        if (tick == 13) {
            EXPECT_GT(state.momentum, gathered / 2);
        }
    }
    EXPECT_LT(state.momentum, gathered / 2);
    EXPECT_GT(state.momentum, 0.0) << "damping never turns the momentum round";
}

TEST_F(MotorTick, MirroredCoilPullsTheOtherWay) {
    // Coil 1 sits above the pole, coil 31 as far below it: equal and opposite torques.
    SetCoils(state, Coils({1}));
    SimulateTick(state);
    const double counterClockwise = state.momentum;

    InitMotorState(state);
    SetCoils(state, Coils({31}));
    SimulateTick(state);
    const double clockwise = state.momentum;

    EXPECT_GT(counterClockwise, 0.0);
    EXPECT_LT(clockwise, 0.0);
    EXPECT_NEAR(clockwise, -counterClockwise, 1e-6 * counterClockwise);
}

TEST_F(MotorTick, ForceScalesWithStrengthAndInverseDistance) {
    const TickResult weak = SimulateTick(state);
    const CVector2D weakForce = state.force;

    InitMotorState(state);
    state.magnetStrength = 5;
    const TickResult strong = SimulateTick(state);

    ExpectRelative(state.force.x, weakForce.x * 2.5);
    ExpectRelative(state.force.y, weakForce.y * 2.5);
    ExpectRelative(strong.tangentialForce.y, weak.tangentialForce.y * 2.5);

    // One coil straight ahead of the pole, 0.1 away: pull 2 / 0.1 along +x, no torque.
    InitMotorState(state);
    SetCoils(state, Coils({0}));
    const TickResult ahead = SimulateTick(state);
    ExpectRelative(state.force.x, 20.0);
    EXPECT_NEAR(state.force.y, 0.0, 1e-12);
    EXPECT_NEAR(ahead.tangentialForce.y, 0.0, 1e-12);
    EXPECT_EQ(state.momentum, 0.0);
}

TEST_F(MotorTick, RotorAngleIsNotWrapped) {
    double sumOfSteps = 0.0;
    for (int tick = 0; tick < 3000; ++tick) {
        sumOfSteps += SimulateTick(state).angleStep;
    }
    // 300 steps of 11.25 degrees is more than nine turns; the rotor follows the pattern.
    EXPECT_GT(state.rotorAngle, 9 * 2 * 3.141592653589793);
    EXPECT_EQ(state.rotorAngle, sumOfSteps);
}

TEST_F(MotorTick, InitResetsEverythingButForceAndPhase) {
    SimulateTick(state);
    const CVector2D force = state.force;
    state.rotorRadius = 0.5;
    state.statorRadius = 0.6;
    SetCoils(state, 0xffffffffu);
    state.magnetStrength = 5;
    state.stepPeriod = 3;
    state.tickCounter = 2;
    state.microSteps = 1;
    state.loadTorque = 3.5;
    phaseIndex = 17;

    InitMotorState(state);

    const MotorState fresh;
    EXPECT_EQ(state.rotorRadius, 0.7);
    EXPECT_EQ(state.statorRadius, 0.8);
    EXPECT_EQ(state.momentum, 0.0);
    EXPECT_EQ(state.angularSpeed, 10.0);
    EXPECT_EQ(state.rotorAngle, 0.0);
    EXPECT_EQ(CoilMask(state), Coils({1, 2}));
    EXPECT_EQ(state.magnetStrength, 2);
    EXPECT_EQ(state.stepPeriod, 10);
    EXPECT_EQ(state.tickCounter, 0);
    EXPECT_EQ(state.microSteps, 0);
    EXPECT_EQ(state.loadTorque, 0.0);
    EXPECT_EQ(state.force, force);
    EXPECT_EQ(phaseIndex, 17);
    // A constructed state already holds the initial values, with no force.
    EXPECT_EQ(fresh.force, CVector2D());
    EXPECT_EQ(CoilMask(fresh), Coils({1, 2}));
    EXPECT_EQ(fresh.microSteps, 0);
}

struct PeriodCase {
    int tickCounter;
    int newPeriod;
    int expectedCounter;

    friend void PrintTo(const PeriodCase& c, std::ostream* os) {
        *os << "counter " << c.tickCounter << ", period " << c.newPeriod;
    }
};

class StepPeriod : public MotorTick, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(StepPeriod, PullsBackOnlyACounterBeyondThePeriod) {
    const PeriodCase& c = GetParam();
    state.tickCounter = c.tickCounter;

    SetStepPeriod(state, c.newPeriod);

    EXPECT_EQ(state.stepPeriod, c.newPeriod < 1 ? 1 : c.newPeriod);
    EXPECT_EQ(state.tickCounter, c.expectedCounter);
}

INSTANTIATE_TEST_SUITE_P(Cases, StepPeriod,
                         ::testing::Values(PeriodCase{7, 3, 2},  // beyond: next tick steps
                                           PeriodCase{7, 7, 7},  // equal: not clamped
                                           PeriodCase{7, 8, 7},  // below: untouched
                                           PeriodCase{0, 50, 0}, // slider maximum
                                           PeriodCase{5, 0, 0},  // below 1: taken as 1
                                           PeriodCase{5, -2147483647 - 1, 0}),
                         [](const ::testing::TestParamInfo<PeriodCase>& info) {
                             const PeriodCase& c = info.param;
                             return "Counter" + std::to_string(c.tickCounter) + "Period" +
                                    (c.newPeriod < 0 ? "Negative" : std::to_string(c.newPeriod));
                         });

TEST_F(MotorTick, NextTickStepsAfterThePeriodDrops) {
    for (const int newPeriod : {3, 7}) {
        InitMotorState(state);
        phaseIndex = 0;
        for (int tick = 0; tick < 7; ++tick) {
            SimulateTick(state);
        }
        ASSERT_EQ(state.tickCounter, 7);

        SetStepPeriod(state, newPeriod);
        SimulateTick(state);

        EXPECT_EQ(phaseIndex, 1) << "period " << newPeriod;
        EXPECT_EQ(state.tickCounter, 0) << "period " << newPeriod;
    }
}

} // namespace
