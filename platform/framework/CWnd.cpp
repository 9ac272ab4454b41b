// CWnd: window services on the bound handle, data exchange, and the base handlers.
#include "platform/framework/CWnd.h"

#include "platform/framework/CDataExchange.h"
#include "platform/window/Message.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Paint.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/Window.h"

#include <string>

// Forwards window services to the global window functions with m_hWnd, so no window state is
// cached here. Handles that come back pass through FromHandle, which may yield a temporary wrapper
// that must not be kept beyond its window. A few methods add more: rectangles are zeroed on
// failure, a message box can borrow the window's title, and UpdateData drives the virtual
// DoDataExchange, whose base version exchanges nothing.
void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    // The virtual call reaches the derived class's exchanges; they share dx, which carries the
    // direction in and the failure out.
    DoDataExchange(&dx);
    return dx.Failed() ? FALSE : TRUE;
}

BOOL CWnd::IsWindow() const {
    return ::IsWindow(m_hWnd);
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// For a subclassed window, WM_NCDESTROY passes through FrameworkWndProc during this call, so on
// success m_hWnd is already null afterwards and PostNcDestroy has run.
BOOL CWnd::DestroyWindow() {
    return ::DestroyWindow(m_hWnd);
}

CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}

void CWnd::GetClientRect(LPRECT rect) const {
    // A failed query leaves an empty rectangle, so the caller never reads uninitialised values; a
    // null rect is ignored.
    if (rect != nullptr && !::GetClientRect(m_hWnd, rect))
        *rect = RECT{};
}

void CWnd::GetWindowRect(LPRECT rect) const {
    if (rect != nullptr && !::GetWindowRect(m_hWnd, rect))
        *rect = RECT{};
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, rect, bErase);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC callback) {
    return ::SetTimer(m_hWnd, id, elapseMs, callback);
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}

BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}

// Goes through SendMessage, so a subclassed window's own map sees WM_SETICON first.
HICON CWnd::SetIcon(HICON icon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

void CWnd::ScreenToClient(POINT* point) const {
    ::ScreenToClient(m_hWnd, point);
}

// The rectangle is converted as two points, left/top and right/bottom. With the client origin at
// screen (100, 50), {110, 70, 210, 170} becomes {10, 20, 110, 120}.
void CWnd::ScreenToClient(LPRECT rect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ClientToScreen(POINT* point) const {
    ::ClientToScreen(m_hWnd, point);
}

void CWnd::ClientToScreen(LPRECT rect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::SetWindowText(const char* text) {
    ::SetWindowText(m_hWnd, text);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    // The string owns its copy of the text for the whole modal call. Only a null caption takes the
    // window's title; an empty one stays empty.
    const std::string title = caption != nullptr ? caption : GetWindowTextString(m_hWnd);
    return ::MessageBox(m_hWnd, text, title.c_str(), type);
}

// The window manager's result is the new position, which may be 0 on success, so success is
// decided here from what the call can fail on.
BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL bRedraw) {
    // SB_CTL is refused too: a scroll bar control is not one of the window's own two bars.
    if (info == nullptr || !::IsWindow(m_hWnd) || (bar != SB_HORZ && bar != SB_VERT))
        return FALSE;
    ::SetScrollInfo(m_hWnd, bar, info, bRedraw);
    return TRUE;
}

// Unlike SetScrollInfo, this leaves checking the bar and the window to the global function and
// filters only a null info.
BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info) const {
    return info != nullptr && ::GetScrollInfo(m_hWnd, bar, info);
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL bRedraw) {
    ::SetScrollRange(m_hWnd, bar, minPos, maxPos, bRedraw);
}

int CWnd::SetScrollPos(int bar, int pos, BOOL bRedraw) {
    return ::SetScrollPos(m_hWnd, bar, pos, bRedraw);
}

int CWnd::GetScrollPos(int bar) const {
    return ::GetScrollPos(m_hWnd, bar);
}

void CWnd::ShowScrollBar(UINT bar, BOOL bShow) {
    ::ShowScrollBar(m_hWnd, static_cast<int>(bar), bShow);
}
