// Win32-style calls that create, describe and delete drawing objects by handle.
//
// Every object lives in the process-wide handle table; the handles stay checkable after
// deletion (a deleted handle is never reused for another object), so any call given a stale,
// null or wrong-kind handle does nothing and returns failure (null, 0 or FALSE).
// Deleting an object that is selected into a DC succeeds: the handle dies at once, while the
// DC keeps the object's data and draws with it until something else is selected into it.
// Stock objects are never deleted (DeleteObject on one succeeds and does nothing).
// Creation fails cleanly for bad input: unknown pen style, negative width, a bitmap side
// below 0 or above 16384, more than 2^26 pixels.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <memory>

struct PixelSurface;

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* logPen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* faceName);
HFONT CreateFontIndirectA(const LOGFONTA* logFont);
// 1 plane of 1 bit per pixel is monochrome; see CBitmap::CreateBitmap for bits.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// In the format the DC draws on: a memory DC's selected bitmap's format (so a fresh memory DC,
// holding its 1x1 monochrome bitmap, gives monochrome), colour for every other DC. A zero size
// gives a 1x1 monochrome bitmap. The pixels are undefined until drawn: a colour bitmap may
// reuse those of a deleted one of the same size that nothing holds any more.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HRGN CreateRectRgn(int left, int top, int right, int bottom);

BOOL DeleteObject(HGDIOBJ object);
// Copies the description (LOGPEN, LOGBRUSH, LOGFONTA, BITMAP) into buffer, at most
// bufferSize bytes; with a null buffer answers the size needed. 0 on failure.
int GetObject(HGDIOBJ object, int bufferSize, void* buffer);
HGDIOBJ GetStockObject(int index);
// TRUE when the handle names a live object (of any kind, DCs included).
BOOL IsGdiObject(HGDIOBJ object);

// The pixels of a bitmap (shared: drawing on a DC that holds the bitmap changes them).
std::shared_ptr<PixelSurface> GetBitmapSurface(HBITMAP bitmap);
// A bitmap handle for existing pixels, e.g. a presenter's buffer or a PNG that was read.
HBITMAP CreateBitmapOnSurface(std::shared_ptr<PixelSurface> surface);
// The rectangle of a region; FALSE for a stale handle.
BOOL GetRgnBox(HRGN region, LPRECT rect);
