/*
 * Turns raster operation codes into bit masks, so the drawing loops evaluate no truth table per
 * pixel. MakeInk reduces a pen operation and its colour to two masks for the caller to apply,
 * while BlendRow combines a whole row itself. RopNeedsSource tells from the table alone whether
 * BlendRow may be given a null source.
 */
#include "platform/gdi/raster/RasterOp.h"

#include "platform/gdi/PixelSurface.h"

#include <cstring>

namespace {

constexpr std::uint32_t kColourBits = 0x00FFFFFF;

std::uint32_t AllOr(bool on) {
    return on ? 0xFFFFFFFFu : 0u;
}

} // namespace

Ink MakeInk(int rop2, COLORREF color, bool monochrome) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
        rop2 = R2_COPYPEN;
    }
    const std::uint32_t pen = monochrome ? ToMonochrome(color) : PixelOf(color);
    const unsigned table = static_cast<unsigned>(rop2 - 1);
    // Table bits: 3 = f(pen 1, dest 1), 2 = f(1, 0), 1 = f(0, 1), 0 = f(0, 0).
    const bool f10 = (table >> 2) & 1;
    const bool f11 = (table >> 3) & 1;
    const bool f00 = table & 1;
    const bool f01 = (table >> 1) & 1;
    Ink ink;
    // With dest 0 the result is the xor mask, hence f(pen, 0); the and mask keeps dest only where
    // the result depends on it. R2_XORPEN (7) gives table 0110: pen bits 1 invert dest, pen bits 0
    // leave it.
    ink.xorMask = ((pen & AllOr(f10)) | (~pen & AllOr(f00))) & kColourBits;
    ink.andMask = (pen & AllOr(f10 != f11)) | (~pen & AllOr(f00 != f01));
    return ink;
}

bool RopNeedsSource(DWORD rop) {
    const unsigned table = (rop >> 16) & 0xFF;
    // The source matters when swapping its bit changes the table.
    return ((table >> 2) & 0x33) != (table & 0x33);
}

void BlendRow(std::uint32_t* dest, const std::uint32_t* source, int n, DWORD rop,
              std::uint32_t pattern) {
    if (n <= 0) {
        return;
    }
    // These cases read source unconditionally, so it must not be null; memcpy also needs rows that
    // do not overlap.
    switch (rop) {
    case SRCCOPY:
        std::memcpy(dest, source, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
        return;
    case SRCINVERT:
        for (int i = 0; i < n; ++i) {
            dest[i] ^= source[i];
        }
        return;
    case SRCAND:
        for (int i = 0; i < n; ++i) {
            dest[i] &= source[i];
        }
        return;
    case SRCPAINT:
        for (int i = 0; i < n; ++i) {
            dest[i] |= source[i];
        }
        return;
    default:
        break;
    }
    // Any other table: with the pattern fixed, each bit of the result is one of four
    // minterms of source and destination; the masks say which ones are on.
    const unsigned table = (rop >> 16) & 0xFF;
    const auto minterm = [&](int s, int d) {
        const int bitWithPattern = 4 | (s << 1) | d;
        const int bitWithout = (s << 1) | d;
        return (pattern & AllOr((table >> bitWithPattern) & 1)) |
               (~pattern & AllOr((table >> bitWithout) & 1));
    };
    const std::uint32_t m11 = minterm(1, 1), m10 = minterm(1, 0), m01 = minterm(0, 1),
                        m00 = minterm(0, 0);
    for (int i = 0; i < n; ++i) {
        const std::uint32_t s = source != nullptr ? source[i] : 0;
        const std::uint32_t d = dest[i];
        // The complements set the top byte, so the mask must clear it again.
        dest[i] = ((s & d & m11) | (s & ~d & m10) | (~s & d & m01) | (~s & ~d & m00)) & kColourBits;
    }
}
