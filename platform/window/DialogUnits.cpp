/*
 * Creates dialog fonts, measures base units from them and converts dialog units to pixels.
 * Measuring happens on a temporary memory DC, so no window is needed. The conversions take the
 * base units as an argument; only the two functions given a dialog look them up in its DialogState
 * record.
 */
#include "platform/window/DialogUnits.h"

#include "platform/gdi/DcApi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/DialogState.h"
#include "platform/window/Window.h"

#include <cstdio>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr DialogBaseUnits kFallbackUnits{6, 13};

} // namespace

HFONT CreateDialogFont(const char* faceName, int pointSize) {
    HDC screen = CreateCompatibleDC(nullptr);
    int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    DeleteDC(screen);
    if (dpi <= 0)
        dpi = 96;
    // A negative height asks for character height rather than cell height. 8 points at 96 dpi is
    // 10.67, rounded to -11.
    const int heightPx = -MulDiv(pointSize > 0 ? pointSize : 8, dpi, 72);
    return CreateFontA(heightPx, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE,
                       faceName != nullptr && *faceName != 0 ? faceName : "MS Shell Dlg");
}

DialogBaseUnits MeasureDialogBaseUnits(HFONT font) {
    HFONT ownFont = nullptr;
    if (font == nullptr)
        font = ownFont = CreateDialogFont("MS Shell Dlg", 8);
    SIZE extent{};
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc != nullptr) {
        SelectObject(dc, font);
        GetTextExtentPoint32A(dc, kAlphabet, static_cast<int>(sizeof(kAlphabet) - 1), &extent);
        DeleteDC(dc);
    }
    if (ownFont != nullptr)
        DeleteObject(ownFont);
    // An extent of 310 gives 310 / 26 = 11, then (11 + 1) / 2 = 6. An extent still at zero after a
    // failure gives 0 and so reaches the fallback below.
    DialogBaseUnits base{(extent.cx / 26 + 1) / 2, extent.cy};
    if (base.baseX <= 0 || base.baseY <= 0) {
        static bool warned = false;
        if (!warned)
            std::fprintf(stderr, "dialog font could not be measured; using 6 x 13 base units\n");
        warned = true;
        base = kFallbackUnits;
    }
    return base;
}

int DialogXToPixels(int dialogX, const DialogBaseUnits& base) {
    // MulDiv rounds to the nearest pixel: 297 units at baseX 6 are 445.5, which becomes 446.
    return MulDiv(dialogX, base.baseX, 4);
}

int DialogYToPixels(int dialogY, const DialogBaseUnits& base) {
    return MulDiv(dialogY, base.baseY, 8);
}

RECT DialogRectToPixels(const RECT& dialogRect, const DialogBaseUnits& base) {
    return RECT{DialogXToPixels(dialogRect.left, base), DialogYToPixels(dialogRect.top, base),
                DialogXToPixels(dialogRect.right, base), DialogYToPixels(dialogRect.bottom, base)};
}

BOOL GetDialogBaseUnitsOf(HWND dialog, DialogBaseUnits* base) {
    const DialogState* state = FindDialogState(dialog);
    // The output is written on failure too, so it never keeps old values. A record alone is not
    // enough; the window must still exist.
    if (base != nullptr)
        *base = state != nullptr && IsWindow(dialog) ? state->base : DialogBaseUnits{};
    return state != nullptr && IsWindow(dialog) ? TRUE : FALSE;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    DialogBaseUnits base;
    if (rect == nullptr || !GetDialogBaseUnitsOf(dialog, &base))
        return FALSE;
    *rect = DialogRectToPixels(*rect, base);
    return TRUE;
}
