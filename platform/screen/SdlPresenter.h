// The presenter for a real display: one SDL2 window per shown top-level window.
//
// Open() starts SDL's video subsystem with the software renderer (the accelerated path
// under Xvfb goes through a software OpenGL that can stall for tens of milliseconds) and
// tells the drawing layer the screen's size and dpi (from the sources ScreenDpi.h names, in
// its order); when the display cannot be opened, the reason names it and says what SDL said.
// A top-level window that is shown gets a fixed-size SDL window of its client size, titled
// with its UTF-8 text, placed as SdlWindowSet.h says (centred; a window with an owner beside
// the owner's); the window that the window manager makes active gets the X keyboard focus
// (TopLevelChange::Activated), and X's focus moving to one of the windows (FocusIn) makes it
// the active one (InputKind::Focus), so that both always agree, with or without a window
// manager. The part of its back buffer that changed is copied into the window's surface
// and shown (SDL_UpdateWindowSurfaceRects) at most at the display's refresh rate (60 Hz at
// most), always from inside WaitEvents and never with vsync, so a 2 ms timer never waits for
// the screen. Paints follow the frames (NextDeadlineNs): a window's tree paints once per frame,
// at the first chance after the previous frame was shown, and a paint nobody would see is
// not made.
//
// WaitEvents waits for SDL events and the window clock's deadline together: with
// SDL_WaitEventTimeout up to about a millisecond before the deadline, then an absolute sleep
// on the kernel's monotonic clock. How late those sleeps end (a running median, at most
// kMaxTimerLeadNs, 500 µs) is how early the presenter has timers handed out: a wait for a
// timer then ends on time on average. Nothing is spun on the clock.
// The window clock must be the machine's steady clock (SetWindowClock(nullptr)).
//
// Input becomes PostInput events in client coordinates: buttons, motion, the wheel (120 per
// notch), keys as VK_ codes, typed text as one Char per code point, the close box (and
// SIGINT/SIGTERM) as Close. Should the program still run 3 s after such a signal (its X
// server stopped, so the loop waits inside an X call), the process ends with status
// 128 + signal and one line on stderr. Minimising and restoring report SetTopLevelIconic.
#pragma once

#include "platform/window/DialogTemplate.h"
#include "platform/window/Presenter.h"

#include <cstdint>
#include <memory>
#include <string>

class SdlPresenter final : public Presenter {
public:
    SdlPresenter();
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // The class of the windows (X11 WM_CLASS, the Wayland app id), which a desktop entry
    // names so that a launcher shows its icon for them. Before Open; SDL_VIDEO_X11_WMCLASS or
    // SDL_VIDEO_WAYLAND_WMCLASS set by the user win. Empty (the default): SDL's choice.
    void SetWindowClass(std::string windowClass);
    // Starts SDL video. False with a one-line reason (no display, no video driver).
    bool Open(std::string& error);
    // After Open, before the program's main dialog is made from `mainDialog`: lowers the
    // screen's resolution, where need be, to the largest at which the dialog with its frame
    // (with a window manager: SdlWindowSet::kFrameAllowance) fits into the work area
    // (_NET_WORKAREA where a window manager sets it, else the screen).
    void FitScreenDpiTo(const DialogTemplate* mainDialog);
    // The main window opens so that a window this wide fits to its right, where the work
    // area has room for both.
    void KeepRoomBeside(int width);

    void WaitEvents(std::int64_t deadlineNs) override;
    void BackBufferChanged(HWND topLevel, const RECT& dirty) override;
    void BackBufferRegionChanged(HWND topLevel, const RECT* rects, int count) override;
    // Timers: their deadlines less the lateness of the sleeps lately. Paints: once per frame
    // (kNoDeadline while the last frame's picture is not shown yet), at once for a window not
    // on the screen; a frame's paint waits for a timer due within a quarter frame after it:
    // the frame then shows that much later, on its schedule, and a 2 ms timer's wake-up
    // serves both.
    std::int64_t NextDeadlineNs(const PendingWork& pending) override;
    void TopLevelChanged(HWND topLevel, TopLevelChange change) override;
    void SetCursorShape(int standardCursorId) override;
    void WarpPointer(POINT screenPoint) override;
    void WakeFromAnyThread() override;

    // How many times a picture went to the screen, and how many back-buffer changes
    // (finished paints) were reported.
    std::int64_t PresentCount() const;
    std::int64_t ChangeCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
