#include "platform/screen/CanvasPresenter.h"

#include "platform/gdi/PixelSurface.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"

#include <algorithm>

CanvasPresenter::CanvasPresenter(CanvasHost& pageHost, VirtualClock& windowClock)
    : host(pageHost), clock(windowClock), hostStartNs(pageHost.RealNow() - windowClock.Now()),
      frameTimeNs(windowClock.Now()) {}

void CanvasPresenter::SetIdleHook(IdleHook hook) {
    idleHook = std::move(hook);
}

HWND CanvasPresenter::TopLevel() const {
    return shown.Last();
}

bool CanvasPresenter::TakeInput() {
    bool any = false;
    InputEvent event;
    while (host.NextInput(event)) {
        // Input that comes while no window is shown has nowhere to go.
        if (!TopLevel())
            continue;
        event.window = TopLevel();
        PostInput(event);
        any = true;
    }
    if (any)
        idleHookRan = false;
    return any;
}

void CanvasPresenter::WaitEvents(std::int64_t deadlineNs) {
    if (TakeInput() || deadlineNs <= clock.Now())
        return;
    if (idleHook && !idleHookRan) {
        // The hook may stop a timer: the caller looks at its deadlines again.
        idleHookRan = true;
        idleHook(*this);
        return;
    }
    if (deadlineNs <= frameTimeNs) {
        clock.AdvanceTo(deadlineNs);
        idleHookRan = false;
        return;
    }
    PresentIfChanged();
    const std::int64_t frameNs = host.WaitFrame() - hostStartNs;
    ++frames;
    frameTimeNs = std::max(frameTimeNs, frameNs);
    if (frameTimeNs - clock.Now() > kMaxCatchUpNs)
        clock.AdvanceTo(frameTimeNs - kMaxCatchUpNs);
    idleHookRan = false;
    TakeInput();
}

std::int64_t CanvasPresenter::NextDeadlineNs(const PendingWork& pending) {
    if (pending.paintOf == nullptr)
        return pending.timerNs;
    // A paint before the frame's last tick would never be seen.
    return frameTimeNs;
}

void CanvasPresenter::PresentIfChanged() {
    HWND top = TopLevel();
    const PixelSurface* buffer = top ? GetBackBuffer(top) : nullptr;
    if (!changed || !buffer || buffer->width <= 0 || buffer->height <= 0)
        return;
    changed = false;
    const std::size_t count = buffer->pixels.size();
    rgba.resize(count * 4);
    // Pixels are 0x00RRGGBB (blue first in memory); the page wants red first.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t pixel = buffer->pixels[i];
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(pixel >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixel);
        rgba[i * 4 + 3] = 0xFF;
    }
    host.Present(rgba.data(), buffer->width, buffer->height);
    if (presents++ == 0)
        firstPresentNs = host.RealNow();
}

void CanvasPresenter::BackBufferChanged(HWND topLevel, const RECT&) {
    if (topLevel == TopLevel())
        changed = true;
}

void CanvasPresenter::TopLevelChanged(HWND topLevel, TopLevelChange change) {
    const HWND before = TopLevel();
    shown.Apply(topLevel, change);
    switch (change) {
    case TopLevelChange::Resized:
        changed = changed || topLevel == TopLevel();
        break;
    case TopLevelChange::TextChanged:
        if (topLevel == TopLevel())
            host.SetTitle(GetWindowTextString(topLevel));
        break;
    default:
        break;
    }
    if (TopLevel() != before && TopLevel()) {
        host.SetTitle(GetWindowTextString(TopLevel()));
        changed = true;
    }
}

void CanvasPresenter::SetCursorShape(int standardCursorId) {
    host.SetCursor(standardCursorId);
}

void CanvasPresenter::WarpPointer(POINT) {}
