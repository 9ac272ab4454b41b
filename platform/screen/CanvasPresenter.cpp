/*
 * Turns window changes into canvas pictures, and page input and frames into window events and
 * clock time. The change callbacks mostly just record: a place for each window, and either the
 * whole flag or a list of changed rectangles. WaitEvents drives the rest and returns as soon as
 * one step gives the caller something to do, so it has to be called in a loop. Only when input,
 * idle hook and due deadlines are used up does it present the picture and suspend until the next
 * frame.
 */
#include "platform/screen/CanvasPresenter.h"

#include "platform/gdi/PixelSurface.h"
#include "platform/window/Paint.h"
#include "platform/window/RectList.h"
#include "platform/window/WaitSource.h"
#include "platform/window/Window.h"

#include <algorithm>

// The offset between both clocks is fixed here: with the page at 5000 ms and the window clock at
// 200 ms it is 4800 ms, so a frame at 5016 ms is window time 216 ms.
CanvasPresenter::CanvasPresenter(CanvasHost& pageHost, VirtualClock& windowClock)
    : host(pageHost), clock(windowClock), hostStartNs(pageHost.RealNow() - windowClock.Now()),
      frameTimeNs(windowClock.Now()) {}

void CanvasPresenter::SetIdleHook(IdleHook hook) {
    // idleHookRan stays as it is: if the old hook has just run, the new one waits for the next
    // input, tick or frame.
    idleHook = std::move(hook);
}

HWND CanvasPresenter::TopLevel() const {
    return shown.Last();
}

HWND CanvasPresenter::MainWindow() const {
    return shown.Empty() ? nullptr : shown.All().front();
}

// The size comes from the back buffer, so the rectangle covers exactly the pixels Pack can read.
// On false, rect is left untouched.
bool CanvasPresenter::WindowRect(HWND topLevel, RECT& rect) const {
    const auto found = positions.find(topLevel);
    const PixelSurface* buffer = GetBackBuffer(topLevel);
    if (found == positions.end() || buffer == nullptr)
        return false;
    rect = RECT{found->second.x, found->second.y, found->second.x + buffer->width,
                found->second.y + buffer->height};
    return true;
}

// Searches from the window shown last, so the uppermost one wins. Right and bottom edges are
// exclusive, so windows that touch never share a point.
HWND CanvasPresenter::WindowAt(POINT canvasPoint) const {
    const std::vector<HWND>& all = shown.All();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        RECT rect{};
        if (WindowRect(*it, rect) && canvasPoint.x >= rect.left && canvasPoint.x < rect.right &&
            canvasPoint.y >= rect.top && canvasPoint.y < rect.bottom)
            return *it;
    }
    return TopLevel();
}

void CanvasPresenter::Place(HWND topLevel) {
    POINT at{0, 0};
    const PixelSurface* buffer = GetBackBuffer(topLevel);
    const int width = buffer ? buffer->width : 0;
    const int height = buffer ? buffer->height : 0;
    // An owner from 0 to 800 and a box 300 wide give (0 + 800 - 300) / 2 = 250. A box 1000 wide
    // would give -100, which is raised to 0 so that its top-left corner stays on the canvas.
    const auto centredOver = [&](const RECT& under) {
        return POINT{std::max<LONG>(0, (under.left + under.right - width) / 2),
                     std::max<LONG>(0, (under.top + under.bottom - height) / 2)};
    };
    const bool dialogBox = (GetWindowLongPtr(topLevel, GWL_STYLE) & DS_MODALFRAME) != 0;
    RECT ownerRect{};
    RECT keyboardRect{};
    // Fails for a missing owner and for one that is not on the canvas; both cases fall through to
    // the keyboard's window.
    if (WindowRect(GetWindow(topLevel, GW_OWNER), ownerRect)) {
        at = dialogBox ? centredOver(ownerRect)
                       : POINT{ownerRect.right + kOwnedGapPx, ownerRect.top};
    } else if (keyboardTop != topLevel && WindowRect(keyboardTop, keyboardRect)) {
        at = centredOver(keyboardRect);
    }
    positions[topLevel] = at;
    SetTopLevelScreenPosition(topLevel, at);
}

// Empties the host's queue, posting each event to the window under its point; true when at least
// one was posted.
bool CanvasPresenter::TakeInput() {
    bool any = false;
    InputEvent event;
    while (host.NextInput(event)) {
        // Input that comes while no window is shown has nowhere to go.
        if (!TopLevel())
            continue;
        const POINT canvasPoint = event.point;
        event.window = WindowAt(canvasPoint);
        // From canvas to client coordinates: with the window's origin at (308, 0), canvas point
        // (350, 40) becomes (42, 40).
        const POINT origin = positions[event.window];
        event.point = POINT{canvasPoint.x - origin.x, canvasPoint.y - origin.y};
        PostInput(event);
        any = true;
    }
    if (any)
        idleHookRan = false;
    return any;
}

void CanvasPresenter::WaitEvents(std::int64_t deadlineNs) {
    // Only a window with a place on the canvas is remembered; otherwise the earlier one stays, for
    // Place to centre over.
    if (const HWND focus = GetFocus(); focus != nullptr && positions.count(GetTopLevel(focus)))
        keyboardTop = GetTopLevel(focus);
    // The page's other requests (the accessibility mirror's) have no descriptor to wait on.
    if (WaitSource* source = GetWaitSource()) {
        // Dispatch runs whatever Prepare returns or writes to wakeNs, so a source has to find its
        // work without descriptors.
        std::int64_t wakeNs = kNoDeadline;
        source->Prepare(nullptr, 0, &wakeNs);
        source->Dispatch(nullptr, 0);
    }
    // Input is taken first, even when the deadline has already passed.
    if (TakeInput() || deadlineNs <= clock.Now())
        return;
    if (idleHook && !idleHookRan) {
        // The hook may stop a timer: the caller looks at its deadlines again.
        idleHookRan = true;
        // The flag is set before the call, so a hook that itself waits does not start itself
        // again.
        idleHook(*this);
        return;
    }
    // Deadlines inside the current frame cost no real waiting. With the clock at 200 ms and the
    // frame at 216 ms, a 2 ms timer gets 202, 204 and so on up to 216 from successive calls; 218
    // needs the next frame.
    if (deadlineNs <= frameTimeNs) {
        clock.AdvanceTo(deadlineNs);
        idleHookRan = false;
        return;
    }
    PresentIfChanged();
    const std::int64_t frameNs = host.WaitFrame() - hostStartNs;
    ++frames;
    // The frame time never runs backwards, even if the host reports an earlier frame.
    frameTimeNs = std::max(frameTimeNs, frameNs);
    // With the clock at 2 s and the frame at 10 s, the clock jumps to 9 s and the ticks of the
    // last second are still handed out.
    if (frameTimeNs - clock.Now() > kMaxCatchUpNs)
        clock.AdvanceTo(frameTimeNs - kMaxCatchUpNs);
    idleHookRan = false;
    // Posts what the page queued during the suspension before the caller turns to its timers
    // again.
    TakeInput();
}

std::int64_t CanvasPresenter::NextDeadlineNs(const PendingWork& pending) {
    if (pending.paintOf == nullptr)
        return pending.timerNs;
    // A paint before the frame's last tick would never be seen.
    return frameTimeNs;
}

void CanvasPresenter::PresentIfChanged() {
    // With no window shown the canvas keeps its last picture, and the recorded changes wait.
    if ((!whole && changes.empty()) || shown.Empty())
        return;
    int width = 0;
    int height = 0;
    for (HWND window : shown.All()) {
        RECT rect{};
        if (WindowRect(window, rect)) {
            width = std::max<int>(width, rect.right);
            height = std::max<int>(height, rect.bottom);
        }
    }
    // No shown window has a usable buffer yet; whole stays set so that the first real picture is
    // complete.
    if (width <= 0 || height <= 0) {
        whole = true;
        changes.clear();
        return;
    }
    // The canvas width is also the row length of rgba, so a new size makes the old copy useless.
    if (width != canvasWidth || height != canvasHeight) {
        whole = true;
        canvasWidth = width;
        canvasHeight = height;
    }
    std::vector<RECT> put;
    if (whole) {
        rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
        put.push_back(RECT{0, 0, width, height});
    } else {
        // Clipping keeps Pack inside rgba, and empty rectangles are dropped.
        for (const RECT& r : changes) {
            const RECT on{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0),
                          std::min<LONG>(r.right, width), std::min<LONG>(r.bottom, height)};
            if (on.right > on.left && on.bottom > on.top)
                put.push_back(on);
        }
    }
    whole = false;
    changes.clear();
    if (put.empty())
        return;
    for (const RECT& area : put) {
        Pack(area);
        pixelsPut += static_cast<std::int64_t>(area.right - area.left) * (area.bottom - area.top);
    }
    rectsPut += static_cast<std::int64_t>(put.size());
    host.Present(rgba.data(), width, height, put.data(), static_cast<int>(put.size()));
    if (presents++ == 0)
        firstPresentNs = host.RealNow();
}

// The area must lie inside the canvas, and rgba must already have its size. It is cleared first,
// then each window's overlap is copied, later windows over earlier ones.
void CanvasPresenter::Pack(const RECT& area) {
    const auto span = [&](LONG left, LONG y) {
        return &rgba[(static_cast<std::size_t>(y) * canvasWidth + left) * 4];
    };
    // Transparent where no window lies; the windows in the order they were shown.
    for (LONG y = area.top; y < area.bottom; ++y)
        std::fill_n(span(area.left, y), static_cast<std::size_t>(area.right - area.left) * 4, 0);
    for (HWND window : shown.All()) {
        RECT rect{};
        const PixelSurface* buffer = GetBackBuffer(window);
        if (!WindowRect(window, rect) || buffer == nullptr)
            continue;
        const LONG left = std::max(area.left, rect.left);
        const LONG right = std::min(area.right, rect.right);
        for (LONG y = std::max(area.top, rect.top); y < std::min(area.bottom, rect.bottom); ++y) {
            const std::uint32_t* in =
                buffer->Row(static_cast<int>(y - rect.top)) + (left - rect.left);
            std::uint8_t* out = span(left, y);
            // Pixels are 0x00RRGGBB (blue first in memory); the page wants red first.
            for (LONG x = left; x < right; ++x, ++in, out += 4) {
                // For example, 0x00336699 is written as the bytes 33 66 99 FF.
                const std::uint32_t pixel = *in;
                out[0] = static_cast<std::uint8_t>(pixel >> 16);
                out[1] = static_cast<std::uint8_t>(pixel >> 8);
                out[2] = static_cast<std::uint8_t>(pixel);
                out[3] = 0xFF;
            }
        }
    }
}

void CanvasPresenter::BackBufferChanged(HWND topLevel, const RECT& dirty) {
    RECT rect{};
    // Once everything is to be packed, single rectangles add nothing.
    if (whole || !WindowRect(topLevel, rect))
        return;
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    // Clamped to the window before it is shifted, so a paint reaching past the edge does not mark
    // its neighbours: at origin 308, a span from -5 to 50 becomes 308 to 358.
    const RECT on{rect.left + std::clamp<LONG>(dirty.left, 0, width),
                  rect.top + std::clamp<LONG>(dirty.top, 0, height),
                  rect.left + std::clamp<LONG>(dirty.right, 0, width),
                  rect.top + std::clamp<LONG>(dirty.bottom, 0, height)};
    AddToRectList(changes, on);
}

void CanvasPresenter::TopLevelChanged(HWND topLevel, TopLevelChange change) {
    // The main window and wasShown are read before Apply alters the list, since the code below
    // compares old with new.
    const HWND main = MainWindow();
    const bool wasShown = positions.count(topLevel) != 0;
    shown.Apply(topLevel, change);
    switch (change) {
    case TopLevelChange::Shown:
        // A window that already has a place keeps it when shown again.
        if (!wasShown)
            Place(topLevel);
        whole = true;
        break;
    case TopLevelChange::Hidden:
    case TopLevelChange::Destroyed:
        // Forgetting the place means the window is placed anew if it is shown later.
        positions.erase(topLevel);
        if (keyboardTop == topLevel)
            keyboardTop = nullptr;
        // A window that was not on the canvas left no pixels to clear.
        whole = whole || wasShown;
        break;
    case TopLevelChange::Resized:
        whole = whole || wasShown;
        break;
    case TopLevelChange::TextChanged:
        if (topLevel == main)
            host.SetTitle(GetWindowTextString(topLevel));
        break;
    default:
        break;
    }
    // When the main window goes, the next oldest one gives the page its title; if none is left,
    // the title stays.
    if (MainWindow() != main && MainWindow())
        host.SetTitle(GetWindowTextString(MainWindow()));
}

void CanvasPresenter::SetCursorShape(int standardCursorId) {
    host.SetCursor(standardCursorId);
}

void CanvasPresenter::WarpPointer(POINT) {}
