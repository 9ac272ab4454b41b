// The one place where pixels are combined with what is already there.
//
// Pens and brushes (binary raster operations, SetROP2): with the colour fixed for a whole
// primitive, every one of the sixteen operations reduces to pixel = (pixel & andMask) ^ xorMask,
// so the drawing loops apply an Ink without branching on the operation. Block transfers
// (ternary operations of pattern, source and destination) combine whole rows in BlendRow.
// Text coverage is mixed in BlendCoverage. Pixels are COLORREF values whose top byte stays 0;
// on a monochrome surface every colour is first made black or white.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwchar>

struct Ink {
    std::uint32_t andMask = 0;
    std::uint32_t xorMask = 0;

    bool IsCopy() const { return andMask == 0; }
    bool IsNop() const { return (andMask & 0x00FFFFFF) == 0x00FFFFFF && xorMask == 0; }
    void Apply(std::uint32_t& pixel) const { pixel = (pixel & andMask) ^ xorMask; }
};

// Calls draw(apply) with apply(pixel) applying ink to one pixel. A copy ink (andMask 0) makes
// the result independent of the pixel, so its apply only stores: loops over many pixels then
// need not read them.
template <class Draw> void WithInk(const Ink& ink, Draw&& draw) {
    if (ink.IsCopy()) {
        const std::uint32_t color = ink.xorMask;
        draw([color](std::uint32_t& pixel) { pixel = color; });
    } else {
        draw([ink](std::uint32_t& pixel) { ink.Apply(pixel); });
    }
}

// Nearest of black and white, for pens, brushes and patterns on monochrome surfaces.
inline std::uint32_t ToMonochrome(COLORREF color) {
    const int luma = GetRValue(color) * 299 + GetGValue(color) * 587 + GetBValue(color) * 114;
    return luma >= 128 * 1000 ? 0x00FFFFFF : 0;
}

// rop2 outside 1..16 acts as R2_COPYPEN.
Ink MakeInk(int rop2, COLORREF color, bool monochrome);

// Stores value into count pixels. wmemset stores 32-bit words with the C library's vector
// code: twice the speed of memset over a whole surface, where a plain loop stores one pixel a
// time (GCC does not vectorise it at -O2).
inline void StorePixels(std::uint32_t* pixels, std::size_t count, std::uint32_t value) {
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "wmemset stores 32-bit words");
    std::wmemset(reinterpret_cast<wchar_t*>(pixels), static_cast<wchar_t>(value), count);
}

// Applies ink to row[x0] .. row[x1 - 1]; the caller has clipped the span.
inline void FillSpan(std::uint32_t* row, int x0, int x1, const Ink& ink) {
    if (x1 <= x0 || ink.IsNop()) {
        return;
    }
    if (ink.IsCopy()) {
        StorePixels(row + x0, static_cast<std::size_t>(x1 - x0), ink.xorMask);
        return;
    }
    for (int x = x0; x < x1; ++x) {
        ink.Apply(row[x]);
    }
}

// dest[i] = rop(pattern, source[i], dest[i]) for n pixels; source may be null when the
// operation does not read it. rop is the full 32-bit code; its bits 16..23 are the table.
void BlendRow(std::uint32_t* dest, const std::uint32_t* source, int n, DWORD rop,
              std::uint32_t pattern);
// True when the ternary operation reads the source.
bool RopNeedsSource(DWORD rop);

// Mixes colour into the pixel by coverage 0..255 (monochrome: on from half coverage).
inline void BlendCoverage(std::uint32_t& pixel, std::uint32_t color, unsigned coverage,
                          bool monochrome) {
    if (monochrome) {
        if (coverage >= 128) {
            pixel = color;
        }
        return;
    }
    if (coverage >= 255) {
        pixel = color;
        return;
    }
    std::uint32_t mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned d = (pixel >> shift) & 0xFF;
        const unsigned c = (color >> shift) & 0xFF;
        const unsigned v = (c * coverage + d * (255 - coverage) + 127) / 255;
        mixed |= v << shift;
    }
    pixel = mixed;
}
