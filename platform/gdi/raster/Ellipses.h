// Stateless ellipse and rectangle drawing on a surface.
//
// Both take a box (left, top) - (right, bottom) in device pixels with right and bottom left
// out, already ordered. The ellipse covers the pixels whose centres lie inside the ellipse
// inscribed in the box, computed per row so that it is symmetric about both of the box's
// centre lines. The outline, penWidth pixels thick (0: no outline), lies inside the shape: for
// penWidth 1 the pixels of the shape with a 4-neighbour outside it (a closed 8-connected
// ring), for wider pens the shape minus the same shape shrunk by penWidth. The interior (the
// rest) takes the brush ink when there is one.
#pragma once

#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/raster/RasterOp.h"
#include "platform/gdi/raster/RasterTypes.h"

struct ShapeInks {
    int penWidth = 1;
    Ink pen;
    bool hasBrush = true;
    Ink brush;
};

void DrawEllipseShape(PixelSurface& surface, const RECT& clip, DevicePoint topLeft,
                      DevicePoint bottomRight, const ShapeInks& inks);
void DrawRectangleShape(PixelSurface& surface, const RECT& clip, DevicePoint topLeft,
                        DevicePoint bottomRight, const ShapeInks& inks);
// Applies ink to the part of [left, right) x [top, bottom) inside clip.
void FillBox(PixelSurface& surface, const RECT& clip, long long left, long long top,
             long long right, long long bottom, const Ink& ink);
