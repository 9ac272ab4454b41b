// Keyboard focus, the active window, mouse capture, the cursor and the pointer position.
#include "platform/window/WindowState.h"

#include "platform/window/Accessible.h"
#include "platform/window/Message.h"

// Both WM_ACTIVATE messages run window procedures that may activate something else, so s.active is
// compared again after each one and the outer call stops once it no longer names topLevel. Pass
// tellPresenter as false when the change came from the window system, so that it is not echoed
// back.
void Activate(HWND topLevel, bool tellPresenter) {
    WindowState& s = State();
    const HWND old = FindWindow(s.active) ? s.active : nullptr;
    if (old == topLevel || !FindWindow(topLevel))
        return;
    // Stored before any message goes out, so a handler that asks for the active window gets the
    // new one and a nested Activate of it returns at once.
    s.active = topLevel;
    if (old)
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(topLevel));
    if (s.active != topLevel)
        return;
    SendMessage(topLevel, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    if (s.active != topLevel)
        return;
    // The keys follow the active window: the focus comes into it (a dialog hands it on to
    // the control that had it last), and the window system is told.
    const HWND focus = FindWindow(s.focus) ? s.focus : nullptr;
    // When SetFocus called in here, s.focus already lies inside topLevel and this is skipped; that
    // keeps the two functions from calling each other without end.
    if (focus == nullptr || GetTopLevel(focus) != topLevel)
        SetFocus(topLevel);
    if (s.active == topLevel && tellPresenter && s.source)
        s.source->TopLevelChanged(topLevel, TopLevelChange::Activated);
}

void TakeFocusFromWindowSystem(HWND topLevel) {
    WindowState& s = State();
    const WindowRecord* w = FindWindow(topLevel);
    if (!w || w->parent || !(w->style & WS_VISIBLE) || topLevel == s.active)
        return;
    if (IsEnabledChain(*w)) {
        Activate(topLevel, false); // the window system knows already
        return;
    }
    // A window disabled under a modal box keeps neither the keys nor the window system's
    // focus: that goes back to the window that is active.
    if (FindWindow(s.active) && s.source)
        s.source->TopLevelChanged(s.active, TopLevelChange::Activated);
}

// The order is WM_KILLFOCUS, activation of the top-level window, then WM_SETFOCUS. Null clears the
// focus and activates nothing. A null result can mean either a refused window or that nothing had
// the focus before.
HWND SetFocus(HWND hwnd) {
    WindowState& s = State();
    if (hwnd) {
        const WindowRecord* w = FindWindow(hwnd);
        if (!w || !IsEnabledChain(*w))
            return nullptr;
    }
    const HWND old = FindWindow(s.focus) ? s.focus : nullptr;
    if (old == hwnd)
        return old;
    s.focus = hwnd;
    if (old)
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && s.focus == hwnd) {
        Activate(GetTopLevel(hwnd));
        // The WM_ACTIVATE handlers may have moved the focus; the nested SetFocus has then sent its
        // own messages, and going on would give WM_SETFOCUS to a window without the focus.
        if (s.focus != hwnd)
            return old;
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        if (s.focus == hwnd)
            RaiseAccessibleEvent(AccessibleEvent::Focus, hwnd);
    }
    return old;
}

HWND GetFocus() {
    WindowState& s = State();
    return FindWindow(s.focus) ? s.focus : nullptr;
}

HWND GetActiveWindow() {
    WindowState& s = State();
    return FindWindow(s.active) ? s.active : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
    const HWND old = GetActiveWindow();
    const WindowRecord* w = FindWindow(hwnd);
    if (!w || w->parent)
        return nullptr;
    Activate(hwnd);
    return old;
}

HWND SetCapture(HWND hwnd) {
    WindowState& s = State();
    if (!FindWindow(hwnd))
        return nullptr;
    const HWND old = FindWindow(s.capture) ? s.capture : nullptr;
    s.capture = hwnd;
    if (old && old != hwnd)
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

HWND GetCapture() {
    WindowState& s = State();
    return FindWindow(s.capture) ? s.capture : nullptr;
}

BOOL ReleaseCapture() {
    WindowState& s = State();
    const HWND old = FindWindow(s.capture) ? s.capture : nullptr;
    // Cleared before the message is sent, so the handler sees no capture and one it sets itself
    // survives the return.
    s.capture = nullptr;
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

// Standard cursors are fixed handle values outside anything the drawing layer hands out.
static constexpr std::uintptr_t kCursorBase = 0x7C000000;

HCURSOR LoadCursor(HINSTANCE /*instance*/, int cursorId) {
    switch (cursorId) {
    case IDC_ARROW:
    case IDC_IBEAM:
    case IDC_WAIT:
    case IDC_CROSS:
    case IDC_SIZEALL:
    case IDC_HAND:
        return reinterpret_cast<HCURSOR>(kCursorBase + static_cast<std::uintptr_t>(cursorId));
    default:
        return nullptr;
    }
}

// Undoes LoadCursor: subtracting the base gives a candidate id, and loading that id again must
// reproduce the same handle. Null, drawing-layer handles and values between the known ids give 0.
int GetStandardCursorId(HCURSOR cursor) {
    const auto value = reinterpret_cast<std::uintptr_t>(cursor);
    if (value <= kCursorBase)
        return 0;
    const int id = static_cast<int>(value - kCursorBase);
    return LoadCursor(nullptr, id) == cursor ? id : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
    WindowState& s = State();
    const HCURSOR old = GetCursor();
    if (cursor == old)
        return old;
    s.cursor = cursor;
    // Tells a null cursor that was set on purpose from no cursor set yet, for which GetCursor
    // answers with the arrow.
    s.cursorSet = true;
    if (s.source)
        s.source->SetCursorShape(GetStandardCursorId(cursor));
    return old;
}

HCURSOR GetCursor() {
    WindowState& s = State();
    return s.cursorSet ? s.cursor : LoadCursor(nullptr, IDC_ARROW);
}

BOOL SetCursorPos(int x, int y) {
    WindowState& s = State();
    s.cursorPos = POINT{x, y};
    if (s.source)
        s.source->WarpPointer(s.cursorPos);
    return TRUE;
}

BOOL GetCursorPos(POINT* point) {
    if (!point)
        return FALSE;
    *point = State().cursorPos;
    return TRUE;
}
