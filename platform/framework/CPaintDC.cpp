#include "platform/framework/CPaintDC.h"

#include "platform/framework/CWnd.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd != nullptr ? wnd->m_hWnd : nullptr) {
    const HDC dc = ::BeginPaint(m_hWnd, &m_ps);
    if (dc != nullptr)
        Attach(dc);
}

// EndPaint owns the DC's end; Detach keeps ~CDC from deleting it as well.
CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}
