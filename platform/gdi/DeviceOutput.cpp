/*
 * Holds the default behaviour of an output: describing the device, drawing a line as a polyline,
 * and copying a picture with a colour key. The copy asks the virtual Raster for its pixels, so an
 * output that has none draws nothing and still succeeds.
 */
#include "platform/gdi/DeviceOutput.h"

#include "platform/gdi/DcMapping.h"
#include "platform/gdi/Screen.h"
#include "platform/gdi/raster/RasterOp.h"

#include <algorithm>

// Caps stored on the DC win, such as those a memory DC took from its reference. Otherwise the
// screen is described.
DeviceCaps DeviceOutput::Caps(const DcData& dc) const {
    if (dc.caps) {
        return *dc.caps;
    }
    const ScreenInfo& screen = GetScreenInfo();
    DeviceCaps caps;
    caps.horzRes = screen.widthPx;
    caps.vertRes = screen.heightPx;
    caps.horzSize = ScreenWidthMm();
    caps.vertSize = ScreenHeightMm();
    caps.bitsPixel = screen.bitsPerPixel;
    caps.planes = 1;
    caps.logPixelsX = screen.dpiX;
    caps.logPixelsY = screen.dpiY;
    return caps;
}

void DeviceOutput::LineTo(DcData& dc, POINT to) {
    const POINT path[2] = {dc.attrs.position, to};
    Polyline(dc, path, 2);
}

BOOL DeviceOutput::TransparentBlt(DcData& dest, int x, int y, const PixelSurface& picture,
                                  RECT from, COLORREF key) {
    const RasterTarget target = Raster(dest);
    if (target.surface == nullptr) {
        return TRUE; // nothing to draw on; not an error
    }
    const DevicePoint at = LogicalToDevice(dest.attrs, x, y);
    // Offsets from picture to surface coordinates, so that left + col is the target column. With
    // from.left 10 drawn at pixel 100, left is 90 and column 10 lands on 100. Only the corner is
    // mapped; the pixels are copied one to one.
    const long long left = at.x + target.originPx.x - from.left;
    const long long top = at.y + target.originPx.y - from.top;
    const RECT& clip = target.clipPx;
    const bool mono = target.surface->bitsPerPixel == 1;
    for (long long row = from.top; row < from.bottom; ++row) {
        const long long ty = top + row;
        if (ty < clip.top || ty >= clip.bottom) {
            continue;
        }
        const std::uint32_t* in = picture.Row(static_cast<int>(row));
        std::uint32_t* out = target.surface->Row(static_cast<int>(ty));
        // Brings the clip back into picture columns. With left 90 and a clip starting at 105, the
        // first column is 15 rather than 10.
        const long long first = std::max<long long>(clip.left - left, from.left);
        const long long last = std::min<long long>(clip.right - left, from.right);
        for (long long col = first; col < last; ++col) {
            // The top byte is masked off on both sides, so it never decides whether a pixel
            // matches the key.
            const std::uint32_t c = in[col] & 0x00FFFFFF;
            if (key != CLR_INVALID && c == (key & 0x00FFFFFF)) {
                continue;
            }
            out[left + col] = mono ? ToMonochrome(c) : c;
        }
    }
    return TRUE;
}
