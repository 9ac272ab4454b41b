/*
 * Creates logical fonts from separate fields or a LOGFONTA and reads the description back.
 */
#include "platform/gdi/CFont.h"

#include "platform/gdi/GdiObjects.h"

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                       BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                       const char* faceName) {
    // AdoptNew deletes the new font and returns FALSE if this wrapper still holds one, so call
    // DeleteObject before creating again.
    return AdoptNew(::CreateFontA(height, width, escapement, orientation, weight, italic, underline,
                                  strikeOut, charSet, outPrecision, clipPrecision, quality,
                                  pitchAndFamily, faceName));
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* logFont) {
    return AdoptNew(::CreateFontIndirectA(logFont));
}

int CFont::GetLogFont(LOGFONTA* logFont) const {
    // Returns the bytes written, so zero means that no description was copied.
    return GetObject(static_cast<int>(sizeof(LOGFONTA)), logFont);
}
