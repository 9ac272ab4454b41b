#include "platform/gdi/raster/Blit.h"

#include "platform/gdi/raster/RasterOp.h"

#include <algorithm>
#include <vector>

namespace {

enum class Conversion { None, ColourToMono, MonoToColour };

void ConvertRow(const std::uint32_t* in, std::uint32_t* out, int n, Conversion conversion,
                const BlitColours& colours) {
    if (conversion == Conversion::ColourToMono) {
        const std::uint32_t key = PixelOf(colours.sourceBk);
        for (int i = 0; i < n; ++i) {
            out[i] = in[i] == key ? 0x00FFFFFF : 0;
        }
    } else {
        const std::uint32_t on = PixelOf(colours.destBk);
        const std::uint32_t off = PixelOf(colours.destText);
        for (int i = 0; i < n; ++i) {
            out[i] = in[i] != 0 ? on : off;
        }
    }
}

} // namespace

void BlitBlock(PixelSurface& dest, const RECT& clip, long long x, long long y, long long width,
               long long height, const PixelSurface* source, long long sourceX, long long sourceY,
               DWORD rop, const BlitColours& colours) {
    if (width <= 0 || height <= 0 || IsEmpty(clip)) {
        return;
    }
    const bool needsSource = RopNeedsSource(rop);
    if (needsSource && source == nullptr) {
        return;
    }
    long long left = std::max<long long>(x, clip.left);
    long long top = std::max<long long>(y, clip.top);
    long long right = std::min<long long>(x + width, clip.right);
    long long bottom = std::min<long long>(y + height, clip.bottom);
    if (needsSource) {
        // Only where the source block lies on the source surface.
        left = std::max(left, x - sourceX);
        top = std::max(top, y - sourceY);
        right = std::min(right, x - sourceX + source->width);
        bottom = std::min(bottom, y - sourceY + source->height);
    }
    if (left >= right || top >= bottom) {
        return;
    }
    const bool destMono = dest.bitsPerPixel == 1;
    const std::uint32_t pattern =
        destMono ? ToMonochrome(colours.pattern) : PixelOf(colours.pattern);
    const int n = static_cast<int>(right - left);
    Conversion conversion = Conversion::None;
    if (needsSource && source->bitsPerPixel != dest.bitsPerPixel) {
        conversion = destMono ? Conversion::ColourToMono : Conversion::MonoToColour;
    }
    // A private copy of the source block when it may overlap the destination or needs
    // converting; otherwise rows are read in place.
    const bool copy = needsSource && (source == &dest || conversion != Conversion::None);
    std::vector<std::uint32_t> block;
    if (copy) {
        block.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(bottom - top));
        for (long long row = top; row < bottom; ++row) {
            const std::uint32_t* in =
                source->Row(static_cast<int>(row - y + sourceY)) + (left - x + sourceX);
            std::uint32_t* out = block.data() + static_cast<std::size_t>(row - top) * n;
            if (conversion == Conversion::None) {
                std::copy(in, in + n, out);
            } else {
                ConvertRow(in, out, n, conversion, colours);
            }
        }
    }
    const auto sourceRow = [&](long long row) -> const std::uint32_t* {
        if (copy) {
            return block.data() + static_cast<std::size_t>(row - top) * n;
        }
        if (needsSource) {
            return source->Row(static_cast<int>(row - y + sourceY)) + (left - x + sourceX);
        }
        return nullptr;
    };
    // Whole rows of the destination, and of the source where it is read in place, lie end to
    // end: one blend over all of them. A paint's copy of its off-screen bitmap is one memcpy
    // then, which runs a quarter faster than one a row.
    if (n == dest.width && (!needsSource || copy || n == source->width)) {
        BlendRow(dest.Row(static_cast<int>(top)), sourceRow(top),
                 n * static_cast<int>(bottom - top), rop, pattern);
        return;
    }
    for (long long row = top; row < bottom; ++row) {
        BlendRow(dest.Row(static_cast<int>(row)) + left, sourceRow(row), n, rop, pattern);
    }
}
