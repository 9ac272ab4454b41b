// stepper-trace: runs the motor model headless and writes a CSV trace of every tick to
// standard output; with --png, also a picture of the motor after the last tick. Exit status 0
// on success, 2 for a bad command line, 1 when the trace or the picture cannot be written
// (the picture's file is checked before the first tick).
#include "cmdline/CommandLine.h"
#include "motor/MotorModel.h"
#include "platform/gdi/OutputFile.h"
#include "tools/TraceCsvWriter.h"
#include "tools/TraceOptions.h"
#include "tools/TracePicture.h"
#include "tools/TraceRun.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr char PROGRAM[] = "stepper-trace";

int Trace(const TraceOptions& options) {
    std::string error;
    if (!options.pngPath.empty() && !OutputFile::Check(options.pngPath, error)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return kExitFailure;
    }
    TraceCsvWriter writer(stdout);
    writer.WriteHeader();
    MotorState state;
    // The scene starts from the state the run starts from (the radii are all it reads).
    std::unique_ptr<TraceScene> scene;
    if (!options.pngPath.empty()) {
        MotorState initial;
        InitMotorState(initial);
        scene = std::make_unique<TraceScene>(initial);
    }
    RunTrace(options, state,
             [&writer, &scene](int tick, const MotorState& after, const TickResult& result) {
                 writer.WriteRow(tick, after, result);
                 if (scene) {
                     scene->AfterTick(after, result);
                 }
                 return !writer.Failed(); // a failed output ends the run at once
             });
    if (!writer.Finish()) {
        ReportStandardOutputFailure(PROGRAM, writer.ErrorNumber());
        return kExitFailure;
    }
    if (scene && !WritePicture(scene->Document(), options.pictureWidth, options.pictureHeight,
                               options.pngPath, error)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace

int main(int argc, char** argv) {
    TraceOptions options;
    CommandLine line = TraceCommandLine(options);
    return RunCommandLine(line, argc, argv, [&options] { return Trace(options); });
}
