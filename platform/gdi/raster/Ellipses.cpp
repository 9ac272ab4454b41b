#include "platform/gdi/raster/Ellipses.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels [left, right] of one row of an ellipse; empty when left > right.
struct RowSpan {
    long long left = 1;
    long long right = 0;
    bool Empty() const { return left > right; }
};

// The row of the ellipse inscribed in [l, r) x [t, b) at pixel row y. In doubled coordinates
// about the box centre, a pixel centre is u = 2x + 1 - (l + r), v = 2y + 1 - (t + b), and it
// is inside when (u / W)^2 + (v / H)^2 <= 1 with W = r - l, H = b - t.
RowSpan EllipseRow(long long l, long long t, long long r, long long b, long long y) {
    RowSpan span;
    if (r <= l || b <= t || y < t || y >= b) {
        return span;
    }
    const double w = static_cast<double>(r - l);
    const double h = static_cast<double>(b - t);
    const double v = static_cast<double>(2 * y + 1 - (t + b));
    const double rest = 1.0 - (v / h) * (v / h);
    if (rest < 0) {
        return span;
    }
    const double uMax = w * std::sqrt(rest);
    // The right end from the bound, the left end as its mirror image: exact symmetry.
    span.right = static_cast<long long>(std::floor((static_cast<double>(l + r - 1) + uMax) / 2));
    span.right = std::min(span.right, r - 1);
    span.left = l + r - 1 - span.right;
    return span;
}

void ApplySpan(PixelSurface& surface, const RECT& clip, long long y, long long x0, long long x1,
               const Ink& ink) {
    // [x0, x1] inclusive.
    const long long left = std::max<long long>(x0, clip.left);
    const long long right = std::min<long long>(x1 + 1, clip.right);
    if (left < right) {
        FillSpan(surface.Row(static_cast<int>(y)), static_cast<int>(left), static_cast<int>(right),
                 ink);
    }
}

} // namespace

void FillBox(PixelSurface& surface, const RECT& clip, long long left, long long top,
             long long right, long long bottom, const Ink& ink) {
    const long long x0 = std::max<long long>(left, clip.left);
    const long long x1 = std::min<long long>(right, clip.right);
    const long long y0 = std::max<long long>(top, clip.top);
    const long long y1 = std::min<long long>(bottom, clip.bottom);
    if (x0 >= x1 || y0 >= y1 || ink.IsNop()) {
        return;
    }
    if (ink.IsCopy() && x0 == 0 && x1 == surface.width) {
        // Whole rows lie end to end: one store over all of them.
        StorePixels(surface.Row(static_cast<int>(y0)),
                    static_cast<std::size_t>(x1) * static_cast<std::size_t>(y1 - y0), ink.xorMask);
        return;
    }
    for (long long y = y0; y < y1; ++y) {
        FillSpan(surface.Row(static_cast<int>(y)), static_cast<int>(x0), static_cast<int>(x1), ink);
    }
}

void DrawEllipseShape(PixelSurface& surface, const RECT& clip, DevicePoint topLeft,
                      DevicePoint bottomRight, const ShapeInks& inks) {
    const long long l = topLeft.x, t = topLeft.y, r = bottomRight.x, b = bottomRight.y;
    if (IsEmpty(clip) || r <= l || b <= t) {
        return;
    }
    const long long pen = std::max(0, inks.penWidth);
    const long long y0 = std::max<long long>(t, clip.top);
    const long long y1 = std::min<long long>(b, clip.bottom);
    for (long long y = y0; y < y1; ++y) {
        const RowSpan outer = EllipseRow(l, t, r, b, y);
        if (outer.Empty()) {
            continue;
        }
        RowSpan inner = outer;
        if (pen == 1) {
            // Pixels whose four neighbours are all inside.
            const RowSpan above = EllipseRow(l, t, r, b, y - 1);
            const RowSpan below = EllipseRow(l, t, r, b, y + 1);
            inner.left = std::max({outer.left + 1, above.left, below.left});
            inner.right = std::min({outer.right - 1, above.right, below.right});
            if (above.Empty() || below.Empty()) {
                inner = RowSpan{};
            }
        } else if (pen > 1) {
            inner = EllipseRow(l + pen, t + pen, r - pen, b - pen, y);
        }
        if (inner.Empty()) {
            if (pen > 0) {
                ApplySpan(surface, clip, y, outer.left, outer.right, inks.pen);
            } else if (inks.hasBrush) {
                ApplySpan(surface, clip, y, outer.left, outer.right, inks.brush);
            }
            continue;
        }
        if (pen > 0) {
            ApplySpan(surface, clip, y, outer.left, inner.left - 1, inks.pen);
            ApplySpan(surface, clip, y, inner.right + 1, outer.right, inks.pen);
        }
        if (inks.hasBrush) {
            ApplySpan(surface, clip, y, inner.left, inner.right, inks.brush);
        }
    }
}

void DrawRectangleShape(PixelSurface& surface, const RECT& clip, DevicePoint topLeft,
                        DevicePoint bottomRight, const ShapeInks& inks) {
    const long long l = topLeft.x, t = topLeft.y, r = bottomRight.x, b = bottomRight.y;
    if (IsEmpty(clip) || r <= l || b <= t) {
        return;
    }
    // A pen wider than half the box fills it.
    const long long pen = std::min(
        {static_cast<long long>(std::max(0, inks.penWidth)), (r - l + 1) / 2, (b - t + 1) / 2});
    if (pen > 0) {
        // Bands that never overlap, so that an inverting pen touches each pixel once.
        const long long bottomBand = std::max(t + pen, b - pen);
        const long long rightBand = std::max(l + pen, r - pen);
        FillBox(surface, clip, l, t, r, t + pen, inks.pen);
        FillBox(surface, clip, l, bottomBand, r, b, inks.pen);
        FillBox(surface, clip, l, t + pen, l + pen, bottomBand, inks.pen);
        FillBox(surface, clip, rightBand, t + pen, r, bottomBand, inks.pen);
    }
    if (inks.hasBrush) {
        FillBox(surface, clip, l + pen, t + pen, r - pen, b - pen, inks.brush);
    }
}
