// Scroll bars: their state, layout, hit testing and the tracking of a press.
#include "platform/window/WindowState.h"

#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/SystemInfo.h"

#include <algorithm>

static constexpr std::int64_t kRepeatDelayNs = 400 * kNsPerMs;
static constexpr std::int64_t kRepeatIntervalNs = 100 * kNsPerMs;
// Also the shortest channel that gets a thumb at all; see LayoutScrollBar.
static constexpr int kMinThumbPx = 8;

static bool ValidBar(int bar) {
    return bar == SB_HORZ || bar == SB_VERT;
}

// The highest position that still shows a full page: range 0..100 with page 11 ends at 90, while
// pages 0 and 1 both end at 100. It never falls below minPos, which std::clamp in ClampPosition
// relies on.
static int LastPosition(const ScrollBarState& b) {
    const int pageSpan = b.page > 0 ? static_cast<int>(b.page) - 1 : 0;
    return std::max(b.minPos, b.maxPos - pageSpan);
}

static void ClampPosition(ScrollBarState& b) {
    b.pos = std::clamp(b.pos, b.minPos, LastPosition(b));
}

// The bar code is used as the index into bars, so ValidBar is also the bounds check. SB_BOTH gives
// null here.
static ScrollBarState* BarState(HWND hwnd, int bar) {
    WindowRecord* w = FindWindow(hwnd);
    return w && ValidBar(bar) ? &w->bars[bar] : nullptr;
}

static void Redraw(HWND hwnd, BOOL redraw) {
    if (WindowRecord* w = FindWindow(hwnd); w && redraw)
        MarkNcDirty(*w);
}

// Leaves *part untouched when it returns false, so callers set it to None beforehand.
bool ScrollBarTracking(HWND hwnd, int bar, ScrollPart* part) {
    const ScrollTracking& t = State().scroll;
    if (t.hwnd != hwnd || t.bar != bar)
        return false;
    *part = t.part;
    return true;
}

// Works in window coordinates. Example: a vertical bar 16 wide and 132 long has arrows of 16 and a
// channel of 100. Range 0..99 with page 10 gives a thumb of 100 * 10 / 100 = 10, a last position
// of 90 and a travel of 90, so position 45 puts the thumb at 16 + 45 = 61. A window without the
// bar gets the default layout; a disabled bar keeps its rectangle and arrows but gets no thumb.
ScrollBarLayout LayoutScrollBar(const WindowRecord& w, int bar) {
    ScrollBarLayout layout;
    if (!HasBar(w, bar))
        return layout;
    const int width = RectWidth(w.rect);
    const int height = RectHeight(w.rect);
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    const int cy = GetSystemMetrics(SM_CYHSCROLL);
    int thickness = 0;
    if (bar == SB_VERT) {
        const int bottom = height - (HasBar(w, SB_HORZ) ? cy : 0);
        layout.barRect = RECT{std::max(0, width - cx), 0, width, std::max(0, bottom)};
        layout.length = RectHeight(layout.barRect);
        thickness = RectWidth(layout.barRect);
    } else {
        const int right = width - (HasBar(w, SB_VERT) ? cx : 0);
        layout.barRect = RECT{0, std::max(0, height - cy), std::max(0, right), height};
        layout.length = RectWidth(layout.barRect);
        thickness = RectHeight(layout.barRect);
    }
    // Two arrows must fit, so on a short bar each takes at most half of the length.
    layout.arrow = std::min(thickness, layout.length / 2);
    const ScrollBarState& b = w.bars[bar];
    const int last = LastPosition(b);
    // Nothing can be scrolled when the page covers the range, as with 0..9 and page 10.
    layout.enabled = last > b.minPos;
    const int channel = layout.length - 2 * layout.arrow;
    if (!layout.enabled || channel < kMinThumbPx)
        return layout;
    const long long span = static_cast<long long>(b.maxPos) - b.minPos + 1;
    int thumb =
        b.page > 0 ? static_cast<int>(channel * static_cast<long long>(b.page) / span) : thickness;
    // A large range would shrink the thumb to nothing: 0..9999 with page 10 in a channel of 100
    // computes to 0 and is raised to 8. The channel test above ensures that the lower bound does
    // not exceed the upper one.
    thumb = std::clamp(thumb, kMinThumbPx, channel);
    // While the thumb is dragged it follows the pointer, not the window's position.
    ScrollPart part = ScrollPart::None;
    const int pos =
        ScrollBarTracking(w.handle, bar, &part) && part == ScrollPart::Thumb ? b.trackPos : b.pos;
    // In 64 bits: the range may span the whole of int.
    const long long travel = channel - thumb;
    // trackPos is not clamped when the window changes its range during a drag, so the position is
    // clamped again here. The divisor below cannot be zero, as an enabled bar has last > minPos.
    const long long offset = static_cast<long long>(std::clamp(pos, b.minPos, last)) - b.minPos;
    layout.thumbStart = layout.arrow + static_cast<int>(travel * offset /
                                                        (static_cast<long long>(last) - b.minPos));
    layout.thumbLength = thumb;
    return layout;
}

// May be negative or beyond the bar's length, since a drag can leave the bar.
static int AlongAxis(int bar, POINT windowPt, const ScrollBarLayout& layout) {
    return bar == SB_VERT ? windowPt.y - layout.barRect.top : windowPt.x - layout.barRect.left;
}

static ScrollPart PartAt(const ScrollBarLayout& layout, int along) {
    if (!layout.enabled || along < 0 || along >= layout.length)
        return ScrollPart::None;
    if (along < layout.arrow)
        return ScrollPart::LineUp;
    if (along >= layout.length - layout.arrow)
        return ScrollPart::LineDown;
    // The channel is too short for a thumb; only the arrows work.
    if (layout.thumbLength == 0)
        return ScrollPart::None;
    if (along < layout.thumbStart)
        return ScrollPart::PageUp;
    if (along >= layout.thumbStart + layout.thumbLength)
        return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

// A disabled bar is still reported as hit, because only the rectangle counts here;
// BeginScrollTracking then finds no part to press.
LRESULT ScrollBarHitTest(const WindowRecord& w, POINT windowPt) {
    for (int bar : {SB_VERT, SB_HORZ}) {
        const ScrollBarLayout layout = LayoutScrollBar(w, bar);
        if (HasBar(w, bar) && Contains(layout.barRect, windowPt))
            return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
    }
    return HTNOWHERE;
}

// HIWORD(wParam) carries only the low 16 bits of pos: 70000 arrives as 4464. A window with a
// larger range can read the full value from nTrackPos by GetScrollInfo with SIF_TRACKPOS.
static void SendScroll(HWND hwnd, int bar, int code, int pos = 0) {
    SendMessage(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), 0);
}

static int PartCode(ScrollPart part) {
    switch (part) {
    case ScrollPart::LineUp:
        return SB_LINEUP;
    case ScrollPart::LineDown:
        return SB_LINEDOWN;
    case ScrollPart::PageUp:
        return SB_PAGEUP;
    case ScrollPart::PageDown:
        return SB_PAGEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

// Returns false without touching the tracking state when the press lands on no working part.
// Otherwise an arrow or channel press sends its first message at once, while a thumb press sends
// nothing until the thumb moves or is released.
bool BeginScrollTracking(HWND hwnd, LRESULT hit, POINT windowPt) {
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return false;
    const int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    const ScrollBarLayout layout = LayoutScrollBar(*w, bar);
    const int along = AlongAxis(bar, windowPt, layout);
    const ScrollPart part = PartAt(layout, along);
    if (part == ScrollPart::None)
        return false;
    ScrollTracking& t = State().scroll;
    t = ScrollTracking{};
    t.hwnd = hwnd;
    t.bar = bar;
    t.part = part;
    t.pointer = windowPt;
    if (part == ScrollPart::Thumb) {
        // Remembers where on the thumb the press was, so the thumb does not jump to the pointer: a
        // press at 64 on a thumb starting at 61 keeps an offset of 3.
        t.grabOffsetPx = along - layout.thumbStart;
        // A release without a move thus reports the unchanged position.
        w->bars[bar].trackPos = w->bars[bar].pos;
    } else {
        t.repeatDeadlineNs = NowNs() + kRepeatDelayNs;
        SendScroll(hwnd, bar, PartCode(part));
    }
    MarkNcDirty(*w);
    return true;
}

void ContinueScrollTracking(POINT windowPt) {
    ScrollTracking& t = State().scroll;
    WindowRecord* w = FindWindow(t.hwnd);
    if (!w)
        return;
    t.pointer = windowPt;
    if (t.part != ScrollPart::Thumb) {
        MarkNcDirty(*w); // the arrow pops up or down under the pointer
        return;
    }
    const ScrollBarLayout layout = LayoutScrollBar(*w, t.bar);
    const int along = AlongAxis(t.bar, windowPt, layout);
    ScrollBarState& b = w->bars[t.bar];
    // The same travel as in LayoutScrollBar, now used the other way, from pixels to a position.
    const int travel = layout.length - 2 * layout.arrow - layout.thumbLength;
    const int last = LastPosition(b);
    int pos = b.minPos;
    if (travel > 0) {
        // Clamping holds the thumb at the ends however far the pointer goes. Adding travel / 2
        // rounds to the nearest position: offset 45 of 90 over a span of 9 is (405 + 45) / 90 = 5.
        const long long offset = std::clamp(along - t.grabOffsetPx - layout.arrow, 0, travel);
        const long long span = static_cast<long long>(last) - b.minPos;
        pos = static_cast<int>(b.minPos + (offset * span + travel / 2) / travel);
    }
    // Moves that come out at the same position send nothing.
    if (pos == b.trackPos)
        return;
    // Stored before the message goes out, so that a handler asking for SIF_TRACKPOS already gets
    // the new position.
    b.trackPos = pos;
    MarkNcDirty(*w);
    SendScroll(t.hwnd, t.bar, SB_THUMBTRACK, pos);
}

// Works on a copy and clears the shared state first: while the handlers run, the bar no longer
// counts as dragged, and its thumb follows the position the window sets.
void EndScrollTracking() {
    const ScrollTracking t = State().scroll;
    State().scroll = ScrollTracking{};
    WindowRecord* w = FindWindow(t.hwnd);
    if (!w)
        return;
    MarkNcDirty(*w);
    if (t.part == ScrollPart::Thumb)
        SendScroll(t.hwnd, t.bar, SB_THUMBPOSITION, w->bars[t.bar].trackPos);
    // The SB_THUMBPOSITION handler may have destroyed the window, so it is looked up again.
    if (FindWindow(t.hwnd))
        SendScroll(t.hwnd, t.bar, SB_ENDSCROLL);
}

// Tests the last known pointer against the current layout, so the answer can change while the
// pointer rests and the thumb moves. Contains is needed as well, since PartAt looks at one axis
// only.
bool PointerOnPressedPart() {
    const ScrollTracking& t = State().scroll;
    const WindowRecord* w = FindWindow(t.hwnd);
    if (!w)
        return false;
    const ScrollBarLayout layout = LayoutScrollBar(*w, t.bar);
    return Contains(layout.barRect, t.pointer) &&
           PartAt(layout, AlongAxis(t.bar, t.pointer, layout)) == t.part;
}

// Returns true whenever a repeat was due, even if the pointer was off the part and nothing was
// sent.
bool RunScrollRepeat(std::int64_t nowNs) {
    ScrollTracking& t = State().scroll;
    if (!t.hwnd || t.repeatDeadlineNs > nowNs)
        return false;
    // Counted from now and not from the old deadline, so a late call gives one repeat and no
    // burst. It is set before sending because the handler may reset the tracking, as ShowScrollBar
    // does when it hides the bar.
    t.repeatDeadlineNs = nowNs + kRepeatIntervalNs;
    // Repeats pause while the pointer is off the part; a page repeat ends by itself once the
    // thumb has come under the pointer.
    if (PointerOnPressedPart())
        SendScroll(t.hwnd, t.bar, PartCode(t.part));
    return true;
}

// ---- the public calls ----

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    ScrollBarState* b = BarState(hwnd, bar);
    if (!b || !info)
        return 0;
    // Range, page and position are applied in this order and the position is clamped last, so it
    // is measured against the new range and page. A maximum below the minimum leaves a range of
    // one position.
    if (info->fMask & SIF_RANGE) {
        b->minPos = info->nMin;
        b->maxPos = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        b->page = info->nPage;
    // Both ends count, and the sum is done in 64 bits because the range may span all of int. Range
    // 0..9 with page 50 is cut to page 10.
    const long long span = static_cast<long long>(b->maxPos) - b->minPos + 1;
    if (static_cast<long long>(b->page) > span)
        b->page = static_cast<UINT>(span);
    if (info->fMask & SIF_POS)
        b->pos = info->nPos;
    ClampPosition(*b);
    Redraw(hwnd, redraw);
    return b->pos;
}

// Fills in only the fields named in fMask; the others keep the caller's values.
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    const ScrollBarState* b = BarState(hwnd, bar);
    if (!b || !info)
        return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = b->minPos;
        info->nMax = b->maxPos;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = b->page;
    if (info->fMask & SIF_POS)
        info->nPos = b->pos;
    // Outside a thumb drag the track position is simply the current position.
    if (info->fMask & SIF_TRACKPOS) {
        ScrollPart part = ScrollPart::None;
        info->nTrackPos =
            ScrollBarTracking(hwnd, bar, &part) && part == ScrollPart::Thumb ? b->trackPos : b->pos;
    }
    return TRUE;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    ScrollBarState* b = BarState(hwnd, bar);
    if (!b)
        return FALSE;
    // Reversed limits are swapped here (100, 0 becomes 0..100), unlike in SetScrollInfo. The page
    // stays as it is.
    b->minPos = std::min(minPos, maxPos);
    b->maxPos = std::max(minPos, maxPos);
    ClampPosition(*b);
    Redraw(hwnd, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    const ScrollBarState* b = BarState(hwnd, bar);
    if (!b)
        return FALSE;
    // Either pointer may be null if the caller wants only one limit.
    if (minPos)
        *minPos = b->minPos;
    if (maxPos)
        *maxPos = b->maxPos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    ScrollBarState* b = BarState(hwnd, bar);
    if (!b)
        return 0;
    const int previous = b->pos;
    // Out-of-range values are pulled in, not refused: 150 on 0..100 with page 0 becomes 100.
    b->pos = pos;
    ClampPosition(*b);
    Redraw(hwnd, redraw);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
    const ScrollBarState* b = BarState(hwnd, bar);
    return b ? b->pos : 0;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    WindowRecord* w = FindWindow(hwnd);
    if (!w || (!ValidBar(bar) && bar != SB_BOTH))
        return FALSE;
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH)
        bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH)
        bits |= WS_VSCROLL;
    const DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    // Asking for the state the window already has sends no WM_SIZE, so a WM_SIZE handler that
    // repeats the same call does not recurse.
    if (style == w->style)
        return TRUE;
    // A press on the bar being hidden is dropped, since its parts no longer exist.
    if (State().scroll.hwnd == hwnd &&
        !(style & (State().scroll.bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)))
        State().scroll = ScrollTracking{};
    // The new style must be stored before ClientSize is taken, as the bars shown decide the client
    // area. WM_SIZE goes last; w is not used after its handler has run.
    w->style = style;
    MarkNcDirty(*w);
    InvalidateClient(hwnd, nullptr, true);
    const SIZE client = ClientSize(*w);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
    return TRUE;
}
