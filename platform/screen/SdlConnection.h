// The display connection behind an SDL window (internal): its descriptor, so that the
// presenter can ask the kernel whether input is waiting before it asks SDL to read it, and
// what the presenter asks of the X server past SDL (XResources.h) for a window.
#pragma once

#include <SDL2/SDL.h>

// The X connection's file descriptor; -1 on any other video driver or when SDL cannot say.
int DisplayConnectionOf(SDL_Window* window);

// Whether a window manager runs on the window's X display; false on other drivers.
bool WindowManagerRunsFor(SDL_Window* window);
// Gives the window the X keyboard focus when it is viewable; false when not (or not on X).
bool GiveXInputFocus(SDL_Window* window);
// Asks the window manager not to focus the window when it is mapped; before it is shown.
void AskNoFocusWhenMapped(SDL_Window* window);
