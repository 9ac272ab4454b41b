// CPaintDC: the paint DC of one WM_PAINT, open for the object's lifetime.
//
// The constructor calls BeginPaint (the DC is clipped to the invalid area and its origin is
// the window's client origin), the destructor EndPaint. m_ps.rcPaint is the area to paint.
// On a window that is gone the DC is null and every drawing call does nothing.
#pragma once

#include "platform/gdi/CDC.h"
#include "platform/window/Paint.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};
