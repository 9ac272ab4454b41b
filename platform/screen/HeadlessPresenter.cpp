#include "platform/screen/HeadlessPresenter.h"

#include "platform/gdi/Png.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstdio>

HeadlessPresenter::HeadlessPresenter(VirtualClock& clockToMove) : clock(clockToMove) {}

void HeadlessPresenter::Inject(const InputEvent& event) {
    pending.push_back(event);
}

void HeadlessPresenter::SetIdleHook(IdleHook hook) {
    idleHook = std::move(hook);
}

void HeadlessPresenter::ApplyIconicRequests() {
    std::vector<std::pair<HWND, bool>> requests;
    requests.swap(iconicRequests);
    for (const auto& [hwnd, iconic] : requests)
        if (IsWindow(hwnd))
            SetTopLevelIconic(hwnd, iconic);
}

void HeadlessPresenter::EndIdleRun() {
    // The first time: the close box of every shown window; if the program still waits for
    // input after that, nothing will ever come, so the loop is ended.
    if (idleEnds++ == 0 && !shown.Empty()) {
        std::fprintf(stderr, "headless: waiting for input that will never come; closing\n");
        for (HWND hwnd : shown.All()) {
            InputEvent close;
            close.kind = InputKind::Close;
            close.window = hwnd;
            pending.push_back(close);
        }
        return;
    }
    PostQuitMessage(1);
}

void HeadlessPresenter::WaitEvents(std::int64_t deadlineNs) {
    ApplyIconicRequests();
    if (pending.empty() && deadlineNs > clock.Now() && idleHook)
        idleHook(*this, deadlineNs);
    if (!pending.empty()) {
        std::vector<InputEvent> events;
        events.swap(pending);
        for (const InputEvent& event : events)
            PostInput(event);
        return;
    }
    if (deadlineNs <= clock.Now())
        return;
    if (deadlineNs == kNoDeadline) {
        EndIdleRun();
        if (!pending.empty())
            WaitEvents(clock.Now());
        return;
    }
    clock.AdvanceTo(deadlineNs);
}

void HeadlessPresenter::BackBufferChanged(HWND, const RECT& dirty) {
    ++changes;
    lastChange = dirty;
}

void HeadlessPresenter::TopLevelChanged(HWND topLevel, TopLevelChange change) {
    shown.Apply(topLevel, change);
    switch (change) {
    case TopLevelChange::MinimizeRequested:
        iconicRequests.emplace_back(topLevel, true);
        break;
    case TopLevelChange::RestoreRequested:
        iconicRequests.emplace_back(topLevel, false);
        break;
    default:
        break;
    }
}

void HeadlessPresenter::SetCursorShape(int standardCursorId) {
    cursorShape = standardCursorId;
}

void HeadlessPresenter::WarpPointer(POINT screenPoint) {
    lastWarp = screenPoint;
    ++warps;
}

HWND HeadlessPresenter::TopLevel() const {
    return shown.Last();
}

bool HeadlessPresenter::WriteScreenshot(HWND topLevel, const std::string& path,
                                        std::string& error) const {
    error.clear();
    const PixelSurface* buffer = GetBackBuffer(topLevel);
    if (!buffer) {
        error = "no window to take a picture of";
        return false;
    }
    return WritePng(*buffer, path, error);
}
