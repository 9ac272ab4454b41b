// Dialog units and the base units of a dialog font.
//
// A dialog's layout is written in dialog units so that it grows with its font. The base
// units are measured from the font the way Windows does it: baseX is the average width of
// "A".."Z" followed by "a".."z" in whole pixels, rounded ((extent / 26 + 1) / 2), baseY is
// the font's cell height. Then
//     pixels x = MulDiv(dialog x, baseX, 4),   pixels y = MulDiv(dialog y, baseY, 8),
// and a size converts with the same rule as a position (a width is not the difference of two
// converted edges), so a control's pixel size does not depend on where it sits.
#pragma once

#include "platform/window/WindowTypes.h"

struct DialogBaseUnits {
    int baseX = 0; // pixels per 4 horizontal dialog units
    int baseY = 0; // pixels per 8 vertical dialog units
};

// The font as a dialog asks for it: pointSize at the screen's LOGPIXELSY, normal weight.
// The caller owns the result (DeleteObject). Null when the font cannot be created.
HFONT CreateDialogFont(const char* faceName, int pointSize);

// Measures `font` (null: the default dialog font "MS Shell Dlg" 8 pt). When the font has no
// glyphs (no font file found) it answers the classic 6 x 13 and says so once on stderr, so
// a dialog still gets a usable layout.
DialogBaseUnits MeasureDialogBaseUnits(HFONT font);

int DialogXToPixels(int dialogX, const DialogBaseUnits& base);
int DialogYToPixels(int dialogY, const DialogBaseUnits& base);
// left/top/right/bottom each converted; right and bottom as positions.
RECT DialogRectToPixels(const RECT& dialogRect, const DialogBaseUnits& base);

// The base units of a dialog created from a template (its font's); FALSE and {0, 0} for a
// window that is not such a dialog.
BOOL GetDialogBaseUnitsOf(HWND dialog, DialogBaseUnits* base);
// Converts a rectangle in dialog units to pixels with the dialog's base units. FALSE (rect
// unchanged) for a window that is not a dialog or a null rect.
BOOL MapDialogRect(HWND dialog, RECT* rect);
