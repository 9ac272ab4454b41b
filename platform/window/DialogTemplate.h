// Dialog templates: a dialog and its controls described as plain data.
//
// Positions and sizes are dialog units: x and cx in quarters of the dialog font's average
// character width, y and cy in eighths of its cell height (DialogUnits.h converts them).
// A control's x, y are in the dialog's client area. Controls are listed in template order,
// which is also the z order (earlier below later) and the Tab order.
//
// Each control is one line, in the order of a resource script's CONTROL statement, so a
// whole dialog reads as a table:
//     {"Exit", IDOK, "Button", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP,
//      297, 331, 50, 16},
// The creator adds WS_CHILD to every control; WS_VISIBLE is taken as given.
//
// Templates can be registered under a resource id, so that code asks for "dialog 102" the
// way a Windows program loads a dialog resource.
#pragma once

#include "platform/window/WindowTypes.h"

#include <string>
#include <vector>

struct DialogItemTemplate {
    std::string text;      // UTF-8 window text (may be empty)
    int id = 0;            // control id; -1 for controls nobody addresses
    std::string className; // "Button", "Static", "msctls_trackbar32", ...
    DWORD style = 0;
    int x = 0; // dialog units
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD exStyle = 0;
};

struct DialogTemplate {
    DWORD style = 0; // WS_POPUP, WS_CAPTION, DS_SETFONT, ...
    DWORD exStyle = 0;
    int x = 0; // dialog units
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::string caption;
    // Used when style has DS_SETFONT; otherwise the dialog takes "MS Shell Dlg" 8 pt.
    int fontPointSize = 8;
    std::string fontFace = "MS Shell Dlg";
    std::vector<DialogItemTemplate> items;
};

// Stores a copy under resourceId (replacing an earlier one). FALSE for resourceId <= 0.
BOOL RegisterDialogTemplate(int resourceId, const DialogTemplate& dialogTemplate);
// The registered template, or null. The pointer stays valid until the id is registered again.
const DialogTemplate* FindDialogTemplate(int resourceId);
