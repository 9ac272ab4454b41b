// What the presenter asks of the X server itself, past SDL: the resource database (`xrdb`),
// whether a window manager runs, and the keyboard focus. An X error on the way (a window
// gone in between) makes a call fail quietly instead of ending the program.
#pragma once

#include <string>

struct _XDisplay; // Xlib's Display

// The RESOURCE_MANAGER text of the display named by DISPLAY; empty when there is no such
// display or it holds no resources.
std::string ReadXResourceDatabase();

// Whether a window manager runs on `display`: EWMH's _NET_SUPPORTING_WM_CHECK on the root
// names a window that names itself. Null: the display named by DISPLAY, on a connection of
// its own (false when there is none).
bool WindowManagerRuns(_XDisplay* display = nullptr);

// Gives `window` the keyboard focus when it is viewable (false when not, or on an error).
bool SetXInputFocus(_XDisplay* display, unsigned long window);

// Asks a window manager not to focus `window` when it is mapped (EWMH: _NET_WM_USER_TIME 0).
void SetXUserTimeZero(_XDisplay* display, unsigned long window);
