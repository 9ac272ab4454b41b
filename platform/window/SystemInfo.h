// Icons, system metrics and system colours.
//
// Icons are pictures the program registers under a resource id (the program draws them
// itself); LoadIcon hands out one shared handle per id. An icon has a 32 × 32 picture and
// optionally a 16 × 16 one, each an IconImage of the drawing layer (colour plus a mask whose
// white pixels let the target show through). DrawIcon(hdc, x, y, icon) of the drawing layer
// draws the 32 × 32 picture; this layer tells it what a handle shows.
//
// System colours are the classic Windows 3D scheme with the 192-grey face:
//   COLOR_WINDOW white, COLOR_WINDOWTEXT/COLOR_BTNTEXT black, COLOR_BTNFACE and
//   COLOR_SCROLLBAR RGB(192,192,192), COLOR_BTNSHADOW/COLOR_GRAYTEXT RGB(128,128,128),
//   COLOR_BTNHIGHLIGHT white, COLOR_3DDKSHADOW black, COLOR_3DLIGHT RGB(223,223,223),
//   COLOR_HIGHLIGHT RGB(0,0,128) with white COLOR_HIGHLIGHTTEXT.
// System metrics: SM_CXICON/SM_CYICON 32, SM_CXSMICON/SM_CYSMICON 16, SM_CXVSCROLL,
// SM_CYHSCROLL, SM_CYVSCROLL, SM_CXHSCROLL, SM_CYVTHUMB, SM_CXHTHUMB 16 and SM_CYCAPTION 18
// at 96 dpi, grown with the screen's resolution, SM_CXDOUBLECLK and SM_CYDOUBLECLK 4,
// SM_CXSCREEN/SM_CYSCREEN the drawing layer's screen (GetScreenInfo).
#pragma once

#include "platform/gdi/DcApi.h"
#include "platform/window/WindowTypes.h"

// Registers (or replaces) the pictures of icon `resourceId`. `small` may be empty (no
// colour surface); then the big picture serves for both sizes. Returns FALSE when the big
// picture has no colour surface.
BOOL RegisterIconResource(int resourceId, const IconImage& big, const IconImage& small = {});
// The instance is ignored (one module). Null for an id that was not registered.
HICON LoadIcon(HINSTANCE instance, int resourceId);
// The picture closest to sizePx (32 or 16); null for an unknown handle.
const IconImage* GetIconImage(HICON icon, int sizePx);

int GetSystemMetrics(int index); // 0 for an unknown index
// A length in pixels at 96 dpi, at the screen's resolution (LOGPIXELSY), rounded: what the
// fixed parts of controls (a check box, a trackbar thumb) measure on this screen.
int ScaleForScreenDpi(int px96);
COLORREF GetSysColor(int index); // 0 (black) for an unknown index
// A shared brush of the colour; do not delete it (if it is deleted, the next call makes a
// new one).
HBRUSH GetSysColorBrush(int index);
DWORD GetDoubleClickTime(); // 500 ms
