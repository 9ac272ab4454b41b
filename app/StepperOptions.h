// Command line of the `stepper` program.
//
//   stepper                      the dialog in a window on the display
//   stepper --headless [--ticks N] [--screenshot FILE.png] [--chart FILE.png]
//                                the same dialog without a display, on virtual time, for N
//                                timer ticks (default 500, one second); then the dialog's
//                                client area is written as PNG when a file is named, and
//                                with --chart the chart window's (opened at the start)
//   stepper --stats              when the dialog ends, print ticks and paints per second
//   stepper --load L             a load torque on the motor from the start (and after R)
// Options are read by CommandLine (see there for the forms and the faults); --ticks,
// --screenshot and --chart need --headless.
#pragma once

#include "cmdline/CommandLine.h"

#include <string>

inline constexpr long kMaxHeadlessTicks = 10000000; // 20000 s of virtual time
inline constexpr long kDefaultHeadlessTicks = 500;

struct StepperOptions {
    bool headless = false;
    long ticks = kDefaultHeadlessTicks;
    std::string screenshot; // empty: none
    std::string chart;      // the chart window's picture, PNG; empty: none
    bool stats = false;
    double load = 0.0; // the motor's load torque, 0..MaxLoadTorque()
};

// The option table, storing into `options` (which must outlive it).
CommandLine StepperCommandLine(StepperOptions& options);

using StepperCommand = CommandLineOutcome;

struct StepperParseResult {
    StepperCommand command = StepperCommand::Run;
    StepperOptions options;
    std::string error;
};

// Reads a whole command line with StepperCommandLine.
StepperParseResult ParseStepperOptions(int argc, const char* const* argv);
