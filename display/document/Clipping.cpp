// Region codes and Cohen-Sutherland clipping against the visible world window.
#include "display/document/CDisplayDoc.h"

namespace {

// A point on an edge, or beyond it by at most this much (world units), counts as inside.
constexpr double kEdgeTolerance = 0.001;

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kBelow = 4;
constexpr int kAbove = 8;

} // namespace

int ViewMapping::OutCode(double x, double y) const {
    int code = 0;
    if (x < visibleWindow.x0 - kEdgeTolerance) {
        code += kLeft;
    }
    if (x > visibleWindow.x1 + kEdgeTolerance) {
        code += kRight;
    }
    if (y < visibleWindow.y0 - kEdgeTolerance) {
        code += kBelow;
    }
    if (y > visibleWindow.y1 + kEdgeTolerance) {
        code += kAbove;
    }
    return code;
}

int ViewMapping::ClipLine(double* x1, double* y1, double* x2, double* y2) const {
    const double left = visibleWindow.x0;
    const double bottom = visibleWindow.y0;
    const double right = visibleWindow.x1;
    const double top = visibleWindow.y1;
    int c1 = OutCode(*x1, *y1);
    int c2 = OutCode(*x2, *y2);
    // Each pass moves one end onto one edge; point 1 is brought inside completely before
    // point 2 is touched, and the edges are tried in the order left, right, below, above.
    // A point moves onto an edge only while the other is not beyond it, so no divisor is 0.
    // A pass count bound ends the loop where no edge fixes a code: values that are not
    // numbers, and a segment that runs past a corner with one end within the tolerance of it,
    // whose other end then moves between the two edges there for ever. Neither shows
    // anything inside the window. A clipping that ends needs only a few passes.
    for (int pass = 0; pass < 16; ++pass) {
        if (c1 == 0 && c2 == 0) {
            return 1;
        }
        if ((c1 & c2) != 0) {
            return 0;
        }
        if (c1 != 0) {
            if (c1 & kLeft) {
                *y1 = *y1 + (*y2 - *y1) * (left - *x1) / (*x2 - *x1);
                *x1 = left;
            } else if (c1 & kRight) {
                *y1 = *y1 + (right - *x1) * (*y2 - *y1) / (*x2 - *x1);
                *x1 = right;
            } else if (c1 & kBelow) {
                *x1 = *x1 + (*x2 - *x1) * (bottom - *y1) / (*y2 - *y1);
                *y1 = bottom;
            } else {
                *x1 = *x1 + (*x2 - *x1) * (top - *y1) / (*y2 - *y1);
                *y1 = top;
            }
            c1 = OutCode(*x1, *y1);
        } else {
            if (c2 & kLeft) {
                *y2 = *y1 + (*y2 - *y1) * (left - *x1) / (*x2 - *x1);
                *x2 = left;
            } else if (c2 & kRight) {
                *y2 = *y1 + (right - *x1) * (*y2 - *y1) / (*x2 - *x1);
                *x2 = right;
            } else if (c2 & kBelow) {
                *x2 = *x1 + (*x2 - *x1) * (bottom - *y1) / (*y2 - *y1);
                *y2 = bottom;
            } else {
                *x2 = *x1 + (*x2 - *x1) * (top - *y1) / (*y2 - *y1);
                *y2 = top;
            }
            c2 = OutCode(*x2, *y2);
        }
    }
    return 0;
}

int CDisplayDoc::OutCode(double x, double y) const {
    return View().OutCode(x, y);
}

int CDisplayDoc::ClipLine(double* x1, double* y1, double* x2, double* y2) const {
    return View().ClipLine(x1, y1, x2, y2);
}
