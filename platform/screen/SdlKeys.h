// Translation of SDL keyboard symbols into the window manager's VK_ codes.
//
// Letters become their upper-case ASCII code, digits their ASCII code, whatever the
// keyboard layout; the navigation, editing and function keys and the modifiers (left and
// right alike) get their VK_ value. Keys that this program has no use for give 0: the
// presenter then does not post them.
#pragma once

#include <SDL2/SDL_keycode.h>

int VirtualKeyFromSdl(SDL_Keycode key);
