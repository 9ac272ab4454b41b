/*
 * Input and iconic requests are queued as they arrive and take effect inside WaitEvents, which the
 * message loop has to keep calling. A wait first answers the iconic requests and copies changed
 * rectangles to the kept pictures, then gives the idle hook its chance to add input. After that it
 * posts what is pending, returns at once for a deadline already due, ends an idle run, or moves
 * the clock. Window changes feed the list of shown windows directly, and that list decides who
 * gets a Close when the run has to end.
 */
#include "platform/screen/HeadlessPresenter.h"

#include "platform/gdi/Png.h"
#include "platform/gdi/Texts.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/RectList.h"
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

// The list is swapped out before the walk, so a request made while these are applied lands in the
// emptied member and waits for the next call instead of growing the vector being iterated.
// IsWindow drops requests whose window has gone since.
void HeadlessPresenter::ApplyIconicRequests() {
    std::vector<std::pair<HWND, bool>> requests;
    requests.swap(iconicRequests);
    for (const auto& [hwnd, iconic] : requests)
        if (IsWindow(hwnd))
            SetTopLevelIconic(hwnd, iconic);
}

// idleEnds counts over the presenter's whole life and is not reset by later input, so the Close
// round happens at most once. With no window shown, even the first call goes straight to
// PostQuitMessage.
void HeadlessPresenter::EndIdleRun() {
    // The first time: the close box of every shown window; if the program still waits for
    // input after that, nothing will ever come, so the loop is ended.
    if (idleEnds++ == 0 && !shown.Empty()) {
        std::fprintf(stderr, "headless: %s\n",
                     OutputText("waiting for input that will never come; closing").c_str());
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

void HeadlessPresenter::Present() {
    for (auto& [hwnd, screen] : screens) {
        const PixelSurface* buffer = GetBackBuffer(hwnd);
        // A skipped window keeps its pending rectangles and its whole flag, so what changed while
        // it was iconic or invisible is sent once it can be seen again.
        if (!buffer || IsIconic(hwnd) || !IsWindowVisible(hwnd))
            continue;
        // A picture of a new size holds none of the old pixels, so single rectangles would leave
        // gaps: the whole buffer has to be sent.
        if (screen.picture.width != buffer->width || screen.picture.height != buffer->height) {
            screen.picture = PixelSurface(buffer->width, buffer->height);
            screen.whole = true;
        }
        if (screen.whole) {
            screen.pending.assign(1, RECT{0, 0, buffer->width, buffer->height});
            screen.whole = false;
        }
        if (screen.pending.empty())
            continue;
        for (const RECT& r : screen.pending) {
            // Reported rectangles may reach past the buffer, so they are cut to it before rows are
            // addressed. In a buffer 100 wide and high, {-5, 10, 30, 20} becomes {0, 10, 30, 20}
            // and adds 30 * 10 = 300 to sentPixels.
            const RECT cut{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0),
                           std::min<LONG>(r.right, buffer->width),
                           std::min<LONG>(r.bottom, buffer->height)};
            for (LONG y = cut.top; y < cut.bottom; ++y)
                std::copy(buffer->Row(y) + cut.left, buffer->Row(y) + cut.right,
                          screen.picture.Row(y) + cut.left);
            if (cut.right > cut.left && cut.bottom > cut.top)
                sentPixels += static_cast<long long>(cut.right - cut.left) * (cut.bottom - cut.top);
        }
        // When several windows send in one wait, lastSent ends up with the list of the last one in
        // map order; a wait that sends nothing leaves it as it was.
        lastSent.swap(screen.pending);
        screen.pending.clear();
    }
}

// The pointer leads into the map entry, so it must not be kept past the window's hiding or
// destruction, which erases the entry. Width 0 marks an entry that exists but has not been
// presented.
const PixelSurface* HeadlessPresenter::Screen(HWND topLevel) const {
    const auto it = screens.find(topLevel);
    return it == screens.end() || it->second.picture.width == 0 ? nullptr : &it->second.picture;
}

void HeadlessPresenter::WaitEvents(std::int64_t deadlineNs) {
    // Iconic requests go first because Present skips iconic windows: one restored here is copied
    // in this same wait.
    ApplyIconicRequests();
    if (keepScreen)
        Present();
    if (pending.empty() && deadlineNs > clock.Now() && idleHook)
        idleHook(*this, deadlineNs);
    // Posting input returns without touching the clock, so input costs no virtual time. The swap
    // keeps events injected during posting for the next wait.
    if (!pending.empty()) {
        std::vector<InputEvent> events;
        events.swap(pending);
        for (const InputEvent& event : events)
            PostInput(event);
        return;
    }
    if (deadlineNs <= clock.Now())
        return;
    // This test must stay ahead of AdvanceTo, or the clock would jump to the marker value. The
    // nested call passes the present time, so it skips the idle hook, posts the Close events and
    // goes no deeper.
    if (deadlineNs == kNoDeadline) {
        EndIdleRun();
        if (!pending.empty())
            WaitEvents(clock.Now());
        return;
    }
    clock.AdvanceTo(deadlineNs);
}

void HeadlessPresenter::BackBufferChanged(HWND topLevel, const RECT& dirty) {
    ++changes;
    lastChange = dirty;
    // The lookup creates a missing entry, and a new one starts with whole set. A window first
    // heard of through a change is therefore still sent in full.
    if (keepScreen)
        AddToRectList(screens[topLevel].pending, dirty);
}

void HeadlessPresenter::BackBufferRegionChanged(HWND topLevel, const RECT* rects, int count) {
    if (count <= 0)
        return;
    ++changes;
    // The bounds start from the first rectangle, since an empty RECT would pull them to the
    // origin. {10, 10, 20, 20} and {30, 5, 40, 15} give {10, 5, 40, 20}.
    lastChange = rects[0];
    for (int i = 0; i < count; ++i) {
        const RECT& r = rects[i];
        lastChange =
            RECT{std::min(lastChange.left, r.left), std::min(lastChange.top, r.top),
                 std::max(lastChange.right, r.right), std::max(lastChange.bottom, r.bottom)};
        if (keepScreen)
            AddToRectList(screens[topLevel].pending, r);
    }
}

void HeadlessPresenter::TopLevelChanged(HWND topLevel, TopLevelChange change) {
    shown.Apply(topLevel, change);
    if (keepScreen) {
        if (change == TopLevelChange::Destroyed || change == TopLevelChange::Hidden)
            screens.erase(topLevel);
        else if (change == TopLevelChange::Shown || change == TopLevelChange::Resized)
            screens[topLevel].whole = true;
    }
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
    // Cleared first, so a message left from an earlier call is not taken for this one's.
    error.clear();
    const PixelSurface* buffer = GetBackBuffer(topLevel);
    if (!buffer) {
        error = OutputText("no window to take a picture of");
        return false;
    }
    return WritePng(*buffer, path, error);
}
