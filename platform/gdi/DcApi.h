// Win32-style calls on device contexts by handle: the layer under CDC.
//
// Coordinates are logical units, mapped to device pixels by the DC's map mode, window and
// viewport (MM_TEXT: device = logical - window origin + viewport origin). Pixel rules of the
// raster output: a line leaves out its last pixel; Rectangle and Ellipse cover the box from
// (left, top) to (right - 1, bottom - 1), the pen's outline inside it and the brush inside
// that; polygon fills cover the pixels whose centres lie inside (ties: left and top edges
// in, right and bottom out), so neighbours sharing an edge meet without gap or overlap.
// Styled pens of width 0 or 1 repeat fixed pixel patterns that run on along a polyline and
// across consecutive LineTo calls (MoveTo starts a new one): dash 18 on 6 off, dot 3 on 3
// off, dash-dot 9 on 6 off 3 on 6 off, dash-dot-dot 9 on 3 off 3 on 3 off 3 on 3 off; the
// gaps take the background colour in OPAQUE mode. Wider pens draw solid with round ends and
// joins. Every pixel goes through the DC's raster operation (SetROP2) and its clip.
// A stale or null HDC makes every call a no-op that returns failure (0, FALSE, null or
// CLR_INVALID).
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <memory>
#include <string_view>

struct PixelSurface;

// A memory DC in the format of reference (null: the screen): a 1x1 monochrome bitmap
// selected, black text, white background, OPAQUE, black pen, white brush, the default font
// ("MS Shell Dlg", height -11: 8 points at 96 dpi), MM_TEXT, no clip. GetDeviceCaps answers
// for the reference device, as on Win32, not for the selected bitmap.
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC dc);
// A DC that draws onto an existing surface: logical (0, 0) is surface pixel originPx, and
// nothing is drawn outside clipPx (surface pixels). The window layer paints a child window
// into its top-level window's back buffer this way. GetDeviceCaps answers the screen's.
HDC CreateSurfaceDC(std::shared_ptr<PixelSurface> surface, POINT originPx, RECT clipPx);

// Selects pen, brush, font, bitmap (memory DCs only) or region (as SelectClipRgn); returns
// the previous object of that kind (for a region: the region kind as in Win32, not a handle
// -- use SelectClipRgn), null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT kind); // OBJ_PEN ... below
inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;
HGDIOBJ SelectStockObject(HDC dc, int index);

// Saves objects, colours, modes, position, mapping and clip; returns the new depth (1 for the
// first save) or 0. RestoreDC(-1) takes back the last save, RestoreDC(n) the n-th.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);

COLORREF SetTextColor(HDC dc, COLORREF color); // previous, CLR_INVALID on failure
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode); // previous, 0 on failure
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int rop2);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);

int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous);
BOOL LPtoDP(HDC dc, POINT* points, int count);

// Clip: SelectClipRgn(dc, null) removes the clip; the region is copied, so it may be deleted
// afterwards. Both return the kind of the resulting clip: 1 empty, 2 a rectangle, 0 failure.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// The clip rectangle in logical units (the whole surface without a clip).
int GetClipBox(HDC dc, LPRECT rect);
inline constexpr int ERROR_REGION = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL GetCurrentPositionEx(HDC dc, POINT* position);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PolyPolygon(HDC dc, const POINT* points, const int* counts, int polygons);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// Fills with the brush, or with a colour as CDC::FillSolidRect does; no pen, no ROP2 (as
// Win32 FillRect, the brush replaces the pixels).
int FillRect(HDC dc, LPCRECT rect, HBRUSH brush);
BOOL FillSolidRect(HDC dc, LPCRECT rect, COLORREF color);
// Inverts every other pixel of the rectangle's edge (a checkerboard by x + y), so that a
// second call restores the picture.
BOOL DrawFocusRect(HDC dc, LPCRECT rect);

COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color); // the colour set, CLR_INVALID outside

// Copies a block with a ternary raster operation (pattern = the destination's brush colour).
// Colour to monochrome: source pixels equal to the source DC's background colour become
// white, all others black. Monochrome to colour: white becomes the destination DC's
// background colour, black its text colour. source may be null for operations that need none.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
// Copies a block of the source DC's pixels leaving out those of colour key (CLR_INVALID:
// none, an opaque copy). Outputs without pixels of their own record it (a metafile) or draw it
// as an image (a printer); this is how a picture with a transparent colour reaches them.
// Sizes that differ stretch the picture, each of its pixels a block (nearest neighbour).
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, COLORREF key);

int GetDeviceCaps(HDC dc, int index);

// Text in the selected font, from the top-left corner of its cell, turned by the font's
// escapement; OPAQUE mode fills the cell in the background colour first. UTF-8.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int length);
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size);

// An icon picture for DrawIcon: 32-bit colour and a monochrome mask of the same size (white:
// the target shows through). A mask of another size (e.g. empty) means "opaque".
struct IconImage {
    std::shared_ptr<PixelSurface> colour;
    std::shared_ptr<PixelSurface> mask;
};
BOOL DrawIconImage(HDC dc, int x, int y, const IconImage& icon);
// The window layer tells the drawing layer what an HICON shows.
using IconResolver = const IconImage* (*)(HICON icon);
void SetIconResolver(IconResolver resolver);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
