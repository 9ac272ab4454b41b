/*
 * Supplies what an output gets unless it overrides it: device figures taken from the screen, a
 * line drawn as a two-point polyline, and a colour-keyed, stretching block copy. The line and the
 * copy work through the output's own Polyline and Raster. All state comes from the DcData passed
 * in, and nothing is kept here between calls.
 */
#include "platform/gdi/DeviceOutput.h"

#include "platform/gdi/DcMapping.h"
#include "platform/gdi/Screen.h"
#include "platform/gdi/raster/RasterOp.h"

#include <algorithm>

DeviceCaps DeviceOutput::Caps(const DcData& dc) const {
    // Figures stored with the DC take precedence over those of the screen.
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

BOOL DeviceOutput::TransparentBlt(DcData& dest, int x, int y, SIZE size,
                                  const PixelSurface& picture, RECT from, COLORREF key) {
    const RasterTarget target = Raster(dest);
    const long long fromWidth = from.right - from.left;
    const long long fromHeight = from.bottom - from.top;
    if (target.surface == nullptr || fromWidth <= 0 || fromHeight <= 0) {
        return TRUE; // nothing to draw on or with; not an error
    }
    // The block's device corners; a picture pixel covers the device pixels whose left or top
    // edge falls in its share of the block (nearest neighbour, exact when not stretched).
    const DevicePoint a = LogicalToDevice(dest.attrs, x, y);
    // Widened before adding, so that x plus the size cannot overflow an int.
    const DevicePoint b = LogicalToDevice(dest.attrs, x + static_cast<long long>(size.cx),
                                          y + static_cast<long long>(size.cy));
    // A mapping may run an axis backwards and put b before a, so the corners are sorted before the
    // size is taken.
    const long long left = std::min(a.x, b.x) + target.originPx.x;
    const long long top = std::min(a.y, b.y) + target.originPx.y;
    const long long width = std::max(a.x, b.x) + target.originPx.x - left;
    const long long height = std::max(a.y, b.y) + target.originPx.y - top;
    if (width <= 0 || height <= 0) {
        return TRUE;
    }
    const RECT& clip = target.clipPx;
    const bool mono = target.surface->bitsPerPixel == 1;
    // Only the loop bounds are clipped. The picture offsets below still count from the uncut top
    // and left, so clipping hides part of the picture without shifting it.
    const long long firstRow = std::max<long long>(top, clip.top);
    const long long lastRow = std::min<long long>(top + height, clip.bottom);
    const long long firstCol = std::max<long long>(left, clip.left);
    const long long lastCol = std::min<long long>(left + width, clip.right);
    for (long long ty = firstRow; ty < lastRow; ++ty) {
        // Stretching 2 rows over 4 gives 0, 0, 1, 1 for offsets 0 to 3. As ty - top is below
        // height, the result stays below from.bottom.
        const long long row = from.top + (ty - top) * fromHeight / height;
        const std::uint32_t* in = picture.Row(static_cast<int>(row));
        std::uint32_t* out = target.surface->Row(static_cast<int>(ty));
        for (long long tx = firstCol; tx < lastCol; ++tx) {
            const std::uint32_t c = in[from.left + (tx - left) * fromWidth / width] & 0x00FFFFFF;
            // Compared before the reduction to monochrome, while the picture's own colours can
            // still be told apart.
            if (key != CLR_INVALID && c == PixelOf(key)) {
                continue;
            }
            out[tx] = mono ? ToMonochrome(ColorOf(c)) : c;
        }
    }
    return TRUE;
}
