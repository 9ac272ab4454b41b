// Test fixture for the window manager: a virtual clock, a scripted presenter that records
// what the window manager tells it, and a window class whose procedure logs every message
// and lets a test take over chosen messages per window.
#pragma once

#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/Presenter.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Input scheduled at a virtual time; when the program waits with nothing left to do and no
// deadline, the source posts WM_QUIT so that a test loop always ends.
class ScriptedPresenter : public Presenter {
public:
    explicit ScriptedPresenter(VirtualClock& clock) : clock(clock) {}
    void At(std::int64_t timeNs, const InputEvent& event) { script.push_back({timeNs, event}); }

    void WaitEvents(std::int64_t deadlineNs) override;
    void BackBufferChanged(HWND topLevel, const RECT& dirty) override {
        changes.push_back({topLevel, dirty});
        if (holdAfterChange)
            paintDue[topLevel] = kNoDeadline;
    }
    std::int64_t NextDeadlineNs(const PendingWork& pending) override {
        const std::int64_t timer =
            pending.timerNs == kNoDeadline ? kNoDeadline : pending.timerNs - timerLeadNs;
        if (pending.paintOf == nullptr)
            return timer;
        auto found = paintDue.find(pending.paintOf);
        const std::int64_t frame = found == paintDue.end() ? 0 : found->second;
        return frame == kNoDeadline ? frame
                                    : JoinTimer(frame, timer, paintJoinsTimerNs, pending.nowNs);
    }
    void TopLevelChanged(HWND topLevel, TopLevelChange change) override {
        topLevelChanges.push_back({topLevel, change});
    }
    void SetCursorShape(int standardCursorId) override { cursorShapes.push_back(standardCursorId); }
    void WarpPointer(POINT screenPoint) override { warps.push_back(screenPoint); }

    VirtualClock& clock;
    std::vector<std::pair<std::int64_t, InputEvent>> script;
    std::vector<std::pair<HWND, RECT>> changes;
    std::vector<std::pair<HWND, TopLevelChange>> topLevelChanges;
    std::vector<int> cursorShapes;
    std::vector<POINT> warps;
    // When a top-level window's paints may go (absent: at once); holdAfterChange: a change
    // holds them for good, as a presenter with a frame not yet shown does.
    std::map<HWND, std::int64_t> paintDue;
    bool holdAfterChange = false;
    // A held paint waits for a timer handed out at most this long after its time.
    std::int64_t paintJoinsTimerNs = 0;
    // How early timers are handed out (the window manager keeps it within 0..kMaxTimerLeadNs).
    std::int64_t timerLeadNs = 0;
};

// Checks all four edges at once, so a failure shows the whole rectangle.
#define EXPECT_RECT(rect, l, t, r, b)                                                              \
    EXPECT_EQ((std::vector<LONG>{(rect).left, (rect).top, (rect).right, (rect).bottom}),           \
              (std::vector<LONG>{l, t, r, b}))

using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window of the logging class ("TestWnd"; "TestDblWnd" takes double clicks).
    HWND Top(int width = 300, int height = 200, DWORD style = WS_POPUP | WS_VISIBLE);
    HWND Child(HWND parent, int x, int y, int width, int height, int id = 0,
               DWORD style = WS_CHILD | WS_VISIBLE, const char* cls = "TestWnd");
    void On(HWND hwnd, Handler handler) { handlers[hwnd] = std::move(handler); }
    // Gets and dispatches messages until `done` or the loop ends (WM_QUIT); returns count.
    int Pump(const std::function<bool()>& done = [] { return false; });
    // Handles everything that is ready now, without waiting or moving the clock.
    void Drain();
    std::vector<LoggedMessage> Messages(UINT message) const;
    std::vector<UINT> MessagesTo(HWND hwnd) const;
    void ClearLog() { log.clear(); }
    static std::int64_t Ms(double ms) { return static_cast<std::int64_t>(ms * 1e6); }
    // Schedules a mouse or key input at the current virtual time plus `afterMs`.
    void Mouse(InputKind kind, HWND top, int x, int y, MouseButton b = MouseButton::Left,
               double afterMs = 0);

    VirtualClock clock{0};
    ScriptedPresenter source{clock};

public:
    static WindowTest* current;
    std::vector<LoggedMessage> log;
    std::map<HWND, Handler> handlers;
};
