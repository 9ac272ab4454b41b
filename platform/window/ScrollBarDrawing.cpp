// The classic look of scroll bars: raised arrow buttons, a dithered channel, a raised thumb.
#include "platform/window/WindowState.h"

#include "platform/gdi/Screen.h"
#include "platform/window/SystemInfo.h"

#include <algorithm>

// Coordinates are half-open: right and bottom lie just outside the filled area. Empty rectangles
// are dropped here, so callers can shrink a tiny button by fixed insets without checking that
// anything is left.
static void Fill(HDC dc, int left, int top, int right, int bottom, int colorIndex) {
    const RECT r{left, top, right, bottom};
    if (!RectEmpty(r))
        FillSolidRect(dc, &r, GetSysColor(colorIndex));
}

// Two-pixel raised edge around a button face; a pressed button is flat with a shadow line.
static void DrawButton(HDC dc, const RECT& r, bool pressed) {
    if (RectEmpty(r))
        return;
    if (pressed) {
        // The face covers all but a one-pixel frame of the shadow colour.
        Fill(dc, r.left, r.top, r.right, r.bottom, COLOR_BTNSHADOW);
        Fill(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, COLOR_BTNFACE);
        return;
    }
    // Each fill overpaints the one before and leaves one-pixel lines of it showing: dark shadow at
    // the right and bottom, light at the left and top, then shadow and highlight one pixel further
    // in. The order therefore matters. A 16 x 16 button ends with a 12 x 12 face.
    Fill(dc, r.left, r.top, r.right, r.bottom, COLOR_3DDKSHADOW);
    Fill(dc, r.left, r.top, r.right - 1, r.bottom - 1, COLOR_3DLIGHT);
    Fill(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
    Fill(dc, r.left + 1, r.top + 1, r.right - 2, r.bottom - 2, COLOR_BTNHIGHLIGHT);
    Fill(dc, r.left + 2, r.top + 2, r.right - 2, r.bottom - 2, COLOR_BTNFACE);
}

enum class Direction { Up, Down, Left, Right };

// A solid triangle, one pixel row (or column) at a time: 1, 3, 5, ... pixels long from its tip.
static void DrawArrowGlyph(HDC dc, const RECT& r, Direction dir, bool pressed, int colorIndex,
                           int shift) {
    // A quarter of the shorter side, so a 16 x 16 button gets 4 rows, 1, 3, 5 and 7 pixels long.
    const int rows = std::max(1, std::min(RectWidth(r), RectHeight(r)) / 4);
    const int offset = (pressed ? 1 : 0) + shift;
    const int cx = (r.left + r.right) / 2 + offset;
    const int cy = (r.top + r.bottom) / 2 + offset;
    const bool tipFirst = dir == Direction::Up || dir == Direction::Left;
    for (int i = 0; i < rows; ++i) {
        // Up and Left start at the tip (half = 0, 1, 2, 3 for 4 rows); Down and Right run the
        // other way (3, 2, 1, 0).
        const int half = tipFirst ? i : rows - 1 - i;
        if (dir == Direction::Up || dir == Direction::Down) {
            const int y = cy - rows / 2 + i;
            Fill(dc, cx - half, y, cx + half + 1, y + 1, colorIndex);
        } else {
            const int x = cx - rows / 2 + i;
            Fill(dc, x, cy - half, x + 1, cy + half + 1, colorIndex);
        }
    }
}

static void DrawArrow(HDC dc, const RECT& r, Direction dir, bool pressed, bool enabled) {
    DrawButton(dc, r, pressed);
    if (enabled) {
        DrawArrowGlyph(dc, r, dir, pressed, COLOR_BTNTEXT, 0);
    } else {
        // Etched: a white copy one pixel down-right under the grey one.
        DrawArrowGlyph(dc, r, dir, false, COLOR_BTNHIGHLIGHT, 1);
        DrawArrowGlyph(dc, r, dir, false, COLOR_GRAYTEXT, 0);
    }
}

// The channel is a checkerboard of the highlight and the face colour, as in the classic look.
static void DrawChannel(HDC dc, const RECT& r) {
    Fill(dc, r.left, r.top, r.right, r.bottom, COLOR_SCROLLBAR);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Starting x at an even x + y ties the pattern to the dc's origin and not to r: with r.left =
    // 3, row 0 starts at x = 4 and row 1 at x = 3.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + ((r.left + y) & 1); x < r.right; x += 2)
            SetPixel(dc, x, y, light);
}

// Turns a stretch along the bar's axis, counted from its start, into a rectangle over the bar's
// full thickness.
static RECT Part(const ScrollBarLayout& l, int bar, int start, int length) {
    const RECT& b = l.barRect;
    if (bar == SB_VERT)
        return RECT{b.left, b.top + start, b.right, b.top + start + length};
    return RECT{b.left + start, b.top, b.left + start + length, b.bottom};
}

// Takes its geometry from LayoutScrollBar, as the hit testing does, so what is drawn and what
// reacts to a press agree. The result of ScrollBarTracking can be ignored because tracked stays
// None when this bar has no press.
static void DrawBar(HDC dc, const WindowRecord& w, int bar) {
    const ScrollBarLayout l = LayoutScrollBar(w, bar);
    if (RectEmpty(l.barRect))
        return;
    ScrollPart tracked = ScrollPart::None;
    ScrollBarTracking(w.handle, bar, &tracked);
    const bool vertical = bar == SB_VERT;
    DrawArrow(dc, Part(l, bar, 0, l.arrow), vertical ? Direction::Up : Direction::Left,
              tracked == ScrollPart::LineUp && PointerOnPressedPart(), l.enabled);
    DrawArrow(dc, Part(l, bar, l.length - l.arrow, l.arrow),
              vertical ? Direction::Down : Direction::Right,
              tracked == ScrollPart::LineDown && PointerOnPressedPart(), l.enabled);
    // On a short bar the arrows take up everything: length 20 with thickness 16 gives two arrows
    // of 10 and no channel.
    const int channelLength = l.length - 2 * l.arrow;
    if (channelLength <= 0)
        return;
    // The channel goes first because the thumb is painted over it. Without a thumb (a disabled bar
    // or too short a channel) the channel stays bare.
    DrawChannel(dc, Part(l, bar, l.arrow, channelLength));
    if (l.thumbLength > 0)
        DrawButton(dc, Part(l, bar, l.thumbStart, l.thumbLength), false);
}

void DrawScrollBars(HWND hwnd) {
    const WindowRecord* w = FindWindow(hwnd);
    if (!w || !(HasBar(*w, SB_HORZ) || HasBar(*w, SB_VERT)) || !IsVisibleChain(*w))
        return;
    // The window's top left corner is passed as the origin, since barRect and the corner below are
    // counted from there.
    const RECT windowInTop = WindowRectInTop(*w);
    const HDC dc =
        CreateWindowDc(*w, WindowClipInTop(*w), POINT{windowInTop.left, windowInTop.top});
    if (!dc)
        return;
    DrawBar(dc, *w, SB_VERT);
    DrawBar(dc, *w, SB_HORZ);
    // With both bars shown, LayoutScrollBar ends each one short of the other, so neither paints
    // the square where they would meet.
    if (HasBar(*w, SB_VERT) && HasBar(*w, SB_HORZ)) {
        const int width = RectWidth(w->rect);
        const int height = RectHeight(w->rect);
        Fill(dc, width - GetSystemMetrics(SM_CXVSCROLL), height - GetSystemMetrics(SM_CYHSCROLL),
             width, height, COLOR_BTNFACE);
    }
    ReleaseDC(hwnd, dc);
}
