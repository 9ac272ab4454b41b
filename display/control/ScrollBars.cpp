#include "display/control/ScrollBars.h"

#include <algorithm>
#include <cmath>

namespace {

// Limits smaller than this are no area to scroll over.
constexpr double kSmallestLimits = 0.1;
// The visible window must be this much smaller than the limits before a bar shows, so that
// rounding in the view recomputation cannot make a bar flicker.
constexpr double kShowExcess = 0.001;
constexpr double kPositionPerRange = 0.0001; // 1 / ScrollRangeMax
constexpr double kLineDivisor = 10.0;
constexpr double kPageDivisor = 1.1;

// Truncated towards zero and kept within the range, so a stray value cannot overflow.
int ToBarUnits(double fraction) {
    const double units = fraction * kScrollRangeMax;
    if (std::isnan(units)) {
        return 0;
    }
    return static_cast<int>(std::clamp(units, 0.0, static_cast<double>(kScrollRangeMax)));
}

void ShowOrHide(ScrollBarWindow& window, int bar, bool needed, bool* shown) {
    if (needed) {
        if (!*shown) {
            SCROLLINFO info{};
            info.fMask = SIF_RANGE | SIF_PAGE;
            info.nMin = 0;
            info.nMax = kScrollRangeMax;
            info.nPage = kScrollFirstPage;
            if (!window.SetScrollInfo(bar, &info, TRUE)) {
                window.SetScrollRange(bar, 0, kScrollRangeMax, FALSE);
            }
            window.ShowScrollBar(bar, TRUE);
            *shown = true;
        }
    } else if (*shown) {
        window.ShowScrollBar(bar, FALSE);
        *shown = false;
    }
}

void Place(ScrollBarWindow& window, int bar, int position, int page) {
    SCROLLINFO info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = kScrollRangeMax;
    info.nPage = static_cast<UINT>(page);
    info.nPos = position;
    if (!window.SetScrollInfo(bar, &info, TRUE)) {
        window.SetScrollPos(bar, position, TRUE);
    }
}

} // namespace

void UpdateScrollBars(ScrollBarWindow& window, const RectD& fitted, const RectD& visible,
                      bool* hShown, bool* vShown) {
    const double fw = fitted.Width();
    const double fh = fitted.Height();
    if (!(fw >= kSmallestLimits) || !(fh >= kSmallestLimits)) {
        return;
    }
    const double vw = visible.Width();
    const double vh = visible.Height();
    ShowOrHide(window, SB_HORZ, fw - kShowExcess > vw, hShown);
    ShowOrHide(window, SB_VERT, fh - kShowExcess > vh, vShown);
    if (*hShown) {
        Place(window, SB_HORZ, ToBarUnits((visible.x0 - fitted.x0) / fw), ToBarUnits(vw / fw));
    }
    if (*vShown) {
        Place(window, SB_VERT, ToBarUnits((fitted.y1 - visible.y1) / fh), ToBarUnits(vh / fh));
    }
}

double ScrollShift(int bar, UINT code, int barPos, UINT thumbPos, const RectD& fitted,
                   const RectD& visible) {
    const bool horizontal = bar == SB_HORZ;
    // Bar positions count from the left edge, or down from the top edge.
    const double start = horizontal ? fitted.x0 : fitted.y1;
    const double span = horizontal ? fitted.Width() : -fitted.Height();
    const double extent = horizontal ? visible.Width() : -visible.Height();
    const double edge = horizontal ? visible.x0 : visible.y1;
    const double base = start + span * barPos * kPositionPerRange;
    double newEdge = edge;
    switch (static_cast<int>(code)) {
    case SB_LINELEFT: // SB_LINEUP
        newEdge = base - extent / kLineDivisor;
        break;
    case SB_LINERIGHT: // SB_LINEDOWN
        newEdge = base + extent / kLineDivisor;
        break;
    case SB_PAGELEFT: // SB_PAGEUP
        newEdge = base - extent / kPageDivisor;
        break;
    case SB_PAGERIGHT: // SB_PAGEDOWN
        newEdge = base + extent / kPageDivisor;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        newEdge = start + span * thumbPos * kPositionPerRange;
        break;
    default:
        break;
    }
    return newEdge - edge;
}
