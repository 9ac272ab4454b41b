// The printer: a DC whose drawing becomes one vector PDF page of a real paper size, and the
// sending of such a page to a CUPS queue.
//
// The page is A4 (210 x 297 mm) or Letter (215.9 x 279.4 mm), portrait or landscape. Its
// printable area is the largest whole number of millimetres that leaves kPrintMarginMm or more
// at every edge, centred on the sheet (A4: 200 x 287 mm, Letter: 205 x 269 mm); device pixels
// start at the area's top-left corner at `dpi` pixels per inch (600 by default), and
// GetDeviceCaps answers HORZRES/VERTRES with the area in pixels and HORZSIZE/VERTSIZE with it
// in millimetres, TECHNOLOGY with DT_RASPRINTER. Lines stay lines and texts stay text on the page
// (fonts are embedded); a picture with a transparent colour (TransparentBlt) and copies from DCs
// with pixels become images; raster operations other than plain copying are not drawn. Nothing is
// drawn outside the printable area.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct DeviceCaps;

inline constexpr double kPrintMarginMm = 5.0;

enum class Paper { A4, Letter };

struct PageSetup {
    Paper paper = Paper::A4;
    bool landscape = false;
    int dpi = 600; // 72 ... 4800
};

struct PageGeometry {
    double paperWidthMm = 0; // the sheet, as turned
    double paperHeightMm = 0;
    int horzRes = 0; // the printable area in device pixels
    int vertRes = 0;
    int horzSizeMm = 0; // and in whole millimetres
    int vertSizeMm = 0;
    double areaLeftMm = 0; // where the area starts on the sheet
    double areaTopMm = 0;
};

// False (and no geometry) for a resolution outside 72 ... 4800.
bool GetPageGeometry(const PageSetup& page, PageGeometry* geometry);

// A DC for one PDF page; null for a bad setup or when cairo cannot start.
HDC CreatePdfPageDC(const PageSetup& page);
// Ends the page and hands out the PDF; the DC is gone afterwards. False with a message when
// the PDF could not be made (or dc is no page DC).
bool ClosePdfPageDC(HDC dc, std::vector<std::uint8_t>& pdf, std::string& error);
// A DC that draws nothing but answers GetDeviceCaps and measures texts like a page DC: the
// attribute DC for drawing a page into another output (a metafile). Null for a bad setup.
HDC CreatePageInfoDC(const PageSetup& page);
// The same for any device: GetDeviceCaps answers caps.
HDC CreateInfoDC(const DeviceCaps& caps);

// Sends a PDF to a CUPS queue: the named one, or the default destination for an empty name.
// False with a message saying why (no CUPS server, no such queue, no default queue, the job
// refused); nothing is sent then.
bool PrintPdf(const std::vector<std::uint8_t>& pdf, const std::string& queue,
              const std::string& title, std::string& error);
