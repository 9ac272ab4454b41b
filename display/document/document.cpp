// Construction and destruction of a document, with the shared pen table's lifetime, and
// the drawing attributes.
#include "display/document/CDisplayDoc.h"
#include "display/document/PenTable.h"

// Documents share one pen table: the constructor that finds documentCount at 0 builds it, and the
// destructor that brings the count back to 0 frees it. The setters change only the current drawing
// attributes, and a line style or width level out of range, or an empty face name, leaves the old
// values in place.
CDisplayDoc::CDisplayDoc() {
    if (documentCount == 0) {
        try {
            BuildPenTable(0);
        } catch (...) {
            // No document will exist to free the pens made so far.
            FreePenTable();
            throw;
        }
    }
    // Counted only once the table stands: no destructor runs for a constructor that throws, so
    // counting earlier would leave the count too high for good.
    ++documentCount;
}

CDisplayDoc::~CDisplayDoc() {
    ClearLayers();
    markerBitmap.DeleteObject();
    --documentCount;
    if (documentCount == 0) {
        FreePenTable();
    }
}

void CDisplayDoc::SetColor(int colorIndex) {
    currentColor = static_cast<ColorIndex>(colorIndex);
}

void CDisplayDoc::SetLineStyle(int lineStyle) {
    if (lineStyle >= 0 && lineStyle < PenLineStyles) {
        currentLineStyle = static_cast<std::uint8_t>(lineStyle);
    }
}

void CDisplayDoc::SetWidthLevel(int widthLevel) {
    if (widthLevel >= 0 && widthLevel < PenWidthLevels) {
        currentWidthIndex = static_cast<std::uint8_t>(widthLevel);
    }
}

void CDisplayDoc::SetTextFont(std::string_view faceName, bool bold, bool italic) {
    if (faceName.empty()) {
        return;
    }
    textFaceName = faceName;
    textBold = bold;
    textItalic = italic;
}

// The metafile output is not built yet; until it is, there is no metafile to hand back.
HMETAFILE CDisplayDoc::ExportMetafile(const char* /*path*/, double* /*unitsPerLogical*/,
                                      RectD* /*frame*/) {
    return nullptr;
}
