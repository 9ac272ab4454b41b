// Command line of the stepper-trace tool: what to simulate and how to report it.
//
// TraceCommandLine is the option table; reading a command line with it fills `options`. On top
// of each option's own range, a tick named by --micro-from or --set-period must lie within the
// run, --size needs --png or --chart, and --print-scale, --paper and --landscape need --wmf,
// --pdf, --print or a --chart file of a page format (.wmf, .pdf). --curves takes the place of
// the trace: it goes with --jobs, --size and the page's options only, and --jobs needs it.
// To add an option, give it a field here and a line in the table.
#pragma once

#include "cmdline/CommandLine.h"

#include <string>
#include <vector>

inline constexpr int kTraceMaxTicks = 100000000;
// The sides of the --png picture, in pixels.
inline constexpr int kTraceMinSide = 16;
inline constexpr int kTraceMaxSide = 8192;
// The largest denominator of a fixed print scale.
inline constexpr int kTraceMaxPrintScale = 1000000;
inline constexpr int kTraceMaxJobs = 1024;

// SetStepPeriod(period) before the given tick (ticks count from 1).
struct PeriodChange {
    int tick = 1;
    int period = 10;
};

// The load torque from the given tick on (set before it).
struct LoadChange {
    int tick = 1;
    double load = 0.0;
};

// The formats of a --curves file, by its extension.
enum class CurvesFormat { None, Csv, Png, Wmf, Pdf };
CurvesFormat CurvesFormatOf(const std::string& path);

struct TraceOptions {
    int ticks = 1000;                        // ticks to simulate, 1..TRACE_MAX_TICKS
    int period = 10;                         // step period set before the first tick, 3..50
    int strength = 2;                        // magnetStrength, 1..5
    int microFrom = 0;                       // micro steps switched on before this tick; 0: never
    std::vector<PeriodChange> periodChanges; // in tick order, same-tick ones as given
    double load = 0.0;                       // loadTorque before the first tick, 0..max
    std::vector<LoadChange> loadChanges;     // in tick order, same-tick ones as given
    // The characteristic curves instead of a trace: each file the table (.csv) or its
    // picture (.png, .wmf, .pdf); computed on `jobs` threads (0: one per core).
    std::vector<std::string> curvesPaths;
    int jobs = 0;
    std::string pngPath;    // picture of the motor after the last tick; "": none
    int pictureWidth = 510; // pixels, TRACE_MIN_SIDE..TRACE_MAX_SIDE
    int pictureHeight = 382;
    bool pictureSizeGiven = false; // --size was given (it needs --png or --chart)
    // Strip charts of the whole run after the last tick, in the format of the file's
    // extension: a picture (.png) of chartWidth x chartHeight, or that frame laid out on a
    // page (.wmf, .pdf). "": none.
    std::string chartPath;
    int chartWidth = 720; // --size sets both pictures' sizes
    int chartHeight = 480;
    // The drawing at scale after the last tick: as a metafile, as a PDF page, to a print queue.
    std::string wmfPath; // "": none
    std::string pdfPath;
    bool print = false;
    std::string printQueue; // "": the default queue
    int printScaleMode = 0; // 0 fit to the page, 1 the smallest standard scale that fits, 2 fixed
    int printScale = 1;     // the fixed scale's denominator, 1..TRACE_MAX_PRINT_SCALE
    bool letter = false;    // Letter paper instead of A4
    bool landscape = false;
};

enum class ChartFormat { None, Png, Wmf, Pdf };
// The format a chart file's extension names (any case); None for any other name, and for a
// name that only starts with a dot (".png").
ChartFormat ChartFormatOf(const std::string& path);

// The option table, storing into `options` (which must outlive it).
CommandLine TraceCommandLine(TraceOptions& options);
