// The SDL windows of the SDL presenter, one per shown top-level window (internal).
//
// Each entry keeps its window, its software renderer and a streaming texture of the
// top-level window's client size, plus the bounding rectangle of what changed in the back
// buffer since the last present. Present copies only that rectangle into the texture. The
// handles are owned: an entry frees its texture, then its renderer, then its window.
#pragma once

#include "platform/window/WindowTypes.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SdlRelease {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
};
template <typename T> using SdlHandle = std::unique_ptr<T, SdlRelease>;

struct ScreenWindow {
    HWND hwnd = nullptr;
    // Members are destroyed in reverse: the texture and renderer before their window.
    SdlHandle<SDL_Window> window;
    SdlHandle<SDL_Renderer> renderer;
    SdlHandle<SDL_Texture> texture;
    int width = 0;
    int height = 0;
    RECT dirty{};
    bool hasDirty = false;
    bool iconic = false;
    bool hiddenByProgram = false;
};

class SdlWindowSet {
public:
    SdlWindowSet() = default;
    SdlWindowSet(const SdlWindowSet&) = delete;
    SdlWindowSet& operator=(const SdlWindowSet&) = delete;

    ScreenWindow* Find(HWND hwnd);
    ScreenWindow* FindSdl(std::uint32_t sdlWindowId);
    ScreenWindow* First();
    std::vector<ScreenWindow>& All() { return windows; }

    // Opens (or shows again) the window of `hwnd` at its client size. False on failure
    // (reported once on stderr).
    bool Show(HWND hwnd);
    void Hide(HWND hwnd);
    void Resize(HWND hwnd);
    void UpdateTitle(HWND hwnd);
    void UpdateIcon(HWND hwnd);
    void Destroy(HWND hwnd);

    void MarkDirty(HWND hwnd, const RECT& rect);
    bool AnyDirty() const;
    // Copies the changed rectangles into the textures and presents them; the number of
    // windows presented.
    int PresentDirty();

private:
    bool MakeTexture(ScreenWindow& entry, int width, int height);
    std::vector<ScreenWindow> windows;
};
