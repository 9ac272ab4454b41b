// Runs the built stepper-trace program with given arguments and collects what it printed.
#pragma once

#include "tests/support/Process.h"

#include <string>
#include <vector>

using ToolOutput = ProcessResult;

// `stdoutPath`, when given, receives standard output instead of a temporary file (which is
// then not read back); an empty one starts the program with standard output closed. With
// `cpuSeconds`, a program still busy after that much processor time is killed (exitCode -1):
// a bound for runs that must stop early, far above what they take when they do.
ToolOutput RunTraceTool(const std::vector<std::string>& args, const char* stdoutPath = nullptr,
                        int cpuSeconds = 0);
