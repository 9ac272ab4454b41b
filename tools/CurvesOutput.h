// What stepper-trace --curves writes: the table of the characteristic curves as CSV, their
// picture in the format of the file's extension, and the progress bar on a terminal.
//
// The table: a header line, then one row per point in the table's order (full steps before
// micro steps, strength 1..5, period 3..50): mode (full or micro), strength, period, rate
// (steps per second), started (1 or 0), startLostSteps, pullInLoad, pullOutLoad. Doubles are
// written with 17 significant digits, so that a load read back is the very load probed.
#pragma once

#include "i18n/Language.h"
#include "motor/MotorCurves.h"
#include "platform/gdi/PrintPage.h"
#include "tools/TraceOptions.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

std::string CurvesCsv(const std::vector<CurvePoint>& points);

// Writes the table or the picture (a frame of width x height as PNG, or that frame on
// `page` as a metafile or a PDF page) to `path`; false with a one-line message.
bool WriteCurves(const std::vector<CurvePoint>& points, CurvesFormat format, int width, int height,
                 const PageSetup& page, int scaleMode, int scale, const std::string& path,
                 std::string& error);

// One line on a terminal, redrawn in place: a bar, the share done and the time left.
class ProgressBar {
public:
    // Draws nothing unless `out` is a terminal.
    explicit ProgressBar(std::FILE* out);
    void Show(std::size_t done, std::size_t total);
    // Clears the line.
    void Finish();

    // The line for a share done after `elapsed` seconds, in `language` (exposed for its test).
    static std::string Line(std::size_t done, std::size_t total, double elapsedSeconds,
                            const i18n::Language& language);

private:
    std::FILE* stream;
    bool terminal;
    std::chrono::steady_clock::time_point start;
};
