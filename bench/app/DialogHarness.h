// The real stepper dialog on the headless presenter, for benchmarks: InsideDialog runs `body`
// once from inside the dialog's modal loop (when the dialog first waits for input), then
// closes the dialog through its close box and takes the window system down again.
#pragma once

#include "app/CStepperDlg.h"
#include "app/StepperResources.h"
#include "platform/screen/HeadlessPresenter.h"
#include "platform/screen/WindowSession.h"
#include "platform/window/Presenter.h"
#include "platform/window/Window.h"

template <typename Body> void InsideDialog(Body&& body) {
    HeadlessSession session;
    RegisterStepperResources();
    CStepperDlg dialog;
    bool ran = false;
    session.GetPresenter().SetIdleHook([&](HeadlessPresenter& p, std::int64_t) {
        if (ran)
            return;
        ran = true;
        body(dialog);
        InputEvent close;
        close.kind = InputKind::Close;
        close.window = dialog.m_hWnd;
        p.Inject(close);
    });
    dialog.DoModal();
}
