// Markers: small symbols of a fixed size in device pixels, drawn only when their point lies
// inside the visible window (edges included, no tolerance).
#include "display/document/CDisplayDoc.h"
#include "display/document/DevicePixels.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"

namespace {

// Thousandths of the device's width and height that make the radii of the style 1 dot.
constexpr int DOT_RADIUS_PER_MILLE = 2;

// A stroke from (x1, y1) towards (x2, y2); LineTo leaves the end pixel out, so a stroke
// from px - 3 to px + 4 covers px - 3 ... px + 3.
void Stroke(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

void DrawPlus(CDC* dc, int px, int py) {
    Stroke(dc, px - 3, py, px + 4, py);
    Stroke(dc, px, py - 3, px, py + 4);
}

void DrawCross(CDC* dc, int px, int py) {
    Stroke(dc, px - 3, py - 3, px + 4, py + 4);
    Stroke(dc, px - 3, py + 3, px + 4, py - 4);
}

// A ring with an arrow along (dx, dy), a unit step in device pixels: 12 pixels long, with
// two barbs 4 pixels back and 4 pixels to each side.
void DrawRingWithArrow(CDC* dc, int px, int py, int dx, int dy) {
    ::Ellipse(dc->m_hDC, px - 3, py - 3, px + 4, py + 4);
    const int tipX = px + 12 * dx;
    const int tipY = py + 12 * dy;
    Stroke(dc, px, py, tipX, tipY);
    // The barbs sit 8 pixels along the arrow, 4 to either side of it.
    Stroke(dc, tipX, tipY, px + 8 * dx + 4 * dy, py + 8 * dy + 4 * dx);
    Stroke(dc, tipX, tipY, px + 8 * dx - 4 * dy, py + 8 * dy - 4 * dx);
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
    switch (style & 0xFF) {
    case 0:
        markerBitmap.Draw(dc, px - 3, py - 3);
        break;
    case 1: {
        int rx = DOT_RADIUS_PER_MILLE;
        int ry = DOT_RADIUS_PER_MILLE;
        FractionToPixels(dc, &rx, &ry, 1000);
        // The box around the unrounded centre.
        const double cx = ClampDevice(deviceX);
        const double cy = ClampDevice(deviceY);
        ::Ellipse(dc->m_hDC, static_cast<int>(cx - rx - 0.5), static_cast<int>(cy - ry - 0.5),
                  static_cast<int>(cx + rx + 1.5), static_cast<int>(cy + ry + 1.5));
        break;
    }
    case 3:
        ::Rectangle(dc->m_hDC, px - 3, py - 3, px + 4, py + 4);
        break;
    case 4:
        DrawCross(dc, px, py);
        break;
    case 5:
        DrawRingWithArrow(dc, px, py, 1, 0); // world +x
        break;
    case 6:
        DrawRingWithArrow(dc, px, py, 0, -1); // world +y is device -y
        break;
    default: // 2 and 7 to 255
        DrawPlus(dc, px, py);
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
