// Runs the real stepper dialog (DoModal) on the headless presenter for tests, with a script.
//
// The script is a list of steps. Before every wait of the message loop that would block —
// all input handled, every paint done, the next tick not yet due — the next step runs, unless
// an earlier step asked to let some ticks pass first (WaitTicks). Steps look at the dialog and
// its back buffer and inject input; once the last step has run the dialog gets its close box.
// The window system, clock and presenter are set up for one run and torn down after it.
#pragma once

#include "app/CStepperDlg.h"
#include "platform/gdi/PixelSurface.h"
#include "platform/screen/HeadlessPresenter.h"
#include "platform/screen/WindowSession.h"
#include "tests/motor/MotorTestHelpers.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The window texts of a window's children, one a line: what a message box says.
std::string ChildWindowTexts(HWND window);

class DialogRun {
public:
    using Step = std::function<void(DialogRun&)>;

    DialogRun();
    ~DialogRun();

    // DoModal's result; the steps that did not run are counted in StepsLeft.
    INT_PTR Run(std::vector<Step> steps);
    std::size_t StepsLeft() const { return steps.size() - next; }

    CStepperDlg& Dialog() { return dialog; }
    HeadlessPresenter& Presenter() { return presenter; }
    HWND DialogWindow() const { return dialog.m_hWnd; }
    HWND Control(int id) const;
    // Ticks handled by the dialog since the run began.
    long long Ticks() const;
    void WaitTicks(int count);
    // For a step that waits for something another thread brings (a print job's box): true
    // when `ready`; else false, and the step runs again a few ticks later. After 30 s of real
    // time it fails the test instead, and the script goes on.
    bool Await(bool ready, const char* what);

    // Input, delivered before the next step runs. Points are the dialog's client coordinates.
    void Click(POINT point);
    void Press(POINT point);
    void Move(POINT point);
    void Release(POINT point);
    void Key(int virtualKey);
    void Type(char32_t character); // a typed character, as text input gives it
    void Close();
    // The centre of a control, and a point at `fraction` (0..1) along its width, in the
    // dialog's client coordinates.
    POINT CentreOf(int id) const;
    POINT AlongOf(int id, double fraction) const;

    // Pixels of the display control's client area in the dialog's back buffer.
    const PixelSurface& BackBuffer() const;
    int CountInDisplay(COLORREF colour) const;

private:
    void Post(InputEvent event);
    void OnIdle();

    // The resources are registered before the dialog object is made (its constructor loads
    // the icon); the session outlives the dialog.
    struct Resources {
        Resources();
    };

    HeadlessSession session;
    HeadlessPresenter& presenter;
    Resources resources;
    CStepperDlg dialog;
    std::vector<Step> steps;
    std::size_t next = 0;
    long long waitUntil = 0;
    std::optional<std::chrono::steady_clock::time_point> awaitingSince;
    bool closed = false;
};
