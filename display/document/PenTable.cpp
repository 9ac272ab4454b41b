// The pen table and its palette.
#include "display/document/PenTable.h"

#include "platform/gdi/CPen.h"

#include <algorithm>
#include <cmath>

// One loop fills the table through penFactory, and the readers bring every index into range before
// they use it. Rebuilding replaces pens in place, so a pointer taken from TablePen must not be
// kept across a rebuild or FreePenTable.
CPen* PenTable[kPenWidthLevels][kPenLineStyles][kPaletteSize] = {};
int documentCount = 0;

namespace {

constexpr COLORREF kPalette[kPaletteSize] = {
    RGB(0, 0, 0),     RGB(0, 0, 0),     RGB(128, 0, 0),     RGB(0, 0, 255),
    RGB(128, 0, 128), RGB(0, 255, 0),   RGB(128, 128, 128), RGB(255, 255, 0),
    RGB(255, 0, 0),   RGB(255, 0, 255), RGB(0, 255, 255),   RGB(192, 192, 192),
    RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(255, 255, 255), RGB(220, 220, 220),
};

// Styles in table order: the style index is the PS_ value.
constexpr int kStyles[kPenLineStyles] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT};

int InRange(int index, int count) {
    return index >= 0 && index < count ? index : 0;
}

bool IsThick(int colorIndex) {
    return colorIndex >= 12 && colorIndex <= 14;
}

// The throwing constructor: a failed pen leaves by exception, its memory released by the
// failed new-expression.
CPen* NewPen(int style, int width, COLORREF color) {
    return new CPen(style, width, color);
}

PenFactory penFactory = NewPen;

} // namespace

COLORREF PaletteColor(int colorIndex) {
    return kPalette[InRange(colorIndex, kPaletteSize)];
}

// For base width 0, level 2 and colour 12 this gives 0 + 4 + 3 = 7.
int TablePenWidth(int baseWidth, int widthLevel, int colorIndex) {
    const int width = baseWidth + 2 * widthLevel;
    return IsThick(colorIndex) ? width + 3 : width;
}

void BuildPenTable(int baseWidth) {
    BuildPenTable(baseWidth, 1.0);
}

void BuildPenTable(int baseWidth, double scale) {
    for (int w = 0; w < kPenWidthLevels; ++w) {
        for (int s = 0; s < kPenLineStyles; ++s) {
            for (int c = 0; c < kPaletteSize; ++c) {
                int width = TablePenWidth(baseWidth, w, c);
                // A scale that is zero, negative, 1000 or more, or not a number leaves the widths
                // unscaled. At scale 2.5, width 3 becomes 8, and width 0 is raised to 1.
                if (scale != 1.0 && scale > 0.0 && scale < 1000.0) {
                    width = std::max(1, static_cast<int>(std::lround(width * scale)));
                }
                // The new pen is made before the old one is deleted, so when the factory throws,
                // the entry still holds a valid pen or null.
                CPen* pen = penFactory(kStyles[s], width, kPalette[c]);
                delete PenTable[w][s][c];
                PenTable[w][s][c] = pen;
            }
        }
    }
}

PenFactory SetPenFactory(PenFactory factory) {
    const PenFactory previous = penFactory;
    penFactory = factory != nullptr ? factory : NewPen;
    return previous;
}

void FreePenTable() {
    for (auto& level : PenTable) {
        for (auto& style : level) {
            for (CPen*& pen : style) {
                delete pen;
                // A cleared entry makes a second call harmless and lets a later build delete it
                // without effect.
                pen = nullptr;
            }
        }
    }
}

CPen* TablePen(int widthLevel, int lineStyle, int colorIndex) {
    return PenTable[InRange(widthLevel, kPenWidthLevels)][InRange(lineStyle, kPenLineStyles)]
                   [InRange(colorIndex, kPaletteSize)];
}
