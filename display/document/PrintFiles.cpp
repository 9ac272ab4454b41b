#include "display/document/CDisplayDoc.h"
#include "display/document/PrintOutput.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/FileBytes.h"
#include "platform/gdi/MetaFile.h"
#include "platform/gdi/OutputFile.h"
#include "platform/gdi/Png.h"

namespace {

constexpr COLORREF WINDOW_COLOR = RGB(255, 255, 255);

// A DC handle deleted on every way out.
class OwnedDc {
public:
    explicit OwnedDc(HDC dc) : dc(dc) {}
    ~OwnedDc() {
        if (dc != nullptr) {
            DeleteDC(dc);
        }
    }
    OwnedDc(const OwnedDc&) = delete;
    OwnedDc& operator=(const OwnedDc&) = delete;
    HDC Release() {
        HDC kept = dc;
        dc = nullptr;
        return kept;
    }
    HDC dc;
};

} // namespace

bool MakeDrawingPdf(CDisplayDoc& doc, const PageSetup& page, std::vector<std::uint8_t>& pdf,
                    std::string& error) {
    error.clear();
    OwnedDc pageDc(CreatePdfPageDC(page));
    if (pageDc.dc == nullptr) {
        error = "no PDF page of that setup can be made";
        return false;
    }
    {
        CDC dc;
        dc.Attach(pageDc.dc);
        PrintDocumentAtScale(doc, &dc);
        dc.Detach();
    }
    return ClosePdfPageDC(pageDc.Release(), pdf, error);
}

bool WriteDrawingPdf(CDisplayDoc& doc, const PageSetup& page, const std::string& path,
                     std::string& error) {
    error.clear();
    std::vector<std::uint8_t> pdf;
    if (!MakeDrawingPdf(doc, page, pdf, error)) {
        error = "cannot write " + QuotedPath(path) + ": " + error;
        return false;
    }
    return WriteFileBytes(path, pdf.data(), pdf.size(), error);
}

bool MakeDrawingMetafile(CDisplayDoc& doc, const PageSetup& page,
                         std::vector<std::uint8_t>& metafile, std::string& error) {
    error.clear();
    PageSetup virtualPage = page;
    virtualPage.dpi = kMetafileDpi;
    PageGeometry geometry;
    OwnedDc info(CreatePageInfoDC(virtualPage));
    CMetaFileDC metaDc;
    if (!GetPageGeometry(virtualPage, &geometry) || info.dc == nullptr || !metaDc.Create()) {
        error = "no metafile can be made";
        return false;
    }
    const int w = geometry.horzRes;
    const int h = geometry.vertRes;
    metaDc.SetAttribDC(info.dc);
    metaDc.SetMapMode(MM_ANISOTROPIC);
    metaDc.SetWindowOrg(0, 0);
    metaDc.SetWindowExt(w, h);
    metaDc.SetViewportOrg(0, 0);
    metaDc.SetViewportExt(w, h);
    // The page's paper, so that readers that size a picture by what is drawn see the page.
    metaDc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    PrintDocumentAtScale(doc, &metaDc);
    HMETAFILE handle = metaDc.Close();
    metafile = PlaceableMetaFileBytes(handle, RECT{0, 0, w, h}, kMetafileDpi);
    DeleteMetaFile(handle);
    if (metafile.empty()) {
        error = "the metafile could not be made";
        return false;
    }
    return true;
}

bool WriteDrawingMetafile(CDisplayDoc& doc, const PageSetup& page, const std::string& path,
                          std::string& error) {
    error.clear();
    std::vector<std::uint8_t> bytes;
    if (!MakeDrawingMetafile(doc, page, bytes, error)) {
        error = "cannot write " + QuotedPath(path) + ": " + error;
        return false;
    }
    return WriteFileBytes(path, bytes.data(), bytes.size(), error);
}

std::shared_ptr<PixelSurface> RenderDrawing(CDisplayDoc& doc, int width, int height) {
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(width, height, 1, 32, nullptr)) {
        return nullptr;
    }
    CBitmap* previous = dc.SelectObject(&bitmap);
    doc.SetDeviceRect(0, 0, width, height);
    // As the control paints: the table pen leaves the DC again with RestoreDC.
    dc.SaveDC();
    dc.FillSolidRect(0, 0, width, height, WINDOW_COLOR);
    doc.SelectPen(&dc, 0, 0, 0);
    doc.DrawDocument(&dc);
    dc.RestoreDC(-1);
    dc.SelectObject(previous);
    return bitmap.GetSurface();
}

bool WriteDrawingPng(CDisplayDoc& doc, int width, int height, const std::string& path,
                     std::string& error) {
    error.clear();
    const std::shared_ptr<PixelSurface> picture = RenderDrawing(doc, width, height);
    if (!picture) {
        error = "cannot make a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels";
        return false;
    }
    return WritePng(*picture, path, error);
}
