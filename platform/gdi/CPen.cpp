/*
 * Creates pens with the global creation functions and hands each new handle to the base class's
 * AdoptNew, whose result tells the caller whether it worked; only the constructor turns a failure
 * into an exception.
 */
#include "platform/gdi/CPen.h"

#include "platform/gdi/CResourceException.h"
#include "platform/gdi/GdiObjects.h"

#include <string>

CPen::CPen(int style, int width, COLORREF color) {
    if (!CreatePen(style, width, color)) {
        throw CResourceException("cannot create a pen of style " + std::to_string(style) +
                                 " and width " + std::to_string(width));
    }
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    return AdoptNew(::CreatePen(style, width, color));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen) {
    return AdoptNew(::CreatePenIndirect(logPen));
}

int CPen::GetLogPen(LOGPEN* logPen) const {
    return GetObject(static_cast<int>(sizeof(LOGPEN)), logPen);
}
