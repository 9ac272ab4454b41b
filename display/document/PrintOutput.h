// The drawing of a document on paper and in files, through the print path: the document is
// drawn at scale (printScaleMode and printScale of the document) onto a page. And the picture
// of the screen: the document painted as the display control paints it.
//
// PrintDocumentAtScale is the control's PrintAtScale: SaveDC, BeginPrintAtScale, DrawDocument,
// EndPrintAtScale, RestoreDC. The page comes from the DC's attribute DC.
//
// The file writers and the print job build on it. MakeDrawingPdf draws one PDF page.
// WriteDrawingMetafile draws the same page into a metafile whose attribute DC is a page of
// kMetafileDpi that draws nothing: the metafile's logical units are that page's pixels
// (within 16 bits for every paper), its pens as wide on paper as the PDF's (the document's
// printPenScale for the time of the drawing), and its window and the placeable header's
// frame the box of what the page shows of the drawing with 0.04 mm around it, within the
// printable area (all of it when nothing is drawn), found by drawing the page once before;
// the header says that resolution, so a reader shows the drawing at its printed size. Each
// returns false with a message naming the file (or the queue) and leaves no file behind.
#pragma once

#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/PrintPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDC;
class CDisplayDoc;

inline constexpr int kMetafileDpi = 1200;
// What a print queue lists the job as.
inline constexpr char kPrintJobTitle[] = "Schrittmotor Simulation";

void PrintDocumentAtScale(CDisplayDoc& doc, CDC* pDC);

bool MakeDrawingPdf(CDisplayDoc& doc, const PageSetup& page, std::vector<std::uint8_t>& pdf,
                    std::string& error, PdfEngine engine = kDefaultPdfEngine);
bool WriteDrawingPdf(CDisplayDoc& doc, const PageSetup& page, const std::string& path,
                     std::string& error);
// The bytes of that metafile file, placeable header first.
bool MakeDrawingMetafile(CDisplayDoc& doc, const PageSetup& page,
                         std::vector<std::uint8_t>& metafile, std::string& error);
bool WriteDrawingMetafile(CDisplayDoc& doc, const PageSetup& page, const std::string& path,
                          std::string& error);
// The document painted as the control paints it -- device rectangle set to the size, filled
// with the window colour (white), pen 0/0/0 selected, DrawDocument -- into a 32-bit surface
// of width x height pixels; null when no bitmap of that size can be made (a side below 1 or
// above 16384, more than 2^26 pixels). The device rectangle stays at that size.
std::shared_ptr<PixelSurface> RenderDrawing(CDisplayDoc& doc, int width, int height);
// That picture as a PNG file (complete or absent).
bool WriteDrawingPng(CDisplayDoc& doc, int width, int height, const std::string& path,
                     std::string& error);
// That PDF page to the named CUPS queue, or the default one for an empty name, with the
// page's paper (PrintPdf); a page that cannot be made is a NotStored fault.
PrintOutcome PrintDrawing(CDisplayDoc& doc, const PageSetup& page, const std::string& queue);
