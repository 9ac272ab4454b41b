// stepper: the stepper motor simulation, "Schrittmotor Simulation".
// Exit status 0 when the dialog was closed, 1 without a display or when the run failed,
// 2 for a bad command line.
#include "app/CStepperApp.h"
#include "app/StepperOptions.h"
#include "app/StepperRun.h"
#include "platform/screen/DisplayCheck.h"

#include <cstdio>

// The application object, made before main runs, as the framework expects.
CStepperApp theApp;

int main(int argc, char** argv) {
    const StepperParseResult parsed = ParseStepperOptions(argc, argv);
    switch (parsed.command) {
    case StepperCommand::Error:
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    case StepperCommand::Help:
        std::fputs(StepperUsage().c_str(), stdout);
        return 0;
    case StepperCommand::Run:
        break;
    }
    if (!parsed.options.headless && !DisplayAvailable()) {
        std::fprintf(stderr, "stepper: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                             "use --headless --screenshot FILE.png to run without one\n");
        return 1;
    }
    return RunStepper(parsed.options);
}
