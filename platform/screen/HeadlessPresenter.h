// The presenter without a display: the same program on a virtual clock, for tests,
// screenshots and `stepper --headless`.
//
// It keeps nothing of its own to show: a top-level window's picture is its back buffer
// (GetBackBuffer), which WriteScreenshot saves as PNG. Time is the VirtualClock given to
// the constructor, which must also be the window clock (SetWindowClock): whenever the
// program would block, WaitEvents moves the clock to the deadline at once, so a thousand
// 2 ms ticks take no real time.
//
// Input is injected (Inject) and handed to the window manager at the next WaitEvents, in
// order. Before every wait that would block — nothing posted, no timer due, every paint
// done — the idle hook runs: a script looks at the picture there and injects the next input.
// A program that waits for input with no timer armed and nothing injected would wait for
// ever; the presenter then posts Close to every shown window (and, if that is not enough,
// quits the message loop), so a headless run always ends.
//
// With KeepScreen it also keeps what a screen would show, as the SDL presenter sends it: at
// every wait, the rectangles reported changed since the last wait are copied from the back
// buffer to the window's screen picture (a window shown or resized whole), so a test can
// compare what reached the screen with the full paint in the back buffer.
//
// Minimise and restore requests are answered with SetTopLevelIconic at the next WaitEvents,
// as a window manager would answer them later.
#pragma once

#include "platform/gdi/PixelSurface.h"
#include "platform/screen/ShownWindows.h"
#include "platform/window/Clock.h"
#include "platform/window/Presenter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class HeadlessPresenter final : public Presenter {
public:
    // now: the clock's time at the wait; deadline: what the program waits for
    // (kNoDeadline: input only).
    using IdleHook = std::function<void(HeadlessPresenter& presenter, std::int64_t deadlineNs)>;

    explicit HeadlessPresenter(VirtualClock& clock);

    void WaitEvents(std::int64_t deadlineNs) override;
    void BackBufferChanged(HWND topLevel, const RECT& dirty) override;
    void BackBufferRegionChanged(HWND topLevel, const RECT* rects, int count) override;
    void TopLevelChanged(HWND topLevel, TopLevelChange change) override;
    void SetCursorShape(int standardCursorId) override;
    void WarpPointer(POINT screenPoint) override;

    void Inject(const InputEvent& event);
    void SetIdleHook(IdleHook hook);
    VirtualClock& GetClock() { return clock; }

    // The top-level window shown last that is still shown; null when none.
    HWND TopLevel() const;
    // Back-buffer changes reported so far (a region counts once), and the bounding rectangle
    // of the last one.
    std::int64_t ChangeCount() const { return changes; }
    RECT LastChange() const { return lastChange; }
    int CursorShape() const { return cursorShape; } // IDC_ value; 0 hidden; -1 never set
    POINT LastWarp() const { return lastWarp; }
    int WarpCount() const { return warps; }

    void KeepScreen(bool keep) { keepScreen = keep; }
    // The screen picture of a shown window (KeepScreen); null before its first present.
    const PixelSurface* Screen(HWND topLevel) const;
    // The rectangles of the last present that sent any, and the pixels sent in all.
    const std::vector<RECT>& LastSent() const { return lastSent; }
    long long SentPixels() const { return sentPixels; }

    // The client area of `topLevel` as PNG. False with a message for a window without a
    // back buffer or a file that cannot be written.
    bool WriteScreenshot(HWND topLevel, const std::string& path, std::string& error) const;

private:
    void ApplyIconicRequests();
    void Present();
    void EndIdleRun();

    VirtualClock& clock;
    IdleHook idleHook;
    std::vector<InputEvent> pending;
    ShownWindows shown;
    std::vector<std::pair<HWND, bool>> iconicRequests;
    std::int64_t changes = 0;
    RECT lastChange{};
    int cursorShape = -1;
    POINT lastWarp{};
    int warps = 0;
    int idleEnds = 0;
    struct ScreenPicture {
        PixelSurface picture;
        std::vector<RECT> pending;
        bool whole = true;
    };
    bool keepScreen = false;
    std::map<HWND, ScreenPicture> screens;
    std::vector<RECT> lastSent;
    long long sentPixels = 0;
};
