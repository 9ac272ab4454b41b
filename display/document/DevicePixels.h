// From device coordinates (doubles out of WorldToDevice) to the int pixels that GDI takes.
//
// Line ends, polygon points and circle vertices are rounded by adding 0.5 and truncating
// toward zero; marker centres are truncated alone. Both go through one clamp first.
//
// At extreme zoom a device coordinate need not fit an int: a polygon set is not clipped, the
// first MoveTo of a circle goes to an unclipped point, and even a clipped line may end 0.001
// world units outside the window, which is a long way at a scale of 1e12 pixels per unit.
// Everything is therefore kept within +-DeviceLimit (2^24 pixels): far beyond any surface
// (bitmaps stop at 16384 pixels a side), so nothing visible lies outside it, and small
// enough that the GDI layer can double or square differences of such values without an
// int overflow. Segments and polygon rings that leave that range are cut at its edge along
// their own direction, so the part inside (and so on the surface) is exactly what it was;
// a single point is clamped. A non-finite coordinate draws nothing.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cmath>
#include <vector>

inline constexpr double kDevicePixelLimit = 16777216.0; // 2^24 pixels

// Doubles, not the raster's integer DevicePoint of platform/gdi.
struct DevicePointD {
    double x = 0.0;
    double y = 0.0;
};

// Inline: every line end and circle vertex of every paint goes through these.

// Within +-DeviceLimit on both axes (false for NaN and infinities).
inline bool IsSafeDevicePoint(DevicePointD p) {
    return std::fabs(p.x) <= kDevicePixelLimit && std::fabs(p.y) <= kDevicePixelLimit;
}
// The value clamped to +-DeviceLimit; NaN becomes 0. The one clamp of every conversion.
inline double ClampDevice(double v) {
    if (std::isnan(v)) {
        return 0.0;
    }
    return v < -kDevicePixelLimit ? -kDevicePixelLimit
                                  : (v > kDevicePixelLimit ? kDevicePixelLimit : v);
}
// (int)(v + 0.5) of the clamped value: the rounding of line ends and polygon points.
inline int RoundDevice(double v) {
    return static_cast<int>(ClampDevice(v) + 0.5);
}
// (int)v of the clamped value: the truncation of marker centres.
inline int TruncateDevice(double v) {
    return static_cast<int>(ClampDevice(v));
}
inline POINT RoundDevicePoint(DevicePointD p) {
    return {RoundDevice(p.x), RoundDevice(p.y)};
}

// Cuts the segment a-b to the safe range, moving only the ends that lie outside it (an end
// inside keeps its exact value). False when no part lies inside or a value is not finite.
bool ClipSegmentToSafeRange(DevicePointD& a, DevicePointD& b);

// The ring cut to the safe range (Sutherland-Hodgman against the four edges); the ring
// unchanged when all its points are inside. Empty when nothing remains or a value is not
// finite. The added points lie on the range's edges, far outside every surface.
std::vector<DevicePointD> ClipRingToSafeRange(const DevicePointD* ring, int count);
