// The window manager's view of a presenter: where input comes from and where pictures go.
//
// A presenter (the SDL window on screen, or the headless one) implements EventSource and is
// installed with SetEventSource. The window manager calls it:
//   - WaitEvents(deadline) whenever the queue is looked at: with a deadline in the past or
//     equal to now it only polls (every GetMessage/PeekMessage does this, so input is read
//     even while timers keep the loop busy); otherwise it blocks until input arrives or the
//     window clock reaches the deadline, with sub-millisecond precision (kNoDeadline: no
//     timer is armed, wait for input only). It hands input over with PostInput before it
//     returns; it may also return early with nothing. A headless source on a VirtualClock
//     moves the clock to the deadline instead of blocking.
//   - BackBufferChanged after a part of a top-level window's back buffer was drawn
//     (GetBackBuffer in Paint.h gives the pixels). The presenter copies what changed to the
//     screen when it likes: it may gather several changes and copy them at the display's
//     rate from inside WaitEvents; it never draws into the back buffer.
//   - PaintDueNs(topLevel) before the window manager hands out WM_PAINT for a window of that
//     top-level window's tree: the earliest time at which a paint would still be shown (a
//     presenter that shows frames at the display's rate answers with the next frame, and with
//     kNoDeadline while it holds a frame not yet shown). Until then the tree's paints wait,
//     and the wait for events includes that time. A presenter that answers kNoDeadline must
//     return from WaitEvents once it has shown the frame. UpdateWindow paints at once anyway.
//     The default, 0, paints as soon as nothing else waits.
//   - PaintJoinsTimerNs: a held paint waits instead for a timer due at most this much after
//     its time, so that one wake-up serves both (the default, 0: it never does).
//   - TopLevelChanged when a top-level window appears, changes or goes away.
//   - SetCursorShape after SetCursor (the IDC_ value of a standard cursor; 0: hide the pointer).
//   - WarpPointer after SetCursorPos (screen coordinates).
// The presenter tells the window manager about the screen with SetTopLevelScreenPosition,
// SetTopLevelIconic (and the drawing layer's SetScreenInfo). Nothing here is thread-safe: all calls
// on the one user-interface thread.
#pragma once

#include "platform/window/Clock.h"
#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <limits>

inline constexpr std::int64_t kNoDeadline = std::numeric_limits<std::int64_t>::max();

enum class TopLevelChange {
    Shown,             // became visible: open/show the screen window, client size = back buffer
    Hidden,            // became invisible
    Resized,           // client size (and back buffer) changed
    TextChanged,       // the title (GetWindowTextString)
    IconChanged,       // WM_SETICON stored a new icon (SendMessage WM_GETICON, GetIconImage)
    MinimizeRequested, // ShowWindow(SW_MINIMIZE); answer with SetTopLevelIconic when done
    RestoreRequested,  // ShowWindow(SW_RESTORE)
    Destroyed,         // the handle is stale from now on
    Activated,         // became the active window: give it the window system's keyboard focus
};

class EventSource {
public:
    virtual ~EventSource() = default;
    virtual void WaitEvents(std::int64_t deadlineNs) = 0;
    virtual void BackBufferChanged(HWND topLevel, const RECT& dirty) = 0;
    virtual std::int64_t PaintDueNs(HWND /*topLevel*/) { return 0; }
    virtual std::int64_t PaintJoinsTimerNs() { return 0; }
    virtual void TopLevelChanged(HWND topLevel, TopLevelChange change) = 0;
    virtual void SetCursorShape(int standardCursorId) = 0;
    virtual void WarpPointer(POINT screenPoint) = 0;
};

enum class InputKind {
    MouseMove,  // window, point
    ButtonDown, // window, point, button (double clicks are detected by the window manager)
    ButtonUp,   // window, point, button
    Wheel,      // window, point, wheelDelta
    KeyDown,    // virtualKey, repeat (goes to the focus window, else the active window)
    KeyUp,      // virtualKey
    Char,       // codePoint: text typed, one Unicode character (goes with the focus)
    Close,      // window: the close box (WM_SYSCOMMAND SC_CLOSE to it)
    Focus,      // window: the window system gave it the keyboard focus (activates it)
};

enum class MouseButton { Left, Right, Middle };

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    HWND window = nullptr; // the top-level window the input arrived in
    POINT point{};         // client coordinates of `window`
    MouseButton button = MouseButton::Left;
    int wheelDelta = 0;  // WHEEL_DELTA (120) per notch, positive away from the user
    int virtualKey = 0;  // VK_ code
    bool repeat = false; // auto-repeat of a held key
    char32_t codePoint = 0;
};

// Queues input. Routing to a window (capture, hit testing, focus) happens when the message
// is taken from the queue. Mouse input for a stale window is dropped. The modifier keys of
// KeyDown/KeyUp and the mouse buttons update GetKeyState and the MK_ flags.
void PostInput(const InputEvent& event);

// Not owned; null uninstalls. Without a source, waiting sleeps (steady clock) or jumps
// (VirtualClock) to the next timer deadline.
void SetEventSource(EventSource* source);
EventSource* GetEventSource();
// Not owned; null selects the machine's steady clock. Set it before windows exist.
void SetWindowClock(Clock* clock);
Clock& GetWindowClock();

// Presenter reports. Screen position of a top-level window's client origin (sends WM_MOVE).
void SetTopLevelScreenPosition(HWND topLevel, POINT screenPoint);
// How late the presenter's wake-ups end, lately (0 by default and on a virtual clock, at most
// kMaxTimerLeadNs): timers are handed out this long before their deadlines, so that a wait
// for one that ends late by about as much hands it out on time, without spinning on the clock.
inline constexpr std::int64_t kMaxTimerLeadNs = kNsPerMs / 2;
void SetTimerLead(std::int64_t ns);
// Minimised or restored: IsIconic follows, WM_SIZE (SIZE_MINIMIZED / SIZE_RESTORED with the
// client size) is sent, and the window is invalidated with erase so that it repaints.
void SetTopLevelIconic(HWND topLevel, bool iconic);

// Destroys every window, empties the queue, drops timers, focus, capture and the quit flag;
// classes and icons stay. For tests and for a presenter that shuts down.
void ResetWindowSystem();
