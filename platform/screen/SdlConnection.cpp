// Apart from the other SDL files: the X headers that SDL_syswm.h brings in define macros
// (None, Bool, Status) that clash with the window layer's names.
#include "platform/screen/SdlConnection.h"

#include "platform/screen/XResources.h"

#include <SDL2/SDL_syswm.h>

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL reads the version field to know which layout the caller was built with, so it must be filled
// before the query. The subsystem is tested before x11 is read because info.info is a union: on
// Wayland, for example, those bytes mean something else.
bool X11InfoOf(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
           info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr;
}
#endif

} // namespace

// The descriptor still belongs to the X connection; callers may wait on it but must not close it.
int DisplayConnectionOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (X11InfoOf(window, info))
        return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
    return -1;
}

bool WindowManagerRunsFor(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // The order matters: info is uninitialised until X11InfoOf succeeds, and && keeps the display
    // from being read before that.
    return X11InfoOf(window, info) && WindowManagerRuns(info.info.x11.display);
#else
    (void)window;
    return false;
#endif
}

bool GiveXInputFocus(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    return X11InfoOf(window, info) && SetXInputFocus(info.info.x11.display, info.info.x11.window);
#else
    (void)window;
    return false;
#endif
}

// On another driver this does nothing and the caller is not told.
void AskNoFocusWhenMapped(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (X11InfoOf(window, info))
        SetXUserTimeZero(info.info.x11.display, info.info.x11.window);
#else
    (void)window;
#endif
}
