// The one window-manager state of the process, the clock and the presenter's reports.
#include "platform/window/WindowState.h"

#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/WaitSource.h"

// Holds the window manager's shared state as a function-local static, built on first use, and lets
// the rest of the code reach it through State(). Window handles are resolved here to records, and
// time is read here from a replaceable clock. Reports about a top-level window's position or
// minimised state update its record first and then send the matching message, so the window
// procedure already sees the new values.
WindowState& State() {
    static WindowState state;
    return state;
}

// The pointer belongs to the table and dies with its entry, so keep the handle across calls that
// can run a window procedure.
WindowRecord* FindWindow(HWND hwnd) {
    if (hwnd == nullptr)
        return nullptr;
    auto& windows = State().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

// Chooses on every call, so a clock installed later takes effect at once and passing null returns
// to the steady one.
Clock& WindowClock() {
    static SteadyClock steady;
    Clock* clock = State().clock;
    return clock ? *clock : steady;
}

Clock& GetWindowClock() {
    return WindowClock();
}
void SetWindowClock(Clock* clock) {
    State().clock = clock;
}
std::int64_t NowNs() {
    return WindowClock().Now();
}
// The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; compare times by
// unsigned subtraction.
DWORD NowMs() {
    return static_cast<DWORD>(NowNs() / kNsPerMs);
}
DWORD GetTickCount() {
    return NowMs();
}

void SetPresenter(Presenter* source) {
    State().source = source;
    SetAnyThreadWake(source);
}
Presenter* GetPresenter() {
    return State().source;
}

void SetTopLevelScreenPosition(HWND topLevel, POINT screenPoint) {
    WindowRecord* w = FindWindow(topLevel);
    if (!w || w->parent)
        return;
    const int width = RectWidth(w->rect);
    const int height = RectHeight(w->rect);
    w->rect = {screenPoint.x, screenPoint.y, screenPoint.x + width, screenPoint.y + height};
    // The size was kept: a 200 by 100 window sent to (30, 40) now has the rectangle {30, 40, 230,
    // 140}. Don't use w after this call.
    SendMessage(topLevel, WM_MOVE, 0, MAKELPARAM(screenPoint.x, screenPoint.y));
}

void SetTopLevelIconic(HWND topLevel, bool iconic) {
    WindowRecord* w = FindWindow(topLevel);
    if (!w || w->parent || w->iconic == iconic)
        return;
    w->iconic = iconic;
    const SIZE client = ClientSize(*w);
    SendMessage(topLevel, WM_SIZE, iconic ? SIZE_MINIMIZED : SIZE_RESTORED,
                MAKELPARAM(client.cx, client.cy));
    // Minimised, only the top-level window paints (its icon); restored, everything again.
    for (HWND h : PreOrder(topLevel))
        InvalidateClient(h, nullptr, true);
}

void ResetWindowSystem() {
    WindowState& s = State();
    // Copy first: destroying edits the list.
    const std::vector<HWND> tops = s.topLevels;
    // Newest first, so an owned window goes before its owner, which had to exist earlier.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        DestroyWindow(*it);
    // Cleared after the windows are gone, because their procedures may post while being destroyed.
    // The handle counter isn't reset, so old handles stay invalid.
    s.queue.clear();
    s.timers.clear();
    s.quitPosted = false;
    s.quitCode = 0;
    s.focus = s.capture = s.active = nullptr;
    for (bool& down : s.keyDown)
        down = false;
    s.scroll = ScrollTracking{};
    s.lastClick = ClickMemory{};
    s.cursorPos = POINT{};
}

// Kept outside WindowState, so ResetWindowSystem leaves the installed source in place.
static WaitSource*& InstalledWaitSource() {
    static WaitSource* source = nullptr;
    return source;
}
void SetWaitSource(WaitSource* source) {
    InstalledWaitSource() = source;
}
WaitSource* GetWaitSource() {
    return InstalledWaitSource();
}
