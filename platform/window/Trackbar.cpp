/*
 * Turns keys, mouse presses, repeat ticks and TBM_ messages into a thumb position inside a range,
 * draws it, and reports input to the parent. Handlers load a copy of the state from the window's
 * extra bytes, change it and store it back before the parent is told, because the parent may send
 * messages to the trackbar from inside that call. Keys, paging and dragging all go through MoveTo,
 * while TBM_ messages change the state without telling the parent. A press sets the mouse mode,
 * which moves and timer ticks then follow until EndMouse clears it.
 */
#include "platform/window/Trackbar.h"

#include "platform/window/Accessible.h"
#include "platform/window/DialogControlState.h"
#include "platform/window/DialogDrawing.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/TrackbarGeometry.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstdio>

namespace {

enum MouseMode : LONG_PTR { KNoMouse = 0, KDragging = 1, KPaging = 2 };

struct TrackbarState {
    LONG_PTR minPos = 0;
    LONG_PTR maxPos = 100;
    LONG_PTR pos = 0;
    // Must agree with what SetRange gives for 0..100, since WM_CREATE stores these values without
    // calling it: (100 - 0) / 5 = 20.
    LONG_PTR pageSize = 20;
    LONG_PTR lineSize = 1;
    LONG_PTR pageSizeSet = 0; // set explicitly: no longer follows the range
    LONG_PTR mouseMode = KNoMouse;
    LONG_PTR grabOffset = 0; // pointer x minus thumb centre when the drag began
    LONG_PTR pageTargetX = 0;
    LONG_PTR keyDown = 0; // a navigation key is down: its release sends TB_ENDTRACK
    LONG_PTR font = 0;
    LONG_PTR thumbTracked = 0; // this drag has sent TB_THUMBTRACK: its end sends the position
};

constexpr UINT_PTR kRepeatTimerId = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

int Pos(const TrackbarState& s) {
    return static_cast<int>(s.pos);
}
int Min(const TrackbarState& s) {
    return static_cast<int>(s.minPos);
}
int Max(const TrackbarState& s) {
    return static_cast<int>(s.maxPos);
}

TrackbarGeometry GeometryOf(HWND trackbar) {
    RECT client{};
    GetClientRect(trackbar, &client);
    return ComputeTrackbarGeometry(client.right, client.bottom, GetScreenInfo().dpiY);
}

void Redraw(HWND trackbar) {
    InvalidateRect(trackbar, nullptr, FALSE);
}

// Only the two thumb codes carry the position, in a 16-bit half of wParam; for a larger one the
// parent has to ask TBM_GETPOS.
void Notify(HWND trackbar, int code, int pos) {
    HWND parent = GetParent(trackbar);
    if (parent == nullptr)
        return;
    const bool thumbCode = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    SendMessage(parent, WM_HSCROLL, MAKEWPARAM(code, thumbCode ? pos : 0),
                reinterpret_cast<LPARAM>(trackbar));
}

// Changes only the caller's copy, which the caller must store.
void SetRange(TrackbarState& s, LONG_PTR minPos, LONG_PTR maxPos) {
    if (minPos > maxPos)
        std::swap(minPos, maxPos);
    s.minPos = minPos;
    s.maxPos = maxPos;
    // A range of 0..50 gives a page of 10; 0..3 gives 3 / 5 = 0, raised to 1 so that a page still
    // moves the thumb.
    if (s.pageSizeSet == 0)
        s.pageSize = std::max<LONG_PTR>((maxPos - minPos) / 5, 1);
    s.pos = std::clamp(s.pos, s.minPos, s.maxPos);
}

// Moves the thumb, stores the state, then tells the parent (which may ask TBM_GETPOS).
void MoveTo(HWND trackbar, TrackbarState& s, LONG_PTR pos, int code) {
    pos = std::clamp(pos, s.minPos, s.maxPos);
    const bool moved = pos != s.pos;
    if (moved) {
        s.pos = pos;
        Redraw(trackbar);
    }
    // Stored even when the thumb stays put: callers leave their changes to keyDown, mouseMode,
    // pageTargetX and thumbTracked for this call to save.
    StoreControlState(trackbar, s);
    if (moved)
        RaiseAccessibleEvent(AccessibleEvent::ValueChanged, trackbar);
    Notify(trackbar, code, Pos(s));
}

// Takes one page toward pageTargetX, or gives false and changes nothing when the thumb already
// covers that column.
bool PageStep(HWND trackbar, TrackbarState& s) {
    const RECT thumb = ThumbRect(GeometryOf(trackbar), Pos(s), Min(s), Max(s));
    if (s.pageTargetX < thumb.left)
        MoveTo(trackbar, s, s.pos - s.pageSize, TB_PAGEUP);
    else if (s.pageTargetX >= thumb.right)
        MoveTo(trackbar, s, s.pos + s.pageSize, TB_PAGEDOWN);
    else
        return false;
    return true;
}

LRESULT OnKeyDown(HWND trackbar, WPARAM key) {
    TrackbarState s = LoadControlState<TrackbarState>(trackbar);
    LONG_PTR target = 0;
    int code = 0;
    switch (static_cast<int>(key)) {
    case VK_LEFT:
    case VK_UP:
        target = s.pos - s.lineSize;
        code = TB_LINEUP;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        target = s.pos + s.lineSize;
        code = TB_LINEDOWN;
        break;
    case VK_PRIOR:
        target = s.pos - s.pageSize;
        code = TB_PAGEUP;
        break;
    case VK_NEXT:
        target = s.pos + s.pageSize;
        code = TB_PAGEDOWN;
        break;
    case VK_HOME:
        target = s.minPos;
        code = TB_TOP;
        break;
    case VK_END:
        target = s.maxPos;
        code = TB_BOTTOM;
        break;
    default:
        return 0;
    }
    s.keyDown = 1;
    // The target may lie outside the range, and MoveTo clamps it: with maximum 100, a page of 20
    // from 95 gives 115, held to 100.
    MoveTo(trackbar, s, target, code);
    return 0;
}

LRESULT OnKeyUp(HWND trackbar) {
    TrackbarState s = LoadControlState<TrackbarState>(trackbar);
    // However many key presses came before, the first release clears the flag and sends one
    // TB_ENDTRACK.
    if (s.keyDown == 0)
        return 0;
    s.keyDown = 0;
    StoreControlState(trackbar, s);
    Notify(trackbar, TB_ENDTRACK, 0);
    return 0;
}

LRESULT OnButtonDown(HWND trackbar, LPARAM lParam) {
    // Comes before the state is loaded: the focus messages it sends may lead to changes that an
    // older copy would overwrite.
    SetFocus(trackbar);
    TrackbarState s = LoadControlState<TrackbarState>(trackbar);
    const TrackbarGeometry g = GeometryOf(trackbar);
    const RECT thumb = ThumbRect(g, Pos(s), Min(s), Max(s));
    const int x = GET_X_LPARAM(lParam);
    SetCapture(trackbar);
    if (x >= thumb.left && x < thumb.right) {
        s.mouseMode = KDragging;
        s.thumbTracked = 0;
        // Keeps the thumb from jumping under the pointer: a press at 53 on a thumb centred at 50
        // stores 3, and a move to 60 then looks up column 57.
        s.grabOffset = x - ThumbCentreX(g, Pos(s), Min(s), Max(s));
        StoreControlState(trackbar, s);
        return 0;
    }
    s.mouseMode = KPaging;
    s.pageTargetX = x;
    // The press lies beside the thumb, so this reaches MoveTo, which also stores the mode and the
    // target set above.
    PageStep(trackbar, s);
    SetTimer(trackbar, kRepeatTimerId, kFirstRepeatMs, nullptr);
    return 0;
}

LRESULT OnMouseMove(HWND trackbar, LPARAM lParam) {
    TrackbarState s = LoadControlState<TrackbarState>(trackbar);
    const int x = GET_X_LPARAM(lParam);
    // While paging, a move only records the column; the steps come from the timer.
    if (s.mouseMode == KPaging) {
        s.pageTargetX = x;
        StoreControlState(trackbar, s);
    } else if (s.mouseMode == KDragging) {
        const int pos =
            PositionFromX(GeometryOf(trackbar), x - static_cast<int>(s.grabOffset), Min(s), Max(s));
        if (pos != s.pos) {
            s.thumbTracked = 1;
            MoveTo(trackbar, s, pos, TB_THUMBTRACK);
        }
    }
    return 0;
}

// The end of a press, by release or by losing the capture.
void EndMouse(HWND trackbar, bool releaseCapture) {
    TrackbarState s = LoadControlState<TrackbarState>(trackbar);
    const LONG_PTR mode = s.mouseMode;
    const bool tracked = s.thumbTracked != 0;
    if (mode == KNoMouse)
        return;
    // Cleared and stored before the capture goes: ReleaseCapture sends WM_CAPTURECHANGED back
    // here, and that inner call must find no press, or the parent would hear of the end twice.
    s.mouseMode = KNoMouse;
    StoreControlState(trackbar, s);
    KillTimer(trackbar, kRepeatTimerId);
    if (releaseCapture && GetCapture() == trackbar)
        ReleaseCapture();
    if (mode == KDragging && tracked)
        Notify(trackbar, TB_THUMBPOSITION, Pos(s));
    Notify(trackbar, TB_ENDTRACK, 0);
}

LRESULT OnRepeatTimer(HWND trackbar) {
    TrackbarState s = LoadControlState<TrackbarState>(trackbar);
    if (s.mouseMode != KPaging) {
        KillTimer(trackbar, kRepeatTimerId);
        return 0;
    }
    PageStep(trackbar, s);
    // Setting the same id again replaces the first 400 ms with 100 ms, counted from the end of
    // this step, after the parent has answered.
    SetTimer(trackbar, kRepeatTimerId, kRepeatMs, nullptr);
    return 0;
}

void PaintThumb(HDC dc, const RECT& thumb, bool enabled) {
    FillSolidRect(dc, &thumb, GetSysColor(COLOR_BTNFACE));
    if (!enabled) {
        const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        // Shifting odd rows by one pixel gives the checker: with thumb.left 10, even rows start at
        // 12, 14 and odd rows at 13, 15. Two pixels stay free on each side for the edge.
        for (int y = thumb.top + 2; y < thumb.bottom - 2; ++y)
            for (int x = thumb.left + 2 + (y & 1); x < thumb.right - 2; x += 2)
                SetPixel(dc, x, y, highlight);
    }
    DrawEdge3D(dc, thumb, Edge3D::Raised);
}

void Paint(HWND trackbar) {
    const TrackbarState s = LoadControlState<TrackbarState>(trackbar);
    ControlPaint paint(trackbar, reinterpret_cast<HFONT>(s.font));
    HDC dc = paint.Hdc();
    HBRUSH background = PrepareControlColours(trackbar, dc, WM_CTLCOLORSTATIC);
    // Drawn from back to front: the thumb must cover the channel, and the focus rectangle comes
    // last.
    FillRect(dc, &paint.Client(), background);
    const TrackbarGeometry g =
        ComputeTrackbarGeometry(paint.Client().right, paint.Client().bottom, GetScreenInfo().dpiY);
    DrawEdge3D(dc, g.channel, Edge3D::Sunken);
    PaintThumb(dc, ThumbRect(g, Pos(s), Min(s), Max(s)), IsWindowEnabled(trackbar) != FALSE);
    if (GetFocus() == trackbar)
        paint.Dc().DrawFocusRect(&paint.Client());
}

LRESULT OnRangeMessage(HWND trackbar, UINT message, WPARAM wParam, LPARAM lParam) {
    TrackbarState s = LoadControlState<TrackbarState>(trackbar);
    const auto packed = static_cast<std::uintptr_t>(lParam);
    // Both halves are signed: a low word of 0xFFF6 is the minimum -10, not 65526.
    if (message == TBM_SETRANGE)
        SetRange(s, static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed)));
    else if (message == TBM_SETRANGEMIN)
        SetRange(s, lParam, std::max<LONG_PTR>(s.maxPos, lParam));
    else
        SetRange(s, std::min<LONG_PTR>(s.minPos, lParam), lParam);
    StoreControlState(trackbar, s);
    if (wParam != 0)
        Redraw(trackbar);
    return 0;
}

LRESULT OnTrackbarMessage(HWND trackbar, UINT message, WPARAM wParam, LPARAM lParam) {
    TrackbarState s = LoadControlState<TrackbarState>(trackbar);
    // Positions and sizes are LONGs: a wider lParam counts by its low 32 bits.
    const LONG_PTR value = static_cast<std::int32_t>(static_cast<std::uint32_t>(lParam));
    // Only the two RECT messages use this; it needs the whole lParam, as value keeps just 32 bits.
    auto* rect = reinterpret_cast<RECT*>(lParam);
    LRESULT previous = 0;
    switch (message) {
    case TBM_GETPOS:
        return s.pos;
    case TBM_GETRANGEMIN:
        return s.minPos;
    case TBM_GETRANGEMAX:
        return s.maxPos;
    case TBM_GETPAGESIZE:
        return s.pageSize;
    case TBM_GETLINESIZE:
        return s.lineSize;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
        return OnRangeMessage(trackbar, message, wParam, value);
    case TBM_SETPOS: {
        const LONG_PTR pos = std::clamp<LONG_PTR>(value, s.minPos, s.maxPos);
        if (pos != s.pos) {
            s.pos = pos;
            StoreControlState(trackbar, s);
            if (wParam != 0)
                Redraw(trackbar);
            RaiseAccessibleEvent(AccessibleEvent::ValueChanged, trackbar);
        }
        return 0;
    }
    case TBM_SETPAGESIZE:
        previous = s.pageSize;
        s.pageSize = std::max<LONG_PTR>(value, 1);
        // From here on SetRange leaves the page size alone, even if the size given equals the old
        // one.
        s.pageSizeSet = 1;
        StoreControlState(trackbar, s);
        return previous;
    case TBM_SETLINESIZE:
        previous = s.lineSize;
        s.lineSize = std::max<LONG_PTR>(value, 1);
        StoreControlState(trackbar, s);
        return previous;
    case TBM_GETTHUMBRECT:
        if (rect != nullptr)
            *rect = ThumbRect(GeometryOf(trackbar), Pos(s), Min(s), Max(s));
        return 0;
    case TBM_GETCHANNELRECT:
        if (rect != nullptr)
            *rect = GeometryOf(trackbar).channel;
        return 0;
    case TBM_SETTIC:
        return TRUE;
    default: // TBM_SETTICFREQ, TBM_CLEARTICS, TBM_GETTIC: no ticks are drawn
        return 0;
    }
}

} // namespace

LRESULT TrackbarWindowProc(HWND trackbar, UINT message, WPARAM wParam, LPARAM lParam) {
    // Relies on the TBM_ codes lying in one block; those without a case of their own give 0.
    if (message >= TBM_GETPOS && message <= TBM_GETCHANNELRECT)
        return OnTrackbarMessage(trackbar, message, wParam, lParam);
    const bool enabled = IsWindowEnabled(trackbar) != FALSE;
    switch (message) {
    case WM_CREATE:
        if ((GetWindowLongPtr(trackbar, GWL_STYLE) & TBS_VERT) != 0) {
            std::fprintf(stderr, "msctls_trackbar32: vertical trackbars are not supported\n");
            // Makes CreateWindowEx destroy the window and return null.
            return -1;
        }
        StoreControlState(trackbar, TrackbarState{});
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SETFONT: {
        TrackbarState s = LoadControlState<TrackbarState>(trackbar);
        s.font = static_cast<LONG_PTR>(wParam);
        StoreControlState(trackbar, s);
        return 0;
    }
    case WM_GETFONT:
        return LoadControlState<TrackbarState>(trackbar).font;
    case WM_SIZE:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw(trackbar);
        return 0;
    case WM_KEYDOWN:
        return enabled ? OnKeyDown(trackbar, wParam) : 0;
    case WM_KEYUP:
        // Not tied to enabled: a key pressed before the trackbar was disabled still gets its
        // TB_ENDTRACK.
        return OnKeyUp(trackbar);
    // A double-click message comes in place of the second press, so it must page or drag like one.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return enabled ? OnButtonDown(trackbar, lParam) : 0;
    case WM_MOUSEMOVE:
        return OnMouseMove(trackbar, lParam);
    case WM_LBUTTONUP:
        EndMouse(trackbar, true);
        return 0;
    case WM_CAPTURECHANGED:
        // The trackbar taking the capture it already holds is no end of the press.
        if (reinterpret_cast<HWND>(lParam) != trackbar)
            EndMouse(trackbar, false);
        return 0;
    case WM_TIMER:
        return wParam == kRepeatTimerId ? OnRepeatTimer(trackbar) : 0;
    case WM_ERASEBKGND:
        return TRUE; // WM_PAINT fills the whole client area
    case WM_PAINT:
        Paint(trackbar);
        return 0;
    default:
        return DefWindowProc(trackbar, message, wParam, lParam);
    }
}

BOOL RegisterTrackbarClass() {
    WNDCLASS wc;
    wc.lpfnWndProc = TrackbarWindowProc;
    // Room for the state, which the handlers load from and store to the window itself.
    wc.cbWndExtra = ControlStateBytes<TrackbarState>();
    wc.lpszClassName = TRACKBAR_CLASS;
    return RegisterStandardClass(wc);
}
