/*
 * Defines which options the tool takes, how their values are read and which combinations make
 * sense. TraceCommandLine builds the table, whose readers store into the caller's TraceOptions
 * through references. Rules that involve several options wait for CheckAgainstTicks, which is
 * registered as the final step because options may come in any order; it stops at the first broken
 * rule, and once all hold it sorts the scheduled changes by tick. CurvesFormatOf and ChartFormatOf
 * map file extensions to formats for the table, for these checks and for the code that writes the
 * files.
 */
#include "tools/TraceOptions.h"
#include "i18n/Language.h"

#include "motor/MotorCurves.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace {

// The message texts for --set-period spell out 3 and 50, so a change to these limits must be made
// there too.
constexpr int kMinPeriod = 3;
constexpr int kMaxPeriod = 50;
// Holds the untranslated text; the places that use it pass it through Tr, when the console's
// language is known.
constexpr const char* kTickOfRun = i18n::TrNoop("T must be a tick from 1 to the number of ticks");
// Options that --curves refuses. The names must match those in the table, and a new option that
// concerns a trace needs an entry here, or it would be accepted beside --curves without any effect
// on the curves.
constexpr const char* kTraceOnlyOptions[] = {
    "--ticks",    "--period", "--strength", "--micro-from", "--set-period", "--load",
    "--set-load", "--png",    "--chart",    "--wmf",        "--pdf",        "--print"};

// "T:VALUE": a tick of the run and a value that readValue takes.
template <typename ReadValue>
bool ReadScheduled(std::string_view text, int& tick, ReadValue&& readValue) {
    // Splits at the first colon: "120:8" gives tick 120 and hands "8" to readValue. Without a
    // colon the result is false and readValue isn't called. The tick is held to the general
    // maximum here, since the length of the run may not be known yet.
    const std::size_t colon = text.find(':');
    return colon != std::string_view::npos &&
           CommandLine::ReadInteger(text.substr(0, colon), 1, kTraceMaxTicks, tick) &&
           readValue(text.substr(colon + 1));
}

// Shared by --load and --set-load, so that both accept the same range.
bool ReadLoad(std::string_view text, double& load) {
    return CommandLine::ReadDecimal(text, 0.0, MaxLoadTorque(), load);
}

// Limits that depend on the number of ticks, checked once every option is known; the
// message gives the number actually in force.
CommandLineOutcome CheckAgainstTicks(CommandLine& line, TraceOptions& o) {
    const i18n::Language& text = i18n::Console();
    // With --ticks 500 this reads "T must be a tick from 1 to the number of ticks (500)", in the
    // console's language.
    const std::string limit = text.Tr(kTickOfRun) + " (" + std::to_string(o.ticks) + ")";
    // The last tick itself is allowed: in a run of 1000, 1000 passes and 1001 fails. The default
    // 0, for never, passes too, as a run has at least one tick.
    if (o.microFrom > o.ticks) {
        return line.Fail("--micro-from T: " +
                         text.TrF("got %s; %s", {std::to_string(o.microFrom), limit}));
    }
    // The list is still in command-line order here, so the message names the first offending
    // change as the user typed it.
    for (const PeriodChange& change : o.periodChanges) {
        if (change.tick > o.ticks) {
            return line.Fail("--set-period T:P: " +
                             text.TrF("got tick %s; %s and P an integer from 3 to 50",
                                      {std::to_string(change.tick), limit}));
        }
    }
    o.pictureSizeGiven = line.Given("--size");
    // A --curves file is enough to justify a size, whatever its format.
    if (o.pictureSizeGiven && o.pngPath.empty() && o.chartPath.empty() && o.curvesPaths.empty()) {
        return line.Fail(text.Tr("--size WxH: there is no picture to size; give --png FILE or "
                                 "--chart FILE as well"));
    }
    const bool pageOption =
        line.Given("--print-scale") || line.Given("--paper") || line.Given("--landscape");
    const ChartFormat chart = ChartFormatOf(o.chartPath);
    // Becomes true when at least one chart or curves file is laid out on a page. A .png or .csv
    // file has no page, so page options given with such files alone are refused below.
    bool chartPage = chart == ChartFormat::Wmf || chart == ChartFormat::Pdf;
    for (const std::string& path : o.curvesPaths) {
        const CurvesFormat format = CurvesFormatOf(path);
        chartPage = chartPage || format == CurvesFormat::Wmf || format == CurvesFormat::Pdf;
    }
    if (pageOption && o.wmfPath.empty() && o.pdfPath.empty() && !o.print && !chartPage) {
        return line.Fail(text.Tr("--print-scale, --paper and --landscape lay out a page; give "
                                 "--wmf FILE, --pdf FILE or --print as well, or a --chart FILE "
                                 "ending in .wmf or .pdf"));
    }
    for (const LoadChange& change : o.loadChanges) {
        if (change.tick > o.ticks) {
            return line.Fail("--set-load T:L: " +
                             text.TrF("got tick %s; %s and L a decimal number from 0 to %s",
                                      {std::to_string(change.tick), limit, MaxLoadTorqueText()}));
        }
    }
    // The curves replace the trace, so one trace option among the arguments is an error. When
    // several are given, the message names the one that comes first in kTraceOnlyOptions, not the
    // first one typed.
    if (!o.curvesPaths.empty()) {
        for (const char* name : kTraceOnlyOptions) {
            if (line.Given(name)) {
                return line.Fail("--curves FILE: " +
                                 text.TrF("%s belongs to a trace; the curves take only --jobs, "
                                          "--size, --paper, --landscape and --print-scale",
                                          {name}));
            }
        }
    } else if (line.Given("--jobs")) {
        // Reached when there is no --curves file; a trace doesn't use the number of threads.
        return line.Fail("--jobs N: " + text.Tr("there is nothing to share out; give --curves "
                                                "FILE as well"));
    }
    // A stable sort keeps changes for the same tick in the order given: 50:5, 20:8, 50:12 becomes
    // 20:8, 50:5, 50:12, so the later entry for tick 50 still comes last.
    std::stable_sort(o.periodChanges.begin(), o.periodChanges.end(),
                     [](const PeriodChange& a, const PeriodChange& b) { return a.tick < b.tick; });
    std::stable_sort(o.loadChanges.begin(), o.loadChanges.end(),
                     [](const LoadChange& a, const LoadChange& b) { return a.tick < b.tick; });
    return CommandLineOutcome::Run;
}

} // namespace

CurvesFormat CurvesFormatOf(const std::string& path) {
    // The table format exists for curves alone, so it is tested here and the picture formats are
    // left to ChartFormatOf. That keeps --chart from accepting .csv while both options agree on
    // the other extensions.
    if (CommandLine::LowerCaseExtension(path) == ".csv") {
        return CurvesFormat::Csv;
    }
    switch (ChartFormatOf(path)) {
    case ChartFormat::Png:
        return CurvesFormat::Png;
    case ChartFormat::Wmf:
        return CurvesFormat::Wmf;
    case ChartFormat::Pdf:
        return CurvesFormat::Pdf;
    case ChartFormat::None:
        break;
    }
    return CurvesFormat::None;
}

ChartFormat ChartFormatOf(const std::string& path) {
    // The extension arrives in lower case, so "run.PDF" is matched by the plain comparison with
    // ".pdf".
    const std::string extension = CommandLine::LowerCaseExtension(path);
    return extension == ".png"   ? ChartFormat::Png
           : extension == ".wmf" ? ChartFormat::Wmf
           : extension == ".pdf" ? ChartFormat::Pdf
                                 : ChartFormat::None;
}

// Builds the table without reading any arguments. In the Custom entries the flag after the help
// text is true for options that may be repeated; their readers append to a list, while the others
// overwrite a single field.
CommandLine TraceCommandLine(TraceOptions& o) {
    const i18n::Language& text = i18n::Console();
    CommandLine line(
        "stepper-trace", text.Tr("Usage: stepper-trace [options]"),
        text.Tr("Runs the motor model without a window and writes one CSV row per tick\n"
                "to standard output. Options (also accepted as --name=VALUE):"));
    line.Integer("--ticks", "N", 1, kTraceMaxTicks, text.Tr("ticks to simulate (default 1000)"),
                 o.ticks)
        .Integer("--period", "P", kMinPeriod, kMaxPeriod,
                 text.Tr("ticks per pattern step (default 10)"), o.period)
        .Integer("--strength", "S", 1, 5, text.Tr("strength of every coil (default 2)"), o.strength)
        .Custom("--micro-from", "T", text.Tr(kTickOfRun),
                text.Tr("switch to micro steps before tick T (default: full steps only)"), false,
                [&o](std::string_view v) {
                    // Checked against the general maximum here, because --ticks may still follow;
                    // CheckAgainstTicks compares it with the actual run.
                    return CommandLine::ReadInteger(v, 1, kTraceMaxTicks, o.microFrom);
                })
        .Custom("--set-period", "T:P",
                text.TrF("%s and P an integer from 3 to 50", {text.Tr(kTickOfRun)}),
                text.Tr("set the step period to P before tick T; may be repeated"), true,
                [&o](std::string_view v) {
                    // Read into a local first, so that a change with a bad tick or period never
                    // enters the list.
                    PeriodChange change;
                    return ReadScheduled(v, change.tick,
                                         [&](std::string_view value) {
                                             return CommandLine::ReadInteger(
                                                 value, kMinPeriod, kMaxPeriod, change.period);
                                         }) &&
                           (o.periodChanges.push_back(change), true);
                })
        .Custom("--load", "L",
                text.TrF("L must be a decimal number from 0 to %s", {MaxLoadTorqueText()}),
                text.Tr("load torque against the pattern's direction from the first tick "
                        "(default 0)"),
                false, [&o](std::string_view v) { return ReadLoad(v, o.load); })
        .Custom("--set-load", "T:L",
                text.TrF("%s and L a decimal number from 0 to %s",
                         {text.Tr(kTickOfRun), MaxLoadTorqueText()}),
                text.Tr("set the load torque to L before tick T; may be repeated"), true,
                [&o](std::string_view v) {
                    // Works like --set-period: the comma expression appends the change and yields
                    // true, and it runs after both halves have been read successfully.
                    LoadChange change;
                    return ReadScheduled(v, change.tick,
                                         [&](std::string_view value) {
                                             return ReadLoad(value, change.load);
                                         }) &&
                           (o.loadChanges.push_back(change), true);
                })
        .Text("--png", "FILE",
              text.Tr("after the last tick, write the motor's picture to FILE as PNG"), o.pngPath)
        .Custom("--chart", "FILE", text.Tr("FILE must be a file name ending in .png, .wmf or .pdf"),
                text.Tr("after the last tick, write strip charts of the whole run to FILE, in the "
                        "format of its extension"),
                false,
                [&o](std::string_view v) {
                    // Stored before the check, since ChartFormatOf takes a std::string; a refused
                    // name therefore stays in the field, and the false result is what signals the
                    // error.
                    o.chartPath = v;
                    return CommandLine::TextValueFits(v) &&
                           ChartFormatOf(o.chartPath) != ChartFormat::None;
                })
        .Custom("--size", "WxH",
                text.Tr("W and H must be integers from 16 to 8192, written as WxH"),
                text.Tr("size of the --png picture (default 510x382) and of the --chart frame "
                        "(default 720x480) in pixels"),
                false,
                [&o](std::string_view v) {
                    // "800x600" splits into 800 and 600. The separator is a lower-case x, so
                    // "800X600" is refused.
                    const std::size_t x = v.find('x');
                    const bool ok = x != std::string_view::npos &&
                                    CommandLine::ReadInteger(v.substr(0, x), kTraceMinSide,
                                                             kTraceMaxSide, o.pictureWidth) &&
                                    CommandLine::ReadInteger(v.substr(x + 1), kTraceMinSide,
                                                             kTraceMaxSide, o.pictureHeight);
                    // One --size sets both pictures. Without the option this reader doesn't run,
                    // and the two keep their different defaults.
                    o.chartWidth = o.pictureWidth;
                    o.chartHeight = o.pictureHeight;
                    return ok;
                })
        .Text(
            "--wmf", "FILE",
            text.Tr("after the last tick, write the motor's drawing at scale to FILE as a Windows "
                    "metafile"),
            o.wmfPath)
        .Text("--pdf", "FILE",
              text.Tr(
                  "after the last tick, write the motor's drawing at scale to FILE as a PDF page"),
              o.pdfPath)
        .OptionalText("--print", "QUEUE",
                      text.Tr("after the last tick, print the drawing through CUPS (default queue "
                              "without QUEUE)"),
                      o.print, o.printQueue)
        .Custom(
            "--print-scale", "fit|auto|N",
            text.Tr("the scale must be fit, auto or an integer N from 1 to 1000000 (for 1 : N)"),
            text.Tr("fit the drawing to the page (default), the smallest standard scale that fits, "
                    "or 1 : N"),
            false,
            [&o](std::string_view v) {
                // "fit" stores mode 0 and "auto" mode 1, and printScale is left alone. A number
                // such as 50 stores mode 2 and printScale 50, meaning 1 : 50.
                if (v == "fit" || v == "auto") {
                    o.printScaleMode = v == "fit" ? 0 : 1;
                    return true;
                }
                o.printScaleMode = 2;
                return CommandLine::ReadInteger(v, 1, kTraceMaxPrintScale, o.printScale);
            })
        .Custom("--paper", "a4|letter", text.Tr("the paper must be a4 or letter"),
                text.Tr("paper size (default a4)"), false,
                [&o](std::string_view v) {
                    // Assigned for "a4" too, which sets it to false. The comparison is exact, so
                    // "A4" is refused.
                    o.letter = v == "letter";
                    return v == "a4" || v == "letter";
                })
        .Flag("--landscape", text.Tr("turn the page to landscape"), o.landscape)
        .Custom("--curves", "FILE",
                text.Tr("FILE must be a file name ending in .csv, .png, .wmf or .pdf"),
                text.Tr("instead of a trace, compute the characteristic curves and write their "
                        "table (.csv) or their picture (.png, .wmf, .pdf) to FILE; may be "
                        "repeated"),
                true,
                [&o](std::string_view v) {
                    // Appended before the check, as CurvesFormatOf needs the stored string; a name
                    // with an unknown extension stays in the list and is reported by the false
                    // result.
                    o.curvesPaths.emplace_back(v);
                    return CurvesFormatOf(o.curvesPaths.back()) != CurvesFormat::None;
                })
        .Integer("--jobs", "N", 1, kTraceMaxJobs,
                 text.Tr("threads for --curves (default: one per core)"), o.jobs)
        .Finally([&o](CommandLine& all) { return CheckAgainstTicks(all, o); });
    // The returned table still refers to `o`; its fields are complete, and its lists sorted, after
    // the final check has succeeded.
    return line;
}
