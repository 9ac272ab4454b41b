// Stateless text drawing on a surface, through the font engine.
//
// The string's cell has its top-left corner at (x, y) and turns counter-clockwise by the
// escapement (tenths of a degree) about that corner. With an opaque background the turned
// cell is first filled in bkColor (as a polygon, by the pixel-centre rule); the glyphs then
// mix textColor into the pixels by their coverage. Raster operations do not apply to text.
#pragma once

#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/raster/RasterTypes.h"

#include <string_view>

class LoadedFont;

struct TextInks {
    COLORREF textColor = 0;
    bool opaque = false;
    COLORREF bkColor = 0;
};

void DrawTextRun(PixelSurface& surface, const RECT& clip, const LoadedFont& font,
                 std::string_view utf8, long long x, long long y, int escapementTenthsDeg,
                 const TextInks& inks);
