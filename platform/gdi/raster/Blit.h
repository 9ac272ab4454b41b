// Stateless block transfers between surfaces.
//
// The destination block [x, x + width) x [y, y + height) is cut to the clip and to where the
// source block exists on the source surface; outside that nothing changes. Colour meets
// monochrome as on Win32: a colour source becomes white where it equals sourceBk, black
// elsewhere; a monochrome source on a colour destination gives destBk for white and
// destText for black. Source and destination may be the same surface, even overlapping.
#pragma once

#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/raster/RasterTypes.h"

struct BlitColours {
    COLORREF sourceBk = 0;
    COLORREF destBk = 0;
    COLORREF destText = 0;
    COLORREF pattern = 0; // the destination's brush colour
};

void BlitBlock(PixelSurface& dest, const RECT& clip, long long x, long long y, long long width,
               long long height, const PixelSurface* source, long long sourceX, long long sourceY,
               DWORD rop, const BlitColours& colours);
