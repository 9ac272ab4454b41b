// The trackbar class "msctls_trackbar32": a horizontal slider over an integer range.
//
// Messages: TBM_SETRANGE (wParam redraw, lParam MAKELONG(min, max), both signed 16-bit),
// TBM_SETRANGEMIN / TBM_SETRANGEMAX (wParam redraw, lParam the end), TBM_GETRANGEMIN /
// TBM_GETRANGEMAX, TBM_SETPOS (wParam redraw, lParam the position), TBM_GETPOS,
// TBM_SETPAGESIZE / TBM_SETLINESIZE (lParam the size, at least 1; result the previous one),
// TBM_GETPAGESIZE / TBM_GETLINESIZE, TBM_GETTHUMBRECT / TBM_GETCHANNELRECT (lParam RECT*,
// client pixels). At first the range is 0..100, the position 0, the line size 1 and the
// page size a fifth of the range (at least 1), which follows the range until a page size
// is set. A range given backwards is turned round; the position is always held inside the
// range. Setting range or position never notifies. Tick marks are never drawn (TBS_NOTICKS
// look); tick messages are accepted and ignored. TBS_VERT is refused at creation.
//
// Input, each change reported to the parent with WM_HSCROLL: LOWORD(wParam) the TB_ code,
// HIWORD(wParam) the position for TB_THUMBTRACK and TB_THUMBPOSITION (0 otherwise), lParam
// the trackbar's window. The trackbar's position is already updated when the parent hears of
// it. Keys (the trackbar asks for arrows with DLGC_WANTARROWS): Left/Up TB_LINEUP (minus a
// line), Right/Down TB_LINEDOWN, Page Up TB_PAGEUP (minus a page), Page Down TB_PAGEDOWN,
// Home TB_TOP, End TB_BOTTOM; each key press notifies even at the end of the range, and its
// release sends TB_ENDTRACK. Mouse: a press takes the focus; on the thumb it drags (every
// change of position TB_THUMBTRACK, at the release TB_THUMBPOSITION if the drag moved it, and
// TB_ENDTRACK); beside the thumb it pages toward the pointer (TB_PAGEUP left of the thumb,
// TB_PAGEDOWN right of it), again after 400 ms and then every 100 ms while held, until the
// thumb reaches the pointer; the release sends TB_ENDTRACK. A disabled trackbar ignores keys
// and the mouse.
//
// Looks: the button-face background (the parent's WM_CTLCOLORSTATIC brush), a sunken
// channel, a raised rectangular thumb (checkered while disabled) and a dotted focus rectangle
// around the whole client area while focused. Geometry: TrackbarGeometry.h.
#pragma once

#include "platform/window/WindowTypes.h"

inline constexpr char TRACKBAR_CLASS[] = "msctls_trackbar32";

constexpr LPARAM MAKELONG(int low, int high) {
    return MAKELPARAM(low, high);
}

LRESULT TrackbarWindowProc(HWND trackbar, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the class; TRUE also when it is registered already.
BOOL RegisterTrackbarClass();
