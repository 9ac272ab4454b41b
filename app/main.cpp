// stepper: the stepper motor simulation, "Schrittmotor Simulation".
// Exit status 0 when the dialog was closed, 1 without a display or when the run or an output
// failed, 2 for a bad command line.
#include "app/CStepperApp.h"
#include "app/StepperOptions.h"
#include "app/StepperRun.h"
#include "i18n/Language.h"
#include "platform/screen/DisplayCheck.h"

#include <cstdio>

// The application object, made before main runs, as the framework expects.
CStepperApp theApp;

int main(int argc, char** argv) {
    StepperOptions options;
    CommandLine line = StepperCommandLine(options);
    return RunCommandLine(line, argc, argv, [&options] {
        if (!options.headless && !DisplayAvailable()) {
            const std::string why =
                i18n::Console().Tr("no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                                   "use --headless --screenshot FILE.png to run without one");
            std::fprintf(stderr, "stepper: %s\n", why.c_str());
            return kExitFailure;
        }
        theApp.startLoad = options.load;
        return RunStepper(options);
    });
}
