// Messages, the queue and the message loop; timers.
//
// SendMessage calls the window procedure at once and returns its result. PostMessage
// appends to the queue. The queue hands out, in this order of priority:
//   1. posted messages and input, first in first out (input is routed to its window when it
//      is taken from the queue, so a capture or focus set by an earlier message applies);
//   2. WM_QUIT once PostQuitMessage was called and nothing of 1 waits;
//   3. WM_TIMER of the timer that fell due first (wParam = id, lParam = the TIMERPROC);
//   4. WM_PAINT for a window with an invalid area, only when nothing else waits: parents
//      before children, siblings in creation order. Invalid areas merge, so any number of
//      InvalidateRect calls between two paints give one WM_PAINT. A top-level window's tree
//      paints no sooner than its presenter would show the result (Presenter::NextDeadlineNs:
//      on screen once per frame of the display; headless at once); UpdateWindow paints at
//      once.
// When nothing waits, GetMessage waits for input, the next timer deadline and the time a held
// paint may go, together (Presenter::WaitEvents), so a due timer is handed out within the
// precision of the wait.
//
// Timers are absolute deadlines on the window clock (Clock.h). SetTimer(hwnd, id, ms)
// arms the timer due at now + ms; setting an existing id again restarts it from now. After a
// WM_TIMER is handed out the timer is due again one interval after its previous deadline
// (or one interval from now when it had fallen more than an interval behind), so a timer
// never delivers a burst of catch-up messages. A timer re-armed inside its WM_TIMER handler
// is due one interval after the re-arm.
#pragma once

#include "platform/window/WindowTypes.h"

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Queues a message for a window (FALSE for a stale window). A null hwnd queues a message for
// the thread that GetMessage hands out with hwnd null; DispatchMessage ignores it.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Window and range filters are not supported: pass nullptr, 0, 0 (other values are treated
// as those). GetMessage returns FALSE for WM_QUIT (wParam = the exit code), TRUE otherwise.
// When nothing could ever arrive (no presenter and no timer; or no window and no timer,
// after one poll of the source) GetMessage would wait for ever; it then reports this on
// stderr and returns FALSE as if WM_QUIT had come.
BOOL GetMessage(MSG* msg, HWND filter, UINT filterMin, UINT filterMax);
// Like GetMessage without waiting: FALSE when nothing is ready. With PM_NOREMOVE the message
// stays: input is routed when it is first looked at (WM_SETCURSOR is sent then) and stays in
// the queue as the routed message; a timer is not advanced.
BOOL PeekMessage(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits until something is ready (input, a due timer, a paint, a posted message).
BOOL WaitMessage();
// Turns WM_KEYDOWN of VK_RETURN, VK_ESCAPE, VK_TAB and VK_BACK into a posted WM_CHAR
// ('\r', 0x1B, '\t', 0x08). Characters of text keys come from the presenter as WM_CHAR of
// their own (wParam = the Unicode code point), so this adds none for them.
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure of msg->hwnd (or the TIMERPROC of a WM_TIMER that has one, if
// that timer still exists with it) and returns its result; 0 for a stale or null window.
LRESULT DispatchMessage(const MSG* msg);

// Returns `id`, or 0 when the window is null or stale or id is 0. ms below 1 counts as 1.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC callback);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Milliseconds of the window clock (wraps after 49 days), as in MSG::time.
DWORD GetTickCount();
