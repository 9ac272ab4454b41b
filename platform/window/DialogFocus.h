// Focus moves inside a dialog and the look of its default button (internal to
// platform/window).
#pragma once

#include "platform/window/WindowTypes.h"

// The direct child of `dialog` that contains `window` (the window itself when it is one);
// null when `window` is not inside the dialog.
HWND DialogChildOf(HWND dialog, HWND window);
// What the control answers to WM_GETDLGCODE for the message (null: no message).
LRESULT DialogCode(HWND control, const MSG* msg);
bool IsPushButton(HWND control);
// Gives the control the focus and remembers it as the dialog's last focus. A push button
// that takes the focus draws as the default button; otherwise the default id's button does.
void SetDialogFocus(HWND dialog, HWND control);
void UpdateDefaultButtonLook(HWND dialog, HWND focus);
