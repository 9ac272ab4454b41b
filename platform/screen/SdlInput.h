// SDL events to window-manager input (internal to the SDL presenter).
//
// Window events of a known window update its state (minimised, moved, exposed) and report it
// to the window manager; input events become PostInput calls. Returns true when input was
// posted, so the waiting presenter knows to hand control back.
#pragma once

#include <SDL2/SDL_events.h>

class SdlWindowSet;

bool HandleSdlEvent(const SDL_Event& event, SdlWindowSet& windows);
