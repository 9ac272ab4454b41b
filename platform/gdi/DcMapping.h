// Logical to device coordinates of a DC: device = (logical - window origin) * viewport extent
// / window extent + viewport origin, rounded to the nearest pixel (halves away from zero),
// kept within +-2^40 so that no later product overflows. Internal to platform/gdi.
#pragma once

#include "platform/gdi/DcData.h"
#include "platform/gdi/raster/RasterTypes.h"

DevicePoint LogicalToDevice(const DcAttributes& attrs, long long x, long long y);
// A length along x (pen widths), as a non-negative number of device pixels.
long long LogicalWidthToDevice(const DcAttributes& attrs, long long width);
// Device back to logical (clip boxes); the inverse of the above, rounded the same way.
POINT DeviceToLogical(const DcAttributes& attrs, long long x, long long y);
// The window and viewport extents that a fixed map mode implies on a device.
void ApplyMapModeExtents(DcAttributes& attrs, const DeviceCaps& caps);
