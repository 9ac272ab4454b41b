/*
 * Keeps one SDL window for each top-level window that has been shown and copies the changed parts
 * of its back buffer to the screen. Show creates the entry, places it and marks all of it dirty;
 * MarkDirty collects rectangles, and PresentDirty takes them, copies their pixels and sends them.
 * Entries are looked up by handle, and a handle without one is passed over quietly. Entry pointers
 * lead into the vector `windows`, so they hold until Show adds an entry or Destroy erases one.
 * Hide and Destroy note where an owned window's frame was, and the next Show for that class reads
 * it.
 */
#include "platform/screen/SdlWindowSet.h"

#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/SafeEcho.h"
#include "platform/gdi/Texts.h"
#include "platform/screen/SdlConnection.h"
#include "platform/screen/WindowPlacement.h"
#include "platform/screen/XResources.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/Presenter.h"
#include "platform/window/RectList.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The lowest and third bytes change places, the second stays and the top byte becomes FF:
// 0x00112233 gives 0xFF332211. The same swap serves in both directions.
std::uint32_t SwapRedBlue(std::uint32_t p) {
    return 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// Eight pixels at a time in the compilers' vector types: the plain loop is not vectorised at
// -O2, and a present to a surface of the other byte order swaps a whole control's worth of
// pixels.
void SwapRedBlueRow(const std::uint32_t* in, std::uint32_t* out, int count) {
    using Pixels = std::uint32_t __attribute__((vector_size(32)));
    // Eight pixels of 4 bytes fill the 32-byte vector; the two numbers have to change together.
    constexpr int kLanes = 8;
    int x = 0;
    // With a count of 19 this handles pixels 0 to 15 in two turns, and the loop below does 16 to
    // 18 singly.
    for (; x + kLanes <= count; x += kLanes) {
        Pixels p;
        // Copied through memcpy because a row plus an offset need not be aligned to 32 bytes,
        // which reading through a vector pointer would assume.
        std::memcpy(&p, in + x, sizeof p);
        const Pixels swapped = 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
        std::memcpy(out + x, &swapped, sizeof swapped);
    }
    for (; x < count; ++x)
        out[x] = SwapRedBlue(in[x]);
}

// Nothing is clipped here: the area has to lie inside both surfaces, and it is read and written at
// the same coordinates.
void CopyArea(const PixelSurface& from, const SDL_Rect& area, SDL_Surface& to) {
    const std::uint32_t* source = from.Row(area.y) + area.x;
    // The pitch counts bytes and can exceed the width of a row, so the target is stepped in bytes;
    // the source is stepped in whole pixels, `from.width` to a row.
    auto* target = static_cast<std::uint8_t*>(to.pixels) +
                   static_cast<std::ptrdiff_t>(area.y) * to.pitch +
                   static_cast<std::ptrdiff_t>(area.x) * to.format->BytesPerPixel;
    const Uint32 format = to.format->format;
    // The back buffer is XRGB8888, as X's 24-bit visuals are: rows are copied as they are.
    if (format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888) {
        for (int y = 0; y < area.h; ++y)
            std::memcpy(target + static_cast<std::ptrdiff_t>(y) * to.pitch,
                        source + static_cast<std::ptrdiff_t>(y) * from.width,
                        static_cast<std::size_t>(area.w) * 4);
        return;
    }
    if (format == SDL_PIXELFORMAT_XBGR8888 || format == SDL_PIXELFORMAT_ABGR8888) {
        for (int y = 0; y < area.h; ++y)
            SwapRedBlueRow(source + static_cast<std::ptrdiff_t>(y) * from.width,
                           reinterpret_cast<std::uint32_t*>(
                               target + static_cast<std::ptrdiff_t>(y) * to.pitch),
                           area.w);
        return;
    }
    // Any other layout, such as 16-bit pixels, goes through SDL's general converter.
    SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_XRGB8888, source, from.width * 4, format,
                      target, to.pitch);
}

void ClientSize(HWND hwnd, int& width, int& height) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // SDL refuses empty windows; a zero-sized dialog still gets one pixel.
    width = std::max(1, static_cast<int>(client.right - client.left));
    height = std::max(1, static_cast<int>(client.bottom - client.top));
}

// Pixels between an owner's frame and an owned one, and between a main window and the room kept
// beside it.
constexpr int kGap = 8;

// The work area of a display: what SDL reads of _NET_WORKAREA, else the whole display.
RECT WorkArea(int display) {
    SDL_Rect bounds{0, 0, 0, 0};
    // SDL reports an unknown display as a negative index; the first display stands in for it.
    display = std::max(display, 0);
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        SDL_GetDisplayBounds(display, &bounds);
    return RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

// The widths of the frame around a shown window (left, top, right, bottom); none without a
// window manager.
RECT BordersOf(SDL_Window* window) {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // SDL hands the widths over as top, left, bottom, right, while a RECT starts with left.
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        return RECT{0, 0, 0, 0};
    return RECT{left, top, right, bottom};
}

// SDL's position is the corner of the client area, so the borders are added outwards: a 300 by 200
// window at 100,100 with borders 8, 32, 8, 8 has the frame 92, 68, 408, 308.
RECT FrameOf(const ScreenWindow& entry, const RECT& borders) {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(entry.window.get(), &x, &y);
    return RECT{x - borders.left, y - borders.top, x + entry.width + borders.right,
                y + entry.height + borders.bottom};
}

SIZE FrameSize(int width, int height, const RECT& borders) {
    return SIZE{width + borders.left + borders.right, height + borders.top + borders.bottom};
}

} // namespace

// Hidden and iconic entries are found too; callers that need a visible window test the flags
// themselves.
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

// Show appends and Destroy keeps the order of the rest, so this is the oldest entry still there.
ScreenWindow* SdlWindowSet::First() {
    return windows.empty() ? nullptr : &windows.front();
}

bool SdlWindowSet::Show(HWND hwnd) {
    // A window that already has an entry keeps its SDL window and is not placed again. All of it
    // is marked, so the next present sends the whole picture and not just what changed while it
    // was hidden.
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
    entry.className = GetClassNameString(hwnd);
    // This points into `windows`, and the push_back below may move the entries, so it must not be
    // used after that.
    const ScreenWindow* owner = Find(GetWindow(hwnd, GW_OWNER));
    entry.owned = owner != nullptr;
    SDL_Window* ownerWindow = owner ? owner->window.get() : nullptr;
    const bool managed = owner ? WindowManagerRunsFor(ownerWindow) : WindowManagerRuns();
    // The new frame is taken to be like the owner's, or the allowance.
    const RECT borders =
        owner ? BordersOf(ownerWindow) : (managed ? kFrameAllowance : RECT{0, 0, 0, 0});
    const RECT area = WorkArea(owner ? SDL_GetWindowDisplayIndex(ownerWindow) : 0);
    // With the allowance, a 640 by 480 client area is planned as a frame of 656 by 520.
    const SIZE frame = FrameSize(width, height, borders);
    // Just the corner is remembered; it is combined with the present size and pulled inside the
    // work area, as either may have changed since. Without a remembered corner an owned window
    // goes beside its owner, and one without an owner follows the main window's rule.
    const auto was = entry.owned ? remembered.find(entry.className) : remembered.end();
    RECT placed{};
    if (was != remembered.end())
        placed = KeepInside(area, RECT{was->second.x, was->second.y, was->second.x + frame.cx,
                                       was->second.y + frame.cy});
    else if (owner)
        placed = PlaceOwnedFrame(area, FrameOf(*owner, borders), frame, kGap);
    else
        placed = PlaceMainFrame(
            area, frame, roomBeside > 0 ? roomBeside + borders.left + borders.right : 0, kGap);
    // A window manager puts a new frame's corner where the window asks to be; without one
    // the window itself goes there.
    const POINT at = managed ? POINT{placed.left, placed.top}
                             : POINT{placed.left + borders.left, placed.top + borders.top};
    const HWND active = GetActiveWindow();
    // Created hidden, so that the request not to focus it can be made before it is mapped.
    entry.window.reset(SDL_CreateWindow(GetWindowTextString(hwnd).c_str(), at.x, at.y, width,
                                        height, SDL_WINDOW_HIDDEN));
    entry.width = width;
    entry.height = height;
    windows.push_back(std::move(entry));
    ScreenWindow& stored = windows.back();
    // The surface is asked for now so that a window that cannot be drawn into fails here. Dropping
    // the entry also destroys its SDL window, and a later Show starts afresh.
    if (!stored.window || !SDL_GetWindowSurface(stored.window.get())) {
        std::fprintf(stderr, "stepper: %s\n",
                     OutputText("cannot open a window: %s", {SafeEcho(SDL_GetError())}).c_str());
        windows.pop_back();
        return false;
    }
    if (active != hwnd)
        AskNoFocusWhenMapped(stored.window.get());
    SDL_ShowWindow(stored.window.get());
    // Without a window manager SDL has given the new window the X focus.
    GiveFocus(active);
    if (managed) {
        // Now that the frame is known: inside the work area, whatever the allowance was.
        const RECT actual = BordersOf(stored.window.get());
        // The requested corner is kept and the size worked out again from the real borders. If the
        // title bar is 40 high and not 32, a frame that ended at the bottom edge moves up by 8,
        // where there is room. SDL is then given the client corner, hence the added borders.
        const RECT inside = KeepInside(
            area, RECT{placed.left, placed.top, placed.left + width + actual.left + actual.right,
                       placed.top + height + actual.top + actual.bottom});
        if (inside.left != placed.left || inside.top != placed.top)
            SDL_SetWindowPosition(stored.window.get(), inside.left + actual.left,
                                  inside.top + actual.top);
    }
    MarkDirty(hwnd, RECT{0, 0, width, height});
    UpdateIcon(hwnd);
    // The position is read back because the window layer is told the client corner, whereas
    // `placed` is the corner of the frame.
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(stored.window.get(), &x, &y);
    SetTopLevelScreenPosition(hwnd, POINT{x, y});
    return true;
}

void SdlWindowSet::GiveFocus(HWND hwnd) {
    ScreenWindow* entry = Find(hwnd);
    // Show passes the active window, which may be none or have no entry; the focus then stays
    // where it is.
    if (!entry || entry->iconic || entry->hiddenByProgram)
        return;
    SDL_Window* window = entry->window.get();
    // Within the program the focus is set directly, as without a window manager; a window
    // manager that holds the focus elsewhere (or a window not yet viewable) is asked instead.
    const bool ours = SDL_GetKeyboardFocus() != nullptr;
    if ((ours || !WindowManagerRunsFor(window)) && GiveXInputFocus(window))
        return;
    // Also reached when setting the focus directly did not work.
    SDL_RaiseWindow(window);
}

void SdlWindowSet::Remember(const ScreenWindow& entry) {
    if (!entry.owned || !entry.window)
        return;
    const RECT frame = FrameOf(entry, BordersOf(entry.window.get()));
    // Windows of one class share a single place, so the one hidden or destroyed last decides it.
    remembered[entry.className] = POINT{frame.left, frame.top};
}

void SdlWindowSet::Hide(HWND hwnd) {
    if (ScreenWindow* entry = Find(hwnd)) {
        // Comes before hiding, while the window still has a frame to measure.
        Remember(*entry);
        // The entry stays and MarkDirty goes on collecting for it; PresentDirty passes it over
        // until Show clears this flag.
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
    // Set before MarkDirty, which clips to these values; with the old ones the newly gained area
    // would be cut off.
    entry->width = width;
    entry->height = height;
    // The old surface is gone with the old size; the next present asks for the new one.
    MarkDirty(hwnd, RECT{0, 0, width, height});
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
    // Without a usable picture the window keeps the icon it has.
    if (!image || !image->colour || image->colour->width < 1 || image->colour->height < 1)
        return;
    const PixelSurface& colour = *image->colour;
    const PixelSurface* mask = image->mask.get();
    SdlHandle<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormat(0, colour.width, colour.height,
                                                                  32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return;
    for (int y = 0; y < colour.height; ++y) {
        auto* out =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * surface->pitch);
        // Pixels outside the mask, or all of them when there is no mask, come out opaque.
        for (int x = 0; x < colour.width; ++x) {
            // A white mask pixel lets the background through: fully transparent.
            bool clear = mask && mask->Contains(x, y) && (mask->Row(y)[x] & 0xFFFFFF) != 0;
            // The colour's own top byte is dropped: 0x00123456 becomes 0xFF123456 where opaque and
            // stays 0x00123456 where clear.
            out[x] = (colour.Row(y)[x] & 0xFFFFFF) | (clear ? 0u : 0xFF000000u);
        }
    }
    // SDL makes its own copy of the picture, so the surface can be freed on return.
    SDL_SetWindowIcon(entry->window.get(), surface.get());
}

void SdlWindowSet::Destroy(HWND hwnd) {
    auto it = std::find_if(windows.begin(), windows.end(),
                           [hwnd](const ScreenWindow& entry) { return entry.hwnd == hwnd; });
    if (it == windows.end())
        return;
    // The position has to be read before erase, which destroys the SDL window and shifts the later
    // entries down.
    Remember(*it);
    windows.erase(it);
}

void SdlWindowSet::MarkDirty(HWND hwnd, const RECT& rect) {
    ScreenWindow* entry = Find(hwnd);
    if (!entry)
        return;
    // In a window 300 wide, a rectangle from -10 to 400 is cut to 0 to 300.
    RECT clipped{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                 std::min<LONG>(rect.right, entry->width),
                 std::min<LONG>(rect.bottom, entry->height)};
    AddToRectList(entry->dirty, clipped);
}

// The same test as in PresentDirty; if the two differed, this could report work that PresentDirty
// never takes up.
bool SdlWindowSet::AnyDirty() const {
    return std::any_of(windows.begin(), windows.end(), [](const ScreenWindow& entry) {
        return !entry.dirty.empty() && !entry.iconic && !entry.hiddenByProgram;
    });
}

int SdlWindowSet::PresentDirty() {
    int presented = 0;
    for (ScreenWindow& entry : windows) {
        // A hidden or iconic window keeps its rectangles for when it can be seen again.
        if (entry.dirty.empty() || entry.iconic || entry.hiddenByProgram)
            continue;
        std::vector<RECT> dirty;
        // The list is taken before the checks below, so an entry given up there needs a new
        // MarkDirty to be tried again.
        dirty.swap(entry.dirty);
        const PixelSurface* buffer = GetBackBuffer(entry.hwnd);
        if (!buffer || buffer->width != entry.width || buffer->height != entry.height)
            continue; // a resize is on its way; TopLevelChanged(Resized) follows
        // Asked for at each present, since a resize makes the earlier surface invalid.
        SDL_Surface* surface = SDL_GetWindowSurface(entry.window.get());
        if (!surface || surface->w < entry.width || surface->h < entry.height) {
            // One flag for all windows, so a failure that repeats with every present prints a
            // single line.
            static bool told = false;
            if (!surface && !told)
                std::fprintf(
                    stderr, "stepper: %s\n",
                    OutputText("cannot draw into the window: %s", {SafeEcho(SDL_GetError())})
                        .c_str());
            told = told || !surface;
            continue;
        }
        // A RECT holds edges and an SDL_Rect a size: 10, 20, 110, 70 becomes 10, 20, 100, 50.
        std::vector<SDL_Rect> areas;
        areas.reserve(dirty.size());
        for (const RECT& r : dirty)
            areas.push_back(SDL_Rect{static_cast<int>(r.left), static_cast<int>(r.top),
                                     static_cast<int>(r.right - r.left),
                                     static_cast<int>(r.bottom - r.top)});
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
            continue;
        for (const SDL_Rect& area : areas)
            CopyArea(*buffer, area, *surface);
        // Unlocked before the update, as SDL wants no locked surface there.
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurfaceRects(entry.window.get(), areas.data(),
                                     static_cast<int>(areas.size()));
        ++presented;
    }
    return presented;
}
