/*
 * Wraps solid and LOGBRUSH brushes: each create call passes its fresh handle to AdoptNew, which
 * reports failure as FALSE.
 */
#include "platform/gdi/CBrush.h"

#include "platform/gdi/CResourceException.h"
#include "platform/gdi/GdiObjects.h"

CBrush::CBrush(COLORREF color) {
    // A constructor returns no BOOL, so failure has to leave as an exception.
    if (!CreateSolidBrush(color)) {
        throw CResourceException("cannot create a solid brush");
    }
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    return AdoptNew(::CreateSolidBrush(color));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush) {
    return AdoptNew(::CreateBrushIndirect(logBrush));
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const {
    return GetObject(static_cast<int>(sizeof(LOGBRUSH)), logBrush);
}
