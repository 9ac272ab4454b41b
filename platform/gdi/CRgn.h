// A clip region. Our regions are rectangles (the program clips to rectangles only), in the
// device coordinates of the DC they are selected into; half-open like RECT.
#pragma once

#include "platform/gdi/CGdiObject.h"

class CRgn : public CGdiObject {
public:
    CRgn() = default;

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    // The region's rectangle; FALSE without a region.
    BOOL GetRgnBox(LPRECT rect) const;
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};
