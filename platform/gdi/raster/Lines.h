// Stateless line drawing on a surface.
//
// A thin line steps along its major axis from a and leaves out b; at each step the minor
// coordinate is the exact line's, rounded half up (toward +x or +y), so a line and its
// reverse cover the same pixels apart from their ends. Clipping computes the first and last
// visible step exactly, so a clipped line has the pixels of the unclipped one.
// Styled pens repeat a pattern of on and off runs, counted in steps from phase.
// Wide lines (width >= 2) cover every pixel whose centre lies within width / 2 of the
// segment, ends included: round ends, and round joins where segments meet.
#pragma once

#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/raster/RasterOp.h"
#include "platform/gdi/raster/RasterTypes.h"

// On and off run lengths in pixels, starting with "on".
struct LineStyle {
    const int* runs = nullptr;
    int count = 0;
    int period = 0;
};

// Null for PS_SOLID, PS_INSIDEFRAME and unknown styles.
const LineStyle* StyleForPen(int penStyle);

struct LinePen {
    Ink ink;
    const LineStyle* style = nullptr;
    bool fillGaps = false; // OPAQUE background: gaps take gapInk
    Ink gapInk;
};

// Returns the number of steps of the whole line (clipped or not), to carry the pattern on.
long long DrawThinLine(PixelSurface& surface, const RECT& clip, DevicePoint a, DevicePoint b,
                       const LinePen& pen, long long phase);
void DrawWideSegment(PixelSurface& surface, const RECT& clip, DevicePoint a, DevicePoint b,
                     int width, const Ink& ink);
