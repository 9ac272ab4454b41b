// Logical to device coordinates of a DC: device = (logical - window origin) * viewport extent
// / window extent + viewport origin, rounded to the nearest pixel (halves away from zero),
// kept within +-2^40 so that no later product overflows. Internal to platform/gdi.
#pragma once

#include "platform/gdi/DcData.h"
#include "platform/gdi/raster/RasterTypes.h"

#include <algorithm>

inline constexpr long long kDeviceLimit = 1LL << 40;

// The scaling modes; LogicalToDevice below handles MM_TEXT itself.
DevicePoint ScaledLogicalToDevice(const DcAttributes& attrs, long long x, long long y);
// Inline for MM_TEXT, the mode of nearly every drawing call: a shift only.
inline DevicePoint LogicalToDevice(const DcAttributes& a, long long x, long long y) {
    if (a.mapMode != MM_TEXT) {
        return ScaledLogicalToDevice(a, x, y);
    }
    return DevicePoint{
        std::clamp(x - a.windowOrg.x + a.viewportOrg.x, -kDeviceLimit, kDeviceLimit),
        std::clamp(y - a.windowOrg.y + a.viewportOrg.y, -kDeviceLimit, kDeviceLimit)};
}
// A length along x (pen widths), as a non-negative number of device pixels.
long long LogicalWidthToDevice(const DcAttributes& attrs, long long width);
// Device back to logical (clip boxes); the inverse of the above, rounded the same way.
POINT DeviceToLogical(const DcAttributes& attrs, long long x, long long y);
// The window and viewport extents that a fixed map mode implies on a device.
void ApplyMapModeExtents(DcAttributes& attrs, const DeviceCaps& caps);
