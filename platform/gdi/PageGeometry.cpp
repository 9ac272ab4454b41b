// The page's geometry and the DCs that only answer a device's questions: no cairo here, so the
// browser build, which has no PDF pages, still lays out and measures pages.
#include "platform/gdi/PrintPage.h"

#include "platform/gdi/DcInternal.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kMmPerInch = 25.4;

DeviceCaps CapsOf(const PageGeometry& g, int dpi) {
    DeviceCaps caps;
    caps.horzRes = g.horzRes;
    caps.vertRes = g.vertRes;
    caps.horzSize = g.horzSizeMm;
    caps.vertSize = g.vertSizeMm;
    caps.bitsPixel = 32;
    caps.planes = 1;
    caps.logPixelsX = dpi;
    caps.logPixelsY = dpi;
    caps.technology = DT_RASPRINTER;
    return caps;
}

} // namespace

bool GetPageGeometry(const PageSetup& page, PageGeometry* geometry) {
    if (geometry == nullptr || page.dpi < 72 || page.dpi > 4800) {
        return false;
    }
    double width = page.paper == Paper::Letter ? 215.9 : 210.0;
    double height = page.paper == Paper::Letter ? 279.4 : 297.0;
    if (page.landscape) {
        std::swap(width, height);
    }
    PageGeometry g;
    g.paperWidthMm = width;
    g.paperHeightMm = height;
    // Whole millimetres, as HORZSIZE and VERTSIZE say them, so that pixels per millimetre
    // (HORZRES / HORZSIZE) is the true resolution and a print at 1 : s is true to scale.
    g.horzSizeMm = static_cast<int>(std::floor(width - 2 * kPrintMarginMm));
    g.vertSizeMm = static_cast<int>(std::floor(height - 2 * kPrintMarginMm));
    g.areaLeftMm = (width - g.horzSizeMm) / 2;
    g.areaTopMm = (height - g.vertSizeMm) / 2;
    g.horzRes = static_cast<int>(std::lround(g.horzSizeMm / kMmPerInch * page.dpi));
    g.vertRes = static_cast<int>(std::lround(g.vertSizeMm / kMmPerInch * page.dpi));
    *geometry = g;
    return true;
}

HDC CreatePageInfoDC(const PageSetup& page) {
    PageGeometry geometry;
    if (!GetPageGeometry(page, &geometry)) {
        return nullptr;
    }
    return CreateInfoDC(CapsOf(geometry, page.dpi));
}

HDC CreateInfoDC(const DeviceCaps& caps) {
    DcData* dc = nullptr;
    HDC handle = NewDc(DcKind::Other, &dc); // the raster output without pixels: draws nothing
    if (handle != nullptr) {
        dc->caps = caps;
    }
    return handle;
}
