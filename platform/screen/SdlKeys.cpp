/*
 * Turns an SDL key symbol into a VK_ code, by offset within contiguous ranges and otherwise by
 * searching a small table.
 */
#include "platform/screen/SdlKeys.h"

#include "platform/window/WindowTypes.h"

namespace {

struct KeyPair {
    SDL_Keycode sdl;
    int vk;
};

// Several SDL keys may share one code, but the first match wins, so a repeated SDL key would be
// ignored.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},       {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT}, {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},       {SDLK_LEFT, VK_LEFT},     {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},     {SDLK_DOWN, VK_DOWN},     {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},   {SDLK_KP_PLUS, VK_ADD},   {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},  {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},     {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
};

} // namespace

int VirtualKeyFromSdl(SDL_Keycode key) {
    // SDLK_c is two past SDLK_a, which gives 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    // Stops at F12 because SDL numbers F13 onwards separately.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);
    for (const KeyPair& pair : kKeys)
        if (pair.sdl == key)
            return pair.vk;
    // Keypad digits end here too, being outside SDLK_0 to SDLK_9.
    return 0;
}
