// CWnd: a C++ object bound to one window handle, with message-map dispatch and subclassing.
//
// Binding. A CWnd is either permanent (Attach, SubclassWindow, SubclassDlgItem, or a dialog
// that DoModal creates) or temporary (made by FromHandle for a handle that no object owns;
// valid until that window is destroyed, owned by the framework). FromHandlePermanent finds
// only the permanent ones.
//
// Dispatch. A subclassed window's procedure is the framework's. It finds the CWnd, calls
// WindowProc, which calls OnWndMsg: the first entry of the message map chain for the message
// runs its handler, with the arguments that the handler of that name takes. Unhandled
// messages go to DefWindowProc, which calls the window's previous procedure (the one stored
// in *GetSuperWndProcAddr() when the window was subclassed), or the system's DefWindowProc
// when there is none. Handlers pass a message on with Default(), which repeats the message
// being handled (the innermost one, when messages nest) to DefWindowProc. The base handlers
// below all do exactly that. Handlers that return void give the message the result 0.
//
// WM_COMMAND that the window's map does not handle goes to the application's command map,
// then to DefWindowProc.
//
// Destruction. When the window is destroyed the object lets go of the handle after
// WM_NCDESTROY (then PostNcDestroy runs). When the object dies first it puts the previous
// procedure back, so the window carries on without it.
//
// Points and rectangles are client coordinates unless a name says screen.
#pragma once

#include "platform/framework/CCmdTarget.h"
#include "platform/framework/CPoint.h"
#include "platform/framework/CRect.h"
#include "platform/window/WindowTypes.h"

class CDataExchange;
class CScrollBar;
struct NCCALCSIZE_PARAMS;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    // ---- Binding ------------------------------------------------------------------------
    static CWnd* FromHandle(HWND hwnd);          // null only for a null handle
    static CWnd* FromHandlePermanent(HWND hwnd); // null when no object owns the handle
    HWND GetSafeHwnd() const { return m_hWnd; }
    // Binds without changing the window procedure. FALSE when this object is bound already,
    // the handle is not a window, or another object owns it.
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Binds and routes the window's messages through this object's map; the previous
    // procedure goes to *GetSuperWndProcAddr(). FALSE for the reasons of Attach.
    BOOL SubclassWindow(HWND hwnd);
    // Subclasses the direct child `id` of parent. FALSE when there is no such child.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    // Puts the previous procedure back and lets go; returns the handle (null when unbound).
    HWND UnsubclassWindow();
    // Where the previous procedure of a subclassed window is kept. Each object has its own
    // slot; a derived class may keep it in a member of its own.
    virtual WNDPROC* GetSuperWndProcAddr();

    // ---- Message processing --------------------------------------------------------------
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Runs the map entry for the message; FALSE when there is none.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message being handled, passed to DefWindowProc. 0 outside a handler.
    LRESULT Default();

    // ---- Data exchange --------------------------------------------------------------------
    virtual void DoDataExchange(CDataExchange* pDX);
    // TRUE: controls to members; FALSE: members to controls. FALSE when an exchange failed
    // (a control id that the window does not have).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // ---- Window services (no-ops that report failure on an unbound or dead window) -----
    BOOL IsWindow() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL DestroyWindow();
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    void InvalidateRect(LPCRECT rect, BOOL bErase = TRUE);
    void Invalidate(BOOL bErase = TRUE) { InvalidateRect(nullptr, bErase); }
    void UpdateWindow();
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC callback);
    BOOL KillTimer(UINT_PTR id);
    BOOL IsIconic() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL ShowWindow(int command);
    // The previous icon of that size.
    HICON SetIcon(HICON icon, BOOL bBigIcon);
    void ScreenToClient(POINT* point) const;
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(POINT* point) const;
    void ClientToScreen(LPRECT rect) const;
    void SetWindowText(const char* text);
    // A modal message box owned by this window (MessageBox.h); a null caption takes this
    // window's title.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = 0);
    // FALSE when the window is dead or the bar is not SB_HORZ or SB_VERT.
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info) const;
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL bRedraw = TRUE);
    int SetScrollPos(int bar, int pos, BOOL bRedraw = TRUE);
    int GetScrollPos(int bar) const;
    void ShowScrollBar(UINT bar, BOOL bShow = TRUE);

protected:
    // Called after the window is gone and this object has let go of it.
    virtual void PostNcDestroy() {}
    // WM_COMMAND: the window's own map, then the application's command map.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

    // ---- Base handlers: each passes the message on with Default() ------------------------
    void OnPaint();
    void OnNcPaint();
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* params);
    void OnTimer(UINT_PTR nIDEvent);
    void OnSize(UINT nType, int cx, int cy);
    void OnEnable(BOOL bEnable);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);
    void OnMButtonDown(UINT nFlags, CPoint point);
    void OnMButtonUp(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    HCURSOR OnQueryDragIcon();
    void OnClose();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT FrameworkWndProc(HWND, UINT, WPARAM, LPARAM);
    void FinishNcDestroy();

    WNDPROC superWndProcSlot = nullptr; // what GetSuperWndProcAddr gives in this class
    // The procedure to put back if this object dies while its window lives: a copy, because
    // a derived class's slot is gone by the time ~CWnd runs.
    WNDPROC restoreProc = nullptr;
    bool subclassed = false;
};

// The window procedure of every subclassed window.
LRESULT FrameworkWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#include "platform/framework/WindowMessageMap.h"
