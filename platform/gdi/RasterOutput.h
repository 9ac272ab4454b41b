// The raster output: draws a DC's primitives as pixels on its surface (a memory DC's
// selected bitmap, or the surface of a surface DC). A DC without a surface (the screen DC)
// draws nothing. Clip rectangles are intersected once per primitive; the stateless routines
// of raster/ do the pixels.
#pragma once

#include "platform/gdi/DeviceOutput.h"

class RasterOutput : public DeviceOutput {
public:
    void Polyline(DcData& dc, const POINT* points, int count) override;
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
};
