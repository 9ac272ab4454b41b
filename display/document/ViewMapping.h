// The view one draw of a document maps through: the visible world window, the device
// rectangle it lands on, and the scales between them (device pixels per world unit).
//
// A document keeps its current view in its view block (CDisplayDoc::View() copies it out);
// a draw takes a view as an argument (CDisplayDoc::DrawDocument with a DrawPass), so that
// drawing at another size or zoom reads the document and changes nothing in it.
#pragma once

#include "display/document/RectD.h"

struct ViewMapping {
    RectD visibleWindow{0.0, 0.0, 100.0, 100.0};
    RectD deviceRect{0.0, 0.0, 100.0, 100.0};
    double scaleX = 1.0;
    double scaleY = 1.0;

    // In place and without rounding; drawing rounds its results itself.
    void WorldToDevice(double* x, double* y) const {
        *x = (*x - visibleWindow.x0) * scaleX + deviceRect.x0;
        *y = deviceRect.y1 - (*y - visibleWindow.y0) * scaleY;
    }
    void DeviceToWorld(double* x, double* y) const {
        *x = (*x - deviceRect.x0) / scaleX + visibleWindow.x0;
        *y = (deviceRect.y1 - *y) / scaleY + visibleWindow.y0;
    }
    // Region code against visibleWindow with a 0.001 tolerance: 1 left, 2 right, 4 below,
    // 8 above (Clipping.cpp).
    int OutCode(double x, double y) const;
    // Cohen-Sutherland in place: 1 with the visible part's ends, 0 when nothing is visible.
    int ClipLine(double* x1, double* y1, double* x2, double* y2) const;
    // The pixel height of a world height: the device-y distance of (0, 0) and (height,
    // height), truncated, made positive, and at least 1; at most 16384 (the largest bitmap
    // side), and 1 for a height that is not a number (TextMeasure.cpp).
    int TextPixelHeight(double height) const;

    friend bool operator==(const ViewMapping&, const ViewMapping&) = default;
};
