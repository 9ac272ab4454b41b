// CDisplayCtrl: navigation with the mouse, the wheel and the scroll bars.
//
// The left button acts on the document's mouse mode (zoom in at the press, a rubber band,
// zoom out at the release); the wheel zooms about the point under the pointer in every mode
// and moves the pointer along with that point; the scroll bars pan over the world limits.
// Every step moves the requested window, then updates the bars and repaints.
#include "display/control/CDisplayCtrl.h"

#include "display/control/ScrollBars.h"
#include "platform/framework/CClientDC.h"
#include "platform/window/Window.h"

namespace {

// The bar services of the control's own window.
class ControlBars : public ScrollBarWindow {
public:
    explicit ControlBars(CWnd& wnd) : wnd(wnd) {}
    BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw) override {
        return wnd.SetScrollInfo(bar, info, redraw);
    }
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) override {
        wnd.SetScrollRange(bar, minPos, maxPos, redraw);
    }
    void SetScrollPos(int bar, int pos, BOOL redraw) override {
        wnd.SetScrollPos(bar, pos, redraw);
    }
    void ShowScrollBar(int bar, BOOL show) override {
        wnd.ShowScrollBar(static_cast<UINT>(bar), show);
    }

private:
    CWnd& wnd;
};

} // namespace

void CDisplayCtrl::UpdateScrollBars() {
    ControlBars bars(*this);
    const auto update = [&] {
        RectD fitted, visible;
        document.GetFittedLimits(&fitted);
        document.GetVisibleWindow(&visible);
        ::UpdateScrollBars(bars, fitted, visible, &hScrollShown, &vScrollShown);
    };
    const bool hBefore = hScrollShown;
    const bool vBefore = vScrollShown;
    update();
    // A bar shown or hidden resizes the client area (WM_SIZE), and with it the visible
    // window: place the thumbs once more for the window that is now visible.
    if (hScrollShown != hBefore || vScrollShown != vBefore) {
        update();
    }
}

void CDisplayCtrl::NavigatePress(UINT, CPoint point) {
    switch (document.GetMouseModeKind()) {
    case MouseMode::ZoomIn:
        document.ZoomInAtPoint(point.x, point.y);
        UpdateScrollBars();
        ViewChanged();
        InvalidateView();
        break;
    case MouseMode::RubberBand:
        if (rubberBanding) {
            // A band whose release never came: take its rectangle off the screen first.
            CClientDC dc(this);
            dc.DrawFocusRect(&rubberRect);
        }
        rubberBanding = true;
        SetCapture();
        rubberAnchor = point;
        rubberRect = RECT{point.x, point.y, point.x, point.y};
        ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
        break;
    default:
        break;
    }
}

void CDisplayCtrl::NavigateMove(UINT, CPoint point) {
    if (!rubberBanding || document.GetMouseModeKind() != MouseMode::RubberBand) {
        return;
    }
    // A focus rectangle is drawn by inversion: drawing the last one again removes it.
    CClientDC dc(this);
    dc.DrawFocusRect(&rubberRect);
    CRect band(rubberAnchor.x, rubberAnchor.y, point.x, point.y);
    band.NormalizeRect();
    rubberRect = band;
    dc.DrawFocusRect(&rubberRect);
}

void CDisplayCtrl::NavigateRelease(UINT, CPoint point) {
    const MouseMode mode = document.GetMouseModeKind();
    if (rubberBanding) {
        // Also when the mode changed during the drag: the rectangle and the cross must go.
        rubberBanding = false;
        if (GetCapture() == this) {
            ::ReleaseCapture();
        }
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        {
            CClientDC dc(this);
            dc.DrawFocusRect(&rubberRect);
        }
        if (mode == MouseMode::RubberBand) {
            document.ZoomToRect(&rubberRect);
            UpdateScrollBars();
            ViewChanged();
            InvalidateView();
        }
    }
    if (mode == MouseMode::ZoomOut) {
        document.ZoomOutAtPoint(point.x, point.y);
        UpdateScrollBars();
        ViewChanged();
        InvalidateView();
    }
}

void CDisplayCtrl::NavigateWheel(UINT, short zDelta, CPoint screenPoint) {
    POINT pt = screenPoint;
    ScreenToClient(&pt);
    document.WheelZoom(zDelta, &pt);
    UpdateScrollBars();
    ViewChanged();
    // The pointer follows the world point it was over.
    ClientToScreen(&pt);
    ::SetCursorPos(pt.x, pt.y);
    InvalidateView();
}

void CDisplayCtrl::NavigateScroll(int bar, UINT nSBCode, UINT nPos) {
    RectD fitted, visible;
    document.GetFittedLimits(&fitted);
    document.GetVisibleWindow(&visible);
    const double shift = ScrollShift(bar, nSBCode, GetScrollPos(bar), nPos, fitted, visible);
    RectD window;
    document.GetWorldWindow(&window);
    // The visible window shares the requested window's centre unless the limits pushed it
    // back inside them. Then the shift starts from where the view is, not from where it was
    // asked to be: otherwise, after scrolling against an end, the requested window would lie
    // beyond it and the thumb and the opposite direction would seem dead for a while.
    const bool pushedInside = fitted.Width() > visible.Width();
    double offset = 0.0;
    if (bar == SB_HORZ) {
        if (pushedInside) {
            offset = (visible.x0 + visible.x1) / 2 - (window.x0 + window.x1) / 2;
        }
        window.x0 += shift + offset;
        window.x1 += shift + offset;
    } else {
        if (pushedInside) {
            offset = (visible.y0 + visible.y1) / 2 - (window.y0 + window.y1) / 2;
        }
        window.y0 += shift + offset;
        window.y1 += shift + offset;
    }
    // The recomputation keeps the visible window inside the limits: scrolling stops there.
    document.SetWorldWindow(window);
    UpdateScrollBars();
    ViewChanged();
    InvalidateView();
}
