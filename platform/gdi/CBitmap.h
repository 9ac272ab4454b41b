// A bitmap: a PixelSurface of 32-bit colour or of monochrome (black/white) pixels.
//
// Sizes are pixels; at most 16384 per side and 2^26 pixels (256 MiB) in all; larger, zero-free
// negative sizes fail. A bitmap may be selected into one memory DC to be drawn on.
#pragma once

#include "platform/gdi/CGdiObject.h"

#include <memory>

class CDC;
struct PixelSurface;

class CBitmap : public CGdiObject {
public:
    CBitmap() = default;

    // A bitmap in the format of what the DC draws on (see ::CreateCompatibleBitmap).
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // One plane of one bit is monochrome, anything else 32-bit colour. bits (may be null)
    // holds rows of 1-bit pixels (most significant bit first, rows padded to 16 bits, 1 white)
    // or of 32-bit 0x00RRGGBB pixels; other depths with bits fail.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    int GetBitmap(BITMAP* bitmap) const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

    // The pixels, shared with every DC the bitmap is selected into; null without a bitmap.
    std::shared_ptr<PixelSurface> GetSurface() const;
};
