// Invalidation and painting.
//
// Every top-level window owns one back buffer, a PixelSurface of its window size (its client
// area, plus its scroll bars if it has any, which lie right and below); its child
// windows paint into it through DCs whose origin is the child's client origin and whose clip
// is the child's client area (intersected with the ancestors' client areas). The presenter
// copies changed parts of the back buffer to the screen: after EndPaint, ReleaseDC and the
// drawing of scroll bars the window manager tells it which rectangle changed
// (Presenter::BackBufferChanged), or, for a DC whose drawing named its changes
// (SetPaintChanges), each of those rectangles.
//
// A window's invalid area is one rectangle in its client coordinates: invalidating merges by
// the bounding rectangle. Because all windows of a tree share the back buffer, invalidating
// a window also invalidates, with the same erase flag, the part of that area covered by the
// windows painted after it: its descendants and later siblings (and their trees) that
// overlap it. Paints go parents first, siblings in creation order, so the result is right
// without clip regions. A window that is not visible collects no invalid area. A window
// with the erase flag gets WM_ERASEBKGND (wParam = the paint DC) from BeginPaint;
// DefWindowProc fills the client area (clipped to the invalid area) with the class
// background.
#pragma once

#include "platform/gdi/Screen.h" // GetDC / ReleaseDC
#include "platform/window/WindowTypes.h"

struct PixelSurface;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE; // TRUE when the background still needs erasing (WM_ERASEBKGND
                         // returned 0)
    RECT rcPaint{};      // the invalid area in client coordinates, clipped to the client
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    unsigned char rgbReserved[32]{};
};

// rect null: the whole client area. erase: the next BeginPaint sends WM_ERASEBKGND.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// Beyond Win32: tells, before EndPaint, that this paint changed the window's picture only in
// these client rectangles since its last paint (elsewhere it drew the same again), so that
// only they are reported to the presenter instead of the whole clip. Calls add up; none: the
// whole clip. Ignored (the whole clip is reported) when anything else drew over the window
// since its last paint, or it never painted. FALSE for a DC that is not a window's or a
// negative count.
BOOL SetPaintChanges(HDC paintDc, const RECT* changes, int changeCount);
// The window of a DC from BeginPaint or GetDC; null for any other DC.
HWND WindowFromDC(HDC dc);
BOOL ValidateRect(HWND hwnd, const RECT* rect); // null: the whole area; otherwise the invalid
                                                // rectangle shrinks only when fully covered
                                                // along one axis (bounding-rectangle rule)
// Sends WM_PAINT at once when the window has an invalid area (not its children).
BOOL UpdateWindow(HWND hwnd);
// The invalid rectangle (empty when none) and whether there is one. erase: send
// WM_ERASEBKGND now as BeginPaint would.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);

// Opens the paint DC: clipped to the invalid area ∩ the client area, origin at the client
// origin. Validates the window. Sends WM_NCPAINT first when the scroll bars need drawing,
// then WM_ERASEBKGND when erasing was asked. Returns null for a stale window (ps->hdc null);
// with no invalid area the DC's clip is empty.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// The back buffer of a top-level window (null for children and stale handles). The
// presenter reads it; its size is the window size.
const PixelSurface* GetBackBuffer(HWND topLevel);

// GetDC(hwnd) / ReleaseDC(hwnd, hdc) of the device-context layer answer for windows through
// this layer: a DC onto the back buffer over the window's client area.
