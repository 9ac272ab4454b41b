// The stepping pattern: its cadence, the full-step and micro-step patterns, and the
// shared index across a change of mode.
#include "motor/MotorModel.h"
#include "tests/motor/MotorTestHelpers.h"

#include <gtest/gtest.h>

namespace {

class MotorPattern : public ::testing::Test {
protected:
    void SetUp() override {
        phaseIndex = 0;
        InitMotorState(state);
    }

    void RunTicks(int count) {
        for (int tick = 0; tick < count; ++tick) {
            SimulateTick(state);
        }
    }

    // The coils that a step onto `index` energises, seen on an otherwise empty stator.
    std::uint32_t PatternOf(int index, bool micro) {
        const int modulus = micro ? 64 : 32;
        SetCoils(state, 0);
        state.microSteps = micro ? 1 : 0;
        phaseIndex = (index + modulus - 1) % modulus;
        AdvancePhase(state);
        EXPECT_EQ(phaseIndex, index);
        return CoilMask(state);
    }

    MotorState state;
};

TEST_F(MotorPattern, FirstStepOnTheTenthTickLeavesTheInitialCoilTwo) {
    RunTicks(9);
    EXPECT_EQ(phaseIndex, 0);
    EXPECT_EQ(CoilMask(state), Coils({1, 2}));

    RunTicks(1);
    EXPECT_EQ(phaseIndex, 1);
    EXPECT_EQ(state.tickCounter, 0);
    EXPECT_EQ(CoilMask(state), EveryFourth(1) | Coils({2}));

    RunTicks(9);
    EXPECT_EQ(phaseIndex, 1);
    RunTicks(1);
    EXPECT_EQ(phaseIndex, 2);
    EXPECT_EQ(CoilMask(state), EveryFourth(2));
}

TEST_F(MotorPattern, FullStepPatternIsEveryFourthCoil) {
    for (const int index : {0, 1, 5, 31}) {
        EXPECT_EQ(PatternOf(index, false), EveryFourth(index)) << "index " << index;
    }
}

TEST_F(MotorPattern, FullStepWrapsFrom31To0) {
    phaseIndex = 31;
    SetCoils(state, EveryFourth(31));
    AdvancePhase(state);
    EXPECT_EQ(phaseIndex, 0);
    EXPECT_EQ(CoilMask(state), EveryFourth(0));
}

TEST_F(MotorPattern, MicroStepPatternsAlternateSinglesAndPairs) {
    EXPECT_EQ(PatternOf(4, true), EveryFourth(2));
    EXPECT_EQ(PatternOf(5, true), EveryFourth(2) | EveryFourth(3));
    // Index 63 pairs coil 31 with coil 0 across the wrap.
    EXPECT_EQ(PatternOf(63, true), EveryFourth(31) | EveryFourth(0));
    EXPECT_EQ(PatternOf(0, true), EveryFourth(0));
    EXPECT_EQ(PatternOf(1, true), EveryFourth(0) | EveryFourth(1));
}

TEST_F(MotorPattern, MicroStepPastSixtyThreeWrapsToZero) {
    state.microSteps = 1;
    phaseIndex = 63;
    SetCoils(state, EveryFourth(31) | EveryFourth(0));
    AdvancePhase(state);
    EXPECT_EQ(phaseIndex, 0);
    EXPECT_EQ(CoilMask(state), EveryFourth(0));
}

TEST_F(MotorPattern, SwitchToMicroStepsReadsTheIndexAsHalfCoils) {
    phaseIndex = 5;
    SetCoils(state, EveryFourth(1) | EveryFourth(5));
    state.microSteps = 1;

    // The micro pattern of 5 (coils 2+4j, 3+4j) is cleared, that of 6 (3+4j) set; the
    // full-step coils 1+4j stay on.
    AdvancePhase(state);

    EXPECT_EQ(phaseIndex, 6);
    EXPECT_EQ(CoilMask(state), EveryFourth(1) | EveryFourth(3));
    EXPECT_EQ(__builtin_popcount(CoilMask(state)), 16);
}

TEST_F(MotorPattern, SwitchBackReadsTheIndexAsACoilNumber) {
    // Micro index 37 (coils 18+4j and 19+4j) read by a full step as coil 37 mod 32 = 5:
    // coils 5+4j are cleared and 6+4j set; the micro coils 19+4j stay on.
    phaseIndex = 37;
    SetCoils(state, EveryFourth(1) | EveryFourth(18) | EveryFourth(19));
    state.microSteps = 0;

    AdvancePhase(state);

    EXPECT_EQ(phaseIndex, 6);
    EXPECT_EQ(CoilMask(state), EveryFourth(2) | EveryFourth(3));
}

TEST_F(MotorPattern, MicroStepsRunThroughSixtyFourPositionsPerTurn) {
    state.microSteps = 1;
    state.stepPeriod = 3;
    SetCoils(state, EveryFourth(0));
    for (int step = 1; step <= 64; ++step) {
        RunTicks(3);
        ASSERT_EQ(phaseIndex, step % 64);
        const std::uint32_t expected = step % 2 == 0
                                           ? EveryFourth(step / 2)
                                           : EveryFourth(step / 2) | EveryFourth(step / 2 + 1);
        ASSERT_EQ(CoilMask(state), expected) << "step " << step;
    }
}

TEST_F(MotorPattern, NegativeIndexIsTakenModuloThePatternLength) {
    phaseIndex = -3;
    SetCoils(state, 0);
    AdvancePhase(state);
    EXPECT_EQ(phaseIndex, 30);
    EXPECT_EQ(CoilMask(state), EveryFourth(30));
}

} // namespace
