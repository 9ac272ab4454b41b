// Construction and destruction of a document, with the shared pen table's lifetime, and
// the drawing attributes.
#include "display/document/CDisplayDoc.h"
#include "display/document/PenTable.h"

// The document's life is tied to the shared pens through documentCount, which rises only after a
// successful build: a throw leaves it at 0, so the next constructor builds again. The setters
// below change only the stored current attributes, not the pens.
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

const StandardScale StandardScales[kStandardScaleCount] = {
    {1, "1 : 1"},       {2, "1 : 2"},        {5, "1 : 5"},       {10, "1 : 10"},
    {20, "1 : 20"},     {25, "1 : 25"},      {50, "1 : 50"},     {100, "1 : 100"},
    {200, "1 : 200"},   {500, "1 : 500"},    {1000, "1 : 1000"}, {2000, "1 : 2000"},
    {5000, "1 : 5000"}, {10000, "1 : 10000"}};

void CDisplayDoc::SetLineStyle(int lineStyle) {
    // A style outside 0..3 is ignored and the previous one stays in force.
    if (lineStyle >= 0 && lineStyle < kPenLineStyles) {
        currentLineStyle = static_cast<std::uint8_t>(lineStyle);
    }
}

void CDisplayDoc::SetWidthLevel(int widthLevel) {
    if (widthLevel >= 0 && widthLevel < kPenWidthLevels) {
        currentWidthIndex = static_cast<std::uint8_t>(widthLevel);
    }
}

void CDisplayDoc::SetTextFont(std::string_view faceName, bool bold, bool italic) {
    // An empty name leaves bold and italic as they were too, so the three change together or not
    // at all.
    if (faceName.empty()) {
        return;
    }
    textFaceName = faceName;
    textBold = bold;
    textItalic = italic;
}
