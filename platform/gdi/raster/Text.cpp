#include "platform/gdi/raster/Text.h"

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/raster/Polygons.h"
#include "platform/gdi/raster/RasterOp.h"

#include <algorithm>
#include <cmath>

void DrawTextRun(PixelSurface& surface, const RECT& clip, const LoadedFont& font,
                 std::string_view utf8, long long x, long long y, int escapementTenthsDeg,
                 const TextInks& inks) {
    if (IsEmpty(clip) || font.IsEmpty()) {
        return;
    }
    // The font engine works in int pixels; a text whose anchor lies beyond that range cannot
    // reach the surface anyway (the cell is at most a few thousand pixels).
    constexpr long long kReach = 1LL << 30;
    if (x < -kReach || x > kReach || y < -kReach || y > kReach) {
        return;
    }
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const bool mono = surface.bitsPerPixel == 1;
    if (inks.opaque) {
        const auto corners = TextCellCorners(font, utf8, ix, iy, escapementTenthsDeg);
        DevicePoint cell[4];
        for (int i = 0; i < 4; ++i) {
            cell[i] = DevicePoint{std::llround(corners[i].x), std::llround(corners[i].y)};
        }
        const int count = 4;
        FillPolygons(surface, clip, cell, &count, 1, FillRule::Alternate,
                     MakeInk(R2_COPYPEN, inks.bkColor, mono));
    }
    const std::uint32_t color = mono ? ToMonochrome(inks.textColor) : PixelOf(inks.textColor);
    const TextClipRect textClip{clip.left, clip.top, clip.right, clip.bottom};
    RasterizeText(font, utf8, ix, iy, escapementTenthsDeg, textClip,
                  [&](int row, int x0, int count, const std::uint8_t* coverage) {
                      // The engine keeps to the clip; checking again costs little per run.
                      if (row < clip.top || row >= clip.bottom) {
                          return;
                      }
                      const int from = std::max<int>(x0, clip.left);
                      const int to = std::min<int>(x0 + count, clip.right);
                      std::uint32_t* pixels = surface.Row(row);
                      for (int px = from; px < to; ++px) {
                          BlendCoverage(pixels[px], color, coverage[px - x0], mono);
                      }
                  });
}
