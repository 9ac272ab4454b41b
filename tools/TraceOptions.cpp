#include "tools/TraceOptions.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace {

constexpr int MIN_PERIOD = 3;
constexpr int MAX_PERIOD = 50;
constexpr int MIN_STRENGTH = 1;
constexpr int MAX_STRENGTH = 5;
constexpr std::string_view PROGRAM = "stepper-trace";

bool ParseInt(std::string_view text, int low, int high, int& value) {
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (text.empty() || ec != std::errc() || ptr != end || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

// One option of the command line. `store` checks and keeps a value, returning false for
// a value outside `allowed`. The one entry without a value name is --help.
struct OptionSpec {
    std::string_view name;
    std::string_view valueName;
    std::string_view allowed;
    std::string_view help;
    bool repeatable;
    bool (*store)(std::string_view value, TraceOptions& options);
};

const OptionSpec OPTIONS[] = {
    {"--ticks", "N", "N must be an integer from 1 to 100000000", "ticks to simulate (default 1000)",
     false,
     [](std::string_view v, TraceOptions& o) { return ParseInt(v, 1, TRACE_MAX_TICKS, o.ticks); }},
    {"--period", "P", "P must be an integer from 3 to 50", "ticks per pattern step (default 10)",
     false,
     [](std::string_view v, TraceOptions& o) {
         return ParseInt(v, MIN_PERIOD, MAX_PERIOD, o.period);
     }},
    {"--strength", "S", "S must be an integer from 1 to 5", "strength of every coil (default 2)",
     false,
     [](std::string_view v, TraceOptions& o) {
         return ParseInt(v, MIN_STRENGTH, MAX_STRENGTH, o.strength);
     }},
    {"--micro-from", "T", "T must be a tick from 1 to the number of ticks",
     "switch to micro steps before tick T (default: full steps throughout)", false,
     [](std::string_view v, TraceOptions& o) {
         return ParseInt(v, 1, TRACE_MAX_TICKS, o.microFrom);
     }},
    {"--set-period", "T:P",
     "T must be a tick from 1 to the number of ticks and P an integer from 3 to 50",
     "set the step period to P before tick T; may be repeated", true,
     [](std::string_view v, TraceOptions& o) {
         const std::size_t colon = v.find(':');
         PeriodChange change;
         if (colon == std::string_view::npos ||
             !ParseInt(v.substr(0, colon), 1, TRACE_MAX_TICKS, change.tick) ||
             !ParseInt(v.substr(colon + 1), MIN_PERIOD, MAX_PERIOD, change.period)) {
             return false;
         }
         o.periodChanges.push_back(change);
         return true;
     }},
    {"--png", "FILE", "FILE must be a file name",
     "after the last tick, write the motor's picture to FILE as PNG", false,
     [](std::string_view v, TraceOptions& o) {
         o.pngPath = v;
         return !v.empty();
     }},
    {"--size", "WxH", "W and H must be integers from 16 to 8192, written as WxH",
     "size of the --png picture in pixels (default 510x382)", false,
     [](std::string_view v, TraceOptions& o) {
         const std::size_t x = v.find('x');
         o.pictureSizeGiven = true;
         return x != std::string_view::npos &&
                ParseInt(v.substr(0, x), TRACE_MIN_SIDE, TRACE_MAX_SIDE, o.pictureWidth) &&
                ParseInt(v.substr(x + 1), TRACE_MIN_SIDE, TRACE_MAX_SIDE, o.pictureHeight);
     }},
    {"--help", "", "", "print this list and exit", true, nullptr},
};

constexpr std::size_t OPTION_COUNT = std::size(OPTIONS);

// An argument echoed in a message stays on one line and within reason.
std::string Printable(std::string_view text) {
    constexpr std::size_t LIMIT = 60;
    std::string out;
    for (const char c : text.substr(0, LIMIT)) {
        out += (c >= 0x20 && c != 0x7f) ? c : '?';
    }
    if (text.size() > LIMIT) {
        out += "...";
    }
    return out;
}

std::string Usage(const OptionSpec& spec) {
    std::string text(spec.name);
    if (!spec.valueName.empty()) {
        text += ' ';
        text += spec.valueName;
    }
    return text;
}

TraceParseResult Fail(std::string message) {
    TraceParseResult result;
    result.command = TraceCommand::Error;
    result.error = std::string(PROGRAM) + ": " + std::move(message);
    return result;
}

std::string ValueFault(const OptionSpec& spec, std::string_view what) {
    return Usage(spec) + ": " + std::string(what) + "; " + std::string(spec.allowed);
}

std::string KnownOptions() {
    std::string list;
    for (const OptionSpec& spec : OPTIONS) {
        list += list.empty() ? "" : ", ";
        list += Usage(spec);
    }
    return list;
}

// Limits that depend on the number of ticks, checked once every option is known; the
// message gives the number actually in force.
TraceParseResult CheckAgainstTicks(TraceParseResult result, const OptionSpec& microSpec,
                                   const OptionSpec& periodSpec) {
    const TraceOptions& o = result.options;
    const auto fault = [&o](const OptionSpec& spec, const std::string& what) {
        constexpr std::string_view TICKS = "the number of ticks";
        std::string message = ValueFault(spec, what);
        message.insert(message.find(TICKS) + TICKS.size(), " (" + std::to_string(o.ticks) + ")");
        return Fail(message);
    };
    if (o.microFrom > o.ticks) {
        return fault(microSpec, "got " + std::to_string(o.microFrom));
    }
    for (const PeriodChange& change : o.periodChanges) {
        if (change.tick > o.ticks) {
            return fault(periodSpec, "got tick " + std::to_string(change.tick));
        }
    }
    if (o.pictureSizeGiven && o.pngPath.empty()) {
        return Fail("--size WxH: there is no picture to size; give --png FILE as well");
    }
    std::stable_sort(result.options.periodChanges.begin(), result.options.periodChanges.end(),
                     [](const PeriodChange& a, const PeriodChange& b) { return a.tick < b.tick; });
    return result;
}

const OptionSpec& Spec(std::string_view name) {
    return *std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                         [name](const OptionSpec& spec) { return spec.name == name; });
}

} // namespace

TraceParseResult ParseTraceOptions(int argc, const char* const* argv) {
    TraceParseResult result;
    bool seen[OPTION_COUNT] = {};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const auto* spec = std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                                        [name](const OptionSpec& s) { return s.name == name; });
        if (spec == std::end(OPTIONS)) {
            return Fail("unknown option '" + Printable(arg) + "'; the options are " +
                        KnownOptions());
        }
        bool& wasSeen = seen[spec - std::begin(OPTIONS)];
        if (wasSeen && !spec->repeatable) {
            return Fail(ValueFault(*spec, "given more than once"));
        }
        wasSeen = true;

        if (spec->valueName.empty()) {
            if (equals != std::string_view::npos) {
                return Fail(std::string(spec->name) + " takes no value, got '" + Printable(arg) +
                            "'");
            }
            result.command = TraceCommand::Help;
            return result;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return Fail(ValueFault(*spec, "the value is missing"));
        }
        if (!spec->store(value, result.options)) {
            return Fail(ValueFault(*spec, "got '" + Printable(value) + "'"));
        }
    }
    return CheckAgainstTicks(std::move(result), Spec("--micro-from"), Spec("--set-period"));
}

std::string TraceUsage() {
    std::string text = "Usage: stepper-trace [options]\n"
                       "Runs the motor model without a window and writes one CSV row per tick\n"
                       "to standard output. Options (also accepted as --name=VALUE):\n";
    for (const OptionSpec& spec : OPTIONS) {
        std::string line = "  " + Usage(spec);
        line.resize(std::max<std::size_t>(line.size() + 2, 22), ' ');
        line += spec.help;
        if (!spec.allowed.empty()) {
            line += "; " + std::string(spec.allowed);
        }
        text += line + "\n";
    }
    return text;
}
