// Runs the built stepper-trace program with given arguments and collects what it printed.
#pragma once

#include <string>
#include <vector>

struct ToolOutput {
    int exitCode = -1; // -1 if the program did not exit normally
    std::string out;
    std::string err;
};

// `stdoutPath`, when given, receives standard output instead of a temporary file (which is
// then not read back).
ToolOutput RunTraceTool(const std::vector<std::string>& args, const char* stdoutPath = nullptr);
