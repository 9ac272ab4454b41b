#include "display/document/CDisplayDoc.h"
#include "display/document/PrintOutput.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/FileBytes.h"
#include "platform/gdi/MetaFile.h"
#include "platform/gdi/OutputFile.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Texts.h"

#include <algorithm>

namespace {

constexpr COLORREF kWindowColor = RGB(255, 255, 255);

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
    // Gives up ownership: the destructor then finds null and does not delete a handle that someone
    // else now closes.
    HDC Release() {
        HDC kept = dc;
        dc = nullptr;
        return kept;
    }
    HDC dc;
};

} // namespace

bool MakeDrawingPdf(CDisplayDoc& doc, const PageSetup& page, std::vector<std::uint8_t>& pdf,
                    std::string& error, PdfEngine engine) {
    error.clear();
    OwnedDc pageDc(CreatePdfPageDC(page, engine));
    if (pageDc.dc == nullptr) {
        error = PdfEngineFault(engine);
        if (error.empty()) {
            error = OutputText("no PDF page of that setup can be made");
        }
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
        error = OutputText("cannot write %s: %s", {QuotedPath(path), error});
        return false;
    }
    return WriteFileBytes(path, pdf.data(), pdf.size(), error);
}

namespace {

// 0.04 mm, several times the hundredth of a millimetre that LibreOffice rounds lengths to, and
// little enough for libwmf, which stretches what is drawn (not the frame) to the picture's size.
constexpr int kFrameRoom = kMetafileDpi / 600;

// The page drawn at scale into a new metafile DC whose window and viewport are `frame` (one
// logical unit a pixel of the virtual page); null when no DC can be made. `drawn` gets the box
// of what was drawn, or stays as it was when nothing was.
HMETAFILE DrawMetafilePage(CDisplayDoc& doc, HDC info, const RECT& frame, RECT* drawn) {
    CMetaFileDC metaDc;
    if (!metaDc.Create()) {
        return nullptr;
    }
    metaDc.SetAttribDC(info);
    metaDc.SetMapMode(MM_ANISOTROPIC);
    metaDc.SetWindowOrg(frame.left, frame.top);
    metaDc.SetWindowExt(frame.right - frame.left, frame.bottom - frame.top);
    metaDc.SetViewportOrg(frame.left, frame.top);
    metaDc.SetViewportExt(frame.right - frame.left, frame.bottom - frame.top);
    PrintDocumentAtScale(doc, &metaDc);
    GetMetaFileDrawnBounds(metaDc.m_hDC, drawn);
    return metaDc.Close();
}

} // namespace

bool MakeDrawingMetafile(CDisplayDoc& doc, const PageSetup& page,
                         std::vector<std::uint8_t>& metafile, std::string& error) {
    error.clear();
    PageSetup virtualPage = page;
    virtualPage.dpi = kMetafileDpi;
    PageGeometry geometry;
    OwnedDc info(CreatePageInfoDC(virtualPage));
    if (!GetPageGeometry(virtualPage, &geometry) || info.dc == nullptr) {
        error = OutputText("no metafile can be made");
        return false;
    }
    // Lines of the PDF's weight on paper: the virtual page is finer than the PDF's.
    const double keptPenScale = doc.printPenScale;
    doc.printPenScale = page.dpi > 0 ? static_cast<double>(kMetafileDpi) / page.dpi : 1.0;
    // The frame is what the page shows of the drawing, so that readers show the drawing at
    // its printed size and no larger: a first drawing finds it, the second records within it.
    // A page with nothing on it keeps the printable area.
    const RECT printable{0, 0, geometry.horzRes, geometry.vertRes};
    RECT drawn = printable;
    DeleteMetaFile(DrawMetafilePage(doc, info.dc, printable, &drawn));
    // Room around the drawing: LibreOffice rounds a line's width and place and clips at the
    // frame, which would shave the outer edge off the stator's line where the frame touches
    // it. What lies beyond the printable area is not printed (the PDF clips there too).
    RECT frame{std::max(drawn.left - kFrameRoom, printable.left),
               std::max(drawn.top - kFrameRoom, printable.top),
               std::min(drawn.right + kFrameRoom, printable.right),
               std::min(drawn.bottom + kFrameRoom, printable.bottom)};
    if (frame.right <= frame.left || frame.bottom <= frame.top) {
        frame = printable;
    }
    HMETAFILE handle = DrawMetafilePage(doc, info.dc, frame, nullptr);
    doc.printPenScale = keptPenScale;
    metafile = PlaceableMetaFileBytes(handle, frame, kMetafileDpi);
    DeleteMetaFile(handle);
    if (metafile.empty()) {
        error = OutputText("the metafile could not be made");
        return false;
    }
    return true;
}

bool WriteDrawingMetafile(CDisplayDoc& doc, const PageSetup& page, const std::string& path,
                          std::string& error) {
    error.clear();
    std::vector<std::uint8_t> bytes;
    if (!MakeDrawingMetafile(doc, page, bytes, error)) {
        error = OutputText("cannot write %s: %s", {QuotedPath(path), error});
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
    dc.FillSolidRect(0, 0, width, height, kWindowColor);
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
        error = OutputText("cannot make a picture of %s pixels",
                           {std::to_string(width) + "x" + std::to_string(height)});
        return false;
    }
    return WritePng(*picture, path, error);
}
