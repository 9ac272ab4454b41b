// Markers: small symbols of a fixed size in screen pixels (on a print, as many device pixels
// as cover the same length: markerScale), drawn only when their point lies inside the
// visible window (edges included, no tolerance).
#include "display/document/CDisplayDoc.h"
#include "display/document/DevicePixels.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"

#include <cmath>

namespace {

// Thousandths of the device's width and height that make the radii of the style 1 dot.
constexpr int kDotRadiusPerMille = 2;

// A stroke from (x1, y1) towards (x2, y2); LineTo leaves the end pixel out, so a stroke
// from px - 3 to px + 4 covers px - 3 ... px + 3.
void Stroke(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

// Marker lengths are screen pixels; on a finer page each is `scale` times as long, rounded,
// so that a marker keeps its size on paper. 1 on screen, where they stay exact.
struct MarkerSize {
    double scale;
    int operator()(int screenPx) const {
        return scale == 1.0 ? screenPx : static_cast<int>(std::lround(screenPx * scale));
    }
    // The reach from the centre pixel of a symbol that spans 2 * screenPx + 1 pixels on
    // screen, so that it spans that many screen pixels' length.
    int Half(int screenPx) const {
        return scale == 1.0 ? screenPx
                            : static_cast<int>(std::lround((screenPx + 0.5) * scale - 0.5));
    }
};

void DrawPlus(CDC* dc, int px, int py, MarkerSize size) {
    const int r = size.Half(3);
    Stroke(dc, px - r, py, px + r + 1, py);
    Stroke(dc, px, py - r, px, py + r + 1);
}

void DrawCross(CDC* dc, int px, int py, MarkerSize size) {
    const int r = size.Half(3);
    Stroke(dc, px - r, py - r, px + r + 1, py + r + 1);
    Stroke(dc, px - r, py + r, px + r + 1, py - r - 1);
}

// A ring with an arrow along (dx, dy), a unit step in device pixels: 12 pixels long, with
// two barbs 4 pixels back and 4 pixels to each side.
void DrawRingWithArrow(CDC* dc, int px, int py, int dx, int dy, MarkerSize size) {
    const int r = size.Half(3);
    ::Ellipse(dc->m_hDC, px - r, py - r, px + r + 1, py + r + 1);
    const int length = size(12);
    const int back = size(8);
    const int side = size(4);
    const int tipX = px + length * dx;
    const int tipY = py + length * dy;
    Stroke(dc, px, py, tipX, tipY);
    // The barbs sit 8 pixels along the arrow, 4 to either side of it.
    Stroke(dc, tipX, tipY, px + back * dx + side * dy, py + back * dy + side * dx);
    Stroke(dc, tipX, tipY, px + back * dx - side * dy, py + back * dy - side * dx);
}

} // namespace

void CDisplayDoc::DrawMarker(CDC* dc, double x, double y, int style, COLORREF fillColor) {
    DrawMarker(View(), dc, x, y, style, fillColor);
}

void CDisplayDoc::DrawMarker(const ViewMapping& view, CDC* dc, double x, double y, int style,
                             COLORREF fillColor) {
    const RectD& window = view.visibleWindow;
    // Written so that a coordinate that is not a number counts as outside.
    if (dc == nullptr || !(x >= window.x0 && x <= window.x1 && y >= window.y0 && y <= window.y1)) {
        return;
    }
    double deviceX = x;
    double deviceY = y;
    view.WorldToDevice(&deviceX, &deviceY);
    // Marker centres are truncated, not rounded.
    const int px = TruncateDevice(deviceX);
    const int py = TruncateDevice(deviceY);

    CBrush brush(fillColor);
    CBrush* previousBrush = dc->SelectObject(&brush);
    const MarkerSize size{markerScale > 0.0 && markerScale < 1000.0 ? markerScale : 1.0};
    const int r = size.Half(3);
    switch (style & 0xFF) {
    case 0:
        markerBitmap.DrawSized(dc, px - r, py - r, size(markerBitmap.GetWidth()),
                               size(markerBitmap.GetHeight()));
        break;
    case 1: {
        int rx = kDotRadiusPerMille;
        int ry = kDotRadiusPerMille;
        FractionToPixels(dc, &rx, &ry, 1000);
        // The box around the unrounded centre.
        const double cx = ClampDevice(deviceX);
        const double cy = ClampDevice(deviceY);
        ::Ellipse(dc->m_hDC, static_cast<int>(cx - rx - 0.5), static_cast<int>(cy - ry - 0.5),
                  static_cast<int>(cx + rx + 1.5), static_cast<int>(cy + ry + 1.5));
        break;
    }
    case 3:
        ::Rectangle(dc->m_hDC, px - r, py - r, px + r + 1, py + r + 1);
        break;
    case 4:
        DrawCross(dc, px, py, size);
        break;
    case 5:
        DrawRingWithArrow(dc, px, py, 1, 0, size); // world +x
        break;
    case 6:
        DrawRingWithArrow(dc, px, py, 0, -1, size); // world +y is device -y
        break;
    default: // 2 and 7 to 255
        DrawPlus(dc, px, py, size);
        break;
    }
    dc->SelectObject(previousBrush);
}

int CDisplayDoc::FractionToPixels(CDC* dc, int* cx, int* cy, int denominator) const {
    if (denominator == 0 || dc == nullptr || cx == nullptr || cy == nullptr) {
        return 0;
    }
    // Queries go to the attribute DC.
    *cx = MulDiv(dc->GetDeviceCaps(HORZRES), *cx, denominator);
    *cy = MulDiv(dc->GetDeviceCaps(VERTRES), *cy, denominator);
    return 1;
}
