// The drawing of a document on paper and in files, through the print path: the document is
// drawn at scale (printScaleMode and printScale of the document) onto a page.
//
// PrintDocumentAtScale is the control's PrintAtScale: SaveDC, BeginPrintAtScale, DrawDocument,
// EndPrintAtScale, RestoreDC. The page comes from the DC's attribute DC.
//
// The file writers and the print job build on it. MakeDrawingPdf draws one PDF page.
// WriteDrawingMetafile draws the same page into a metafile whose attribute DC is a page of
// kMetafileDpi that draws nothing: the metafile's logical units are that page's pixels (its
// frame the printable area, which fits 16 bits for every paper), and the file gets a
// placeable header with that resolution, so a reader shows it at the printed size. Each
// returns false with a message naming the file (or the queue) and leaves no file behind.
#pragma once

#include "platform/gdi/PrintPage.h"

#include <cstdint>
#include <string>
#include <vector>

class CDC;
class CDisplayDoc;

inline constexpr int kMetafileDpi = 1200;

void PrintDocumentAtScale(CDisplayDoc& doc, CDC* pDC);

bool MakeDrawingPdf(CDisplayDoc& doc, const PageSetup& page, std::vector<std::uint8_t>& pdf,
                    std::string& error);
bool WriteDrawingPdf(CDisplayDoc& doc, const PageSetup& page, const std::string& path,
                     std::string& error);
bool WriteDrawingMetafile(CDisplayDoc& doc, const PageSetup& page, const std::string& path,
                          std::string& error);
// To the named CUPS queue, or the default one for an empty name.
bool PrintDrawing(CDisplayDoc& doc, const PageSetup& page, const std::string& queue,
                  std::string& error);
