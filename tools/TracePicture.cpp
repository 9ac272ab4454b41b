#include "tools/TracePicture.h"

#include "display/document/PrintOutput.h"
#include "motor/MotorScene.h"

TraceScene::TraceScene(const MotorState& initial) {
    BuildMotorScene(doc, initial);
}

void TraceScene::AfterTick(const MotorState& state, const TickResult& result) {
    UpdateMotorScene(doc, state, result, true);
}

TraceChart::TraceChart(std::int64_t ticks)
    : history(MotorHistory::ForRun(ticks, CHART_RUN_BUCKETS)), span(ticks) {}

void TraceChart::AfterTick(std::int64_t tick, const MotorState& state, const TickResult& result,
                           const MotorWatch& watch) {
    const ChartSample sample = MakeChartSample(state, result, watch);
    history.Add(tick, sample);
    readout = MakeChartReadout(state, watch, 0.0);
}

bool TraceChart::Write(int width, int height, ChartFormat format, const PageSetup& page,
                       int scaleMode, int scale, const std::string& path, std::string& error) {
    CDisplayDoc doc;
    const ChartFrame frame{static_cast<double>(width), static_cast<double>(height)};
    SetMotorChartView(doc, frame);
    // The curves are folded to the frame's pixel columns, so the view comes first.
    doc.SetDeviceRect(0, 0, width, height);
    // The mean over the last pattern step, as the speed chart's line shows it.
    readout.rpm = MeanRevolutionsPerMinute(history, readout.stepPeriod);
    RecordMotorChart(doc, frame, history, span, readout);
    doc.printScaleMode = scaleMode;
    doc.printScale = scale;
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
    error = path + ": not a chart format (.png, .wmf, .pdf)";
    return false;
}

std::shared_ptr<PixelSurface> RenderPicture(CDisplayDoc& doc, int width, int height) {
    return RenderDrawing(doc, width, height);
}

bool WritePicture(CDisplayDoc& doc, int width, int height, const std::string& path,
                  std::string& error) {
    return WriteDrawingPng(doc, width, height, path, error);
}
