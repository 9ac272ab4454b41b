// CClientDC: a DC on a window's client area (GetDC / ReleaseDC), for drawing outside
// WM_PAINT, such as a rubber band. Origin at the client origin, clipped to the client area.
// A null window (or the desktop) gives the screen's DC, which draws nowhere but measures and
// answers device queries.
#pragma once

#include "platform/gdi/CDC.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};
