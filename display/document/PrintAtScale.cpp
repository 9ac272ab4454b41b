// The document's two outputs besides the screen: the metafile export of the whole drawing, and
// the preparation and restoration around drawing at a true scale on a page.
#include "display/document/CDisplayDoc.h"
#include "display/document/PenTable.h"
#include "display/document/PrintOutput.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/MetaFile.h"
#include "platform/gdi/Screen.h"

#include <cmath>

namespace {

// Metafile records hold 16-bit coordinates.
constexpr double kFrameLimit = 32767.0;
// Logical units of margin to the right of and below the drawing.
constexpr int kFrameMargin = 20;
// Beyond this many halvings a frame would be no number: the loop stops there.
constexpr int kMaxHalvings = 2100;

int FrameExtent(double edge) {
    const int truncated = static_cast<int>(edge);
    return truncated < 0 ? truncated - kFrameMargin : truncated + kFrameMargin;
}

// An area that gives a frame: a width and height that are numbers, finite and not zero.
bool UsableFrameArea(const RectD& area) {
    const double width = area.x1 - area.x0;
    const double height = area.y1 - area.y0;
    return std::isfinite(width) && std::isfinite(height) && width != 0.0 && height != 0.0;
}

// A double that fits an int, truncated toward zero; 0 for anything else.
int ToFrameInt(double value) {
    return value > -2147483648.0 && value < 2147483648.0 ? static_cast<int>(value) : 0;
}

} // namespace

HMETAFILE CDisplayDoc::ExportMetafile(const char* path, double* unitsPerLogical, RectD* frame) {
    double units = 1.0;
    // Empty limits (the state of a client that sets none) would give a frame of zero size
    // and scales of 0/0, and limits of no finite size (written into the public member) a
    // frame that no halving brings into 16 bits: the visible window stands in for either.
    const RectD area = UsableFrameArea(limits) ? limits : visibleWindow;
    if (!UsableFrameArea(area)) {
        if (unitsPerLogical != nullptr) {
            *unitsPerLogical = units;
        }
        if (frame != nullptr) {
            *frame = RectD{};
        }
        return nullptr;
    }
    CMetaFileDC metaDc;
    HDC screen = GetDC(nullptr);
    savedDeviceRect = deviceRect;
    deviceRect = RectD{0.0, 0.0, area.x1 - area.x0, area.y1 - area.y0};
    for (int i = 0;
         i < kMaxHalvings && (deviceRect.x0 < -kFrameLimit || deviceRect.x1 > kFrameLimit ||
                              deviceRect.y0 < -kFrameLimit || deviceRect.y1 > kFrameLimit);
         ++i) {
        deviceRect =
            RectD{deviceRect.x0 / 2, deviceRect.y0 / 2, deviceRect.x1 / 2, deviceRect.y1 / 2};
        units *= 2.0;
    }
    const RectD usedFrame = deviceRect;
    const RectD keptVisible = visibleWindow;
    visibleWindow = area;
    ComputeScales();

    HMETAFILE metafile = nullptr;
    if (metaDc.Create(path)) {
        const int wi = FrameExtent(deviceRect.x1);
        const int hi = FrameExtent(deviceRect.y1);
        metaDc.SetMapMode(MM_ANISOTROPIC);
        metaDc.SetWindowOrg(ToFrameInt(deviceRect.x0), ToFrameInt(deviceRect.y0));
        metaDc.SetWindowExt(wi, hi);
        metaDc.SetViewportOrg(ToFrameInt(deviceRect.x0), ToFrameInt(deviceRect.y0));
        metaDc.SetViewportExt(wi, hi);
        metaDc.SetAttribDC(screen);
        DrawDocument(&metaDc);
        metafile = metaDc.Close();
    }

    deviceRect = savedDeviceRect;
    visibleWindow = keptVisible;
    ComputeScales();
    ReleaseDC(nullptr, screen);
    if (unitsPerLogical != nullptr) {
        *unitsPerLogical = units;
    }
    if (frame != nullptr) {
        *frame = usedFrame;
    }
    return metafile;
}

void CDisplayDoc::BeginPrintAtScale(CDC* pDC) {
    if (pDC == nullptr) {
        return;
    }
    const int hr = pDC->GetDeviceCaps(HORZRES);
    const int vr = pDC->GetDeviceCaps(VERTRES);
    const double hs = pDC->GetDeviceCaps(HORZSIZE);
    const double vs = pDC->GetDeviceCaps(VERTSIZE);
    savedDeviceRect = deviceRect;
    printScaleIndex = 0;
    FreePenTable();
    BuildPenTable(printPenWidth);
    deviceRect = RectD{0.0, 0.0, static_cast<double>(hr), static_cast<double>(vr)};
    if (printScaleMode == 0) {
        RecomputeView();
    } else {
        int s = printScale;
        if (printScaleMode == 1) {
            int i = 0;
            while (i < kStandardScaleCount - 1 &&
                   !(requestedWindow.Width() / StandardScales[i].denominator <= hs &&
                     requestedWindow.Height() / StandardScales[i].denominator <= vs)) {
                ++i;
            }
            printScaleIndex = i;
            s = StandardScales[i].denominator;
        } else if (s < 1) {
            s = 1; // a scale of 0 or less would give an empty or mirrored window
        }
        const double cx = (visibleWindow.x0 + visibleWindow.x1) / 2;
        const double cy = (visibleWindow.y0 + visibleWindow.y1) / 2;
        visibleWindow = RectD{cx - hs * s / 2, cy - vs * s / 2, cx + hs * s / 2, cy + vs * s / 2};
        ComputeScales();
        printScaleUsed = s;
    }
    FreePenTable();
    BuildPenTable(3, printPenScale);
    // The screen's pixels per inch against the page's: markers keep their size on paper.
    HDC screen = GetDC(nullptr);
    const int screenDpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const int pageDpi = pDC->GetDeviceCaps(LOGPIXELSX);
    markerScale = screenDpi > 0 && pageDpi > 0 ? static_cast<double>(pageDpi) / screenDpi : 1.0;
}

void CDisplayDoc::EndPrintAtScale() {
    FreePenTable();
    BuildPenTable(0);
    markerScale = 1.0;
    // The cache named pens of the print's table.
    selectedPenColor = kNoPen;
    selectedPenStyle = kNoPen;
    selectedPenWidth = kNoPen;
    deviceRect = savedDeviceRect;
    RecomputeView();
}

void PrintDocumentAtScale(CDisplayDoc& doc, CDC* pDC) {
    if (pDC == nullptr) {
        return;
    }
    pDC->SaveDC();
    doc.BeginPrintAtScale(pDC);
    doc.DrawDocument(pDC);
    // The print's pens are freed next: the DC lets go of the last one first.
    pDC->SelectStockObject(BLACK_PEN);
    doc.EndPrintAtScale();
    pDC->RestoreDC(-1);
}
