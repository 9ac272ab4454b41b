// stepper-trace --curves: the table of the characteristic curves agrees with the trace of
// the same runs, names the known points as they are, and is the same for any number of
// threads.
#include "motor/MotorCurves.h"
#include "tests/support/Process.h"
#include "tests/tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string mode;
    int strength = 0;
    int period = 0;
    double rate = 0.0;
    int started = -1;
    long startLostSteps = -1;
    double pullInLoad = -1.0;
    double pullOutLoad = -1.0;
};

double ParseDouble(const std::string& text) {
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && ptr == text.data() + text.size()) << text;
    return value;
}

std::vector<Row> ParseTable(const std::string& csv) {
    std::stringstream stream(csv);
    std::string line;
    std::getline(stream, line);
    EXPECT_EQ(line, "mode,strength,period,rate,started,startLostSteps,pullInLoad,pullOutLoad");
    std::vector<Row> rows;
    while (std::getline(stream, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');) {
            f.push_back(field);
        }
        EXPECT_EQ(f.size(), 8u) << line;
        if (f.size() != 8) {
            continue;
        }
        rows.push_back({f[0], std::atoi(f[1].c_str()), std::atoi(f[2].c_str()), ParseDouble(f[3]),
                        std::atoi(f[4].c_str()), std::atol(f[5].c_str()), ParseDouble(f[6]),
                        ParseDouble(f[7])});
    }
    return rows;
}

// The lostSteps column of a trace, tick by tick (index 0 is tick 1).
std::vector<long> LostSteps(const std::vector<std::string>& args) {
    const ToolOutput output = RunTraceTool(args);
    EXPECT_EQ(output.exitCode, 0) << output.err;
    std::vector<long> lost;
    std::stringstream stream(output.out);
    std::string line;
    std::getline(stream, line);
    while (std::getline(stream, line)) {
        lost.push_back(std::atol(line.substr(line.rfind(',') + 1).c_str()));
    }
    return lost;
}

std::string Text(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The run a point's probes make, as a trace: the mode, period and strength from the start.
std::vector<std::string> RunOf(const Row& row, int ticks) {
    std::vector<std::string> args = {"--ticks",    std::to_string(ticks),
                                     "--period",   std::to_string(row.period),
                                     "--strength", std::to_string(row.strength)};
    if (row.mode == "micro") {
        args.insert(args.end(), {"--micro-from", "1"});
    }
    return args;
}

// Steps lost after the warm-up when the load L is set before the tick after it.
long LostUnderLoad(const Row& row, double load) {
    std::vector<std::string> args = RunOf(row, kCurveWarmUpTicks + kCurveRunTicks);
    args.insert(args.end(),
                {"--set-load", std::to_string(kCurveWarmUpTicks + 1) + ":" + Text(load)});
    const std::vector<long> lost = LostSteps(args);
    EXPECT_EQ(lost.size(), static_cast<std::size_t>(kCurveWarmUpTicks + kCurveRunTicks));
    return lost.empty() ? -1 : lost.back() - lost[kCurveWarmUpTicks - 1];
}

const Row* Find(const std::vector<Row>& rows, const char* mode, int strength, int period) {
    for (const Row& row : rows) {
        if (row.mode == mode && row.strength == strength && row.period == period) {
            return &row;
        }
    }
    return nullptr;
}

// A file that cannot be written fails at once, before any work, and the other files of the
// run are not written either.
TEST(CurvesTool, AnUnwritableFileFailsBeforeTheWork) {
    TempFile csv(".csv");
    const ToolOutput output = RunTraceTool(
        {"--curves", csv.Path(), "--curves", "/nonexistent-folder/curves.png"}, nullptr, 2);
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_EQ(output.out, "");
    EXPECT_NE(output.err.find("/nonexistent-folder/curves.png"), std::string::npos) << output.err;
    EXPECT_EQ(csv.Read(), "");
}

class CurvesTable : public ::testing::Test {
protected:
    // The whole table, computed once for the suite.
    static void SetUpTestSuite() {
        TempFile csv(".csv");
        const ToolOutput output = RunTraceTool({"--curves", csv.Path(), "--jobs", "8"});
        exitCode = output.exitCode;
        errors = output.err;
        bytes = csv.Read();
        rows = ParseTable(bytes);
    }

    static inline int exitCode = -1;
    static inline std::string errors;
    static inline std::string bytes;
    static inline std::vector<Row> rows;
};

TEST_F(CurvesTable, HasEveryModeStrengthAndPeriodOnceAndNothingOnAPipe) {
    EXPECT_EQ(exitCode, 0);
    // Standard error is no terminal here: no progress bar.
    EXPECT_EQ(errors, "");
    ASSERT_EQ(rows.size(), 2u * 5u * 48u);
    std::size_t i = 0;
    for (const char* mode : {"full", "micro"}) {
        for (int strength = 1; strength <= 5; ++strength) {
            for (int period = 3; period <= 50; ++period, ++i) {
                const Row& row = rows[i];
                EXPECT_EQ(row.mode, mode);
                EXPECT_EQ(row.strength, strength);
                EXPECT_EQ(row.period, period);
                EXPECT_EQ(row.rate, 500.0 / period);
                EXPECT_TRUE(row.started == 0 || row.started == 1);
                EXPECT_GE(row.pullOutLoad, 0.0);
                EXPECT_LE(row.pullOutLoad, HoldingTorque(strength));
                // Unstarted points carry no start load.
                if (row.started == 0) {
                    EXPECT_EQ(row.pullInLoad, 0.0);
                }
            }
        }
    }
}

TEST_F(CurvesTable, KnownPointsAreAsTheTraceShowsThem) {
    // Period 3 at strength 1 does not start: the trace slips past the start-up.
    const Row* weak = Find(rows, "full", 1, 3);
    ASSERT_NE(weak, nullptr);
    EXPECT_EQ(weak->started, 0);
    EXPECT_EQ(weak->pullInLoad, 0.0);
    const std::vector<long> slipping = LostSteps(RunOf(*weak, kCurveRunTicks));
    ASSERT_EQ(slipping.size(), static_cast<std::size_t>(kCurveRunTicks));
    EXPECT_GT(slipping.back(), slipping[StartUpTicks(3, false) - 1]);

    // The default motor starts after its two start-up slips and loses nothing more.
    const Row* standard = Find(rows, "full", 2, 10);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->started, 1);
    EXPECT_EQ(standard->startLostSteps, 2);
    const std::vector<long> following = LostSteps(RunOf(*standard, kCurveRunTicks));
    ASSERT_EQ(following.size(), static_cast<std::size_t>(kCurveRunTicks));
    EXPECT_EQ(following[StartUpTicks(10, false) - 1], 2);
    EXPECT_EQ(following.back(), 2);
    EXPECT_GT(standard->pullOutLoad, 0.0);

    // Resonance: strength 5 at period 20 keeps slipping with no load at all.
    const Row* resonant = Find(rows, "full", 5, 20);
    ASSERT_NE(resonant, nullptr);
    EXPECT_EQ(resonant->started, 0);
    EXPECT_EQ(resonant->pullOutLoad, 0.0);
}

// For a sample across the table: the trace, loaded after the warm-up just as the probes
// load it, carries the reported pull-out load without a slip and slips one grid step
// above it; a point that does not start slips in the trace, one that starts does not.
TEST_F(CurvesTable, SampleAgreesWithTheTraceOfTheSameRun) {
    ASSERT_EQ(rows.size(), 480u);
    for (std::size_t i = 5; i < rows.size(); i += 41) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.mode + " strength " + std::to_string(row.strength) + " period " +
                     std::to_string(row.period));
        const double step = LoadStep(row.strength);
        if (row.pullOutLoad > 0.0 || LostUnderLoad(row, 0.0) == 0) {
            EXPECT_EQ(LostUnderLoad(row, row.pullOutLoad), 0) << row.pullOutLoad;
            if (row.pullOutLoad < HoldingTorque(row.strength)) {
                EXPECT_GE(LostUnderLoad(row, row.pullOutLoad + step), 1) << row.pullOutLoad;
            }
        }
        const std::vector<long> start = LostSteps(RunOf(row, kCurveRunTicks));
        ASSERT_EQ(start.size(), static_cast<std::size_t>(kCurveRunTicks));
        const long startUp = start[StartUpTicks(row.period, row.mode == "micro") - 1];
        EXPECT_EQ(startUp, row.startLostSteps);
        EXPECT_EQ(start.back() == startUp, row.started == 1);
    }
}

// One thread, with standard error on a terminal (script(1) gives it one): the same bytes as
// eight threads, and a progress bar on the terminal that is cleared at the end.
TEST_F(CurvesTable, OneThreadGivesTheSameBytesAsEightAndShowsProgressOnATerminal) {
    TempFile csv(".csv");
    const std::string command =
        std::string("'") + STEPPER_TRACE_PATH + "' --curves '" + csv.Path() + "' --jobs 1";
    const ProcessResult output = RunProcess("/usr/bin/script", {"-qec", command, "/dev/null"}, {});
    EXPECT_EQ(output.exitCode, 0) << output.out << output.err;
    EXPECT_TRUE(csv.Read() == bytes);
    EXPECT_EQ(output.out.rfind("\r[", 0), 0u) << output.out.substr(0, 80);
    EXPECT_NE(output.out.find("] 100 %"), std::string::npos);
    const std::string cleared = "\r\033[K";
    ASSERT_GE(output.out.size(), cleared.size());
    EXPECT_EQ(output.out.substr(output.out.size() - cleared.size()), cleared);
}

} // namespace
