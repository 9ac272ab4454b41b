// stepper-trace on bad command lines: exit status 2, nothing on standard output, and one
// line on standard error that names the option and what it allows.
#include "tests/tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Feeds rejected command lines to the trace tool, one run per case, and checks how it refuses
// them. Each case pairs an argument list with two pieces of text that the error message has to
// contain; the instantiation at the end supplies the cases to a single parameterised test body.
// Range texts that several cases share are constants, so a reworded message is followed in one
// place. The remaining helpers only serve googletest, which prints a case when it fails and needs
// a distinct name for each one.
struct BadCase {
    std::vector<std::string> args;
    std::string option;  // must appear in the message
    std::string allowed; // must appear too
};

// googletest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of BadCase; otherwise a failing case is shown as raw bytes. The brackets make blanks and
// argument borders visible: {"--ticks", " 5"} prints as [--ticks][ 5].
void PrintTo(const BadCase& c, std::ostream* os) {
    for (const std::string& arg : c.args) {
        *os << '[' << arg << ']';
    }
}

class TraceOptionError : public ::testing::TestWithParam<BadCase> {};

TEST_P(TraceOptionError, OneLineNamingTheOptionAndExitTwo) {
    const BadCase& c = GetParam();
    const ToolOutput output = RunTraceTool(c.args);
    EXPECT_EQ(output.exitCode, 2);
    EXPECT_EQ(output.out, "");
    // Exactly one newline, which the next check places at the very end, means one complete line.
    // The case "10\nmore" depends on this: a message that echoed the argument raw would count two.
    EXPECT_EQ(std::count(output.err.begin(), output.err.end(), '\n'), 1) << output.err;
    EXPECT_EQ(output.err.back(), '\n');
    // Both texts are matched as substrings, so a case may give just a fragment, such as "(10)",
    // and the rest of the wording stays free.
    EXPECT_NE(output.err.find(c.option), std::string::npos) << output.err;
    EXPECT_NE(output.err.find(c.allowed), std::string::npos) << output.err;
}

const char kTicks[] = "1 to 100000000";
const char kPeriod[] = "3 to 50";
const char kStrength[] = "1 to 5";
// Expected when the tick is out of range by itself, as 0 is. Cases whose tick lies beyond the run
// look for the run's length instead: "(10)" after --ticks 10, "(1000)" when no --ticks is given.
const char kTickOfRun[] = "1 to the number of ticks";
const char kLoad[] = "a decimal number from 0 to 21.70";

// Many values sit just outside a limit: 0 and 100000001 ticks, period 2 and 51, load 21.71, and a
// chart name of 4092 + 4 = 4096 bytes against 4095 allowed. In a TICK:VALUE pair the expected text
// tells which half is at fault: "0:5" asks for the tick range, "5:2" for the period range. An
// option given twice is refused even when both values are good and equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, TraceOptionError,
    ::testing::Values(
        BadCase{{"--ticks", "0"}, "--ticks", kTicks},
        BadCase{{"--ticks", "100000001"}, "--ticks", kTicks},
        BadCase{{"--ticks", "-5"}, "--ticks", kTicks},
        BadCase{{"--ticks", "+5"}, "--ticks", kTicks},
        BadCase{{"--ticks", "5x"}, "--ticks", kTicks},
        BadCase{{"--ticks", " 5"}, "--ticks", kTicks},
        BadCase{{"--ticks", "99999999999999999999"}, "--ticks", kTicks},
        BadCase{{"--ticks"}, "--ticks", kTicks}, BadCase{{"--ticks="}, "--ticks", kTicks},
        BadCase{{"--ticks", "10\nmore"}, "--ticks", kTicks},
        BadCase{{"--ticks", "5", "--ticks=6"}, "--ticks", kTicks},
        BadCase{{"--period", "2"}, "--period", kPeriod},
        BadCase{{"--period=51"}, "--period", kPeriod},
        BadCase{{"--period", "1e1"}, "--period", kPeriod},
        BadCase{{"--period", "5", "--period", "5"}, "--period", kPeriod},
        BadCase{{"--strength", "0"}, "--strength", kStrength},
        BadCase{{"--strength", "6"}, "--strength", kStrength},
        BadCase{{"--micro-from", "0"}, "--micro-from", kTickOfRun},
        BadCase{{"--ticks", "10", "--micro-from", "11"}, "--micro-from", "(10)"},
        BadCase{{"--micro-from", "1001"}, "--micro-from", "(1000)"},
        BadCase{{"--micro-from", "3", "--micro-from", "4"}, "--micro-from", kTickOfRun},
        BadCase{{"--set-period", "5"}, "--set-period", kPeriod},
        BadCase{{"--set-period", "0:5"}, "--set-period", kTickOfRun},
        BadCase{{"--set-period", "5:2"}, "--set-period", kPeriod},
        BadCase{{"--set-period=5:51"}, "--set-period", kPeriod},
        BadCase{{"--set-period", "5:"}, "--set-period", kPeriod},
        BadCase{{"--set-period", ":5"}, "--set-period", kPeriod},
        BadCase{{"--set-period", "5:6:7"}, "--set-period", kPeriod},
        BadCase{{"--ticks", "10", "--set-period", "11:5"}, "--set-period", "(10)"},
        BadCase{{"--bogus"}, "--bogus", "--ticks N"},
        BadCase{{"trace.csv"}, "trace.csv", "--ticks N"}, BadCase{{"-t", "5"}, "-t", "--ticks N"},
        BadCase{{"--help=yes"}, "--help", "takes no value"},
        BadCase{{"--wmf", "m.wmf", "--print-scale", "0"}, "--print-scale", "fit, auto or"},
        BadCase{{"--pdf", "m.pdf", "--print-scale", "1:50"}, "--print-scale", "1 to 1000000"},
        BadCase{{"--pdf", "m.pdf", "--print-scale=1000001"}, "--print-scale", "1 to 1000000"},
        BadCase{{"--pdf", "m.pdf", "--paper", "a5"}, "--paper", "a4 or letter"},
        BadCase{{"--pdf", "m.pdf", "--landscape=yes"}, "--landscape", "takes no value"},
        BadCase{{"--wmf="}, "--wmf", "1 to 4095 bytes"},
        BadCase{{"--pdf"}, "--pdf", "1 to 4095 bytes"},
        BadCase{{"--chart", std::string(4092, 'c') + ".png"}, "--chart", "ending in .png, .wmf"},
        BadCase{{"--chart", "c.svg"}, "--chart", "ending in .png, .wmf or .pdf"},
        BadCase{{"--print-scale", "auto"}, "--print-scale", "--wmf FILE, --pdf FILE or --print"},
        BadCase{{"--landscape"}, "--landscape", "--wmf FILE, --pdf FILE or --print"},
        BadCase{{"--load", "-1"}, "--load", kLoad}, BadCase{{"--load", "21.71"}, "--load", kLoad},
        BadCase{{"--load", "nan"}, "--load", kLoad}, BadCase{{"--load", "1,5"}, "--load", kLoad},
        BadCase{{"--load", "1", "--load", "2"}, "--load", kLoad},
        BadCase{{"--set-load", "5"}, "--set-load", kLoad},
        BadCase{{"--set-load", "0:1"}, "--set-load", kTickOfRun},
        BadCase{{"--set-load", "5:inf"}, "--set-load", kLoad},
        BadCase{{"--ticks", "10", "--set-load", "11:1"}, "--set-load", "(10)"},
        BadCase{{"--curves", "c.txt"}, "--curves", ".csv, .png, .wmf or .pdf"},
        BadCase{{"--curves", "c.csv", "--period", "5"}, "--period", "take only --jobs"},
        BadCase{{"--curves", "c.csv", "--load", "1"}, "--load", "take only --jobs"},
        BadCase{{"--curves", "c.csv", "--jobs", "0"}, "--jobs", "1 to 1024"},
        BadCase{{"--jobs", "2"}, "--jobs", "give --curves FILE"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // Letters and digits of the arguments, made unique by the case number; cut so that
        // ctest's listing stays readable beside the 4 kB file name case.
        constexpr std::size_t kMaxArgChars = 24;
        // The index comes first because dropping punctuation makes arguments collide: "-5" and
        // "+5" give 2_ticks_5 and 3_ticks_5, which googletest would reject as duplicates without
        // the number.
        std::string name = std::to_string(info.index);
        for (const std::string& arg : info.param.args) {
            name += '_';
            std::size_t kept = 0;
            for (const char c : arg) {
                // The order of the two conditions matters: punctuation fails the first and so uses
                // up none of the 24 places, which are counted afresh for each argument. The cast
                // is needed because isalnum is undefined for negative char values.
                if (std::isalnum(static_cast<unsigned char>(c)) && kept++ < kMaxArgChars) {
                    name += c;
                }
            }
        }
        return name;
    });

} // namespace
