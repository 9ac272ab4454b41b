// Geometry of the window tree and the calls that ask or change it.
#include "platform/window/WindowState.h"

#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemInfo.h"

#include <algorithm>

// Does the rectangle arithmetic of the window tree and carries out the calls that query, move,
// show and enable windows. A child's rectangle is stored relative to its parent, so positions are
// found by walking up the parent handles and summing offsets, and the top-level window's screen
// position is added last. Clipping, visibility and enabled checks climb the same chain, while
// PreOrder goes down it. Calls that change a window edit its record, mark areas for repainting,
// tell the presenter about top-level windows and send messages. Those messages can destroy the
// window, so records are looked up again by handle before further use.
int RectWidth(const RECT& r) {
    return std::max(0, r.right - r.left);
}
int RectHeight(const RECT& r) {
    return std::max(0, r.bottom - r.top);
}
bool RectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Disjoint inputs give the all-zero rectangle instead of an inverted one: {0, 0, 10, 10} with {20,
// 0, 30, 10} would otherwise come out as {20, 0, 10, 10}.
RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (RectEmpty(r))
        return RECT{};
    return r;
}

// The bounding box of both. Empty inputs are left out, since an all-zero rectangle would otherwise
// stretch the result to the origin.
RECT Union(const RECT& a, const RECT& b) {
    if (RectEmpty(a))
        return b;
    if (RectEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT Offset(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Right and bottom edges are outside, so a point on the border of two adjoining rectangles belongs
// to just one of them.
bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool HasBar(const WindowRecord& w, int bar) {
    return (w.style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

// Bars take their room from the right and bottom, so the client origin is also the window's
// top-left corner. A window smaller than its bars gets a client size of 0, not a negative one.
SIZE ClientSize(const WindowRecord& w) {
    int width = RectWidth(w.rect);
    int height = RectHeight(w.rect);
    if (HasBar(w, SB_VERT))
        width -= GetSystemMetrics(SM_CXVSCROLL);
    if (HasBar(w, SB_HORZ))
        height -= GetSystemMetrics(SM_CYHSCROLL);
    return SIZE{std::max(0, width), std::max(0, height)};
}

// Gives null for a null argument or when a parent handle no longer resolves.
WindowRecord* TopLevelOf(WindowRecord* w) {
    while (w && w->parent)
        w = FindWindow(w->parent);
    return w;
}

POINT ClientOriginInTop(const WindowRecord& w) {
    POINT origin{};
    // Stops before the top-level window, whose rectangle is in screen coordinates. A child at (10,
    // 20) holding a grandchild at (5, 5) gives the grandchild (15, 25); a top-level window gives
    // (0, 0).
    for (const WindowRecord* p = &w; p && p->parent; p = FindWindow(p->parent)) {
        origin.x += p->rect.left;
        origin.y += p->rect.top;
    }
    return origin;
}

RECT WindowRectInTop(const WindowRecord& w) {
    if (!w.parent)
        return RECT{0, 0, RectWidth(w.rect), RectHeight(w.rect)};
    const POINT origin = ClientOriginInTop(w);
    return RECT{origin.x, origin.y, origin.x + RectWidth(w.rect), origin.y + RectHeight(w.rect)};
}

static RECT ClientRectInTop(const WindowRecord& w) {
    const POINT origin = ClientOriginInTop(w);
    const SIZE size = ClientSize(w);
    return RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
}

// Begins at the parent, so the window's own client area doesn't cut r. A top-level window has no
// parent to find and gets r back unchanged.
static RECT AncestorsClip(const WindowRecord& w, RECT r) {
    for (const WindowRecord* p = FindWindow(w.parent); p && !RectEmpty(r);
         p = FindWindow(p->parent))
        r = Intersect(r, ClientRectInTop(*p));
    return r;
}

RECT ClientClipInTop(const WindowRecord& w) {
    return AncestorsClip(w, ClientRectInTop(w));
}
// Unlike ClientClipInTop this keeps the window's own scroll bars, but the ancestors still cut it
// to their client areas.
RECT WindowClipInTop(const WindowRecord& w) {
    return AncestorsClip(w, WindowRectInTop(w));
}

POINT TopScreenOrigin(const WindowRecord& w) {
    // The cast only satisfies TopLevelOf's signature; nothing is written through the pointer.
    const WindowRecord* top = TopLevelOf(const_cast<WindowRecord*>(&w));
    return top ? POINT{top->rect.left, top->rect.top} : POINT{};
}

// One hidden ancestor is enough to hide the window, even if its own WS_VISIBLE is set.
bool IsVisibleChain(const WindowRecord& w) {
    for (const WindowRecord* p = &w; p; p = FindWindow(p->parent))
        if (!(p->style & WS_VISIBLE))
            return false;
    return true;
}

bool IsEnabledChain(const WindowRecord& w) {
    for (const WindowRecord* p = &w; p; p = FindWindow(p->parent))
        if (p->style & WS_DISABLED)
            return false;
    return true;
}

// Walks with an explicit stack. If A has children B and C, and B has D, the result is A, B, D, C.
// It returns handles, so callers can look each one up again if a window goes away during their
// loop; an unknown root gives an empty list.
std::vector<HWND> PreOrder(HWND root) {
    std::vector<HWND> order;
    std::vector<HWND> pending{root};
    while (!pending.empty()) {
        const HWND h = pending.back();
        pending.pop_back();
        const WindowRecord* w = FindWindow(h);
        if (!w)
            continue;
        order.push_back(h);
        // Reversed so that the first child is taken first.
        pending.insert(pending.end(), w->children.rbegin(), w->children.rend());
    }
    return order;
}

void ResizeBackBuffer(WindowRecord& w) {
    if (w.parent)
        return;
    const int width = RectWidth(w.rect);
    const int height = RectHeight(w.rect);
    if (w.backBuffer && w.backBuffer->width == width && w.backBuffer->height == height)
        return;
    // A new surface replaces the old one without copying its pixels. Whoever still shares the old
    // surface keeps it alive at its former size.
    w.backBuffer =
        std::make_shared<PixelSurface>(width, height, 32, PixelOf(GetSysColor(COLOR_BTNFACE)));
}

// ---- tree ----

HWND GetParent(HWND hwnd) {
    const WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return nullptr;
    // The owner may have been destroyed before the window it owns, so its handle is returned only
    // while it still resolves.
    return w->parent ? w->parent : (FindWindow(w->owner) ? w->owner : nullptr);
}

HWND GetTopLevel(HWND hwnd) {
    WindowRecord* top = TopLevelOf(FindWindow(hwnd));
    return top ? top->handle : nullptr;
}

// Follows parent links at any depth but not owner links. A window doesn't count as its own child,
// which is why InTree tests for equality separately.
BOOL IsChild(HWND parent, HWND hwnd) {
    if (!FindWindow(parent))
        return FALSE;
    for (const WindowRecord* w = FindWindow(hwnd); w && w->parent; w = FindWindow(w->parent))
        if (w->parent == parent)
            return TRUE;
    return FALSE;
}

HWND GetDlgItem(HWND parent, int id) {
    const WindowRecord* p = FindWindow(parent);
    if (!p)
        return nullptr;
    // Looks at direct children only. With duplicate ids the first in the list, the lowest in the
    // stacking order, wins.
    for (HWND h : p->children)
        if (const WindowRecord* c = FindWindow(h); c && c->id == id)
            return h;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    const WindowRecord* w = FindWindow(hwnd);
    return w && w->parent ? w->id : 0;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    const WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return nullptr;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER)
        return w->parent ? nullptr : (FindWindow(w->owner) ? w->owner : nullptr);
    const WindowRecord* p = FindWindow(w->parent);
    // Top-level windows have no parent record, so their siblings are the window manager's own list
    // of them.
    const std::vector<HWND>& siblings = p ? p->children : State().topLevels;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it == siblings.end())
        return nullptr;
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == siblings.begin() ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

// ---- geometry ----

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    const WindowRecord* w = FindWindow(hwnd);
    if (!w || !rect)
        return FALSE;
    // A child at (10, 20) in a top-level window placed at (100, 50) on screen starts at (110, 70).
    const POINT screen = TopScreenOrigin(*w);
    *rect = Offset(WindowRectInTop(*w), screen.x, screen.y);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    const WindowRecord* w = FindWindow(hwnd);
    if (!w || !rect)
        return FALSE;
    const SIZE size = ClientSize(*w);
    *rect = RECT{0, 0, size.cx, size.cy};
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND /*insertAfter*/, int x, int y, int width, int height,
                  UINT flags) {
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    const RECT old = w->rect;
    RECT r = old;
    // Shifts by the difference, which keeps the size: moving from left 40 to x 100 adds 60 to both
    // left and right.
    if (!(flags & SWP_NOMOVE))
        r = Offset(r, x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
        // Measured from the corner that may just have moved, so the order of these two steps
        // matters. Negative sizes become 0.
        r.right = r.left + std::max(0, width);
        r.bottom = r.top + std::max(0, height);
    }
    const bool moved = r.left != old.left || r.top != old.top;
    const bool sized = RectWidth(r) != RectWidth(old) || RectHeight(r) != RectHeight(old);
    // The parent has to repaint the area the window leaves as well as the one it enters, hence one
    // call with the old rectangle and another with the new.
    if ((moved || sized) && !(flags & SWP_NOREDRAW))
        InvalidateInParent(*w, old);
    w->rect = r;
    // Reads the size from the record, so it must follow the assignment of the new rectangle.
    if (sized)
        ResizeBackBuffer(*w);
    if ((moved || sized) && !(flags & SWP_NOREDRAW)) {
        InvalidateInParent(*w, r);
        InvalidateClient(hwnd, nullptr, true);
        MarkNcDirty(*w);
    }
    // Reported once the record and the back buffer both have the new size.
    if (sized && !w->parent && State().source)
        State().source->TopLevelChanged(hwnd, TopLevelChange::Resized);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    // From here on window procedures run, so only the handle and local values are used. The
    // position sent is the one computed above, even if a handler has since moved the window again.
    if (moved)
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
    // The WM_MOVE handler may have destroyed or resized the window; the fresh lookup covers both,
    // and the size sent is the current one.
    if (sized && FindWindow(hwnd)) {
        const SIZE client = ClientSize(*FindWindow(hwnd));
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    const WindowRecord* w = FindWindow(hwnd);
    if (!w || !point)
        return FALSE;
    const POINT origin = ClientOriginInTop(*w);
    const POINT screen = TopScreenOrigin(*w);
    point->x += origin.x + screen.x;
    point->y += origin.y + screen.y;
    return TRUE;
}

// The inverse of ClientToScreen: it subtracts the same two origins, in place.
BOOL ScreenToClient(HWND hwnd, POINT* point) {
    const WindowRecord* w = FindWindow(hwnd);
    if (!w || !point)
        return FALSE;
    const POINT origin = ClientOriginInTop(*w);
    const POINT screen = TopScreenOrigin(*w);
    point->x -= origin.x + screen.x;
    point->y -= origin.y + screen.y;
    return TRUE;
}

// Maps the origin once and applies the shift to every point. With client origins at screen (100,
// 50) and (30, 20), delta is (100, 50), back is (-30, -20), and each point moves by (70, 30). A
// null window stands for the screen. The result 0 can mean an unknown window or simply no shift.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT delta{};
    if (from && !ClientToScreen(from, &delta))
        return 0;
    POINT back{};
    if (to && !ScreenToClient(to, &back))
        return 0;
    const int dx = delta.x + back.x;
    const int dy = delta.y + back.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELPARAM(dx, dy);
}

// ---- visibility and state ----

static bool InTree(HWND root, HWND hwnd) {
    // The null test matters because callers pass the focus or capture window, and there may be
    // none.
    return hwnd && (hwnd == root || IsChild(root, hwnd));
}

BOOL ShowWindow(HWND hwnd, int command) {
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    Presenter* source = State().source;
    if (show != wasVisible) {
        // Sent before the style bit changes, so the procedure still finds the window in its former
        // state.
        SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        w = FindWindow(hwnd);
        if (!w)
            return wasVisible ? TRUE : FALSE;
        if (show) {
            w->style |= WS_VISIBLE;
            // Descendants paint separately, so each needs its own invalidation, not just the
            // window being shown.
            for (HWND h : PreOrder(hwnd))
                if (WindowRecord* d = FindWindow(h)) {
                    InvalidateClient(h, nullptr, true);
                    MarkNcDirty(*d);
                }
            if (!w->parent) {
                if (command != SW_SHOWNA && command != SW_SHOWNOACTIVATE)
                    Activate(hwnd);
                if (source)
                    source->TopLevelChanged(hwnd, TopLevelChange::Shown);
            }
        } else {
            // Focus or capture may sit on a descendant, so the whole tree is checked before it
            // disappears. Giving them up can run window procedures, so the record is fetched again
            // below.
            if (InTree(hwnd, State().focus))
                SetFocus(nullptr);
            if (InTree(hwnd, State().capture))
                ReleaseCapture();
            if ((w = FindWindow(hwnd)) == nullptr)
                return TRUE;
            InvalidateInParent(*w, w->rect);
            w->style &= ~WS_VISIBLE;
            // A hidden window has no paint to wait for; showing it later invalidates its full
            // client area anyway.
            w->hasInvalid = false;
            if (!w->parent && source)
                source->TopLevelChanged(hwnd, TopLevelChange::Hidden);
        }
    }
    if (!w->parent && source) {
        // Only asks the presenter. The iconic flag doesn't change here; SetTopLevelIconic sets it
        // when the new state is reported.
        if ((command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) && !w->iconic)
            source->TopLevelChanged(hwnd, TopLevelChange::MinimizeRequested);
        if (command == SW_RESTORE && w->iconic)
            source->TopLevelChanged(hwnd, TopLevelChange::RestoreRequested);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    const WindowRecord* w = FindWindow(hwnd);
    return w && IsVisibleChain(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    const WindowRecord* w = FindWindow(hwnd);
    return w && w->iconic ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call, not whether the call succeeded; an
// unknown handle also gives FALSE.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // Already in the wanted state, so no WM_ENABLE is sent: for an enabled window and enable TRUE,
    // both sides are false.
    if (wasDisabled == !enable)
        return wasDisabled ? TRUE : FALSE;
    if (!enable) {
        // Set before focus and capture are released, so handlers run by those calls already find
        // the window disabled. After them only the handle is used.
        w->style |= WS_DISABLED;
        if (InTree(hwnd, State().focus))
            SetFocus(nullptr);
        if (InTree(hwnd, State().capture))
            ReleaseCapture();
    } else {
        w->style &= ~WS_DISABLED;
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

// Tests the window's own flag only. A child of a disabled parent still counts as enabled here,
// while IsEnabledChain would say no.
BOOL IsWindowEnabled(HWND hwnd) {
    const WindowRecord* w = FindWindow(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
