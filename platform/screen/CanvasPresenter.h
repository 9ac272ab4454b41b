// The presenter of the browser build: every shown top-level window, drawn into one <canvas> as
// on a screen whose top-left corner is the canvas's.
//
// Everything that touches the page goes through a CanvasHost (CanvasHostJs.cpp in the browser,
// a script in tests), so the timing and input logic here is plain C++.
//
// Time: the browser's timers are clamped to several milliseconds, so a 2 ms timer cannot be
// had from them. The window clock is a VirtualClock that follows the page's clock frame by
// frame: on each animation frame the frame time becomes the page's real time, and every timer
// deadline up to it is handed out in order, one WaitEvents at a time, so no tick is lost (the
// desktop drops a tick that comes too late). Paints wait for the frame time (NextDeadlineNs), so
// the shown window paints once per frame, after the frame's last tick. When the page could not run
// for a long time (a hidden tab) at most kMaxCatchUpNs of ticks are owed; the rest is skipped.
//
// Where windows go: the first at (0, 0); a dialog box (DS_MODALFRAME: a message box) centred
// over its owner, or, without one, over the window that had the keyboard; any other window with
// an owner beside it, kOwnedGapPx to its right, tops aligned (the chart window); each as far
// as the screen's top-left corner allows. Windows shown later lie above those shown before. The
// canvas is as large as the windows' box; pixels of no window are transparent (alpha 0), so the
// page shows there.
//
// The picture goes to the page once per frame, and only when a paint changed it: the presenter
// keeps the canvas's RGBA copy and packs into it only the rectangles the paints named (in the
// canvas's coordinates, every window over them composed in order), which the page then puts.
// When everything changed (the first picture, a window shown, hidden or resized, the canvas's
// size) the whole canvas is packed and put. Input from
// the host comes in canvas pixels and becomes PostInput events in client coordinates of the
// uppermost window under the point (the one shown last when none is: a drag may leave every
// window); keys go to the window with the focus, as on the desktop. A page cannot move the
// mouse pointer, so WarpPointer does nothing; minimise requests have no answer.
//
// Before every wait that would pass a timer deadline or wait for a frame, the idle hook runs
// once (as the headless presenter's does), and once more after each frame while nothing
// happens: the runner looks at the ticks there.
#pragma once

#include "platform/screen/ShownWindows.h"
#include "platform/window/Clock.h"
#include "platform/window/Presenter.h"
#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CanvasHost {
public:
    virtual ~CanvasHost() = default;
    // The page's clock (performance.now) in nanoseconds.
    virtual std::int64_t RealNow() = 0;
    // Returns at the page's next animation frame (in the browser the module is suspended
    // there) with the page's clock at that frame.
    virtual std::int64_t WaitFrame() = 0;
    // The oldest input the page queued since it was last asked, without its window.
    virtual bool NextInput(InputEvent& event) = 0;
    // The canvas's picture, row-major RGBA, four bytes a pixel (alpha 255 where a window lies,
    // else 0), of which only `rects` (count of them, inside the picture, maybe overlapping)
    // changed since the last call; one rectangle of the whole picture when all of it did, and
    // always when the size changed.
    virtual void Present(const std::uint8_t* rgba, int width, int height, const RECT* rects,
                         int count) = 0;
    virtual void SetTitle(const std::string& utf8Title) = 0;
    // The IDC_ value of a standard cursor; 0 hides the pointer.
    virtual void SetCursor(int standardCursorId) = 0;
};

class CanvasPresenter final : public Presenter {
public:
    using IdleHook = std::function<void(CanvasPresenter& presenter)>;
    static constexpr std::int64_t kMaxCatchUpNs = 1000 * kNsPerMs;

    // `clock` must be the window clock (SetWindowClock); it starts following the host's clock
    // from the host's time now.
    CanvasPresenter(CanvasHost& host, VirtualClock& clock);

    void WaitEvents(std::int64_t deadlineNs) override;
    void BackBufferChanged(HWND topLevel, const RECT& dirty) override;
    // Timers at their deadlines; paints at the frame's time.
    std::int64_t NextDeadlineNs(const PendingWork& pending) override;
    void TopLevelChanged(HWND topLevel, TopLevelChange change) override;
    void SetCursorShape(int standardCursorId) override;
    void WarpPointer(POINT screenPoint) override;

    void SetIdleHook(IdleHook hook);
    static constexpr int kOwnedGapPx = 8;

    // The top-level window shown last that is still shown; null when none.
    HWND TopLevel() const;
    // The shown window that was shown first (the program's main window); null when none.
    HWND MainWindow() const;
    // Where a shown window's client area lies on the canvas; false for another window.
    bool WindowRect(HWND topLevel, RECT& rect) const;
    // Animation frames waited for, and pictures handed to the page.
    std::int64_t FrameCount() const { return frames; }
    std::int64_t PresentCount() const { return presents; }
    // Rectangles handed to the page, and their pixels (overlaps counted twice).
    std::int64_t RectCount() const { return rectsPut; }
    std::int64_t PixelCount() const { return pixelsPut; }
    // Host time of the first picture handed to the page; -1 before it.
    std::int64_t FirstPresentNs() const { return firstPresentNs; }
    // The host time of a window clock time.
    std::int64_t HostTime(std::int64_t clockNs) const { return clockNs + hostStartNs; }

private:
    bool TakeInput();
    void PresentIfChanged();
    void Pack(const RECT& area);
    void Place(HWND topLevel);
    HWND WindowAt(POINT canvasPoint) const;

    CanvasHost& host;
    VirtualClock& clock;
    IdleHook idleHook;
    std::int64_t hostStartNs;
    std::int64_t frameTimeNs; // window clock time of the current frame
    bool idleHookRan = false;
    ShownWindows shown;
    std::map<HWND, POINT> positions; // client origins on the canvas
    HWND keyboardTop = nullptr;      // the top-level window that had the focus at the last wait
    bool whole = true;               // all of the canvas to be packed and put
    std::vector<RECT> changes;       // else these, on the canvas
    std::vector<std::uint8_t> rgba;
    int canvasWidth = 0;
    int canvasHeight = 0;
    std::int64_t frames = 0;
    std::int64_t presents = 0;
    std::int64_t rectsPut = 0;
    std::int64_t pixelsPut = 0;
    std::int64_t firstPresentNs = -1;
};
