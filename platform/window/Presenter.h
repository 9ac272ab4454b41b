// Presenter: what the window manager runs on. A presenter brings the input in, takes the
// pictures out, and paces both: it alone decides when a frame may be painted and when a timer
// is to be handed out (how early, to make up for how late its wake-ups end). The window
// manager knows its timers' deadlines and which windows need painting, asks the presenter the
// one question of pacing (NextDeadlineNs), and waits as long as the answers allow.
//
// A presenter (the SDL window on screen, the headless one, the canvas of a web page) is
// installed with SetPresenter. Every call comes on the one user-interface thread but one
// (WakeFromAnyThread). The window manager calls:
//
//   WaitEvents(deadline)  whenever the queue is looked at. A deadline at or before now: poll
//       only, and return at once (every GetMessage and PeekMessage does this, so that input is
//       read while timers keep the loop busy). Otherwise block until input arrives or the
//       window clock reaches the deadline, as precisely as the presenter can (kNoDeadline: no
//       timer armed, wait for input only); it may return early with nothing. Input is handed
//       over with PostInput before returning. A presenter on a VirtualClock moves the clock to
//       the deadline instead of blocking. It may show a frame from in here (never draw), and
//       run an idle hook of its owner (tests, the headless runner), which may send messages,
//       post input and paint.
//   NextDeadlineNs(pending)  whenever the queue decides what comes next or how long to wait:
//       by the window clock, when the pending work is due. For a timer (paintOf null): the
//       time to hand out the timer whose deadline is timerNs, at most kMaxTimerLeadNs before
//       it and never after it (the window manager holds the answer to that range). For a
//       paint of the tree of paintOf: the earliest time at which it would still be shown
//       (kNoDeadline while a frame of that window is drawn but not yet shown: the presenter
//       must then return from WaitEvents once it has shown it); timerNs is then the earliest
//       timer's deadline, so that a paint may wait for a timer due soon after its frame and
//       one wake-up serve both (JoinTimer). An answer at or before nowNs means now. It must
//       be cheap (it is asked many times a tick) and may not change anything the window
//       manager sees. The default: timers at their deadlines, paints at once.
//   BackBufferChanged(topLevel, dirty)  after a part of a top-level window's back buffer was
//       drawn (GetBackBuffer in Paint.h gives the pixels). The presenter copies what changed
//       to the screen when it likes, gathering changes and showing them at its own rate from
//       inside WaitEvents; it never draws into the back buffer.
//   BackBufferRegionChanged(topLevel, rects, count)  instead, after a drawing that named the
//       rectangles it changed (SetPaintChanges in Paint.h): one report of them all. The
//       default hands each to BackBufferChanged.
//   TopLevelChanged(topLevel, change)  when a top-level window appears, changes or goes away,
//       and when another one becomes the active window (Activated: the presenter gives it the
//       window system's keyboard focus, so that the two agree; it is told before Shown when a
//       window is activated as it is shown). The window system's own focus moving to one of
//       the windows comes back as input (InputKind::Focus), which activates that window
//       without telling the presenter again.
//   SetCursorShape(id)  after SetCursor (the IDC_ value of a standard cursor; 0: hide it).
//   WarpPointer(point)  after SetCursorPos (screen coordinates).
//   WakeFromAnyThread()  from any thread, after PostMessageFromAnyThread: a WaitEvents that
//       blocks (or the next one) returns soon. The default does nothing, for presenters that
//       never block for long.
//
// The presenter tells the window manager about the screen with SetTopLevelScreenPosition and
// SetTopLevelIconic (and the drawing layer's SetScreenInfo); it pushes nothing about pacing.
// UpdateWindow paints at once, whatever the presenter answers.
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

// The longest a presenter may hand a timer out before its deadline.
inline constexpr std::int64_t kMaxTimerLeadNs = kNsPerMs / 2;

// What the window manager asks its presenter about (NextDeadlineNs).
struct PendingWork {
    std::int64_t nowNs = 0;
    // A timer's deadline; for a paint, the earliest timer's. kNoDeadline: no timer.
    std::int64_t timerNs = kNoDeadline;
    // The top-level window whose tree waits to paint; null when asking about a timer.
    HWND paintOf = nullptr;
};

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void WaitEvents(std::int64_t deadlineNs) = 0;
    virtual std::int64_t NextDeadlineNs(const PendingWork& pending) {
        return pending.paintOf ? 0 : pending.timerNs;
    }
    virtual void BackBufferChanged(HWND topLevel, const RECT& dirty) = 0;
    virtual void BackBufferRegionChanged(HWND topLevel, const RECT* rects, int count) {
        for (int i = 0; i < count; ++i)
            BackBufferChanged(topLevel, rects[i]);
    }
    virtual void TopLevelChanged(HWND topLevel, TopLevelChange change) = 0;
    virtual void SetCursorShape(int standardCursorId) = 0;
    virtual void WarpPointer(POINT screenPoint) = 0;
    virtual void WakeFromAnyThread() {}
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

// Not owned; null uninstalls. Without a presenter, waiting sleeps (steady clock) or jumps
// (VirtualClock) to the next timer deadline.
void SetPresenter(Presenter* presenter);
Presenter* GetPresenter();
// Not owned; null selects the machine's steady clock. Set it before windows exist.
void SetWindowClock(Clock* clock);
Clock& GetWindowClock();

// Presenter reports. Screen position of a top-level window's client origin (sends WM_MOVE).
void SetTopLevelScreenPosition(HWND topLevel, POINT screenPoint);
// A paint's time for a presenter that shows frames: frameNs, or the hand-out time of a timer
// that comes within joinNs after it, so that one wake-up serves the tick and the paint (the
// frame then shows that much later, on its schedule). A frame due by nowNs is due now.
std::int64_t JoinTimer(std::int64_t frameNs, std::int64_t timerHandOutNs, std::int64_t joinNs,
                       std::int64_t nowNs);
// Minimised or restored: IsIconic follows, WM_SIZE (SIZE_MINIMIZED / SIZE_RESTORED with the
// client size) is sent, and the window is invalidated with erase so that it repaints.
void SetTopLevelIconic(HWND topLevel, bool iconic);

// Destroys every window, empties the queue, drops timers, focus, capture and the quit flag;
// classes and icons stay. For tests and for a presenter that shuts down.
void ResetWindowSystem();
