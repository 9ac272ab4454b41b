/*
 * Converts between logical and device coordinates by shifting to one origin, scaling by the ratio
 * of the extents and shifting to the other origin. Both directions share one rounding helper,
 * which works in 128 bits and clamps its result. The fixed map modes get their extents from the
 * device's size in pixels and millimetres, so these must be set before points are mapped in such a
 * mode.
 */
#include "platform/gdi/DcMapping.h"

#include <algorithm>

namespace {

constexpr long long kLimit = kDeviceLimit;

// Rounds the magnitude and puts the sign back afterwards, so that both signs round alike: 5 * 1 /
// 2 gives (5 + 1) / 2 = 3, and -5 gives -3. A zero denominator yields 0 instead of a division
// fault.
long long ScaleRound(long long value, long long numerator, long long denominator) {
    if (denominator == 0) {
        return 0;
    }
    const Int128 product = Int128{value} * numerator;
    Int128 magnitude = product < 0 ? -product : product;
    const Int128 divisor = denominator < 0 ? -Int128{denominator} : Int128{denominator};
    magnitude = (magnitude + divisor / 2) / divisor;
    const Int128 result = (product < 0) != (denominator < 0) ? -magnitude : magnitude;
    return static_cast<long long>(std::clamp<Int128>(result, -kLimit, kLimit));
}

} // namespace

DevicePoint ScaledLogicalToDevice(const DcAttributes& a, long long x, long long y) {
    const long long dx = ScaleRound(x - a.windowOrg.x, a.viewportExt.cx, a.windowExt.cx);
    const long long dy = ScaleRound(y - a.windowOrg.y, a.viewportExt.cy, a.windowExt.cy);
    // Clamped a second time because adding the viewport origin can push an already limited value
    // past the limit again.
    return DevicePoint{std::clamp(dx + a.viewportOrg.x, -kLimit, kLimit),
                       std::clamp(dy + a.viewportOrg.y, -kLimit, kLimit)};
}

// A length has no position, so the origins play no part. The sign is dropped after scaling since
// either extent may be negative.
long long LogicalWidthToDevice(const DcAttributes& a, long long width) {
    if (a.mapMode == MM_TEXT) {
        return std::clamp(width, 0LL, kLimit);
    }
    const long long w = ScaleRound(width, a.viewportExt.cx, a.windowExt.cx);
    return w < 0 ? -w : w;
}

// Uses the extents the other way round from ScaledLogicalToDevice. MM_TEXT needs only the shift
// computed first.
POINT DeviceToLogical(const DcAttributes& a, long long x, long long y) {
    long long lx = x - a.viewportOrg.x + a.windowOrg.x;
    long long ly = y - a.viewportOrg.y + a.windowOrg.y;
    if (a.mapMode != MM_TEXT) {
        lx = ScaleRound(x - a.viewportOrg.x, a.windowExt.cx, a.viewportExt.cx) + a.windowOrg.x;
        ly = ScaleRound(y - a.viewportOrg.y, a.windowExt.cy, a.viewportExt.cy) + a.windowOrg.y;
    }
    // Keeps the results within what a LONG holds, so the casts below cannot wrap.
    constexpr long long kMax = 0x7FFFFFFF;
    return POINT{static_cast<LONG>(std::clamp(lx, -kMax, kMax)),
                 static_cast<LONG>(std::clamp(ly, -kMax, kMax))};
}

void ApplyMapModeExtents(DcAttributes& a, const DeviceCaps& caps) {
    // Logical units per millimetre, times `scale` below so that they stay integral.
    long long unitsPerMmScaled = 0;
    switch (a.mapMode) {
    case MM_TEXT:
        a.windowExt = SIZE{1, 1};
        a.viewportExt = SIZE{1, 1};
        return;
    case MM_LOMETRIC:
        unitsPerMmScaled = 100;
        break;
    case MM_HIMETRIC:
        unitsPerMmScaled = 1000;
        break;
    case MM_LOENGLISH:
        unitsPerMmScaled = 3937; // 100 per inch, 0.3937 per mm (to 4 places)
        break;
    case MM_HIENGLISH:
        unitsPerMmScaled = 39370;
        break;
    case MM_TWIPS:
        unitsPerMmScaled = 56693; // 1440 per inch
        break;
    default:
        return; // isotropic and anisotropic keep the extents the caller sets
    }
    // At least one millimetre, as a size of 0 would make the window extent 0 and ScaleRound would
    // then map each point to the viewport origin.
    const long long horzMm = std::max(1, caps.horzSize);
    const long long vertMm = std::max(1, caps.vertSize);
    // The inch-based modes carry three decimals, the metric ones one. For a device 300 mm wide,
    // MM_LOMETRIC gives 300 * 100 / 10 = 3000 units and MM_LOENGLISH 300 * 3937 / 1000 = 1181, the
    // fraction cut off.
    const long long scale =
        a.mapMode == MM_LOENGLISH || a.mapMode == MM_HIENGLISH || a.mapMode == MM_TWIPS ? 1000 : 10;
    a.windowExt = SIZE{static_cast<LONG>(horzMm * unitsPerMmScaled / scale),
                       static_cast<LONG>(vertMm * unitsPerMmScaled / scale)};
    // y grows upwards in the fixed modes.
    a.viewportExt = SIZE{caps.horzRes, -caps.vertRes};
}
