// Runs the stepper application (AfxWinMain with CStepperApp) on a presenter.
//
// On screen: the SDL presenter on the steady clock. Headless: the headless presenter on a
// virtual clock; once the dialog has handled `ticks` simulation ticks and painted them, the
// client area is written to the screenshot file (when one is named) and the dialog is closed
// through its close box; a screenshot file that cannot be written fails before the first
// tick. With `stats`, the ticks and paints per second are printed to standard output when
// the dialog has ended. The result is the process exit status: 0, or 1
// when the display or the screenshot failed (with one line on stderr).
#pragma once

#include "app/StepperOptions.h"

int RunStepper(const StepperOptions& options);
