// Where a DC's drawing goes: the raster output (pixels), a metafile (records) or a printer's
// page. The DC face (DcApi) keeps the state and hands each primitive, in logical coordinates,
// to its output together with that state; an output maps, clips and draws as its device
// needs. Outputs that record calls (the metafile) also get every call the DC is given, state
// changes included, through OnCall.
#pragma once

#include "platform/gdi/DcData.h"
#include "platform/gdi/PixelSurface.h"

#include <string_view>

// The pixels a raster output draws on: a surface, the device origin on it, and the clip in
// surface pixels (already cut to the surface). Null surface: nothing to draw on.
struct RasterTarget {
    PixelSurface* surface = nullptr;
    POINT originPx;
    RECT clipPx;
};

class DeviceOutput {
public:
    DeviceOutput() = default;
    // An output that records calls says so once: the DC asks on every call.
    explicit DeviceOutput(bool wantsCalls) : wantsCalls(wantsCalls) {}
    virtual ~DeviceOutput() = default;

    virtual DeviceCaps Caps(const DcData& dc) const;
    // True when the output wants OnCall for every call.
    bool WantsCalls() const { return wantsCalls; }
    virtual void OnCall(DcData& /*dc*/, const DcCall& /*call*/) {}

    // A polyline with the current pen; the style pattern runs on from dc.attrs.stylePhase.
    virtual void Polyline(DcData& dc, const POINT* points, int count) = 0;
    // The line from the current position to `to` (logical), as a two-point Polyline; the
    // caller moves the position.
    virtual void LineTo(DcData& dc, POINT to);
    virtual void PolyPolygon(DcData& dc, const POINT* points, const int* counts, int polygons) = 0;
    virtual void Rectangle(DcData& dc, RECT box) = 0;
    virtual void Ellipse(DcData& dc, RECT box) = 0;
    virtual void FillRect(DcData& dc, RECT rect, COLORREF color) = 0;
    virtual void DrawFocusRect(DcData& dc, RECT rect) = 0;
    virtual void TextOut(DcData& dc, int x, int y, std::string_view utf8) = 0;
    virtual COLORREF GetPixel(DcData& dc, int x, int y) = 0;
    virtual COLORREF SetPixel(DcData& dc, int x, int y, COLORREF color) = 0;
    // Block transfer in logical coordinates of both DCs; source may be null.
    virtual BOOL BitBlt(DcData& dest, int x, int y, int width, int height, DcData* source,
                        int sourceX, int sourceY, DWORD rop) = 0;
    // The pixels `from` of picture (surface pixels) at logical (x, y), `size` logical units
    // large (stretched, each picture pixel a block, when that differs from from's size),
    // leaving out those of colour key (CLR_INVALID: none). By default drawn on the output's
    // pixels.
    virtual BOOL TransparentBlt(DcData& dest, int x, int y, SIZE size, const PixelSurface& picture,
                                RECT from, COLORREF key);
    // The pixels behind this output, for block transfers out of it; none by default.
    virtual RasterTarget Raster(const DcData& /*dc*/) const { return {}; }

private:
    bool wantsCalls = false;
};
