// Construction and destruction of a document, with the shared pen table's lifetime, and
// the drawing attributes.
#include "display/document/CDisplayDoc.h"
#include "display/document/PenTable.h"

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

// The metafile output is not built yet; until it is, there is no metafile to hand back.
HMETAFILE CDisplayDoc::ExportMetafile(const char* /*path*/, double* /*unitsPerLogical*/,
                                      RectD* /*frame*/) {
    return nullptr;
}
