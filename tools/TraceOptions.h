// Command line of the stepper-trace tool: what to simulate and how to report it.
//
// ParseTraceOptions reads the arguments after the program name. Every option is accepted
// as "--name VALUE" and as "--name=VALUE"; values are decimal integers with no sign or
// spaces. On any fault the result carries one line (no newline) that names the option and
// the values it allows, and nothing else has happened. To add an option, give it a field
// here and an entry in the option table of TraceOptions.cpp; the help text follows the table.
#pragma once

#include <string>
#include <vector>

inline constexpr int TRACE_MAX_TICKS = 100000000;
// The sides of the --png picture, in pixels.
inline constexpr int TRACE_MIN_SIDE = 16;
inline constexpr int TRACE_MAX_SIDE = 8192;

// SetStepPeriod(period) before the given tick (ticks count from 1).
struct PeriodChange {
    int tick = 1;
    int period = 10;
};

struct TraceOptions {
    int ticks = 1000;                        // ticks to simulate, 1..TRACE_MAX_TICKS
    int period = 10;                         // step period set before the first tick, 3..50
    int strength = 2;                        // magnetStrength, 1..5
    int microFrom = 0;                       // micro steps switched on before this tick; 0: never
    std::vector<PeriodChange> periodChanges; // in tick order, same-tick ones as given
    std::string pngPath;                     // picture of the motor after the last tick; "": none
    int pictureWidth = 510;                  // pixels, TRACE_MIN_SIDE..TRACE_MAX_SIDE
    int pictureHeight = 382;
    bool pictureSizeGiven = false; // --size was given (it needs --png)
};

enum class TraceCommand {
    Run,   // simulate with `options`
    Help,  // print TraceUsage() and succeed
    Error, // print `error` and fail
};

struct TraceParseResult {
    TraceCommand command = TraceCommand::Run;
    TraceOptions options;
    std::string error;
};

TraceParseResult ParseTraceOptions(int argc, const char* const* argv);

// The option list for --help, one option per line, ending in a newline.
std::string TraceUsage();
