// stepper-trace on good command lines: its rows are the model's own numbers, bit for bit,
// and the scheduled changes land on the right tick.
#include "motor/MotorModel.h"
#include "motor/MotorWatch.h"
#include "tests/motor/MotorTestHelpers.h"
#include "tests/tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The first twelve columns are those that readers of older traces know, in their order.
constexpr char kHeader[] = "tick,phaseIndex,tickCounter,coils,forceX,forceY,tangentialX,"
                           "tangentialY,momentum,angularSpeed,rotorAngle,angleStep,"
                           "fieldAngle,lag,lostSteps";
// Columns 4 to 13 of a row, counted from zero: the eight from forceX to angleStep, then fieldAngle
// and lag. With the four columns before them and lostSteps after, that makes the 15 fields
// ParseRow insists on.
constexpr int kDoubleColumns = 10;

// Reference fills this struct by position, so the order of the members is part of its use; a new
// member has to be added there and in ParseRow and ExpectSameRows as well.
struct TraceRow {
    long tick = 0;
    long phase = 0;
    long tickCounter = 0;
    std::uint32_t coils = 0;
    // The tests address these by number: 6 is rotorAngle, 8 is fieldAngle and 9 is lag.
    double values[kDoubleColumns] = {}; // forceX .. angleStep, fieldAngle, lag
    long lostSteps = 0;
};

// Uses EXPECT rather than ASSERT because googletest's fatal checks need a function returning void.
// A line with the wrong number of fields therefore gives a failure and a row of zeros, and parsing
// goes on.
TraceRow ParseRow(const std::string& line) {
    TraceRow row;
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) {
        fields.push_back(field);
    }
    EXPECT_EQ(fields.size(), 15u) << line;
    if (fields.size() != 15) {
        return row;
    }
    // The generic `value` lets one lambda fill both the long members and the 32-bit coil mask.
    // Hexadecimal text has to be 0x and eight digits, as in 0x00000006; the prefix is skipped
    // because from_chars does not accept one. Requiring ptr to reach the end rejects trailing
    // characters.
    const auto parseLong = [&line](const std::string& text, int base, auto& value) {
        const char* first = text.data();
        if (base == 16) {
            EXPECT_EQ(text.substr(0, 2), "0x") << line;
            EXPECT_EQ(text.size(), 10u) << line;
            first += 2;
        }
        const auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), value, base);
        EXPECT_TRUE(ec == std::errc() && ptr == text.data() + text.size()) << line;
    };
    parseLong(fields[0], 10, row.tick);
    parseLong(fields[1], 10, row.phase);
    parseLong(fields[2], 10, row.tickCounter);
    parseLong(fields[3], 16, row.coils);
    parseLong(fields[14], 10, row.lostSteps);
    for (int i = 0; i < kDoubleColumns; ++i) {
        const std::string& text = fields[4 + i];
        // from_chars ignores the locale and rounds to the nearest double, so text written with
        // enough digits comes back as the identical value. The exact comparison in ExpectSameRows
        // relies on this.
        const auto [ptr, ec] =
            std::from_chars(text.data(), text.data() + text.size(), row.values[i]);
        EXPECT_TRUE(ec == std::errc() && ptr == text.data() + text.size()) << line;
    }
    return row;
}

std::vector<TraceRow> ParseTrace(const std::string& csv) {
    std::vector<TraceRow> rows;
    std::stringstream stream(csv);
    std::string line;
    std::getline(stream, line);
    EXPECT_EQ(line, kHeader);
    while (std::getline(stream, line)) {
        rows.push_back(ParseRow(line));
    }
    // getline returns an unterminated last line just like a finished one, so a trace cut off in
    // its last row would pass unnoticed without this check.
    EXPECT_TRUE(csv.empty() || csv.back() == '\n');
    return rows;
}

std::vector<TraceRow> RunAndParse(const std::vector<std::string>& args) {
    const ToolOutput output = RunTraceTool(args);
    EXPECT_EQ(output.exitCode, 0);
    EXPECT_EQ(output.err, "");
    return ParseTrace(output.out);
}

// The same run made here by calling the model; `beforeTick` makes the scheduled changes.
std::vector<TraceRow> Reference(int ticks,
                                const std::function<void(int, MotorState&)>& beforeTick) {
    // phaseIndex is not part of the state and outlives this call, so it is set back here;
    // otherwise a second reference run in the same process could start at the phase where the
    // first one ended.
    phaseIndex = 0;
    MotorState state;
    InitMotorState(state);
    MotorWatch watch;
    StartMotorWatch(watch, state);
    std::vector<TraceRow> rows;
    for (int tick = 1; tick <= ticks; ++tick) {
        // The order within a tick is fixed: the change, the simulation, then the watch. A change
        // made for tick 10 thus already shows in the row of tick 10, and fieldAngle and lag are
        // read after the watch has seen that tick.
        beforeTick(tick, state);
        const TickResult r = SimulateTick(state);
        WatchMotorTick(watch, state);
        rows.push_back({tick,
                        phaseIndex,
                        state.tickCounter,
                        CoilMask(state),
                        {state.force.x, state.force.y, r.tangentialForce.x, r.tangentialForce.y,
                         state.momentum, state.angularSpeed, state.rotorAngle, r.angleStep,
                         watch.fieldAngle, watch.lag},
                        static_cast<long>(watch.lostSteps)});
    }
    return rows;
}

// Compares without tolerance and stops at the first difference, since one deviating tick usually
// makes all later ones deviate too. The fatal checks leave only this function; the calling test
// carries on.
void ExpectSameRows(const std::vector<TraceRow>& actual, const std::vector<TraceRow>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const TraceRow& a = actual[i];
        const TraceRow& e = expected[i];
        ASSERT_EQ(a.tick, e.tick);
        ASSERT_EQ(a.phase, e.phase) << "tick " << e.tick;
        ASSERT_EQ(a.tickCounter, e.tickCounter) << "tick " << e.tick;
        ASSERT_EQ(a.coils, e.coils) << "tick " << e.tick;
        for (int v = 0; v < kDoubleColumns; ++v) {
            ASSERT_EQ(a.values[v], e.values[v]) << "tick " << e.tick << ", double column " << v;
        }
        ASSERT_EQ(a.lostSteps, e.lostSteps) << "tick " << e.tick;
    }
}

TEST(TraceTool, RowsAreTheModelsNumbersExactly) {
    const auto rows = RunAndParse({"--ticks", "400", "--period", "7", "--strength", "3"});
    ExpectSameRows(rows, Reference(400, [](int tick, MotorState& state) {
                       // Options that hold for the whole run are the same as changes made before
                       // the first tick.
                       if (tick == 1) {
                           SetStepPeriod(state, 7);
                           state.magnetStrength = 3;
                       }
                   }));
}

TEST(TraceTool, OneTickGivesTheFirstTickOfTheInitialState) {
    const auto rows = RunAndParse({"--ticks", "1"});
    ASSERT_EQ(rows.size(), 1u);
    const TraceRow& row = rows[0];
    EXPECT_EQ(row.tick, 1);
    EXPECT_EQ(row.phase, 0);
    EXPECT_EQ(row.tickCounter, 1);
    EXPECT_EQ(row.coils, 0x6u);
    // Fixed numbers, independent of Reference: a change in the model would move the tool and
    // Reference together and pass the other comparisons, but not this one. Only the first eight
    // double columns are covered.
    const double expected[8] = {6.19076,  16.33086, 0.0,       16.33086,
                                10.86002, 2.086002, 0.0104300, 0.0104300};
    for (int v = 0; v < 8; ++v) {
        // The relative part allows for the rounded literals, about 1.6e-5 for 16.33086; the
        // absolute part keeps the tolerance above zero for the expected 0.0.
        EXPECT_NEAR(row.values[v], expected[v], 1e-6 * std::abs(expected[v]) + 1e-12)
            << "double column " << v;
    }
}

TEST(TraceTool, DefaultsAndBothValueSpellings) {
    const ToolOutput plain = RunTraceTool({});
    EXPECT_EQ(ParseTrace(plain.out).size(), 1000u);
    // The empty change function leaves the state as InitMotorState made it, so this ties the
    // tool's defaults to the model's.
    ExpectSameRows(ParseTrace(plain.out), Reference(1000, [](int, MotorState&) {}));

    const ToolOutput separate = RunTraceTool({"--ticks", "25", "--strength", "4"});
    const ToolOutput joined = RunTraceTool({"--ticks=25", "--strength=4"});
    EXPECT_EQ(separate.exitCode, 0);
    EXPECT_EQ(separate.out, joined.out);
    EXPECT_EQ(ParseTrace(joined.out).size(), 25u);
}

TEST(TraceTool, MicroStepsStartBeforeTheGivenTick) {
    // The first pattern step is on tick 10: a micro step there energises coils 0+4j and
    // 1+4j (plus the initial coil 2); a full step coils 1+4j.
    const auto microAtTen = RunAndParse({"--ticks", "30", "--micro-from", "10"});
    // The counterpart run: its switch comes one tick after the first pattern step, so that step
    // must still be a full one.
    const auto microAtEleven = RunAndParse({"--ticks", "30", "--micro-from", "11"});
    ASSERT_EQ(microAtTen.size(), 30u);
    ASSERT_EQ(microAtEleven.size(), 30u);
    EXPECT_EQ(microAtTen[8].coils, 0x6u);
    // Rows count from zero, so index 9 is tick 10. Coils 0 and 1 of every group of four give
    // 0x33333333, and the initial coil 2 adds 0x4; the full step below gives 0x22222222 plus the
    // same 0x4.
    EXPECT_EQ(microAtTen[9].coils, 0x33333337u);
    EXPECT_EQ(microAtEleven[9].coils, 0x22222226u);
    ExpectSameRows(microAtTen, Reference(30, [](int tick, MotorState& state) {
                       if (tick == 10) {
                           state.microSteps = 1;
                       }
                   }));
}

TEST(TraceTool, PeriodChangesApplyBeforeTheirTick) {
    // Before tick 5 the counter is 4; period 3 pulls it back to 2, so tick 5 steps, and
    // from then on every third tick does.
    const auto rows = RunAndParse({"--ticks", "12", "--set-period", "5:3"});
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[3].phase, 0);
    EXPECT_EQ(rows[4].phase, 1);
    EXPECT_EQ(rows[4].tickCounter, 0);
    // Index 7 is tick 8 and index 10 is tick 11, three and six ticks after the step on tick 5.
    EXPECT_EQ(rows[7].phase, 2);
    EXPECT_EQ(rows[10].phase, 3);
    ExpectSameRows(rows, Reference(12, [](int tick, MotorState& state) {
                       if (tick == 5) {
                           SetStepPeriod(state, 3);
                       }
                   }));
}

TEST(TraceTool, PeriodChangesRunInTickOrderThenInTheOrderGiven) {
    // Same tick: 3 then 20 leaves the counter at 2 and no step; 20 then 3 steps at tick 5.
    EXPECT_EQ(RunAndParse({"--ticks=6", "--set-period=5:3", "--set-period=5:20"})[4].phase, 0);
    // The counter stands at 4 before tick 5. Period 20 leaves it there and period 3 then pulls it
    // to 2, so the tick brings it to 3 and steps. In the reverse order the counter also reaches 3,
    // but the period is 20 by then.
    EXPECT_EQ(RunAndParse({"--ticks=6", "--set-period=5:20", "--set-period=5:3"})[4].phase, 1);
    // A later tick given first still waits for its tick.
    const auto rows = RunAndParse({"--ticks=12", "--set-period=8:20", "--set-period=5:3"});
    EXPECT_EQ(rows[4].phase, 1);
    // Had period 3 stayed in force, ticks 8 and 11 would have stepped and the phase would be 3
    // here. It stays 1 because the change to 20 applies before tick 8.
    EXPECT_EQ(rows[10].phase, 1);
}

TEST(TraceTool, LostStepsColumnFollowsTheRotorsFallBehindTheField) {
    // Period 3 at strength 1: the field runs away from a rotor that only jitters, one period
    // every 12 ticks. The default motor drops two periods back while it starts, then follows.
    const auto slipping = RunAndParse({"--ticks", "5000", "--period", "3", "--strength", "1"});
    const auto following = RunAndParse({"--ticks", "5000"});
    ASSERT_EQ(slipping.size(), 5000u);
    ASSERT_EQ(following.size(), 5000u);
    // Pi / 4, the angle of one field period; lostSteps counts in this unit.
    const double period = std::acos(-1.0) / 4;
    const TraceRow& slipped = slipping.back();
    // One period every 12 ticks comes to about 416 in 5000 ticks, so 300 leaves room for the start
    // of the run.
    EXPECT_GT(slipped.lostSteps, 300);
    // Half a period of tolerance means that lostSteps must be the lag rounded to the nearest whole
    // period.
    EXPECT_NEAR(slipped.values[9], slipped.lostSteps * period, period / 2);
    // Index 199 is tick 200. The same count there and at tick 5000 shows that the start's two lost
    // periods are not followed by a lasting further loss.
    EXPECT_EQ(following[199].lostSteps, 2);
    EXPECT_EQ(following.back().lostSteps, 2);
    // The lag column is the field angle minus the rotor angle.
    for (const TraceRow& row : {slipped, following.back()}) {
        EXPECT_DOUBLE_EQ(row.values[9], row.values[8] - row.values[6]);
    }
}

// No load is no change at all: the same bytes as without the option, whichever way it is
// spelt. A load takes the same course as the model given that load before the tick named.
TEST(TraceTool, LoadZeroIsTheUnloadedTraceAndALoadStartsBeforeItsTick) {
    const ToolOutput plain = RunTraceTool({"--ticks", "3000", "--period", "12"});
    ASSERT_EQ(plain.exitCode, 0);
    // The last spelling schedules a zero load in mid-run, which checks that setting the value
    // already in force does not disturb the trace.
    for (const char* zero : {"--load=0", "--load=0.0", "--set-load=1:0", "--set-load=1500:0"}) {
        const ToolOutput loaded = RunTraceTool({"--ticks", "3000", "--period", "12", zero});
        EXPECT_EQ(loaded.exitCode, 0) << zero;
        // Compared inside EXPECT_TRUE so that a failure does not print two traces of 3000 rows.
        EXPECT_TRUE(loaded.out == plain.out) << zero;
    }
    // The change for tick 300 is given before the one for tick 200, so this run also covers the
    // sorting by tick. All three loads are exact in binary, so the literals below equal the parsed
    // text.
    const auto rows = RunAndParse(
        {"--ticks", "600", "--load", "0.5", "--set-load", "300:2.25", "--set-load", "200:1.5"});
    ExpectSameRows(rows, Reference(600, [](int tick, MotorState& state) {
                       if (tick == 1) {
                           state.loadTorque = 0.5;
                       }
                       if (tick == 200) {
                           state.loadTorque = 1.5;
                       }
                       if (tick == 300) {
                           state.loadTorque = 2.25;
                       }
                   }));
}

TEST(TraceTool, HelpListsTheOptions) {
    const ToolOutput output = RunTraceTool({"--help"});
    EXPECT_EQ(output.exitCode, 0);
    EXPECT_EQ(output.err, "");
    // Only the options listed here are looked for; a new one goes unchecked until it is added.
    for (const char* option :
         {"--ticks", "--period", "--strength", "--micro-from", "--set-period", "--help"}) {
        EXPECT_NE(output.out.find(option), std::string::npos) << option;
    }
}

TEST(TraceTool, StandardOutputThatFailsEndsTheRunAtOnce) {
    // A closed pipe with SIGPIPE ignored behaves as the closed descriptor does: writes fail.
    const struct {
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {{"--ticks", "100000000"}, "/dev/full"},
        {{"--ticks", "100000000"}, ""},
        {{"--help"}, "/dev/full"},
        {{"--help"}, ""},
        {{"--version"}, "/dev/full"},
        {{"-h"}, "/dev/full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + (*c.out != '\0' ? " > /dev/full" : " >&-"));
        // The limit of 10 seconds of processor time is what tests "at once": with the largest tick
        // count allowed, a tool that ignored failed writes would keep simulating until it was
        // stopped.
        const ToolOutput output = RunTraceTool(c.args, c.out, 10);
        EXPECT_EQ(output.exitCode, 1) << "-1: still writing after 10 s of processor time";
        // One line in total, so the failure is reported once and not again for each row or at the
        // final flush.
        EXPECT_EQ(std::count(output.err.begin(), output.err.end(), '\n'), 1) << output.err;
        EXPECT_NE(output.err.find("stepper-trace: cannot write to standard output"),
                  std::string::npos)
            << output.err;
    }
}

TEST(TraceTool, VersionIsOneLineAndHelpHasAShortName) {
    const ToolOutput version = RunTraceTool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.err, "");
    // STEPPER_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time. Comparing the whole output also rules out a second line.
    EXPECT_EQ(version.out, "stepper-trace " STEPPER_VERSION " (Schrittmotor Simulation)\n");
    const ToolOutput shortHelp = RunTraceTool({"-h"});
    EXPECT_EQ(shortHelp.exitCode, 0);
    EXPECT_EQ(shortHelp.out, RunTraceTool({"--help"}).out);
}

TEST(TraceTool, FailedWriteIsReported) {
    // A row takes at least 39 bytes, so this run has about 3.9 MB to write, and the device refuses
    // all of it.
    const ToolOutput output = RunTraceTool({"--ticks", "100000"}, "/dev/full");
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_NE(output.err.find("stepper-trace"), std::string::npos);
}

} // namespace
