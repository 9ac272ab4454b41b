/*
 * Connects the trace tool to the drawing code: motor states or a run's history are recorded into a
 * display document, which is then written in the wanted format. TraceScene keeps one document and
 * updates it tick by tick, while WriteTraceChart makes a new one for each call. WriteChartDocument
 * is the common last step for strip charts and curve pictures.
 */
#include "tools/TracePicture.h"

#include "display/document/PrintOutput.h"
#include "motor/view/MotorChart.h"
#include "motor/view/MotorScene.h"
#include "platform/gdi/OutputFile.h"

TraceScene::TraceScene(const MotorState& initial) {
    BuildMotorScene(doc, initial);
}

// Changes the document built by the constructor in place, so Document() shows the state passed
// last.
void TraceScene::AfterTick(const MotorState& state, const TickResult& result) {
    UpdateMotorScene(doc, state, result, true);
}

MotorHistory TraceHistory(std::int64_t ticks) {
    // The fixed limit keeps memory bounded for long runs: 100000000 ticks in 4096 buckets means
    // over 24000 ticks per bucket on average.
    return MotorHistory::ForRun(ticks, kTraceChartBuckets);
}

bool WriteTraceChart(const MotorRun& run, std::int64_t spanTicks, int width, int height,
                     ChartFormat format, const PageSetup& page, int scaleMode, int scale,
                     const std::string& path, std::string& error) {
    error.clear();
    CDisplayDoc doc;
    const ChartFrame frame{static_cast<double>(width), static_cast<double>(height)};
    SetMotorChartView(doc, frame);
    // The curves are folded to the frame's pixel columns, so the view comes first.
    doc.SetDeviceRect(0, 0, width, height);
    RecordMotorChart(doc, frame, run.History(), spanTicks, run.Readout());
    // The scale travels inside the document, because WriteChartDocument takes no scale of its own.
    doc.printScaleMode = scaleMode;
    doc.printScale = scale;
    return WriteChartDocument(doc, format, width, height, page, path, error);
}

bool WriteChartDocument(CDisplayDoc& doc, ChartFormat format, int width, int height,
                        const PageSetup& page, const std::string& path, std::string& error) {
    // The size matters for PNG alone; the two page formats take their layout from `page`.
    switch (format) {
    case ChartFormat::Png:
        return WritePicture(doc, width, height, path, error);
    case ChartFormat::Wmf:
        return WriteDrawingMetafile(doc, page, path, error);
    case ChartFormat::Pdf:
        return WriteDrawingPdf(doc, page, path, error);
    case ChartFormat::None:
        break;
    }
    // Reached for None, so an unsuitable file name gives a message and no file.
    error = QuotedPath(path) + ": not a chart format (.png, .wmf, .pdf)";
    return false;
}

std::shared_ptr<PixelSurface> RenderPicture(CDisplayDoc& doc, int width, int height) {
    return RenderDrawing(doc, width, height);
}

bool WritePicture(CDisplayDoc& doc, int width, int height, const std::string& path,
                  std::string& error) {
    error.clear();
    return WriteDrawingPng(doc, width, height, path, error);
}
