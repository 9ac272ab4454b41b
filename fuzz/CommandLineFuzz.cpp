// libFuzzer target: command lines against the option tables of both programs, and against a
// table with one option of every kind that the command-line reader offers.
//
// The input's first byte picks the table; the rest, cut at each zero byte, is the argument
// list after the program's name. Whatever the outcome, a fault is one line that starts with
// the program's name and holds no control character, and help and version are text of lines.
// The sanitizers report any fault.
#include "app/StepperOptions.h"
#include "cmdline/CommandLine.h"
#include "tools/TraceOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// At most this many arguments: longer lists repeat what shorter ones reach.
constexpr std::size_t kMaxArguments = 64;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckOutcome(const CommandLine& line, CommandLineOutcome outcome) {
    if (outcome != CommandLineOutcome::Error) {
        return;
    }
    const std::string& error = line.Error();
    Require(error.rfind(line.Program() + ": ", 0) == 0);
    for (const char c : error) {
        const auto byte = static_cast<unsigned char>(c);
        Require(byte >= 0x20 && byte != 0x7F);
    }
}

struct EveryKind {
    bool flag = false;
    int count = 0;
    long big = 0;
    std::string text;
    bool optionalGiven = false;
    std::string optional;
    std::vector<std::string> pairs;
};

CommandLine EveryKindTable(EveryKind& o) {
    CommandLine line("fuzz", "Usage: fuzz [options]", "Every kind of option.");
    line.Flag("--flag", "a flag", o.flag)
        .Integer("--count", "N", -5, 5, "an int", o.count)
        .Integer("--big", "N", 0, 100000000000L, "a long", o.big)
        .Text("--text", "FILE", "a text", o.text)
        .OptionalText("--maybe", "NAME", "an optional text", o.optionalGiven, o.optional)
        .Custom("--pair", "A:B", "two integers A:B", "a pair", true,
                [&o](std::string_view value) {
                    const std::size_t colon = value.find(':');
                    long a = 0, b = 0;
                    if (colon == std::string_view::npos ||
                        !CommandLine::ReadInteger(value.substr(0, colon), 0, 99, a) ||
                        !CommandLine::ReadInteger(value.substr(colon + 1), 0, 99, b)) {
                        return false;
                    }
                    o.pairs.emplace_back(value);
                    return true;
                })
        .Finally([&o](CommandLine& all) {
            if (o.flag && o.count < 0) {
                return all.Fail("--flag needs a --count of 0 or more");
            }
            return CommandLineOutcome::Run;
        });
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::vector<std::string> arguments{"program"};
    std::string current;
    for (std::size_t i = 1; i < size && arguments.size() <= kMaxArguments; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (arguments.size() <= kMaxArguments) {
        arguments.push_back(current);
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
        // The helpers the tables build on, on every argument as well.
        long value = 0;
        CommandLine::ReadInteger(argument, -1000, 1000, value);
        CommandLine::LowerCaseExtension(argument);
        ChartFormatOf(argument);
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size());

    switch (data[0] % 3) {
    case 0: {
        StepperOptions options;
        CommandLine line = StepperCommandLine(options);
        CheckOutcome(line, line.Parse(argc, argv.data()));
        Require(!line.Help().empty());
        break;
    }
    case 1: {
        TraceOptions options;
        CommandLine line = TraceCommandLine(options);
        const CommandLineOutcome outcome = line.Parse(argc, argv.data());
        CheckOutcome(line, outcome);
        if (outcome == CommandLineOutcome::Run) {
            Require(options.ticks >= 1 && options.ticks <= kTraceMaxTicks);
            Require(options.microFrom >= 0 && options.microFrom <= options.ticks);
            for (const PeriodChange& change : options.periodChanges) {
                Require(change.tick >= 1 && change.tick <= options.ticks);
            }
        }
        Require(!line.Help().empty());
        break;
    }
    default: {
        EveryKind options;
        CommandLine line = EveryKindTable(options);
        CheckOutcome(line, line.Parse(argc, argv.data()));
        Require(!line.Help().empty());
        Require(!line.Version().empty() && line.Version().back() == '\n');
        break;
    }
    }
    return 0;
}
