// Apart from the other SDL files: the X headers that SDL_syswm.h brings in define macros
// (None, Bool, Status) that clash with the window layer's names.
#include "platform/screen/SdlConnection.h"

#include <SDL2/SDL_syswm.h>

int DisplayConnectionOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr)
        return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
    return -1;
}
