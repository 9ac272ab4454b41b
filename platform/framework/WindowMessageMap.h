// Message-map entries for window messages (see MessageMap.h).
//
// Each ON_WM_xxx() entry calls the handler of the usual name with the usual arguments:
//   OnSize(UINT nType, int cx, int cy)             cx, cy: new client size in pixels
//   OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) -> BOOL (TRUE: cursor set)
//   OnMouseMove / OnLButtonDown / ... (UINT nFlags, CPoint point)   point: client coordinates
//   OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) -> BOOL       pt: screen coordinates
//   OnHScroll / OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
//   OnKeyDown / OnKeyUp / OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
//   OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
//   OnSetFocus(CWnd* pOldWnd), OnKillFocus(CWnd* pNewWnd), OnEnable(BOOL bEnable)
//   OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* params), OnNcPaint(), OnPaint()
//   OnTimer(UINT_PTR nIDEvent), OnQueryDragIcon() -> HCURSOR, OnClose(), OnDestroy()
// Window pointers come from CWnd::FromHandle (null for a null handle). pScrollBar is null for
// a window's own scroll bars; for a control it is a CScrollBar bound to the sender's handle
// (the permanent object when that is a CScrollBar, otherwise a wrapper that lives for the
// call): compare senders by handle (pScrollBar->m_hWnd == slider.m_hWnd), not by pointer.
#pragma once

#include "platform/framework/CScrollBar.h"
#include "platform/framework/MessageMap.h"

// Handlers that take no arguments and return nothing.
#define AFX_ON_VOID(message, memberFxn)                                                            \
    {message, 0, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {                            \
         AFX_TARGET->memberFxn();                                                                  \
         return 0;                                                                                 \
     }},

// Mouse button and move handlers: (UINT nFlags, CPoint point).
#define AFX_ON_MOUSE(message, memberFxn)                                                           \
    {message, 0, 0, [](CCmdTarget* target, WPARAM w, LPARAM l) -> LRESULT {                        \
         AFX_TARGET->memberFxn(static_cast<UINT>(w), CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));    \
         return 0;                                                                                 \
     }},

// Key handlers: (UINT nChar, UINT nRepCnt, UINT nFlags).
#define AFX_ON_KEY(message, memberFxn)                                                             \
    {message, 0, 0, [](CCmdTarget* target, WPARAM w, LPARAM l) -> LRESULT {                        \
         AFX_TARGET->memberFxn(static_cast<UINT>(w), LOWORD(static_cast<std::uintptr_t>(l)),       \
                               HIWORD(static_cast<std::uintptr_t>(l)));                            \
         return 0;                                                                                 \
     }},

// Scroll handlers: (UINT nSBCode, UINT nPos, CScrollBar* pScrollBar).
#define AFX_ON_SCROLL(message, memberFxn)                                                          \
    {message, 0, 0, [](CCmdTarget* target, WPARAM w, LPARAM l) -> LRESULT {                        \
         CScrollBarArgument bar(reinterpret_cast<HWND>(l));                                        \
         AFX_TARGET->memberFxn(LOWORD(w), static_cast<UINT>(static_cast<SHORT>(HIWORD(w))),        \
                               bar.Get());                                                         \
         return 0;                                                                                 \
     }},

// Focus handlers: (CWnd* other).
#define AFX_ON_FOCUS(message, memberFxn)                                                           \
    {message, 0, 0, [](CCmdTarget* target, WPARAM w, LPARAM) -> LRESULT {                          \
         AFX_TARGET->memberFxn(CWnd::FromHandle(reinterpret_cast<HWND>(w)));                       \
         return 0;                                                                                 \
     }},

#define ON_WM_PAINT() AFX_ON_VOID(WM_PAINT, OnPaint)
#define ON_WM_NCPAINT() AFX_ON_VOID(WM_NCPAINT, OnNcPaint)
#define ON_WM_CLOSE() AFX_ON_VOID(WM_CLOSE, OnClose)
#define ON_WM_DESTROY() AFX_ON_VOID(WM_DESTROY, OnDestroy)
#define ON_WM_MOUSEMOVE() AFX_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_ON_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_ON_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_ON_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_KEYDOWN() AFX_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_ON_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_ON_KEY(WM_CHAR, OnChar)
#define ON_WM_HSCROLL() AFX_ON_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_ON_SCROLL(WM_VSCROLL, OnVScroll)
#define ON_WM_SETFOCUS() AFX_ON_FOCUS(WM_SETFOCUS, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_ON_FOCUS(WM_KILLFOCUS, OnKillFocus)

#define ON_WM_TIMER()                                                                              \
    {WM_TIMER, 0, 0, [](CCmdTarget* target, WPARAM w, LPARAM) -> LRESULT {                         \
         AFX_TARGET->OnTimer(static_cast<UINT_PTR>(w));                                            \
         return 0;                                                                                 \
     }},

#define ON_WM_SIZE()                                                                               \
    {WM_SIZE, 0, 0, [](CCmdTarget* target, WPARAM w, LPARAM l) -> LRESULT {                        \
         const auto packed = static_cast<std::uintptr_t>(l);                                       \
         AFX_TARGET->OnSize(static_cast<UINT>(w), LOWORD(packed), HIWORD(packed));                 \
         return 0;                                                                                 \
     }},

#define ON_WM_ENABLE()                                                                             \
    {WM_ENABLE, 0, 0, [](CCmdTarget* target, WPARAM w, LPARAM) -> LRESULT {                        \
         AFX_TARGET->OnEnable(static_cast<BOOL>(w));                                               \
         return 0;                                                                                 \
     }},

#define ON_WM_SETCURSOR()                                                                          \
    {WM_SETCURSOR, 0, 0, [](CCmdTarget* target, WPARAM w, LPARAM l) -> LRESULT {                   \
         const auto packed = static_cast<std::uintptr_t>(l);                                       \
         return AFX_TARGET->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(w)),               \
                                        static_cast<UINT>(static_cast<SHORT>(LOWORD(packed))),     \
                                        HIWORD(packed));                                           \
     }},

#define ON_WM_MOUSEWHEEL()                                                                         \
    {WM_MOUSEWHEEL, 0, 0, [](CCmdTarget* target, WPARAM w, LPARAM l) -> LRESULT {                  \
         return AFX_TARGET->OnMouseWheel(GET_KEYSTATE_WPARAM(w),                                   \
                                         static_cast<short>(GET_WHEEL_DELTA_WPARAM(w)),            \
                                         CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));                \
     }},

#define ON_WM_ACTIVATE()                                                                           \
    {WM_ACTIVATE, 0, 0, [](CCmdTarget* target, WPARAM w, LPARAM l) -> LRESULT {                    \
         AFX_TARGET->OnActivate(LOWORD(w), CWnd::FromHandle(reinterpret_cast<HWND>(l)),            \
                                static_cast<BOOL>(HIWORD(w)));                                     \
         return 0;                                                                                 \
     }},

#define ON_WM_NCCALCSIZE()                                                                         \
    {WM_NCCALCSIZE, 0, 0, [](CCmdTarget* target, WPARAM w, LPARAM l) -> LRESULT {                  \
         AFX_TARGET->OnNcCalcSize(static_cast<BOOL>(w), reinterpret_cast<NCCALCSIZE_PARAMS*>(l));  \
         return 0;                                                                                 \
     }},

#define ON_WM_QUERYDRAGICON()                                                                      \
    {WM_QUERYDRAGICON, 0, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {                   \
         return reinterpret_cast<LRESULT>(AFX_TARGET->OnQueryDragIcon());                          \
     }},
