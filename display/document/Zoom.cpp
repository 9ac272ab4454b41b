// The document's zoom operations and the settings the control's navigation reads (mouse mode,
// limits). A client without a control can still set limits and zoom.
#include "display/document/CDisplayDoc.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kZoomInFactor = 0.6;
// The double nearest to 1 / 0.6, so that one step in and one out give the size back.
constexpr double kZoomOutFactor = 1.6666666666666667;
// A rubber band must be wider and higher than this to zoom: a click is not a rectangle.
constexpr int kSmallestBandPx = 5;
// Far beyond any screen, yet small enough that adding a window origin cannot overflow an int.
constexpr double kPointerLimitPx = 16777216.0;

void ZoomAbout(CDisplayDoc& doc, double x, double y, double factor) {
    RectD r;
    doc.GetWorldWindow(&r);
    const double hw = r.Width() * factor * 0.5;
    const double hh = r.Height() * factor * 0.5;
    doc.SetWorldWindow(x - hw, y - hh, x + hw, y + hh);
}

// Adds 0.5 and truncates towards zero; a position that is not a number stays where it was.
LONG RoundedPixel(double device, LONG previous) {
    if (std::isnan(device)) {
        return previous;
    }
    return static_cast<LONG>(std::clamp(device + 0.5, -kPointerLimitPx, kPointerLimitPx));
}

} // namespace

int CDisplayDoc::GetMouseMode() const {
    return mouseMode;
}

void CDisplayDoc::SetMouseMode(MouseMode mode) {
    SetMouseMode(static_cast<int>(mode));
}

void CDisplayDoc::SetMouseMode(int mode) {
    mouseMode = mode >= 0 && mode <= 3 ? mode : 0;
}

void CDisplayDoc::SetLimits(double x0, double y0, double x1, double y1) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
        return;
    }
    if (x0 > x1) {
        std::swap(x0, x1);
    }
    if (y0 > y1) {
        std::swap(y0, y1);
    }
    limits = RectD{x0, y0, x1, y1};
    RecomputeView();
}

void CDisplayDoc::ZoomIn(double x, double y) {
    ZoomAbout(*this, x, y, kZoomInFactor);
}

void CDisplayDoc::ZoomOut(double x, double y) {
    ZoomAbout(*this, x, y, kZoomOutFactor);
}

void CDisplayDoc::ZoomInAtPoint(int x, int y) {
    double wx = x;
    double wy = y;
    DeviceToWorld(&wx, &wy);
    ZoomIn(wx, wy);
}

void CDisplayDoc::ZoomOutAtPoint(int x, int y) {
    double wx = x;
    double wy = y;
    DeviceToWorld(&wx, &wy);
    ZoomOut(wx, wy);
}

void CDisplayDoc::ZoomToRect(const RECT* r) {
    // The sizes in 64 bits: the difference of two far-apart ints does not fit an int.
    if (r == nullptr || static_cast<long long>(r->right) - r->left <= kSmallestBandPx ||
        static_cast<long long>(r->bottom) - r->top <= kSmallestBandPx) {
        return;
    }
    double x0, y0, x1, y1;
    DeviceRectToWorld(r, &x0, &y0, &x1, &y1);
    SetWorldWindow(x0, y0, x1, y1);
}

void CDisplayDoc::WheelZoom(short zDelta, POINT* pt) {
    if (pt == nullptr) {
        return;
    }
    double wx = pt->x;
    double wy = pt->y;
    DeviceToWorld(&wx, &wy);
    // Only the direction counts: a fast wheel sends larger deltas, still one step each.
    ZoomAbout(*this, wx, wy, zDelta > 0 ? kZoomInFactor : kZoomOutFactor);
    double x = wx;
    double y = wy;
    WorldToDevice(&x, &y);
    pt->x = RoundedPixel(x, pt->x);
    pt->y = RoundedPixel(y, pt->y);
}
