// Routing of input to windows: capture, hit testing, double clicks, focus and key state.
#include "platform/window/WindowState.h"

#include "platform/window/Message.h"
#include "platform/window/SystemInfo.h"

#include <cstdlib>

static bool KeyIsDown(int vk) {
    return vk >= 0 && vk < 256 && State().keyDown[vk];
}

// -32768 is 0x8000 in 16 bits, so callers can test the sign or the top bit. No toggle bit is
// reported.
SHORT GetKeyState(int virtualKey) {
    return KeyIsDown(virtualKey) ? static_cast<SHORT>(-32768) : static_cast<SHORT>(0);
}
// Reads the same table, which changes as input is routed out of the queue, so presses still queued
// do not show here either.
SHORT GetAsyncKeyState(int virtualKey) {
    return GetKeyState(virtualKey);
}

WPARAM MouseKeyFlags() {
    WPARAM flags = 0;
    if (KeyIsDown(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (KeyIsDown(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (KeyIsDown(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (KeyIsDown(VK_SHIFT))
        flags |= MK_SHIFT;
    if (KeyIsDown(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

// Clears the references without sending WM_KILLFOCUS or WM_CAPTURECHANGED. Resetting lastClick
// also means that a new window with the same handle value could not complete a double click begun
// on this one.
void ForgetWindowForInput(HWND hwnd) {
    WindowState& s = State();
    if (s.focus == hwnd)
        s.focus = nullptr;
    if (s.capture == hwnd)
        s.capture = nullptr;
    if (s.scroll.hwnd == hwnd)
        s.scroll = ScrollTracking{};
    if (s.lastClick.hwnd == hwnd)
        s.lastClick = ClickMemory{};
}

// The topmost visible, enabled window under a point given in `parent`'s client coordinates,
// searching down from the children of `parent`; null when no child is hit.
static HWND HitChild(HWND parent, POINT ptInParent, POINT screenPt, LRESULT* hit) {
    const WindowRecord* p = FindWindow(parent);
    if (!p)
        return nullptr;
    // Copied because the WM_NCHITTEST handlers called below may add or destroy windows, which
    // would invalidate iterators into the live list.
    const std::vector<HWND> children = p->children;
    // Later children lie on top, so the walk runs from the back and the first window that accepts
    // the point wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const WindowRecord* c = FindWindow(*it);
        if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED) ||
            !Contains(c->rect, ptInParent))
            continue;
        // Child rectangles are in the parent's client coordinates: with a corner at (10, 20), the
        // point (15, 50) becomes (5, 30) in the child.
        const POINT inChild{ptInParent.x - c->rect.left, ptInParent.y - c->rect.top};
        const SIZE client = ClientSize(*c);
        if (inChild.x < client.cx && inChild.y < client.cy)
            if (HWND deeper = HitChild(*it, inChild, screenPt, hit))
                return deeper;
        const LRESULT code = SendMessage(*it, WM_NCHITTEST, 0, MAKELPARAM(screenPt.x, screenPt.y));
        // A transparent window lets the point through to the siblings beneath it and, if none
        // takes it, to the parent. The handle is looked up again because the handler may have
        // destroyed the window; for the same reason c must not be used after the send.
        if (code == HTTRANSPARENT || !FindWindow(*it))
            continue;
        *hit = code;
        return *it;
    }
    return nullptr;
}

static HWND HitTestTop(HWND top, POINT clientPt, LRESULT* hit) {
    const WindowRecord* t = FindWindow(top);
    if (!t)
        return nullptr;
    // A top-level window's client origin is taken as the corner of its rectangle, with no frame
    // offset.
    const POINT screen{clientPt.x + t->rect.left, clientPt.y + t->rect.top};
    if (HWND child = HitChild(top, clientPt, screen, hit))
        return child;
    *hit = SendMessage(top, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    return FindWindow(top) ? top : nullptr;
}

// The topmost visible window that contains the point settles the answer: if its hit test yields
// null, the ones beneath are not tried.
HWND WindowFromPoint(POINT screenPoint) {
    const std::vector<HWND> tops = State().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        const WindowRecord* t = FindWindow(*it);
        if (!t || !(t->style & WS_VISIBLE) || !Contains(t->rect, screenPoint))
            continue;
        LRESULT hit = HTNOWHERE;
        return HitTestTop(*it, POINT{screenPoint.x - t->rect.left, screenPoint.y - t->rect.top},
                          &hit);
    }
    return nullptr;
}

static UINT ButtonMessage(MouseButton button, bool down) {
    switch (button) {
    case MouseButton::Right:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case MouseButton::Middle:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    case MouseButton::Left:
    default:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

static int ButtonKey(MouseButton button) {
    return button == MouseButton::Right    ? VK_RBUTTON
           : button == MouseButton::Middle ? VK_MBUTTON
                                           : VK_LBUTTON;
}

// A press that follows one of the same button on the same window soon and close enough
// is a double click, for windows whose class asks for them.
static UINT DoubleClickOrDown(HWND target, UINT downMessage, POINT screen) {
    WindowState& s = State();
    const std::int64_t now = NowNs();
    const ClickMemory& last = s.lastClick;
    // The metrics are the full size of the area, hence the halves: a width of 4 allows 2 pixels to
    // either side.
    const bool isDouble =
        last.hwnd == target && last.downMessage == downMessage &&
        now - last.timeNs <= static_cast<std::int64_t>(GetDoubleClickTime()) * kNsPerMs &&
        std::abs(screen.x - last.screen.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
        std::abs(screen.y - last.screen.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    const WindowRecord* w = FindWindow(target);
    if (isDouble && w && (w->cls->wc.style & CS_DBLCLKS)) {
        // Forgetting the click makes a third quick press start afresh: down, double click, down.
        s.lastClick = ClickMemory{};
        // The distance from down to double click is the same for the three buttons: 0x201 to 0x203
        // for left, 0x204 to 0x206 for right, 0x207 to 0x209 for middle.
        return downMessage + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    s.lastClick = ClickMemory{target, downMessage, now, screen};
    return downMessage;
}

static HWND KeyTarget() {
    WindowState& s = State();
    if (FindWindow(s.focus))
        return s.focus;
    return FindWindow(s.active) ? s.active : nullptr;
}

// Returns true with *msg filled when a client mouse message results, false when the event was used
// up or has no target. Once in.window proves to be a top-level window, pointer position and button
// state are recorded before a target is chosen, so they stay current even for events that yield no
// message.
static bool RouteMouse(const InputEvent& in, MSG* msg) {
    WindowState& s = State();
    const WindowRecord* top = FindWindow(in.window);
    if (!top || top->parent)
        return false;
    const POINT screen{in.point.x + top->rect.left, in.point.y + top->rect.top};
    s.cursorPos = screen;
    UINT message = WM_MOUSEMOVE;
    if (in.kind == InputKind::ButtonDown || in.kind == InputKind::ButtonUp) {
        const bool down = in.kind == InputKind::ButtonDown;
        s.keyDown[ButtonKey(in.button)] = down;
        message = ButtonMessage(in.button, down);
    }

    if (s.scroll.hwnd) { // a scroll-bar press owns the mouse until its release
        RECT windowRect{};
        GetWindowRect(s.scroll.hwnd, &windowRect);
        const POINT windowPt{screen.x - windowRect.left, screen.y - windowRect.top};
        if (message == WM_MOUSEMOVE)
            ContinueScrollTracking(windowPt);
        else if (message == WM_LBUTTONUP)
            EndScrollTracking();
        return false;
    }

    HWND target = nullptr;
    LRESULT hit = HTCLIENT;
    // A captured mouse skips hit testing, the enabled check and WM_SETCURSOR, and hit stays
    // HTCLIENT; the client coordinates below can then be negative or past the window's edge.
    if (FindWindow(s.capture)) {
        target = s.capture;
    } else {
        target = HitTestTop(in.window, in.point, &hit);
        const WindowRecord* t = FindWindow(target);
        // HitChild skips disabled children, but the top-level window itself can still be a
        // disabled one, for instance under a modal box.
        if (!t || !IsEnabledChain(*t))
            return false;
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                    MAKELPARAM(static_cast<int>(hit), static_cast<int>(message)));
        if (!FindWindow(target))
            return false;
        if (hit == HTHSCROLL || hit == HTVSCROLL) {
            if (message == WM_LBUTTONDOWN) {
                RECT windowRect{};
                GetWindowRect(target, &windowRect);
                BeginScrollTracking(target, hit,
                                    POINT{screen.x - windowRect.left, screen.y - windowRect.top});
            }
            return false; // the bars are non-client: no client mouse message
        }
        if (hit != HTCLIENT)
            return false;
    }
    POINT client = screen;
    ScreenToClient(target, &client);
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
        message = DoubleClickOrDown(target, message, screen);
    *msg = MakeMsg(target, message, MouseKeyFlags(), MAKELPARAM(client.x, client.y));
    return true;
}

bool RouteInput(const InputEvent& in, MSG* msg) {
    WindowState& s = State();
    switch (in.kind) {
    case InputKind::MouseMove:
    case InputKind::ButtonDown:
    case InputKind::ButtonUp:
        return RouteMouse(in, msg);
    // The wheel goes where the keys go, not to the window under the pointer, and its lParam
    // carries screen coordinates, unlike the button messages.
    case InputKind::Wheel: {
        const WindowRecord* top = FindWindow(in.window);
        if (!top || top->parent)
            return false;
        const POINT screen{in.point.x + top->rect.left, in.point.y + top->rect.top};
        s.cursorPos = screen;
        const HWND target = KeyTarget();
        if (!target)
            return false;
        *msg = MakeMsg(target, WM_MOUSEWHEEL,
                       MAKEWPARAM(static_cast<int>(MouseKeyFlags()), in.wheelDelta),
                       MAKELPARAM(screen.x, screen.y));
        return true;
    }
    case InputKind::KeyDown:
    case InputKind::KeyUp: {
        const bool down = in.kind == InputKind::KeyDown;
        // Keeps the index within 0 to 255: 0x141 becomes 0x41.
        const int vk = in.virtualKey & 0xFF;
        const bool wasDown = s.keyDown[vk];
        s.keyDown[vk] = down;
        const HWND target = KeyTarget();
        if (!target)
            return false;
        // Read after the store above, so pressing Alt itself already counts as a system key.
        const bool alt = s.keyDown[VK_MENU];
        const bool sys = alt || vk == VK_F10;
        UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        // Repeat count 1; bit 29 Alt held; bit 30 the key was down before; bit 31 released.
        std::uint32_t flags = 1;
        if (alt)
            flags |= 1u << 29;
        if (!down || wasDown || in.repeat)
            flags |= 1u << 30;
        // A release without Alt gives 0xC0000001: count 1, bit 30 and bit 31. The cast through a
        // signed 32-bit value makes its lParam negative.
        if (!down)
            flags |= 1u << 31;
        *msg = MakeMsg(target, message, static_cast<WPARAM>(vk),
                       static_cast<LPARAM>(static_cast<std::int32_t>(flags)));
        return true;
    }
    case InputKind::Char: {
        const HWND target = KeyTarget();
        if (!target || in.codePoint == 0)
            return false;
        *msg = MakeMsg(target, s.keyDown[VK_MENU] ? WM_SYSCHAR : WM_CHAR,
                       static_cast<WPARAM>(in.codePoint), 1);
        return true;
    }
    // Handled at once through messages sent directly, so nothing is handed to the loop.
    case InputKind::Focus:
        TakeFocusFromWindowSystem(in.window);
        return false;
    case InputKind::Close:
        if (!FindWindow(in.window))
            return false;
        *msg = MakeMsg(in.window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    return false;
}
