// The view mapping: the requested world window grown by the margin, widened to the
// device aspect, kept inside or centred on the world limits, and the scales that map it
// onto the device rectangle.
#include "display/document/CDisplayDoc.h"

#include <cmath>

namespace {

bool IsFinite(const RectD& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

// Scales that would make every later mapping meaningless are refused.
bool UsableScale(double scale) {
    return std::isfinite(scale) && scale != 0.0;
}

RectD Grown(RectD r, double margin) {
    const double dx = r.Width() * margin;
    const double dy = r.Height() * margin;
    r.x0 -= dx / 2.0;
    r.x1 += dx / 2.0;
    r.y0 -= dy / 2.0;
    r.y1 += dy / 2.0;
    return r;
}

RectD Moved(RectD r, double dx, double dy) {
    r.x0 += dx;
    r.x1 += dx;
    r.y0 += dy;
    r.y1 += dy;
    return r;
}

RectD FitToAspect(const RectD& in, const RectD& device) {
    const double w = in.Width();
    const double h = in.Height();
    const double devW = device.Width();
    const double devH = device.Height();
    if (devW == 0.0 || devH == 0.0) {
        return in; // no aspect to fit to; the scales check rejects this view
    }
    const double hFit = w * devH / devW;
    const double width = hFit >= h ? w : devW * h / devH;
    const double height = hFit >= h ? hFit : h;
    const double cx = (in.x0 + in.x1) / 2.0;
    const double cy = (in.y0 + in.y1) / 2.0;
    return {cx - width / 2.0, cy - height / 2.0, cx + width / 2.0, cy + height / 2.0};
}

// The view and the fitted limits of a requested window on a device rectangle.
struct Computed {
    ViewMapping view;
    RectD fitted;
};

// The whole recomputation for a requested window and a device rectangle; false when its
// scales are not usable.
bool Compute(const CDisplayDoc& doc, const RectD& requested, const RectD& device, Computed& out) {
    RectD l = doc.limits;
    RectD r = requested;
    if (std::fabs(doc.viewMargin) > 1e-7) {
        l = Grown(l, doc.viewMargin);
        r = Grown(r, doc.viewMargin);
    }
    const RectD fitted = FitToAspect(l, device);
    RectD visible = FitToAspect(r, device);
    if (fitted.Width() > visible.Width()) {
        // Keep the window inside the limits by moving it, never by resizing it.
        if (visible.x0 < fitted.x0) {
            visible = Moved(visible, fitted.x0 - visible.x0, 0.0);
        }
        if (visible.x1 > fitted.x1) {
            visible = Moved(visible, fitted.x1 - visible.x1, 0.0);
        }
        if (visible.y0 < fitted.y0) {
            visible = Moved(visible, 0.0, fitted.y0 - visible.y0);
        }
        if (visible.y1 > fitted.y1) {
            visible = Moved(visible, 0.0, fitted.y1 - visible.y1);
        }
    } else {
        const double dx = (fitted.x0 + fitted.x1) / 2.0 - (visible.x0 + visible.x1) / 2.0;
        const double dy = (fitted.y0 + fitted.y1) / 2.0 - (visible.y0 + visible.y1) / 2.0;
        visible = Moved(visible, dx, dy);
    }
    const double sx = device.Width() / visible.Width();
    const double sy = device.Height() / visible.Height();
    if (!IsFinite(visible) || !UsableScale(sx) || !UsableScale(sy)) {
        return false;
    }
    out = Computed{ViewMapping{visible, device, sx, sy}, fitted};
    return true;
}

// The recomputation committed to the document only when its scales are usable, so a refused
// view changes nothing.
bool Recompute(CDisplayDoc& doc, const RectD& requested, const RectD& device) {
    Computed computed;
    if (!Compute(doc, requested, device, computed)) {
        return false;
    }
    doc.requestedWindow = requested;
    doc.deviceRect = device;
    doc.fittedLimits = computed.fitted;
    doc.visibleWindow = computed.view.visibleWindow;
    doc.scaleX = computed.view.scaleX;
    doc.scaleY = computed.view.scaleY;
    return true;
}

RectD DeviceRectOf(int left, int top, int right, int bottom) {
    return {static_cast<double>(left), static_cast<double>(top), static_cast<double>(right),
            static_cast<double>(bottom)};
}

} // namespace

void CDisplayDoc::SetWorldWindow(double x0, double y0, double x1, double y1) {
    SetWorldWindow(RectD{x0, y0, x1, y1});
}

void CDisplayDoc::SetWorldWindow(const RectD& window) {
    if (!IsFinite(window) || (window.Width() == 0.0 && window.Height() == 0.0)) {
        return;
    }
    Recompute(*this, window, deviceRect);
}

void CDisplayDoc::GetWorldWindow(RectD* out) const {
    *out = requestedWindow;
}
void CDisplayDoc::GetVisibleWindow(RectD* out) const {
    *out = visibleWindow;
}
void CDisplayDoc::GetLimits(RectD* out) const {
    *out = limits;
}
void CDisplayDoc::GetFittedLimits(RectD* out) const {
    *out = fittedLimits;
}

void CDisplayDoc::SetDeviceRect(int left, int top, int right, int bottom) {
    if (left == right || top == bottom) {
        return;
    }
    Recompute(*this, requestedWindow, DeviceRectOf(left, top, right, bottom));
}

ViewMapping CDisplayDoc::ViewForDevice(int left, int top, int right, int bottom) const {
    Computed computed;
    if (left == right || top == bottom ||
        !Compute(*this, requestedWindow, DeviceRectOf(left, top, right, bottom), computed)) {
        return View();
    }
    return computed.view;
}

void CDisplayDoc::SetDeviceSize(int cx, int cy) {
    if (cx != 0 && cy != 0) {
        SetDeviceRect(0, 0, cx, cy);
    }
}

void CDisplayDoc::DeviceToWorld(double* x, double* y) const {
    *x = (*x - deviceRect.x0) / scaleX + visibleWindow.x0;
    *y = (deviceRect.y1 - *y) / scaleY + visibleWindow.y0;
}

void CDisplayDoc::DeviceRectToWorld(const RECT* r, double* x0, double* y0, double* x1,
                                    double* y1) const {
    *x0 = r->left;
    *y0 = r->bottom;
    DeviceToWorld(x0, y0);
    *x1 = r->right;
    *y1 = r->top;
    DeviceToWorld(x1, y1);
}

RectD CDisplayDoc::FitToDevice(const RectD& in) const {
    return FitToAspect(in, deviceRect);
}

void CDisplayDoc::ComputeScales() {
    const double sx = deviceRect.Width() / visibleWindow.Width();
    const double sy = deviceRect.Height() / visibleWindow.Height();
    if (UsableScale(sx) && UsableScale(sy)) {
        scaleX = sx;
        scaleY = sy;
    }
}

void CDisplayDoc::RecomputeView() {
    Recompute(*this, requestedWindow, deviceRect);
}
