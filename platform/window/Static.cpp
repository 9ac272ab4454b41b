/*
 * Implements a one-line text control as a window procedure. The control's only state of its own is
 * a font handle, kept in the window's extra bytes; text, style and enabled state are read from the
 * window at each paint. Messages that change the look store their change and invalidate the
 * control, and WM_PAINT then redraws background and text together. RegisterStaticClass must run
 * before such a control can be created by class name.
 */
#include "platform/window/Static.h"

#include "platform/window/DialogControlState.h"
#include "platform/window/DialogDrawing.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"

#include <cstdio>
#include <string>

namespace {

// Stays 0 until WM_SETFONT. The handle is only remembered; nothing here deletes the font.
struct StaticState {
    LONG_PTR font = 0;
};

DWORD StaticType(HWND control) {
    return static_cast<DWORD>(GetWindowLongPtr(control, GWL_STYLE)) & SS_TYPEMASK;
}

void Paint(HWND control) {
    ControlPaint paint(control,
                       reinterpret_cast<HFONT>(LoadControlState<StaticState>(control).font));
    HBRUSH background = PrepareControlColours(control, paint.Hdc(), WM_CTLCOLORSTATIC);
    const RECT& client = paint.Client();
    // Filled even when there is no text, because WM_ERASEBKGND leaves the background to this
    // paint.
    FillRect(paint.Hdc(), &client, background);
    const std::string text = GetWindowTextString(control);
    if (text.empty())
        return;
    const SIZE extent = paint.Dc().GetTextExtent(text);
    // In a client 100 wide, text 40 wide starts at 0, 60 (right) or 30 (centre). Wider text gets a
    // negative x in the last two cases and loses its beginning.
    int x = client.left;
    if (StaticType(control) == SS_RIGHT)
        x = client.right - extent.cx;
    else if (StaticType(control) == SS_CENTER)
        x = client.left + (client.right - client.left - extent.cx) / 2;
    DrawControlText(paint.Dc(), x, client.top, text, IsWindowEnabled(control) != FALSE);
}

} // namespace

LRESULT StaticWindowProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const DWORD type = StaticType(control);
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT) {
            std::fprintf(stderr, "Static: style type %u is not supported\n",
                         static_cast<unsigned>(type));
            // -1 from WM_CREATE makes the window's creation fail.
            return -1;
        }
        return 0;
    }
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETFONT:
        StoreControlState(control, StaticState{static_cast<LONG_PTR>(wParam)});
        // lParam is the sender's redraw flag.
        if (lParam != 0)
            InvalidateRect(control, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return LoadControlState<StaticState>(control).font;
    case WM_SETTEXT: {
        // The default procedure stores the text first, so the repaint reads the new one.
        const LRESULT result = DefWindowProc(control, message, wParam, lParam);
        InvalidateRect(control, nullptr, FALSE);
        return result;
    }
    case WM_ENABLE:
        InvalidateRect(control, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // WM_PAINT fills the whole client area
    case WM_PAINT:
        Paint(control);
        return 0;
    default:
        return DefWindowProc(control, message, wParam, lParam);
    }
}

BOOL RegisterStaticClass() {
    WNDCLASS wc;
    wc.lpfnWndProc = StaticWindowProc;
    // Reserves the extra bytes that LoadControlState and StoreControlState use for StaticState.
    wc.cbWndExtra = ControlStateBytes<StaticState>();
    wc.lpszClassName = kStaticClassName;
    return RegisterStandardClass(wc);
}
