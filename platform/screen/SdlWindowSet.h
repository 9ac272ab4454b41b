// The SDL windows of the SDL presenter, one per shown top-level window (internal).
//
// A new window's frame is placed by the rules of WindowPlacement.h on the work area of its
// display (_NET_WORKAREA where a window manager sets it, else the screen). An owned window
// that opens again opens where its frame last was, while the program runs (remembered by
// its window class). A window shown without becoming the active window (SW_SHOWNA) leaves
// the keyboard focus where it was: a window manager is asked not to focus it, and without
// one the X focus SDL gives every new window goes back to the active window.
//
// Each entry keeps its window of the top-level window's client size and the rectangles of
// what changed in the back buffer since the last present (RectList). Present copies only
// those into the window's surface and sends only them to the screen
// (SDL_UpdateWindowSurfaceRects, one shared-memory put each on X): no renderer, no texture, no copy
// of the whole window. The window handle is owned.
#pragma once

#include "platform/window/WindowTypes.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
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
    std::vector<RECT> dirty; // what changed since the last present, a few rectangles
    bool iconic = false;
    bool hiddenByProgram = false;
    bool owned = false;
    std::string className; // of the window, for remembering where an owned one was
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
    // Gives the window of `hwnd` the window system's keyboard focus.
    void GiveFocus(HWND hwnd);
    // A main window opens so that a window this wide fits to its right, where there is room.
    void KeepRoomBeside(int width) { roomBeside = width; }

    void MarkDirty(HWND hwnd, const RECT& rect);
    bool AnyDirty() const;
    // Copies the changed rectangles into the window surfaces and presents them; the number
    // of windows presented.
    int PresentDirty();

    // The frame a window manager adds around a window that has none yet to go by, pixels.
    static constexpr RECT kFrameAllowance{8, 32, 8, 8};

private:
    void Remember(const ScreenWindow& entry);
    std::vector<ScreenWindow> windows;
    std::map<std::string, POINT> remembered; // frame corners of owned windows, by class
    int roomBeside = 0;
};
