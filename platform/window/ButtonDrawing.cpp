/*
 * Paints push buttons, check boxes and group boxes from a client rectangle, a ButtonLook and a
 * text. No state is kept between calls: the arguments and the system colours decide everything.
 * Each painter works back to front, with background or frame first and the label over it, so the
 * order of the drawing calls matters. The push button and check box fill the whole client area,
 * while the group box draws just its frame and caption and leaves its interior untouched.
 */
#include "platform/window/ButtonDrawing.h"

#include "platform/gdi/DcApi.h"
#include "platform/window/Button.h"
#include "platform/window/DialogDrawing.h"
#include "platform/window/SystemInfo.h"

#include <algorithm>
#include <string_view>

namespace {

// The classic check mark, 7 x 7 at 96 dpi, centred in the box's white area (9 x 9 at 96 dpi).
constexpr const char* kCheckMark[7] = {
    "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
};

// Each X in the pattern becomes a filled square of cell pixels, and the 7 by 7 grid is centred in
// the given rectangle. With a cell of 1 and an inside width of 9, the mark starts (9 - 7) / 2 = 1
// pixel from the left.
void DrawCheckMark(HDC dc, const RECT& inside, COLORREF colour) {
    // A cell of at least one pixel keeps the mark from vanishing when scaling rounds down to 0.
    const int cell = std::max(1, ScaleForScreenDpi(1));
    const int left = inside.left + (inside.right - inside.left - 7 * cell) / 2;
    const int top = inside.top + (inside.bottom - inside.top - 7 * cell) / 2;
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 7; ++column)
            if (kCheckMark[row][column] == 'X') {
                const RECT dot{left + column * cell, top + row * cell, left + (column + 1) * cell,
                               top + (row + 1) * cell};
                FillSolidRect(dc, &dot, colour);
            }
}

void FillWith(HDC dc, const RECT& rect, HBRUSH brush) {
    FillRect(dc, &rect, brush);
}

} // namespace

void PaintPushButton(CDC& dc, const RECT& client, const ButtonLook& look, const char* text) {
    HDC hdc = dc.GetSafeHdc();
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    RECT bevel = client;
    const COLORREF darkShadow = GetSysColor(COLOR_3DDKSHADOW);
    // The dark outline takes the outermost pixel, so the bevel moves in by one to avoid painting
    // over it.
    if (look.type == BS_DEFPUSHBUTTON || look.pushed) {
        DrawFrame(hdc, client, darkShadow, darkShadow);
        bevel = InsetRect(client, 1);
    }
    if (look.pushed) {
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        DrawFrame(hdc, bevel, shadow, shadow);
    } else {
        DrawEdge3D(hdc, bevel, Edge3D::Raised);
    }
    const std::string_view label(text);
    const SIZE extent = dc.GetTextExtent(label);
    const int shift = look.pushed ? 1 : 0;
    // A client width of 75 and a text width of 31 give an offset of 22, or 23 while pushed.
    const int x = client.left + (client.right - client.left - extent.cx) / 2 + shift;
    const int y = client.top + (client.bottom - client.top - extent.cy) / 2 + shift;
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    DrawControlText(dc, x, y, label, look.enabled);
    if (look.focused) {
        const RECT focus = InsetRect(client, 4);
        // On a tiny button the inset of 4 leaves no area: a client 8 pixels wide gives right ==
        // left, and no focus rectangle is drawn.
        if (focus.right > focus.left && focus.bottom > focus.top)
            dc.DrawFocusRect(&focus);
    }
}

void PaintCheckBox(CDC& dc, HBRUSH background, const RECT& client, const ButtonLook& look,
                   const char* text) {
    HDC hdc = dc.GetSafeHdc();
    FillWith(hdc, client, background);
    const int boxSize = ScaleForScreenDpi(kCheckBoxSizePx);
    const int boxTop = client.top + (client.bottom - client.top - boxSize) / 2;
    const RECT box{client.left, boxTop, client.left + boxSize, boxTop + boxSize};
    DrawEdge3D(hdc, box, Edge3D::Sunken);
    const RECT inside = InsetRect(box, 2);
    // Pressing greys only the box, the indeterminate state only the mark, and disabling greys
    // both.
    const bool greyInside = look.pushed || !look.enabled;
    FillSolidRect(hdc, &inside, GetSysColor(greyInside ? COLOR_BTNFACE : COLOR_WINDOW));
    if (look.check != BST_UNCHECKED) {
        const bool grey = !look.enabled || look.check == BST_INDETERMINATE;
        DrawCheckMark(hdc, inside, GetSysColor(grey ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    }
    const std::string_view label(text);
    // An empty label ends the painting here, without a focus rectangle, since that rectangle is
    // measured from the text.
    if (label.empty())
        return;
    const SIZE extent = dc.GetTextExtent(label);
    const int x = box.right + ScaleForScreenDpi(4);
    const int y = client.top + (client.bottom - client.top - extent.cy) / 2;
    DrawControlText(dc, x, y, label, look.enabled);
    if (look.focused) {
        RECT focus{x - 1, y, x + extent.cx + 1, y + extent.cy};
        // A long label can run past the client area, so the focus rectangle is cut back to it. The
        // left side needs no check because the text starts to the right of the box.
        if (focus.right > client.right)
            focus.right = client.right;
        if (focus.top < client.top)
            focus.top = client.top;
        if (focus.bottom > client.bottom)
            focus.bottom = client.bottom;
        dc.DrawFocusRect(&focus);
    }
}

void PaintGroupBox(CDC& dc, HBRUSH background, const RECT& client, const ButtonLook& look,
                   const char* text) {
    HDC hdc = dc.GetSafeHdc();
    const std::string_view label(text);
    // An empty caption is measured as "M" so that the frame still starts half a text line down.
    const SIZE extent = dc.GetTextExtent(label.empty() ? std::string_view("M") : label);
    const int frameTop = client.top + extent.cy / 2;
    // Etched: a shadow line with a highlight line below and to the right of it.
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    DrawFrame(hdc, RECT{client.left + 1, frameTop + 1, client.right, client.bottom}, highlight,
              highlight);
    DrawFrame(hdc, RECT{client.left, frameTop, client.right - 1, client.bottom - 1}, shadow,
              shadow);
    if (label.empty())
        return;
    constexpr int kTextLeftPx = 9;
    constexpr int kTextGapPx = 2;
    // The gap erases the frame behind the caption, so it must come after both frames and before
    // the text. A caption 40 pixels wide clears from client.left + 7 to client.left + 51.
    const RECT gap{client.left + kTextLeftPx - kTextGapPx, client.top,
                   client.left + kTextLeftPx + extent.cx + kTextGapPx, client.top + extent.cy};
    FillWith(hdc, gap, background);
    DrawControlText(dc, client.left + kTextLeftPx, client.top, label, look.enabled);
}
