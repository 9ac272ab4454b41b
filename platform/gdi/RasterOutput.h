// The raster output: draws a DC's primitives as pixels on its surface (a memory DC's
// selected bitmap, or the surface of a surface DC). A DC without a surface (the screen DC)
// draws nothing. Clip rectangles are intersected once per primitive; the stateless routines
// of raster/ do the pixels. LineTo, which comes by the hundred per frame, keeps what it derives
// from the DC (surface, clip, origin, pen width and inks) until the DC's state version or the
// surface's size changes; it draws the pixels of the two-point Polyline.
#pragma once

#include "platform/gdi/DeviceOutput.h"
#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/raster/Lines.h"

#include <cstdint>

class RasterOutput : public DeviceOutput {
public:
    void Polyline(DcData& dc, const POINT* points, int count) override;
    void LineTo(DcData& dc, POINT to) override;
    void PolyPolygon(DcData& dc, const POINT* points, const int* counts, int polygons) override;
    void Rectangle(DcData& dc, RECT box) override;
    void Ellipse(DcData& dc, RECT box) override;
    void FillRect(DcData& dc, RECT rect, COLORREF color) override;
    void DrawFocusRect(DcData& dc, RECT rect) override;
    void TextOut(DcData& dc, int x, int y, std::string_view utf8) override;
    COLORREF GetPixel(DcData& dc, int x, int y) override;
    COLORREF SetPixel(DcData& dc, int x, int y, COLORREF color) override;
    BOOL BitBlt(DcData& dest, int x, int y, int width, int height, DcData* source, int sourceX,
                int sourceY, DWORD rop) override;
    RasterTarget Raster(const DcData& dc) const override;

private:
    // One output per DC, so one set of derived line state.
    struct LineState {
        std::uint64_t version = ~std::uint64_t{0}; // of the DC's state when derived; none yet
        PixelSurface* surface = nullptr;           // null: nothing to draw on
        int surfaceWidthPx = 0;                    // the surface as it was when derived
        int surfaceHeightPx = 0;
        int surfaceBits = 0;
        bool drawable = false; // a surface and a clip that is not empty
        RECT clipPx;
        POINT originPx;
        int penWidth = 0; // device pixels; 0 draws nothing
        LinePen pen;      // thin pens; wide ones use pen.ink
    };
    // The line state for the DC as it is now, derived again only when it has changed.
    const LineState& LineStateFor(const DcData& dc) {
        const PixelSurface* surface = line.surface;
        if (line.version == dc.stateVersion &&
            (surface == nullptr ||
             (surface->width == line.surfaceWidthPx && surface->height == line.surfaceHeightPx &&
              surface->bitsPerPixel == line.surfaceBits))) {
            return line;
        }
        DeriveLineState(dc);
        return line;
    }
    void DeriveLineState(const DcData& dc);

    LineState line;
};
