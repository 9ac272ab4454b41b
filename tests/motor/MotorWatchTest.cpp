// The field angle, the lost-step count, the commanded steps and the blocked flag, on
// hand-made states and on whole runs of the model.
#include "motor/MotorWatch.h"
#include "tests/motor/MotorTestHelpers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

const double kPi = std::acos(-1.0);
const double kPeriod = kPi / 4; // every pattern repeats after an eighth of a turn

TEST(MotorPatternPeriod, IsAnEighthOfATurn) {
    EXPECT_NEAR(MotorPatternPeriod(), kPeriod, 1e-15);
}

struct FieldCase {
    const char* name;
    std::uint32_t coils;
    double near;
    double expected;
};

std::ostream& operator<<(std::ostream& out, const FieldCase& c) {
    return out << c.name;
}

class FieldAngle : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldAngle, OfTheEnergisedCoils) {
    const FieldCase& c = GetParam();
    MotorState state;
    SetCoils(state, c.coils);
    EXPECT_NEAR(FieldAngleNear(state, c.near), c.expected, 1e-12);
}

// Full-step position p asks for coil p's angle, p * PI / 16; an odd micro-step position h
// for the middle of its pairs, h * PI / 32; always on the branch nearest `near`.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FieldAngle,
    ::testing::Values(FieldCase{"full step 0", EveryFourth(0), 0.0, 0.0},
                      FieldCase{"full step 3", EveryFourth(3), 0.5, 3 * kPi / 16},
                      FieldCase{"full step 3 two periods on", EveryFourth(3), 2 * kPeriod + 0.5,
                                3 * kPi / 16 + 2 * kPeriod},
                      FieldCase{"full step 3 one period back", EveryFourth(3), 0.0,
                                3 * kPi / 16 - kPeriod},
                      FieldCase{"micro step 5", EveryFourth(2) | EveryFourth(3), 0.4, 5 * kPi / 32},
                      FieldCase{"initial coils 1 and 2", Coils({1, 2}), 0.0, 3 * kPi / 32},
                      FieldCase{"no coil keeps near", 0, 1.25, 1.25},
                      FieldCase{"cancelling coils keep near", Coils({0, 2}), -0.5, -0.5}),
    [](const ::testing::TestParamInfo<FieldCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// A motor whose rotor is placed by hand under a fixed full-step pattern at coil 0, so the
// lag is minus the rotor angle.
class WatchedRotor : public ::testing::Test {
protected:
    void SetUp() override {
        SetCoils(state, EveryFourth(0));
        state.rotorAngle = 0.0;
        state.tickCounter = 1; // no step in these ticks
        StartMotorWatch(watch, state);
    }

    void PlaceRotor(const std::vector<double>& periodsBehind) {
        for (double behind : periodsBehind) {
            state.rotorAngle = -behind * kPeriod;
            WatchMotorTick(watch, state);
        }
    }

    MotorState state;
    MotorWatch watch;
};

TEST_F(WatchedRotor, CountsOneStepPerWholePeriodFallenBehind) {
    struct Case {
        std::vector<double> periodsBehind;
        std::int64_t lost;
    };
    const Case cases[] = {
        {{0.1, 0.3, 0.45}, 0},          // inside the basin of its coil
        {{0.3, 0.55}, 1},               // past the border half a period back
        {{0.4, 0.6, 0.4, 0.6, 0.4}, 1}, // rocking across the border counts once
        {{0.6, 1.6, 2.6, 3.1}, 3},      // three periods back
        {{-0.6, -1.7, -2.2}, 0},        // running ahead loses nothing
        {{2.7, 0.0, 1.8}, 3},           // coming back does not undo a loss
    };
    for (const Case& c : cases) {
        SetUp();
        PlaceRotor(c.periodsBehind);
        EXPECT_EQ(watch.lostSteps, c.lost) << "after " << c.periodsBehind.size() << " ticks";
        EXPECT_NEAR(watch.lag, c.periodsBehind.back() * kPeriod, 1e-12);
        EXPECT_EQ(watch.stepsCommanded, 0);
    }
}

TEST_F(WatchedRotor, CountsTheTicksThatTookAPatternStep) {
    const int counters[] = {1, 2, 0, 1, 0, 0};
    for (int counter : counters) {
        state.tickCounter = counter;
        WatchMotorTick(watch, state);
    }
    EXPECT_EQ(watch.ticks, 6);
    EXPECT_EQ(watch.stepsCommanded, 3);
}

TEST_F(WatchedRotor, IsBlockedWhenAPatternCycleBringsNoProgress) {
    struct Case {
        const char* what;
        double rotorTurnInPeriods; // the rotor's turn while the field moves one period
        bool blocked;
    };
    const Case cases[] = {
        {"standing still", 0.0, true},     {"creeping", 0.1, true},
        {"turning backwards", -0.5, true}, {"following", 1.0, false},
        {"following late", 0.5, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // The field moves to coil 4 (one period) in four steps; the rotor turns evenly.
        for (int step = 1; step <= 4; ++step) {
            SetCoils(state, EveryFourth(step % 4));
            state.rotorAngle = c.rotorTurnInPeriods * kPeriod * step / 4;
            state.tickCounter = 0;
            WatchMotorTick(watch, state);
            if (step < 4) {
                EXPECT_FALSE(watch.blocked) << c.what << ": judged before the cycle ended";
            }
        }
        EXPECT_NEAR(watch.fieldAngle, kPeriod, 1e-12) << c.what;
        EXPECT_EQ(watch.blocked, c.blocked) << c.what;
        EXPECT_EQ(watch.blockedCycles, c.blocked ? 1 : 0) << c.what;
    }
}

TEST_F(WatchedRotor, AFieldJumpingBackRestartsTheCycleWithoutJudging) {
    // A switch between the modes reads the pattern position anew: here the field jumps a
    // whole period back while the rotor stands.
    SetCoils(state, EveryFourth(0));
    watch.fieldAngle = kPeriod + 0.01;
    watch.cycleFieldStart = 2 * kPeriod;
    WatchMotorTick(watch, state);
    EXPECT_FALSE(watch.blocked);
    EXPECT_EQ(watch.cycleFieldStart, watch.fieldAngle);
}

// Whole runs from the dialog's initial state.
struct RunCase {
    const char* name;
    int period;
    int strength;
    bool micro;
    std::int64_t lostWhileStarting; // by tick 200; -1: some
    bool slipsLater;                // loses more steps after tick 200
    bool blockedAtEnd;
};

std::ostream& operator<<(std::ostream& out, const RunCase& c) {
    return out << c.name;
}

class WatchedRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(WatchedRun, LosesStepsOnlyWhenTheRotorCannotFollow) {
    const RunCase& c = GetParam();
    phaseIndex = 0;
    MotorState state;
    InitMotorState(state);
    SetStepPeriod(state, c.period);
    state.magnetStrength = c.strength;
    state.microSteps = c.micro;
    MotorWatch watch;
    StartMotorWatch(watch, state);
    std::int64_t lostAt200 = 0;
    for (int tick = 1; tick <= 5000; ++tick) {
        SimulateTick(state);
        WatchMotorTick(watch, state);
        if (tick == 200)
            lostAt200 = watch.lostSteps;
    }
    if (c.lostWhileStarting < 0) {
        EXPECT_GT(lostAt200, 0);
    } else {
        EXPECT_EQ(lostAt200, c.lostWhileStarting);
    }
    EXPECT_EQ(watch.lostSteps > lostAt200, c.slipsLater) << watch.lostSteps << " lost";
    EXPECT_EQ(watch.blocked, c.blockedAtEnd);
    EXPECT_EQ(watch.stepsCommanded, 5000 / c.period);
    // The count agrees with how far the rotor ended up behind the field.
    EXPECT_EQ(watch.lostSteps, static_cast<std::int64_t>(std::floor(watch.lag / kPeriod + 0.5)));
    if (!c.slipsLater) {
        EXPECT_LT(watch.lag - watch.lostSteps * kPeriod, kPeriod / 2);
    }
}

// Period 3 at strength 1 only jitters while the field runs away; the default motor (10, 2)
// drops two periods back while it starts and then follows; micro steps follow from the
// start at both.
INSTANTIATE_TEST_SUITE_P(Runs, WatchedRun,
                         ::testing::Values(RunCase{"P3S1", 3, 1, false, -1, true, true},
                                           RunCase{"P3S1micro", 3, 1, true, -1, true, true},
                                           RunCase{"P10S2", 10, 2, false, 2, false, false},
                                           RunCase{"P10S2micro", 10, 2, true, 0, false, false},
                                           RunCase{"P5S2", 5, 2, false, 0, false, false},
                                           RunCase{"P3S5", 3, 5, false, 0, false, false}),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(RevolutionsPerMinute, OfOneTicksTurn) {
    // A whole turn every 500 ticks (one second) is 60 per minute.
    EXPECT_NEAR(RevolutionsPerMinute(2 * kPi / 500), 60.0, 1e-9);
    EXPECT_NEAR(RevolutionsPerMinute(-2 * kPi / 1000), -30.0, 1e-9);
}

} // namespace
