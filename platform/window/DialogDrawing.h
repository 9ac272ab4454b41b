// Drawing shared by the standard controls (internal to platform/window): the classic
// two-pixel 3D edges, control text in the dialog font, and the paint scope.
//
// Pixel conventions as in the drawing layer: rectangles are half-open, so an edge drawn for
// RECT r covers columns r.left .. r.right - 1 and rows r.top .. r.bottom - 1. Colours come
// from GetSysColor, so the controls follow the system scheme.
#pragma once

#include "platform/gdi/CDC.h"
#include "platform/window/Paint.h"
#include "platform/window/WindowTypes.h"

#include <string>
#include <string_view>

enum class Edge3D {
    Raised, // a button: light from the top left
    Sunken, // a check box or a trackbar channel: pressed into the face
};

RECT InsetRect(RECT rect, int by);
// One-pixel frame: `topLeft` on the top row and left column, `bottomRight` on the bottom row
// and right column (which own the two corners where they meet the other colour).
void DrawFrame(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
// Two frames, the outer one at `rect`, the inner one inset by a pixel.
void DrawEdge3D(HDC dc, const RECT& rect, Edge3D kind);

// Text with its cell's top-left corner at (x, y), transparent background. Disabled text is
// embossed: button-highlight one pixel down and right, grey text on top.
void DrawControlText(CDC& dc, int x, int y, std::string_view text, bool enabled);

// The text colour, background colour and brush a control paints with: button text on the
// button face, unless the parent's answer to `ctlColorMessage` (WM_CTLCOLORBTN or
// WM_CTLCOLORSTATIC, wParam the DC, lParam the control) says otherwise.
HBRUSH PrepareControlColours(HWND control, HDC dc, UINT ctlColorMessage);

// BeginPaint on construction, EndPaint on destruction, with a CDC over the paint DC that
// has the control's font selected (none: the DC's default font).
class ControlPaint {
public:
    ControlPaint(HWND control, HFONT font);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;

    CDC& Dc() { return dc; }
    HDC Hdc() const { return paint.hdc; }
    const RECT& Client() const { return client; }

private:
    HWND window;
    PAINTSTRUCT paint{};
    CDC dc;
    RECT client{};
};
