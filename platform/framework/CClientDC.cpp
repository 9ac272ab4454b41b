/*
 * Holds a window's DC from construction to destruction, detaching it before the release so that
 * ~CDC finds nothing to delete.
 */
#include "platform/framework/CClientDC.h"

#include "platform/framework/CWnd.h"
#include "platform/gdi/Screen.h"

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd != nullptr ? wnd->m_hWnd : nullptr) {
    const HDC dc = ::GetDC(m_hWnd);
    if (dc != nullptr)
        Attach(dc);
}

CClientDC::~CClientDC() {
    const HDC dc = Detach();
    if (dc != nullptr)
        ::ReleaseDC(m_hWnd, dc);
}
