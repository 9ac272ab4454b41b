/*
 * Paints the edges, text and colours of controls and brackets a whole paint in a scope object. The
 * edges reduce to solid one-pixel spans: DrawEdge3D nests two DrawFrame calls, which go through
 * FillSpan. DrawControlText puts the DC's text colour and background mode back, while
 * PrepareControlColours leaves its colours in the DC for the painting that follows. A ControlPaint
 * must outlive the drawing done through its DC, because its destructor ends the paint.
 */
#include "platform/window/DialogDrawing.h"

#include "platform/gdi/DcApi.h"
#include "platform/window/Message.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/Window.h"

namespace {

void FillSpan(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    // An empty or inverted span draws nothing. A frame two rows high, for instance, leaves no rows
    // for its left column.
    if (right <= left || bottom <= top)
        return;
    const RECT span{left, top, right, bottom};
    FillSolidRect(dc, &span, colour);
}

} // namespace

RECT InsetRect(RECT rect, int by) {
    return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

// For {0, 0, 10, 10} the top row covers columns 0 to 8, the left column rows 1 to 8, the bottom
// row columns 0 to 9 and the right column rows 0 to 8, so no pixel is painted twice.
void DrawFrame(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    FillSpan(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
    FillSpan(dc, r.left, r.top + 1, r.left + 1, r.bottom - 1, topLeft);
    FillSpan(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    FillSpan(dc, r.right - 1, r.top, r.right, r.bottom - 1, bottomRight);
}

void DrawEdge3D(HDC dc, const RECT& rect, Edge3D kind) {
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF light = GetSysColor(COLOR_3DLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF darkShadow = GetSysColor(COLOR_3DDKSHADOW);
    if (kind == Edge3D::Raised) {
        DrawFrame(dc, rect, highlight, darkShadow);
        DrawFrame(dc, InsetRect(rect, 1), light, shadow);
    } else {
        DrawFrame(dc, rect, shadow, highlight);
        DrawFrame(dc, InsetRect(rect, 1), darkShadow, light);
    }
}

void DrawControlText(CDC& dc, int x, int y, std::string_view text, bool enabled) {
    if (text.empty())
        return;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.GetTextColor();
    if (!enabled) {
        dc.SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        dc.TextOut(x + 1, y + 1, text);
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    }
    dc.TextOut(x, y, text);
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
}

HBRUSH PrepareControlColours(HWND control, HDC dc, UINT ctlColorMessage) {
    // The defaults go in before the parent is asked, so colours it sets in the DC while answering
    // stay in force.
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    HWND parent = GetParent(control);
    LRESULT answer = 0;
    if (parent != nullptr)
        answer = SendMessage(parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(control));
    return answer != 0 ? reinterpret_cast<HBRUSH>(answer) : GetSysColorBrush(COLOR_BTNFACE);
}

ControlPaint::ControlPaint(HWND control, HFONT font) : window(control) {
    BeginPaint(window, &paint);
    dc.Attach(paint.hdc);
    if (font != nullptr)
        dc.SelectObject(static_cast<HGDIOBJ>(font));
    GetClientRect(window, &client);
}

ControlPaint::~ControlPaint() {
    // Detach first, so that dc no longer holds the paint DC when EndPaint ends it.
    dc.Detach();
    EndPaint(window, &paint);
}
