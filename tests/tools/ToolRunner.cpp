/*
 * Turns the arguments into a ProcessRun and runs the program at STEPPER_TRACE_PATH with it.
 */
#include "tests/tools/ToolRunner.h"

ToolOutput RunTraceTool(const std::vector<std::string>& args, const char* stdoutPath,
                        int cpuSeconds) {
    ProcessRun how;
    if (stdoutPath != nullptr) {
        how.stdoutPath = stdoutPath;
        // Null leaves both output fields at their defaults.
        how.closeStdout = *stdoutPath == '\0';
    }
    how.cpuSeconds = cpuSeconds;
    return RunProcess(STEPPER_TRACE_PATH, args, how);
}
