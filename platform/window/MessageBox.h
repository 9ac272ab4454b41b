// Message boxes: a modal dialog with a text and an OK button, laid out from the text.
//
// MessageBox(owner, text, caption, MB_OK) builds a template in the standard dialog look
// (caption, "MS Shell Dlg" 8 pt): one static line per line of `text` ('\n' separates lines),
// and an "OK" default push button centred below them. It runs modally (DialogBoxIndirectParam),
// so the owner is disabled for input while its timers and paints go on. Enter, Escape, the
// close box and a click on OK end it; the result is IDOK. Only the MB_OK button set is
// offered: any other button set is refused with a line on stderr and the result 0, as is a
// null text.
#pragma once

#include "platform/window/DialogTemplate.h"
#include "platform/window/WindowTypes.h"

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr UINT MB_ICONWARNING = 0x00000030;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;

// The template MessageBox runs (exposed so that its layout can be checked without a loop).
// Null caption: an empty title. Null text: an empty template (no items).
DialogTemplate MakeMessageBoxTemplate(const char* text, const char* caption);

int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
