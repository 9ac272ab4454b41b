// Invalid areas, the choice of the next window to paint, paint DCs and window DCs.
#include "platform/window/WindowState.h"

#include "platform/gdi/DcApi.h"
#include "platform/gdi/Screen.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/RectList.h"

#include <algorithm>
#include <utility>

// Tracks one invalid rectangle per window, picks the next window to paint, and opens and releases
// the DCs that draw into the shared back buffer. Invalidating a window also invalidates what is
// painted over it, and NextWindowToPaint then walks each tree in rounds, in paint order.
// BeginPaint takes the invalid area, marks the windows above again and records its DC in
// State().openDcs. Releasing a DC removes that record, notes whose picture was drawn over and
// reports the change to the presenter, so each DC opened here must be released here.
static void AddInvalid(WindowRecord& w, const RECT& r, bool erase) {
    if (RectEmpty(r))
        return;
    // BeginPaint clears only the flag and leaves the old rectangle behind, so without hasInvalid
    // the stored value must be replaced, not merged.
    w.invalid = w.hasInvalid ? Union(w.invalid, r) : r;
    w.hasInvalid = true;
    // Sticky: a later call without erase does not cancel an earlier one with it, and the flag then
    // holds for the whole merged rectangle.
    w.erase = w.erase || erase;
}

static bool HasAnyBar(const WindowRecord& w) {
    return HasBar(w, SB_HORZ) || HasBar(w, SB_VERT);
}

// All windows share the top-level back buffer, so whatever is painted later and lies over
// the area (descendants, later siblings and their trees) must paint again on top of it.
static void InvalidateAbove(const WindowRecord& w, const RECT& inTop, bool erase) {
    if (RectEmpty(inTop))
        return;
    const WindowRecord* top = TopLevelOf(const_cast<WindowRecord*>(&w));
    if (!top)
        return;
    const std::vector<HWND> order = PreOrder(top->handle);
    auto it = std::find(order.begin(), order.end(), w.handle);
    if (it == order.end())
        return;
    for (++it; it != order.end(); ++it) {
        WindowRecord* x = FindWindow(*it);
        if (!x || !IsVisibleChain(*x))
            continue;
        const RECT overlap = Intersect(inTop, ClientClipInTop(*x));
        if (!RectEmpty(overlap)) {
            // Back from top-level to client coordinates: with the origin at (10, 20), an overlap
            // of {15, 25, 40, 50} is stored as {5, 5, 30, 30}.
            const POINT origin = ClientOriginInTop(*x);
            AddInvalid(*x, Offset(overlap, -origin.x, -origin.y), erase);
        }
        // Scroll bars lie outside the client area, so they are tested against the window's clip; a
        // window can need its bars drawn without any invalid client area.
        if (HasAnyBar(*x) && !RectEmpty(Intersect(inTop, WindowClipInTop(*x))))
            x->ncDirty = true;
    }
}

void InvalidateClient(HWND hwnd, const RECT* rect, bool erase) {
    WindowRecord* w = FindWindow(hwnd);
    if (!w || !IsVisibleChain(*w))
        return;
    const SIZE size = ClientSize(*w);
    const RECT client{0, 0, size.cx, size.cy};
    const RECT r = rect ? Intersect(*rect, client) : client;
    if (RectEmpty(r))
        return;
    // Invalid there already (the display control, every tick): nothing changes, and what lies
    // over it is made invalid again when it paints (BeginPaint).
    if (w->hasInvalid && (w->erase || !erase) && Contains(w->invalid, r))
        return;
    AddInvalid(*w, r, erase);
    const POINT origin = ClientOriginInTop(*w);
    // The window's own area is cut only to its client rectangle, but what is passed on is also cut
    // by the ancestors: parts hidden by them cannot disturb windows above.
    InvalidateAbove(*w, Intersect(Offset(r, origin.x, origin.y), ClientClipInTop(*w)), erase);
}

// The parent's area is always erased, since the background there must replace what the window
// showed. A top-level window has no parent, so nothing happens.
void InvalidateInParent(WindowRecord& w, const RECT& rectInParent) {
    if (w.parent)
        InvalidateClient(w.parent, &rectInParent, true);
}

void MarkNcDirty(WindowRecord& w) {
    if (HasAnyBar(w))
        w.ncDirty = true;
}

// True when a window of the tree waits for its paint or its scroll bars.
static bool TreeNeedsPaint(HWND top) {
    for (HWND h : PreOrder(top)) {
        const WindowRecord* x = FindWindow(h);
        if (x && IsVisibleChain(*x) && (x->hasInvalid || x->ncDirty))
            return true;
    }
    return false;
}

// Returns null when nothing may be painted now; heldUntilNs then gives the earliest time at which
// a waiting tree is due, or kNoDeadline. A window is returned at most once per round after its
// BeginPaint, so one that keeps invalidating itself cannot starve the windows after it. The caller
// gets one handle at a time, and an open round continues at the next call.
HWND NextWindowToPaint(std::int64_t nowNs, std::int64_t* heldUntilNs) {
    WindowState& s = State();
    if (heldUntilNs)
        *heldUntilNs = kNoDeadline;
    bool again = true;
    while (again) {
        again = false;
        // A copy, because a WM_NCPAINT handler may create or destroy windows while the loop runs;
        // handles gone stale are skipped by the lookup.
        const std::vector<HWND> tops = s.topLevels;
        for (HWND top : tops) {
            WindowRecord* topRecord = FindWindow(top);
            if (!topRecord)
                continue;
            // The presenter is asked only between rounds. Once a round is open it runs to its end,
            // so a tree is not left half painted because the due time has moved.
            if (!topRecord->roundOpen) {
                // A paint that the presenter would not show yet waits for its frame.
                const std::int64_t due =
                    s.source
                        ? s.source->NextDeadlineNs(PendingWork{nowNs, EarliestTimerDeadline(), top})
                        : 0;
                if (due > nowNs) {
                    // The tree is walked only if its time would lower the result, and an idle tree
                    // sets no wake-up.
                    if (heldUntilNs && due < *heldUntilNs && TreeNeedsPaint(top))
                        *heldUntilNs = due;
                    continue;
                }
                topRecord->roundOpen = true;
                ++topRecord->round;
            }
            const std::uint64_t round = topRecord->round;
            bool paintedInRound = false;
            for (HWND h : PreOrder(top)) {
                WindowRecord* x = FindWindow(h);
                if (!x || !IsVisibleChain(*x))
                    continue;
                // A minimised window shows only its own picture (the icon).
                if (x->parent && TopLevelOf(x)->iconic)
                    continue;
                if (x->ncDirty) {
                    // Cleared before the message, so that bars marked dirty again by the handler
                    // are not lost.
                    x->ncDirty = false;
                    if (HasAnyBar(*x)) {
                        SendMessage(h, WM_NCPAINT, 1, 0);
                        again = true; // the tree may have changed
                        break;
                    }
                }
                paintedInRound = paintedInRound || x->paintedInRound == round;
                // A window invalidated again after its paint is passed over here and waits for the
                // next round.
                if (x->hasInvalid && x->paintedInRound != round)
                    return h;
            }
            if (again)
                break;
            // No window is left for this round. Closing it makes the next pass ask the presenter
            // again.
            if ((topRecord = FindWindow(top)))
                topRecord->roundOpen = false;
            // Invalidated again after its paint in this round: a new round, when it is due.
            if (paintedInRound && TreeNeedsPaint(top)) {
                // This cannot spin: the new round has a new number, so paintedInRound stays false
                // until something paints in it. A tree whose only waiting windows are children of
                // a minimised window therefore ends the loop.
                again = true;
                break;
            }
        }
    }
    return nullptr;
}

void NotifyChanged(HWND topLevel, const RECT& rectInTop) {
    const WindowRecord* top = FindWindow(topLevel);
    if (!top || RectEmpty(rectInTop) || !State().source)
        return;
    State().source->BackBufferChanged(topLevel, rectInTop);
}

HDC CreateWindowDc(const WindowRecord& w, const RECT& clipInTop, POINT originInTop) {
    WindowRecord* top = TopLevelOf(const_cast<WindowRecord*>(&w));
    if (!top)
        return nullptr;
    ResizeBackBuffer(*top);
    const HDC dc = CreateSurfaceDC(top->backBuffer, originInTop, clipInTop);
    // Release, WindowFromDC and SetPaintChanges all find the DC through this record. The clip is
    // kept as the area to report when no changes are named.
    if (dc)
        State().openDcs[dc] = DcRecord{w.handle, top->handle, clipInTop};
    return dc;
}

static int ReleaseWindowDc(HWND /*hwnd*/, HDC dc) {
    auto& open = State().openDcs;
    auto it = open.find(dc);
    // A DC not opened here, or already released, has no record: the result is 0, and EndPaint
    // turns that into FALSE.
    if (it == open.end())
        return 0;
    DcRecord record = std::move(it->second);
    open.erase(it);
    DeleteDC(dc);
    if (record.changesNamed)
        MergeRectList(record.changedInTop);
    const std::vector<RECT> whole{record.clipInTop};
    const std::vector<RECT>& changed = record.changesNamed ? record.changedInTop : whole;
    // What this drawing changed is over what other windows (and, but for its own paint, this
    // one) showed.
    if (WindowRecord* drawn = FindWindow(record.hwnd); drawn && record.paint)
        drawn->overdrawn = false;
    for (HWND h : PreOrder(record.topLevel)) {
        WindowRecord* x = FindWindow(h);
        // A window's own paint does not count as drawing over it, but a drawing through GetDC
        // does. Parents count too: a child painting {10, 10, 50, 50} inside its parent's client
        // area marks the parent overdrawn, so the parent's next paint is reported whole.
        if (!x || (h == record.hwnd && record.paint))
            continue;
        const RECT clip = ClientClipInTop(*x);
        for (const RECT& r : changed)
            if (!RectEmpty(Intersect(r, clip))) {
                x->overdrawn = true;
                break;
            }
    }
    if (!record.changesNamed) {
        NotifyChanged(record.topLevel, record.clipInTop);
        return 1;
    }
    // When every named rectangle was empty, nothing is reported at all.
    if (!record.changedInTop.empty() && FindWindow(record.topLevel) && State().source)
        State().source->BackBufferRegionChanged(record.topLevel, record.changedInTop.data(),
                                                static_cast<int>(record.changedInTop.size()));
    return 1;
}

static HDC GetWindowDcHook(HWND hwnd) {
    const WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return nullptr;
    // A hidden window still gets a DC, but with an empty clip, so drawing leaves the shared buffer
    // alone.
    const RECT clip = IsVisibleChain(*w) ? ClientClipInTop(*w) : RECT{};
    return CreateWindowDc(*w, clip, ClientOriginInTop(*w));
}

void InstallGdiHooks() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    WindowDcProvider provider;
    provider.getDc = GetWindowDcHook;
    provider.releaseDc = ReleaseWindowDc;
    SetWindowDcProvider(provider);
    SetIconResolver(ResolveIconImage);
}

// ---- the public calls ----

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!FindWindow(hwnd))
        return FALSE;
    InvalidateClient(hwnd, rect, erase != FALSE);
    return TRUE;
}

HWND WindowFromDC(HDC dc) {
    const auto& open = State().openDcs;
    const auto it = open.find(dc);
    return it == open.end() ? nullptr : it->second.hwnd;
}

BOOL SetPaintChanges(HDC paintDc, const RECT* changes, int changeCount) {
    auto& open = State().openDcs;
    const auto it = open.find(paintDc);
    if (it == open.end() || changeCount < 0 || (changes == nullptr && changeCount > 0))
        return FALSE;
    const WindowRecord* w = FindWindow(it->second.hwnd);
    if (!w)
        return FALSE;
    DcRecord& record = it->second;
    // What the window showed before was drawn over: all of this paint is new on the screen.
    if (w->overdrawn || !record.paint)
        return TRUE;
    const POINT origin = ClientOriginInTop(*w);
    if (!record.changesNamed)
        record.changedInTop.clear();
    // Set even for a count of zero, which says that the picture did not change. Later calls then
    // append to the list instead of clearing it.
    record.changesNamed = true;
    // Merged once, when the DC is released: a paint names dozens of tiles.
    for (int i = 0; i < changeCount; ++i)
        record.changedInTop.push_back(
            Intersect(Offset(changes[i], origin.x, origin.y), record.clipInTop));
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    if (!w->hasInvalid)
        return TRUE;
    // Example: from {0, 0, 100, 80}, validating {0, 0, 100, 30} leaves {0, 30, 100, 80}.
    // Validating {0, 30, 100, 50} changes nothing, because the rest would be two bands.
    RECT& inv = w->invalid;
    if (!rect) {
        inv = RECT{};
    } else {
        const RECT& r = *rect;
        // One rectangle cannot hold an L shape: cut only a full band off one side.
        if (r.left <= inv.left && r.right >= inv.right) {
            // The limit to inv.bottom keeps the rectangle from turning inside out: a band reaching
            // to 200 sets top to 80, which is empty and clears the flags below.
            if (r.top <= inv.top && r.bottom > inv.top)
                inv.top = std::min(r.bottom, inv.bottom);
            else if (r.bottom >= inv.bottom && r.top < inv.bottom)
                inv.bottom = std::max(r.top, inv.top);
        } else if (r.top <= inv.top && r.bottom >= inv.bottom) {
            if (r.left <= inv.left && r.right > inv.left)
                inv.left = std::min(r.right, inv.right);
            else if (r.right >= inv.right && r.left < inv.right)
                inv.right = std::max(r.left, inv.left);
        }
    }
    if (RectEmpty(inv)) {
        w->hasInvalid = false;
        w->erase = false;
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    if (w->hasInvalid && IsVisibleChain(*w))
        SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

static RECT InvalidClientRect(const WindowRecord& w) {
    if (!w.hasInvalid)
        return RECT{};
    const SIZE size = ClientSize(w);
    // The window may have shrunk since it was invalidated, so the stored area is cut to the
    // present client size when read.
    return Intersect(w.invalid, RECT{0, 0, size.cx, size.cy});
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    const RECT invalid = InvalidClientRect(*w);
    if (rect)
        *rect = invalid;
    if (RectEmpty(invalid))
        return FALSE;
    if (erase && w->erase) {
        const POINT origin = ClientOriginInTop(*w);
        const RECT clip = Intersect(Offset(invalid, origin.x, origin.y), ClientClipInTop(*w));
        const HDC dc = CreateWindowDc(*w, clip, origin);
        const LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        // This DC is not marked as a paint, so releasing it marks the window itself overdrawn.
        ReleaseWindowDc(hwnd, dc);
        // The handler may have destroyed the window, hence the new lookup. If it returned 0, the
        // flag stays and BeginPaint asks again; the invalid area remains either way.
        if (erased && (w = FindWindow(hwnd)))
            w->erase = false;
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    PAINTSTRUCT local;
    PAINTSTRUCT& out = ps ? *ps : local;
    out = PAINTSTRUCT{};
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return nullptr;
    if (w->ncDirty) {
        w->ncDirty = false;
        if (HasAnyBar(*w))
            SendMessage(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = FindWindow(hwnd)))
            return nullptr;
    }
    // Stamps the window as done for the open round, also when the paint came from UpdateWindow.
    // Outside a round there is nothing to stamp.
    if (const WindowRecord* top = TopLevelOf(w); top && top->roundOpen)
        w->paintedInRound = top->round;
    // Read after WM_NCPAINT, whose handler may have invalidated more.
    const RECT paint = InvalidClientRect(*w);
    const bool erase = w->erase && !RectEmpty(paint);
    // Cleared before any drawing, so that what is invalidated during the paint survives for the
    // next one.
    w->hasInvalid = false;
    w->erase = false;
    const POINT origin = ClientOriginInTop(*w);
    const RECT clip = IsVisibleChain(*w)
                          ? Intersect(Offset(paint, origin.x, origin.y), ClientClipInTop(*w))
                          : RECT{};
    // What lies over the painted area may have painted since this window was invalidated (a
    // paint of its own, or an earlier paint round): it paints again, after this one.
    InvalidateAbove(*w, clip, erase);
    const HDC dc = CreateWindowDc(*w, clip, origin);
    // Must be set before the erase message and the caller's drawing: SetPaintChanges takes changes
    // only from a paint DC.
    if (dc)
        State().openDcs[dc].paint = true;
    out.hdc = dc;
    out.rcPaint = paint;
    if (erase && dc)
        out.fErase =
            SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps || !ps->hdc)
        return FALSE;
    // The DC's record decides which window was painted; hwnd is not consulted.
    return ReleaseWindowDc(hwnd, ps->hdc) ? TRUE : FALSE;
}

const PixelSurface* GetBackBuffer(HWND topLevel) {
    const WindowRecord* w = FindWindow(topLevel);
    // The record keeps ownership of the buffer; the caller only borrows the pointer.
    return w && !w->parent ? w->backBuffer.get() : nullptr;
}
