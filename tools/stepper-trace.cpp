// stepper-trace: runs the motor model headless and writes a CSV trace of every tick to
// standard output. Exit status 0 on success, 2 for a bad command line, 1 if the output
// could not be written.
#include "motor/MotorModel.h"
#include "tools/TraceCsvWriter.h"
#include "tools/TraceOptions.h"
#include "tools/TraceRun.h"

#include <cstdio>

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

    TraceCsvWriter writer(stdout);
    writer.WriteHeader();
    MotorState state;
    RunTrace(parsed.options, state,
             [&writer](int tick, const MotorState& after, const TickResult& result) {
                 writer.WriteRow(tick, after, result);
             });
    if (!writer.Finish()) {
        std::perror("stepper-trace: writing the trace failed");
        return 1;
    }
    return 0;
}
