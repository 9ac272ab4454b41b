/*
 * Forwards each create call to the GDI function of the same name and hands the new handle to
 * AdoptNew, so a wrapper that already holds a bitmap keeps it and returns FALSE.
 */
#include "platform/gdi/CBitmap.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelSurface.h"

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return AdoptNew(::CreateCompatibleBitmap(dc != nullptr ? dc->m_hDC : nullptr, width, height));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                           const void* bits) {
    return AdoptNew(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

int CBitmap::GetBitmap(BITMAP* bitmap) const {
    return GetObject(static_cast<int>(sizeof(BITMAP)), bitmap);
}

std::shared_ptr<PixelSurface> CBitmap::GetSurface() const {
    return GetBitmapSurface(static_cast<HBITMAP>(m_hObject));
}
