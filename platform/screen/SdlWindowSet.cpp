#include "platform/screen/SdlWindowSet.h"

#include "platform/gdi/PixelSurface.h"
#include "platform/window/EventSource.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstdio>

namespace {

void ClientSize(HWND hwnd, int& width, int& height) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // SDL refuses empty windows; a zero-sized dialog still gets one pixel.
    width = std::max(1, static_cast<int>(client.right - client.left));
    height = std::max(1, static_cast<int>(client.bottom - client.top));
}

} // namespace

ScreenWindow* SdlWindowSet::Find(HWND hwnd) {
    for (ScreenWindow& entry : windows)
        if (entry.hwnd == hwnd)
            return &entry;
    return nullptr;
}

ScreenWindow* SdlWindowSet::FindSdl(std::uint32_t sdlWindowId) {
    for (ScreenWindow& entry : windows)
        if (entry.window && SDL_GetWindowID(entry.window.get()) == sdlWindowId)
            return &entry;
    return nullptr;
}

ScreenWindow* SdlWindowSet::First() {
    return windows.empty() ? nullptr : &windows.front();
}

bool SdlWindowSet::MakeTexture(ScreenWindow& entry, int width, int height) {
    entry.texture.reset();
    // 0x00BBGGRR pixels are XBGR8888 in SDL's packed notation: no conversion per pixel.
    entry.texture.reset(SDL_CreateTexture(entry.renderer.get(), SDL_PIXELFORMAT_XBGR8888,
                                          SDL_TEXTUREACCESS_STREAMING, width, height));
    entry.width = width;
    entry.height = height;
    if (!entry.texture)
        return false;
    MarkDirty(entry.hwnd, RECT{0, 0, width, height});
    return true;
}

bool SdlWindowSet::Show(HWND hwnd) {
    if (ScreenWindow* entry = Find(hwnd)) {
        entry->hiddenByProgram = false;
        SDL_ShowWindow(entry->window.get());
        MarkDirty(hwnd, RECT{0, 0, entry->width, entry->height});
        return true;
    }
    int width = 0;
    int height = 0;
    ClientSize(hwnd, width, height);
    ScreenWindow entry;
    entry.hwnd = hwnd;
    entry.window.reset(SDL_CreateWindow(GetWindowTextString(hwnd).c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN));
    if (entry.window)
        entry.renderer.reset(SDL_CreateRenderer(entry.window.get(), -1, SDL_RENDERER_SOFTWARE));
    windows.push_back(std::move(entry));
    ScreenWindow& stored = windows.back();
    if (!stored.renderer || !MakeTexture(stored, width, height)) {
        std::fprintf(stderr, "stepper: cannot open a window: %s\n", SDL_GetError());
        windows.pop_back();
        return false;
    }
    UpdateIcon(hwnd);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(stored.window.get(), &x, &y);
    SetTopLevelScreenPosition(hwnd, POINT{x, y});
    return true;
}

void SdlWindowSet::Hide(HWND hwnd) {
    if (ScreenWindow* entry = Find(hwnd)) {
        entry->hiddenByProgram = true;
        SDL_HideWindow(entry->window.get());
    }
}

void SdlWindowSet::Resize(HWND hwnd) {
    ScreenWindow* entry = Find(hwnd);
    if (!entry)
        return;
    int width = 0;
    int height = 0;
    ClientSize(hwnd, width, height);
    if (width == entry->width && height == entry->height)
        return;
    SDL_SetWindowSize(entry->window.get(), width, height);
    if (!MakeTexture(*entry, width, height))
        std::fprintf(stderr, "stepper: cannot resize the window: %s\n", SDL_GetError());
}

void SdlWindowSet::UpdateTitle(HWND hwnd) {
    if (ScreenWindow* entry = Find(hwnd))
        SDL_SetWindowTitle(entry->window.get(), GetWindowTextString(hwnd).c_str());
}

void SdlWindowSet::UpdateIcon(HWND hwnd) {
    ScreenWindow* entry = Find(hwnd);
    if (!entry)
        return;
    HICON icon = reinterpret_cast<HICON>(SendMessage(hwnd, WM_GETICON, ICON_BIG, 0));
    const IconImage* image = icon ? GetIconImage(icon, 32) : nullptr;
    if (!image || !image->colour || image->colour->width < 1 || image->colour->height < 1)
        return;
    const PixelSurface& colour = *image->colour;
    const PixelSurface* mask = image->mask.get();
    SdlHandle<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormat(0, colour.width, colour.height,
                                                                  32, SDL_PIXELFORMAT_ABGR8888));
    if (!surface)
        return;
    for (int y = 0; y < colour.height; ++y) {
        auto* out =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < colour.width; ++x) {
            // A white mask pixel lets the background through: fully transparent.
            bool clear = mask && mask->Contains(x, y) && (mask->Row(y)[x] & 0xFFFFFF) != 0;
            out[x] = (colour.Row(y)[x] & 0xFFFFFF) | (clear ? 0u : 0xFF000000u);
        }
    }
    SDL_SetWindowIcon(entry->window.get(), surface.get());
}

void SdlWindowSet::Destroy(HWND hwnd) {
    auto it = std::find_if(windows.begin(), windows.end(),
                           [hwnd](const ScreenWindow& entry) { return entry.hwnd == hwnd; });
    if (it == windows.end())
        return;
    windows.erase(it);
}

void SdlWindowSet::MarkDirty(HWND hwnd, const RECT& rect) {
    ScreenWindow* entry = Find(hwnd);
    if (!entry)
        return;
    RECT clipped{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                 std::min<LONG>(rect.right, entry->width),
                 std::min<LONG>(rect.bottom, entry->height)};
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom)
        return;
    if (!entry->hasDirty) {
        entry->dirty = clipped;
        entry->hasDirty = true;
        return;
    }
    entry->dirty.left = std::min(entry->dirty.left, clipped.left);
    entry->dirty.top = std::min(entry->dirty.top, clipped.top);
    entry->dirty.right = std::max(entry->dirty.right, clipped.right);
    entry->dirty.bottom = std::max(entry->dirty.bottom, clipped.bottom);
}

bool SdlWindowSet::AnyDirty() const {
    return std::any_of(windows.begin(), windows.end(), [](const ScreenWindow& entry) {
        return entry.hasDirty && !entry.iconic && !entry.hiddenByProgram;
    });
}

int SdlWindowSet::PresentDirty() {
    int presented = 0;
    for (ScreenWindow& entry : windows) {
        if (!entry.hasDirty || entry.iconic || entry.hiddenByProgram)
            continue;
        entry.hasDirty = false;
        const PixelSurface* buffer = GetBackBuffer(entry.hwnd);
        if (!buffer || buffer->width != entry.width || buffer->height != entry.height)
            continue; // a resize is on its way; TopLevelChanged(Resized) brings a new texture
        const RECT& r = entry.dirty;
        SDL_Rect area{static_cast<int>(r.left), static_cast<int>(r.top),
                      static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)};
        const std::uint32_t* first = buffer->Row(area.y) + area.x;
        SDL_UpdateTexture(entry.texture.get(), &area, first, buffer->width * 4);
        SDL_RenderCopy(entry.renderer.get(), entry.texture.get(), nullptr, nullptr);
        SDL_RenderPresent(entry.renderer.get());
        ++presented;
    }
    return presented;
}
