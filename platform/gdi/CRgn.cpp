/*
 * Creates rectangle regions through AdoptNew; the null check comes first because the indirect form
 * reads the rectangle's edges before any GDI call.
 */
#include "platform/gdi/CRgn.h"

#include "platform/gdi/GdiObjects.h"

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    return AdoptNew(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) {
    if (rect == nullptr) {
        return FALSE;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CRgn::GetRgnBox(LPRECT rect) const {
    return ::GetRgnBox(static_cast<HRGN>(m_hObject), rect);
}
