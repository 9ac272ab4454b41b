/*
 * Keeps the screen figures and the window layer's DC provider in function-local statics, so each
 * exists by its first use whatever the start-up order. GetDC and ReleaseDC choose by window
 * handle: null means a screen DC made and deleted here, anything else goes to the provider.
 */
#include "platform/gdi/Screen.h"

#include "platform/gdi/DcApi.h"
#include "platform/gdi/DcInternal.h"
#include "platform/gdi/GdiTypes.h"

namespace {

ScreenInfo& Screen() {
    static ScreenInfo screen;
    return screen;
}

WindowDcProvider& Provider() {
    static WindowDcProvider provider;
    return provider;
}

} // namespace

const ScreenInfo& GetScreenInfo() {
    return Screen();
}

BOOL SetScreenInfo(const ScreenInfo& info) {
    // Everything is checked before the assignment, so a refused call changes nothing.
    if (info.widthPx < 1 || info.heightPx < 1 || info.dpiX < 1 || info.dpiY < 1 ||
        info.widthMm < 0 || info.heightMm < 0 ||
        (info.bitsPerPixel != 32 && info.bitsPerPixel != 24 && info.bitsPerPixel != 16 &&
         info.bitsPerPixel != 1)) {
        return FALSE;
    }
    Screen() = info;
    return TRUE;
}

int ScreenWidthMm() {
    const ScreenInfo& s = Screen();
    // The factor 254 / 10 keeps 25.4 in integers: 1280 pixels at 96 dpi give 325120 / 960, rounded
    // to 339 mm.
    return s.widthMm > 0 ? s.widthMm : MulDiv(s.widthPx, 254, s.dpiX * 10);
}

int ScreenHeightMm() {
    const ScreenInfo& s = Screen();
    return s.heightMm > 0 ? s.heightMm : MulDiv(s.heightPx, 254, s.dpiY * 10);
}

HDC GetDC(HWND window) {
    if (window == nullptr) {
        DcData* dc = nullptr;
        return NewDc(DcKind::Screen, &dc);
    }
    const WindowDcProvider& provider = Provider();
    return provider.getDc != nullptr ? provider.getDc(window) : nullptr;
}

int ReleaseDC(HWND window, HDC dc) {
    if (window != nullptr && Provider().releaseDc != nullptr) {
        return Provider().releaseDc(window, dc);
    }
    return DeleteDC(dc);
}

void SetWindowDcProvider(const WindowDcProvider& provider) {
    Provider() = provider;
}
