/*
 * Drives the modal dialog from inside its own message loop. DoModal blocks until the dialog
 * closes, so the script runs from the presenter's idle hook, at most one step a call. Steps inject
 * input through Post, and once they are used up the hook injects a single Close, which is what
 * normally lets Run return.
 */
#include "tests/app/DialogRun.h"

#include "app/RunStatistics.h"
#include "app/StepperIds.h"
#include "app/StepperResources.h"
#include "platform/window/Paint.h"
#include "platform/window/Presenter.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <stdexcept>

DialogRun::Resources::Resources() {
    RegisterStepperResources();
    // waitUntil starts at 0 too, so waits count from the start of this run.
    ResetSimulationTicks();
}

DialogRun::DialogRun() : presenter(session.GetPresenter()) {
    // The hook captures this, so the object must stay where it is while the session runs.
    presenter.SetIdleHook([this](HeadlessPresenter&, std::int64_t) { OnIdle(); });
}

DialogRun::~DialogRun() = default;

// Good for one call per object: closed and waitUntil are not reset here.
INT_PTR DialogRun::Run(std::vector<Step> script) {
    steps = std::move(script);
    next = 0;
    return dialog.DoModal();
}

void DialogRun::OnIdle() {
    if (Ticks() < waitUntil)
        return;
    if (next < steps.size()) {
        // next moves on before the step runs, because Await winds it back to repeat the step.
        Step step = steps[next++];
        step(*this);
        return;
    }
    if (!closed) {
        // Set first, so later idle calls do not inject a second Close.
        closed = true;
        Close();
    }
}

HWND DialogRun::Control(int id) const {
    return GetDlgItem(dialog.m_hWnd, id);
}

long long DialogRun::Ticks() const {
    return SimulationTicks();
}

void DialogRun::WaitTicks(int count) {
    // At tick 100, a count of 9 holds the next step back until tick 109.
    waitUntil = Ticks() + count;
}

// A step should return at once on false and call this once per run, since each retry takes next
// back by one.
bool DialogRun::Await(bool ready, const char* what) {
    const auto now = std::chrono::steady_clock::now();
    if (ready) {
        awaitingSince.reset();
        return true;
    }
    // The clock starts at the first failed try and is cleared on success, so each wait gets its
    // own 30 seconds.
    if (!awaitingSince)
        awaitingSince = now;
    if (now - *awaitingSince > std::chrono::seconds(30)) {
        ADD_FAILURE() << "waited 30 s for " << what;
        awaitingSince.reset();
        return false;
    }
    --next; // this step again
    WaitTicks(10);
    return false;
}

void DialogRun::Post(InputEvent event) {
    // Overwrites any window already set: input goes to the dialog, in its client coordinates, even
    // when meant for a control.
    event.window = dialog.m_hWnd;
    presenter.Inject(event);
}

void DialogRun::Press(POINT point) {
    InputEvent e;
    e.kind = InputKind::ButtonDown;
    e.point = point;
    Post(e);
}

void DialogRun::Move(POINT point) {
    InputEvent e;
    e.kind = InputKind::MouseMove;
    e.point = point;
    Post(e);
}

void DialogRun::Release(POINT point) {
    InputEvent e;
    e.kind = InputKind::ButtonUp;
    e.point = point;
    Post(e);
}

void DialogRun::Click(POINT point) {
    Move(point);
    Press(point);
    Release(point);
}

void DialogRun::Key(int virtualKey) {
    InputEvent down;
    down.kind = InputKind::KeyDown;
    down.virtualKey = virtualKey;
    Post(down);
    InputEvent up = down;
    up.kind = InputKind::KeyUp;
    Post(up);
}

void DialogRun::Type(char32_t character) {
    InputEvent e;
    e.kind = InputKind::Char;
    e.codePoint = character;
    Post(e);
}

void DialogRun::Close() {
    InputEvent e;
    e.kind = InputKind::Close;
    Post(e);
}

POINT DialogRun::AlongOf(int id, double fraction) const {
    RECT r{};
    GetWindowRect(Control(id), &r);
    // Screen coordinates at first: left 100, width 200 and fraction 0.25 give x = 150, halfway
    // down the control.
    POINT p{static_cast<LONG>(r.left + (r.right - r.left) * fraction), (r.top + r.bottom) / 2};
    ScreenToClient(dialog.m_hWnd, &p);
    return p;
}

POINT DialogRun::CentreOf(int id) const {
    return AlongOf(id, 0.5);
}

const PixelSurface& DialogRun::BackBuffer() const {
    const PixelSurface* buffer = GetBackBuffer(dialog.m_hWnd);
    if (!buffer)
        throw std::runtime_error("the dialog has no back buffer");
    return *buffer;
}

// The mask drops the top byte of the pixel, so `colour` must have a zero top byte to match. Points
// outside the buffer are skipped.
int DialogRun::CountInDisplay(COLORREF colour) const {
    RECT r{};
    GetWindowRect(Control(IDC_GRAPHIC), &r);
    POINT origin{r.left, r.top};
    ScreenToClient(dialog.m_hWnd, &origin);
    const PixelSurface& buffer = BackBuffer();
    int count = 0;
    for (int y = origin.y; y < origin.y + (r.bottom - r.top); ++y)
        for (int x = origin.x; x < origin.x + (r.right - r.left); ++x)
            if (buffer.Contains(x, y) && (ColorOf(buffer.Row(y)[x]) & 0xFFFFFF) == colour)
                ++count;
    return count;
}

std::string ChildWindowTexts(HWND window) {
    std::string text;
    // Visits direct children only; one without text still adds an empty line.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        text += GetWindowTextString(child) + "\n";
    }
    return text;
}
