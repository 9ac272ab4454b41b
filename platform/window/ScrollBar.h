// Scroll bars of a window's non-client area (SB_HORZ at the bottom, SB_VERT at the right).
//
// Every window keeps the state of both bars (range, page, position; at first 0..100, page 0,
// position 0) whether they are shown or not. A bar is shown while the window has
// WS_HSCROLL / WS_VSCROLL, set at creation or by ShowScrollBar (setting the state never
// shows a bar by itself). Showing or hiding a bar shrinks or grows the client area by
// SM_CYHSCROLL / SM_CXVSCROLL pixels and sends WM_SIZE. The position is held within
// nMin .. nMax - max(nPage - 1, 0).
//
// The bars are drawn in the classic look (arrow buttons, a channel, a thumb sized by the
// page) by DefWindowProc's WM_NCPAINT. The window manager works them itself: a press on an
// arrow sends WM_xSCROLL SB_LINEUP/SB_LINEDOWN and repeats while held (after 400 ms, every
// 100 ms), a press in the channel SB_PAGEUP/SB_PAGEDOWN (repeating likewise), a drag of the
// thumb SB_THUMBTRACK with the dragged position in HIWORD(wParam) for every move and
// SB_THUMBPOSITION at the release; every press ends with SB_ENDSCROLL at the release. The
// window's lParam is null (a window's own bar). The messages do not move the bar: the
// window sets the new position itself, as usual.
//
// Failures: only a stale window or a bar code other than SB_HORZ / SB_VERT (SB_BOTH for
// ShowScrollBar) fail. SetScrollInfo then returns 0 and changes nothing; GetScrollInfo,
// SetScrollRange, GetScrollRange and ShowScrollBar return FALSE; SetScrollPos and
// GetScrollPos return 0. A successful SetScrollInfo returns the new position, which may
// itself be 0: a caller that falls back to SetScrollRange/SetScrollPos on a 0 result merely
// sets the same state again.
#pragma once

#include "platform/window/WindowTypes.h"

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw); // returns the previous position
int GetScrollPos(HWND hwnd, int bar);
// bar: SB_HORZ, SB_VERT or SB_BOTH. Sets or clears WS_HSCROLL / WS_VSCROLL.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
