// The one screen of the process, as the drawing layer sees it, and DCs for windows.
//
// Without any display the screen is 1280 x 1024 pixels of 32 bits at 96 dots per inch, so
// measuring text and asking GetDeviceCaps work in tests and headless runs. A presenter that
// shows real windows sets the real figures. Physical sizes are millimetres; 0 means "from the
// pixel size and the dpi".
#pragma once

#include "platform/gdi/GdiTypes.h"

struct ScreenInfo {
    int widthPx = 1280;
    int heightPx = 1024;
    int dpiX = 96;
    int dpiY = 96;
    int widthMm = 0;
    int heightMm = 0;
    int bitsPerPixel = 32;
};

const ScreenInfo& GetScreenInfo();
// Sizes below 1 and dpi below 1 are refused (the previous figures stay); FALSE then.
BOOL SetScreenInfo(const ScreenInfo& info);
// HORZSIZE/VERTSIZE of the screen: the given millimetres, or pixels * 25.4 / dpi, rounded.
int ScreenWidthMm();
int ScreenHeightMm();

// GetDC(null) is a DC of the screen: it draws nowhere but measures and answers device queries
// like the screen. For a window, the window layer's provider answers (null without one).
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

struct WindowDcProvider {
    HDC (*getDc)(HWND window) = nullptr;
    int (*releaseDc)(HWND window, HDC dc) = nullptr;
};
// Installs (or with a default-constructed value removes) the window layer's provider.
void SetWindowDcProvider(const WindowDcProvider& provider);
