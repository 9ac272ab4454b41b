// Whether this process can reach a display server at all.
//
// SDL quietly falls back to an invisible off-screen window when there is no display, so the
// program decides for itself: a display exists when DISPLAY or WAYLAND_DISPLAY is set and
// not empty. Nothing is opened or connected here.
#pragma once

bool DisplayAvailable();
