// stepper-trace: runs the motor model headless and writes a CSV trace of every tick to
// standard output; with --png, also a picture of the motor after the last tick, with --wmf and
// --pdf its drawing at scale, with --print that drawing on paper. Exit status 0 on success, 2
// for a bad command line, 1 when the trace, a picture or file cannot be written or the print
// fails (the files and the print queue are checked before the first tick). With --chart, strip
// charts of the whole run as a picture or on a page. With --curves, the characteristic curves
// instead of a trace.
#include "cmdline/CommandLine.h"
#include "display/document/PrintOutput.h"
#include "i18n/Language.h"
#include "motor/MotorCurves.h"
#include "motor/MotorRun.h"
#include "platform/gdi/OutputFile.h"
#include "platform/gdi/Texts.h"
#include "tools/CurvesOutput.h"
#include "tools/TraceCsvWriter.h"
#include "tools/TraceOptions.h"
#include "tools/TracePicture.h"
#include "tools/TraceRun.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr char kProgram[] = "stepper-trace";

// The picture and the drawing at scale, as the options ask; the first failure ends it.
PageSetup PageOf(const TraceOptions& options) {
    PageSetup page;
    page.paper = options.letter ? Paper::Letter : Paper::A4;
    page.landscape = options.landscape;
    return page;
}

// queue: the print queue found before the run.
int WriteDrawings(CDisplayDoc& doc, const TraceOptions& options, const std::string& queue) {
    // The view of a picture of that size is what the fit and the page's centre start from.
    doc.SetDeviceRect(0, 0, options.pictureWidth, options.pictureHeight);
    doc.printScaleMode = options.printScaleMode;
    doc.printScale = options.printScale;
    const PageSetup page = PageOf(options);
    std::string error;
    const bool ok =
        (options.pngPath.empty() ||
         WritePicture(doc, options.pictureWidth, options.pictureHeight, options.pngPath, error)) &&
        (options.wmfPath.empty() || WriteDrawingMetafile(doc, page, options.wmfPath, error)) &&
        (options.pdfPath.empty() || WriteDrawingPdf(doc, page, options.pdfPath, error));
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return kExitFailure;
    }
    if (options.print) {
        const PrintOutcome printed = PrintDrawing(doc, page, queue);
        if (!printed.Ok()) {
            std::fprintf(stderr, "%s: %s\n", kProgram, DescribePrintFault(printed).c_str());
            return kExitFailure;
        }
    }
    return kExitSuccess;
}

int Trace(const TraceOptions& options) {
    std::string error;
    for (const std::string* path :
         {&options.pngPath, &options.wmfPath, &options.pdfPath, &options.chartPath}) {
        if (!path->empty() && !OutputFile::Check(*path, error)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            return kExitFailure;
        }
    }
    // A print queue that is not there (or a server that does not answer) is found before
    // the work, not after it.
    std::string queue = options.printQueue;
    if (options.print) {
        const PrintOutcome found = FindPrintQueue(options.printQueue);
        if (!found.Ok()) {
            std::fprintf(stderr, "%s: %s\n", kProgram, DescribePrintFault(found).c_str());
            return kExitFailure;
        }
        queue = found.queue; // the default queue of now, not of the end of the run
    }
    const bool drawing = !options.pngPath.empty() || !options.wmfPath.empty() ||
                         !options.pdfPath.empty() || options.print;
    TraceCsvWriter writer(stdout);
    writer.WriteHeader();
    MotorRun run(TraceHistory(options.ticks));
    // The scene starts from the state the run starts from (the radii are all it reads).
    std::unique_ptr<TraceScene> scene;
    if (drawing) {
        scene = std::make_unique<TraceScene>(run.State());
    }
    RunTrace(options, run, [&](int tick, const MotorRun& after) {
        writer.WriteRow(tick, after.State(), after.LastResult(), after.Watch());
        if (scene) {
            scene->AfterTick(after.State(), after.LastResult());
        }
        return !writer.Failed(); // a failed output ends the run at once
    });
    if (!writer.Finish()) {
        ReportStandardOutputFailure(kProgram, writer.ErrorNumber());
        return kExitFailure;
    }
    const int drawn = scene ? WriteDrawings(scene->Document(), options, queue) : kExitSuccess;
    if (drawn != kExitSuccess || options.chartPath.empty()) {
        return drawn;
    }
    const ChartFormat format = ChartFormatOf(options.chartPath);
    if (!WriteTraceChart(run, options.ticks, options.chartWidth, options.chartHeight, format,
                         PageOf(options), options.printScaleMode, options.printScale,
                         options.chartPath, error)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return kExitFailure;
    }
    return kExitSuccess;
}

// The characteristic curves instead of a trace: every file is checked before the work.
int Curves(const TraceOptions& options) {
    std::string error;
    for (const std::string& path : options.curvesPaths) {
        if (!OutputFile::Check(path, error)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            return kExitFailure;
        }
    }
    const std::vector<CurveTask> tasks = CurveTasks(true, true);
    ProgressBar progress(stderr);
    const std::vector<CurvePoint> points =
        ComputeCurves(tasks, options.jobs > 0 ? options.jobs : MachineThreads(),
                      [&](std::size_t done) { progress.Show(done, tasks.size()); });
    progress.Finish();
    for (const std::string& path : options.curvesPaths) {
        if (!WriteCurves(points, CurvesFormatOf(path), options.chartWidth, options.chartHeight,
                         PageOf(options), options.printScaleMode, options.printScale, path,
                         error)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            return kExitFailure;
        }
    }
    return kExitSuccess;
}

} // namespace

int main(int argc, char** argv) {
    // The outputs' reasons go to standard error, in its language.
    SetTextTranslator([](const char* english) { return i18n::Console().Tr(english); });
    TraceOptions options;
    CommandLine line = TraceCommandLine(options);
    return RunCommandLine(line, argc, argv, [&options] {
        return options.curvesPaths.empty() ? Trace(options) : Curves(options);
    });
}
