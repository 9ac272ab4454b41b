// Region codes and Cohen-Sutherland clipping against the visible world window.
#include "display/document/CDisplayDoc.h"

namespace {

// A point on an edge, or beyond it by at most this much (world units), counts as inside.
constexpr double EDGE_TOLERANCE = 0.001;

constexpr int LEFT = 1;
constexpr int RIGHT = 2;
constexpr int BELOW = 4;
constexpr int ABOVE = 8;

} // namespace

int ViewMapping::OutCode(double x, double y) const {
    int code = 0;
    if (x < visibleWindow.x0 - EDGE_TOLERANCE) {
        code += LEFT;
    }
    if (x > visibleWindow.x1 + EDGE_TOLERANCE) {
        code += RIGHT;
    }
    if (y < visibleWindow.y0 - EDGE_TOLERANCE) {
        code += BELOW;
    }
    if (y > visibleWindow.y1 + EDGE_TOLERANCE) {
        code += ABOVE;
    }
    return code;
}

int ViewMapping::ClipLine(double* x1, double* y1, double* x2, double* y2) const {
    const double X0 = visibleWindow.x0;
    const double Y0 = visibleWindow.y0;
    const double X1 = visibleWindow.x1;
    const double Y1 = visibleWindow.y1;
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
            if (c1 & LEFT) {
                *y1 = *y1 + (*y2 - *y1) * (X0 - *x1) / (*x2 - *x1);
                *x1 = X0;
            } else if (c1 & RIGHT) {
                *y1 = *y1 + (X1 - *x1) * (*y2 - *y1) / (*x2 - *x1);
                *x1 = X1;
            } else if (c1 & BELOW) {
                *x1 = *x1 + (*x2 - *x1) * (Y0 - *y1) / (*y2 - *y1);
                *y1 = Y0;
            } else {
                *x1 = *x1 + (*x2 - *x1) * (Y1 - *y1) / (*y2 - *y1);
                *y1 = Y1;
            }
            c1 = OutCode(*x1, *y1);
        } else {
            if (c2 & LEFT) {
                *y2 = *y1 + (*y2 - *y1) * (X0 - *x1) / (*x2 - *x1);
                *x2 = X0;
            } else if (c2 & RIGHT) {
                *y2 = *y1 + (X1 - *x1) * (*y2 - *y1) / (*x2 - *x1);
                *x2 = X1;
            } else if (c2 & BELOW) {
                *x2 = *x1 + (*x2 - *x1) * (Y0 - *y1) / (*y2 - *y1);
                *y2 = Y0;
            } else {
                *x2 = *x1 + (*x2 - *x1) * (Y1 - *y1) / (*y2 - *y1);
                *y2 = Y1;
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
