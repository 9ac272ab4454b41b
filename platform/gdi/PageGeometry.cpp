// The page's geometry, the DCs that only answer a device's questions and the closing of a PDF
// page DC, whichever writer draws it; no cairo here.
#include "platform/gdi/PrintPage.h"

#include "platform/gdi/DcApi.h"
#include "platform/gdi/DcInternal.h"
#include "platform/gdi/DcMapping.h"
#include "platform/gdi/PdfPageOutput.h"

#include <algorithm>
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

HDC AttachPdfPageOutput(const PageSetup& page, std::unique_ptr<PdfPageOutput> output) {
    // The page's caps come with the info DC; the PDF output replaces its drawing nothing.
    HDC handle = CreatePageInfoDC(page);
    if (DcData* dc = FindDc(handle)) {
        dc->output = std::move(output);
    }
    return handle;
}

bool ClosePdfPageDC(HDC handle, std::vector<std::uint8_t>& pdf, std::string& error) {
    error.clear();
    DcData* dc = FindDc(handle);
    auto* output = dc != nullptr ? dynamic_cast<PdfPageOutput*>(dc->output.get()) : nullptr;
    if (output == nullptr) {
        error = "not a PDF page";
        return false;
    }
    const bool ok = output->Finish(pdf, error);
    DeleteDC(handle);
    return ok;
}

BOOL PdfPageOutput::BitBlt(DcData& dest, int x, int y, int width, int height, DcData* source,
                           int sourceX, int sourceY, DWORD rop) {
    if (source == nullptr) {
        if (rop == BLACKNESS || rop == WHITENESS) {
            FillRect(dest, RECT{x, y, x + width, y + height},
                     rop == BLACKNESS ? RGB(0, 0, 0) : RGB(255, 255, 255));
        }
        return TRUE;
    }
    if (rop != SRCCOPY) {
        return TRUE; // combining with what is on paper cannot be done on a page
    }
    const RasterTarget pixels = source->output->Raster(*source);
    if (pixels.surface == nullptr) {
        return FALSE;
    }
    const DevicePoint at = LogicalToDevice(source->attrs, sourceX, sourceY);
    const long long left =
        std::clamp<long long>(at.x + pixels.originPx.x, 0, pixels.surface->width);
    const long long top =
        std::clamp<long long>(at.y + pixels.originPx.y, 0, pixels.surface->height);
    const RECT block{LONG(left), LONG(top),
                     LONG(std::min<long long>(left + width, pixels.surface->width)),
                     LONG(std::min<long long>(top + height, pixels.surface->height))};
    return TransparentBlt(dest, x, y, SIZE{block.right - block.left, block.bottom - block.top},
                          *pixels.surface, block, CLR_INVALID);
}

PdfPageOutput::Box PdfPageOutput::DeviceBox(const DcData& dc, RECT r) {
    const DevicePoint a = LogicalToDevice(dc.attrs, r.left, r.top);
    const DevicePoint b = LogicalToDevice(dc.attrs, r.right, r.bottom);
    return Box{double(std::min(a.x, b.x)), double(std::min(a.y, b.y)), double(std::max(a.x, b.x)),
               double(std::max(a.y, b.y))};
}

double PdfPageOutput::PenWidth(const DcData& dc) {
    if (!dc.attrs.pen || dc.attrs.pen->log.lopnStyle == PS_NULL) {
        return 0.0;
    }
    return std::max<long long>(LogicalWidthToDevice(dc.attrs, dc.attrs.pen->log.lopnWidth.x), 1);
}
