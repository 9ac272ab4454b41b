// The SDL windows of the SDL presenter, one per shown top-level window (internal).
//
// Each entry keeps its window of the top-level window's client size and the bounding
// rectangle of what changed in the back buffer since the last present. Present copies only
// that rectangle into the window's surface and sends only it to the screen
// (SDL_UpdateWindowSurfaceRects): no renderer, no texture, no copy of the whole window. The
// window handle is owned.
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
    SdlHandle<SDL_Window> window; // its surface belongs to it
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
    // Copies the changed rectangles into the window surfaces and presents them; the number
    // of windows presented.
    int PresentDirty();

private:
    std::vector<ScreenWindow> windows;
};
