// The descriptor of the display connection behind an SDL window (internal), so that the
// presenter can ask the kernel whether input is waiting before it asks SDL to read it.
#pragma once

#include <SDL2/SDL.h>

// The X connection's file descriptor; -1 on any other video driver or when SDL cannot say.
int DisplayConnectionOf(SDL_Window* window);
