// The "Static" class: a line of text, left-aligned (SS_LEFT), centred (SS_CENTER) or
// right-aligned (SS_RIGHT) in its client area, from the top edge.
//
// The text is one line in the control's font on the parent's WM_CTLCOLORSTATIC colours
// (button text on the button face by default), embossed grey while disabled; what does not
// fit is cut at the client edges. "&" is drawn as it is: there are no mnemonics. A static
// takes no input: it answers WM_NCHITTEST with HTTRANSPARENT, so clicks go to what lies
// below. Other static types (icons, frames, bitmaps) are refused at creation with a message
// on stderr.
#pragma once

#include "platform/window/WindowTypes.h"

inline constexpr char kStaticClassName[] = "Static";

LRESULT StaticWindowProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the class; TRUE also when it is registered already.
BOOL RegisterStaticClass();
