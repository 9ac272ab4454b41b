// Stateless polygon filling on a surface.
//
// A pixel is filled when its centre (x + 0.5, y + 0.5) lies inside the rings under the fill
// rule (ALTERNATE: an odd number of crossings, WINDING: a non-zero winding number); a centre
// exactly on an edge counts as inside for a left edge and outside for a right one, and
// horizontal edges never hold a centre. Two polygons that share an edge therefore meet
// without gap or overlap, and a polygon over integer corners (0, 0)-(w, h) fills w x h pixels.
// Crossings are computed exactly in integers, whatever the size of the coordinates.
#pragma once

#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/raster/RasterOp.h"
#include "platform/gdi/raster/RasterTypes.h"

enum class FillRule { Alternate, Winding };

// rings rings of counts[i] points each, one after the other in points; each ring is closed.
void FillPolygons(PixelSurface& surface, const RECT& clip, const DevicePoint* points,
                  const int* counts, int rings, FillRule rule, const Ink& ink);
