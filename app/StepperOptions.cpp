/*
 * Turns the program's arguments into a StepperOptions. ParseStepperOptions owns the result and has
 * StepperCommandLine build a table whose entries write straight into result.options while Parse
 * reads the arguments. Each value is checked by its own entry; a rule between options waits for
 * the Finally step. Texts for the terminal come from i18n::Console().
 */
#include "app/StepperOptions.h"
#include "i18n/Language.h"

#include "motor/MotorCurves.h"

CommandLine StepperCommandLine(StepperOptions& o) {
    const i18n::Language& text = i18n::Console();
    CommandLine line("stepper",
                     text.Tr("Usage: stepper [--load L] [--stats]\n"
                             "       stepper --headless [--ticks N] [--screenshot FILE.png] "
                             "[--chart FILE.png] [--load L] [--stats]"),
                     text.Tr("Shows the stepper motor simulation in a window."));
    line.Flag("--headless", text.Tr("run without a display, on virtual time"), o.headless)
        .Integer("--ticks", "N", 1, kMaxHeadlessTicks,
                 text.TrF("headless: timer ticks to run (default %s)",
                          {std::to_string(kDefaultHeadlessTicks)}),
                 o.ticks)
        .Text("--screenshot", "FILE",
              text.Tr("headless: write the dialog's picture to FILE as PNG"), o.screenshot)
        .Custom("--chart", "FILE.png", text.Tr("FILE must be a file name ending in .png"),
                text.Tr("headless: open the chart window at the start and write its picture "
                        "to FILE after the last tick"),
                false,
                [&o](std::string_view v) {
                    // The name is stored before it is tested, so a refused one stays in o.chart;
                    // look at the outcome before using the options.
                    o.chart = v;
                    return CommandLine::TextValueFits(v) &&
                           CommandLine::LowerCaseExtension(v) == ".png";
                })
        .Custom("--load", "L",
                text.TrF("L must be a decimal number from 0 to %s", {MaxLoadTorqueText()}),
                text.Tr("load torque on the motor against the pattern's direction (default 0)"),
                false,
                [&o](std::string_view v) {
                    return CommandLine::ReadDecimal(v, 0.0, MaxLoadTorque(), o.load);
                })
        .Flag("--stats", text.Tr("when the dialog ends, print ticks and paints per second"),
              o.stats)
        .Finally([&o, &text](CommandLine& all) {
            // Tested once the line is read, because --headless may follow the option that needs
            // it, as in `--ticks 5 --headless`. When several offend, the first in this list is
            // named.
            for (const char* name : {"--ticks", "--screenshot", "--chart"}) {
                if (!o.headless && all.Given(name)) {
                    return all.Fail(text.TrF("%s works only with --headless", {name}));
                }
            }
            return CommandLineOutcome::Run;
        });
    return line;
}

StepperParseResult ParseStepperOptions(int argc, const char* const* argv) {
    StepperParseResult result;
    // result comes first so that it outlives the table, whose entries refer to its options.
    CommandLine line = StepperCommandLine(result.options);
    result.command = line.Parse(argc, argv);
    result.error = line.Error();
    return result;
}
