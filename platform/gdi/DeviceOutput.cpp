#include "platform/gdi/DeviceOutput.h"

#include "platform/gdi/Screen.h"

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
