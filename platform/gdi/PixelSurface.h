// A 32-bit pixel surface: the storage behind bitmaps, memory DCs and window back buffers.
//
// Each pixel is stored as the screen's 32-bit surfaces store theirs (XRGB8888: 0x00RRGGBB,
// in memory blue, green, red, then a top byte that is always 0), so that presenting a back
// buffer is a plain copy of rows. A COLORREF (0x00BBGGRR) becomes a pixel with PixelOf, once
// per colour selected, and a pixel becomes a COLORREF with ColorOf where one is read. Row-major
// from the top-left pixel, `width` pixels per row. A monochrome surface (bitsPerPixel 1) uses the
// same storage but holds only black (0x000000) and white (0xFFFFFF).
#pragma once

#include <cstdint>
#include <vector>

// The largest surface a bitmap may have: 16384 pixels a side and 2^26 pixels (256 MiB) in all.
inline constexpr int kMaxBitmapSide = 16384;
inline constexpr long long kMaxBitmapPixels = 1LL << 26;

constexpr bool FitsBitmap(long long widthPx, long long heightPx) {
    return widthPx > 0 && heightPx > 0 && widthPx <= kMaxBitmapSide && heightPx <= kMaxBitmapSide &&
           widthPx * heightPx <= kMaxBitmapPixels;
}

// Red and blue change places; the top byte is dropped.
constexpr std::uint32_t PixelOf(std::uint32_t colorref) {
    return ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
}
constexpr std::uint32_t ColorOf(std::uint32_t pixel) {
    return PixelOf(pixel);
}

struct PixelSurface {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32; // 32 for colour, 1 for monochrome
    std::vector<std::uint32_t> pixels;

    PixelSurface() = default;
    PixelSurface(int widthPx, int heightPx, int bits = 32, std::uint32_t fill = 0)
        : width(widthPx > 0 ? widthPx : 0), height(heightPx > 0 ? heightPx : 0),
          bitsPerPixel(bits == 1 ? 1 : 32),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * width;
    }
};
