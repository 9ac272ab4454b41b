// The picture of the motor that stepper-trace writes with --png, and the charts of --chart.
//
// TraceScene records the motor scene into its own document as the dialog does: the static
// picture once (BuildMotorScene, before the first tick), then the moving parts after every
// tick with the force lines shown. RenderPicture paints a document the way the display
// control paints itself -- device rectangle set to the size, filled with the window colour
// (white), pen 0/0/0 selected, DrawDocument -- into a 32-bit surface of width x height pixels.
#pragma once

#include "display/document/CDisplayDoc.h"
#include "motor/MotorModel.h"
#include "motor/MotorRun.h"
#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/PrintPage.h"
#include "tools/TraceOptions.h"

#include <memory>
#include <string>

class TraceScene {
public:
    explicit TraceScene(const MotorState& initial);
    void AfterTick(const MotorState& state, const TickResult& result);
    CDisplayDoc& Document() { return doc; }

private:
    CDisplayDoc doc;
};

// The strip charts that stepper-trace writes with --chart: the whole run, kept in a history of
// at most TRACE_CHART_BUCKETS buckets, recorded after the last tick over the run's whole span.
inline constexpr int kTraceChartBuckets = 4096;

// What a trace of `ticks` ticks keeps for its charts.
MotorHistory TraceHistory(std::int64_t ticks);

// Records the charts of `run` over `spanTicks` for a frame of width x height and writes them:
// as a picture of that size (as WritePicture does), or that frame drawn on `page` at the print
// scale given (scaleMode and scale as the document's printScaleMode and printScale) as a
// metafile or a PDF page.
bool WriteTraceChart(const MotorRun& run, std::int64_t spanTicks, int width, int height,
                     ChartFormat format, const PageSetup& page, int scaleMode, int scale,
                     const std::string& path, std::string& error);

// The pixels of the bitmap drawn on (shared, not copied); null when no bitmap of that size
// can be made (a side below 1 or above 16384, more than 2^26 pixels).
std::shared_ptr<PixelSurface> RenderPicture(CDisplayDoc& doc, int width, int height);

// Writes a chart recorded for a frame of width x height in `format`: a picture of that
// size, or the frame on `page` as a metafile or a PDF page (the document's print scale
// applies). False with a one-line message.
bool WriteChartDocument(CDisplayDoc& doc, ChartFormat format, int width, int height,
                        const PageSetup& page, const std::string& path, std::string& error);

// Renders and writes a PNG (through a temporary file, so a failure leaves no partial file).
// False with a one-line message naming the file when it cannot be written.
bool WritePicture(CDisplayDoc& doc, int width, int height, const std::string& path,
                  std::string& error);
