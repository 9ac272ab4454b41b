// CStepperApp: the application object. Its InitInstance runs the stepper dialog modally and
// returns FALSE, so the program ends when the dialog closes. The one global instance,
// theApp, lives beside main (app/main.cpp), so that tests can make their own.
#pragma once

#include "platform/framework/CWinApp.h"

class CStepperApp : public CWinApp {
public:
    CStepperApp() = default;
    BOOL InitInstance() override;

    // The motor's load torque from the start, and after R (stepper --load, ?load=).
    double startLoad = 0.0;

protected:
    DECLARE_MESSAGE_MAP()
};

extern CStepperApp theApp;
