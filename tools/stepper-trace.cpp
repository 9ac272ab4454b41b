// stepper-trace: runs the motor model headless and writes a CSV trace of every tick to
// standard output; with --png, also a picture of the motor after the last tick. Exit status 0
// on success, 2 for a bad command line or a picture that cannot be written, 1 if the trace
// could not be written.
#include "motor/MotorModel.h"
#include "tools/TraceCsvWriter.h"
#include "tools/TraceOptions.h"
#include "tools/TracePicture.h"
#include "tools/TraceRun.h"

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    const TraceParseResult parsed = ParseTraceOptions(argc, argv);
    switch (parsed.command) {
    case TraceCommand::Error:
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    case TraceCommand::Help:
        std::fputs(TraceUsage().c_str(), stdout);
        return 0;
    case TraceCommand::Run:
        break;
    }
    const TraceOptions& options = parsed.options;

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
             });
    if (!writer.Finish()) {
        std::perror("stepper-trace: writing the trace failed");
        return 1;
    }
    if (scene) {
        std::string error;
        if (!WritePicture(scene->Document(), options.pictureWidth, options.pictureHeight,
                          options.pngPath, error)) {
            std::fprintf(stderr, "stepper-trace: %s\n", error.c_str());
            return 2;
        }
    }
    return 0;
}
