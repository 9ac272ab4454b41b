// The "Button" class: push button, default push button, check boxes and the group box.
//
// Push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON) and check boxes (BS_CHECKBOX,
// BS_AUTOCHECKBOX, BS_3STATE, BS_AUTO3STATE) are clicked by the left mouse button (press
// inside, release inside; the button shows pressed while the pointer stays inside) or by
// Space (press on key down, click on key up). A click sends WM_COMMAND
// MAKEWPARAM(id, BN_CLICKED) with the button's window in lParam to the parent; an automatic
// check box first toggles its state (the 3-state one cycles unchecked, checked,
// indeterminate). BM_SETCHECK changes the state without a notification; BM_CLICK clicks as
// the user would. A disabled button ignores mouse, keys and BM_CLICK.
//
// The group box (BS_GROUPBOX) is a frame with its text at the top left; it ignores input
// and draws nothing inside its frame, so the controls it groups show through. It answers
// WM_NCHITTEST with HTCLIENT, not HTTRANSPARENT, so that a window which takes a group box
// over by subclassing (the drawing area of a dialog) gets the mouse; the grouped controls
// come later in the template and so lie above it.
//
// Looks, classic 3D: a push button is the face with a raised two-pixel edge, the default one
// has a black frame around that, and a pressed one shows a flat shadow edge with its text one
// pixel down and right. A focused button or check box shows a dotted focus rectangle.
// A check box is a sunken white box with a check mark, 13 x 13 at 96 dpi and grown with the
// screen's resolution (the mark by whole pixels, so it stays crisp), its text 4 pixels to the
// right, vertically centred. Other button types (radio buttons, owner drawn) are refused at
// creation with a message on stderr.
#pragma once

#include "platform/window/WindowTypes.h"

inline constexpr char kButtonClassName[] = "Button";
inline constexpr int kCheckBoxSizePx = 13;

LRESULT ButtonWindowProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the class; TRUE also when it is registered already.
BOOL RegisterButtonClass();
