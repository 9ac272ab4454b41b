// CDisplayCtrl: construction, the message map and the window-state handlers.
#include "display/control/CDisplayCtrl.h"

#include "platform/gdi/CBitmap.h"
#include "platform/window/Window.h"

// Routes window messages to the document, the navigation and the painting. Size and enabled state
// are copied into the document, mouse, wheel and scroll input goes to the Navigate methods, and
// WM_PAINT goes to PaintView. Button handlers settle focus and capture before they navigate, an
// order the navigation code relies on.
IMPLEMENT_DYNAMIC(CDisplayCtrl, CWnd)

// Entries whose handler does nothing consume the message: the previous procedure of the
// subclassed window (a group box) must not react to keys, focus or double clicks.
// clang-format off
BEGIN_MESSAGE_MAP(CDisplayCtrl, CWnd)
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_ACTIVATE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_MOUSEWHEEL()
    ON_WM_ENABLE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_PAINT()
END_MESSAGE_MAP()
// clang-format on

CDisplayCtrl::~CDisplayCtrl() = default;

WNDPROC* CDisplayCtrl::GetSuperWndProcAddr() {
    // Gives the field's address, not its value, so that the window layer can store the previous
    // procedure in this object.
    return &superWndProc;
}

void CDisplayCtrl::InvalidateView() {
    // May be called before a window is attached; it then does nothing.
    if (IsWindow())
        InvalidateRect(nullptr, TRUE);
}

void CDisplayCtrl::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A size of 0 x 0, as a minimised window reports, is not passed on, so the document keeps its
    // last usable rectangle.
    if (cx != 0 || cy != 0)
        document.SetDeviceSize(cx, cy);
}

// The previous procedure would set the class cursor; the control always shows the arrow.
BOOL CDisplayCtrl::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // TRUE ends the handling, so the cursor just set stays.
    return TRUE;
}

void CDisplayCtrl::OnLButtonDblClk(UINT, CPoint) {}

void CDisplayCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    SetFocus();
    // With the capture, moves and the release still arrive when a drag leaves the window.
    SetCapture();
    NavigatePress(nFlags, point);
}

void CDisplayCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    // The capture may have passed to another window since the press; releasing it unasked would
    // take it from that window.
    if (GetCapture() == this)
        ::ReleaseCapture();
    NavigateRelease(nFlags, point);
}

void CDisplayCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    NavigateMove(nFlags, point);
}

void CDisplayCtrl::OnRButtonDblClk(UINT, CPoint) {}

void CDisplayCtrl::OnRButtonDown(UINT, CPoint) {
    SetFocus();
    SetCapture();
}

void CDisplayCtrl::OnRButtonUp(UINT, CPoint) {
    if (GetCapture() == this)
        ::ReleaseCapture();
}

void CDisplayCtrl::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CWnd::OnActivate(nState, pWndOther, bMinimized);
}

void CDisplayCtrl::OnSetFocus(CWnd*) {}
void CDisplayCtrl::OnKillFocus(CWnd*) {}
void CDisplayCtrl::OnKeyDown(UINT, UINT, UINT) {}
void CDisplayCtrl::OnKeyUp(UINT, UINT, UINT) {}
void CDisplayCtrl::OnChar(UINT, UINT, UINT) {}

void CDisplayCtrl::OnNcPaint() {
    CWnd::OnNcPaint();
}

void CDisplayCtrl::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* params) {
    CWnd::OnNcCalcSize(bCalcValidRects, params);
}

BOOL CDisplayCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    // Wheel messages carry screen coordinates, unlike the client points of the button and move
    // handlers.
    NavigateWheel(nFlags, zDelta, pt);
    return TRUE;
}

void CDisplayCtrl::OnEnable(BOOL bEnable) {
    CWnd::OnEnable(bEnable);
    document.enabled = bEnable != 0;
}

void CDisplayCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    NavigateScroll(SB_VERT, nSBCode, nPos);
}

void CDisplayCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    NavigateScroll(SB_HORZ, nSBCode, nPos);
}

void CDisplayCtrl::OnPaint() {
    // PaintView has to open a paint DC, since WM_PAINT keeps coming until the update region is
    // validated.
    PaintView();
}
