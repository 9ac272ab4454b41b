/*
 * Lets window tests run on virtual time with scripted input. A wait posts the input that is due or
 * moves the clock to the next event or deadline, and posts WM_QUIT when neither is left. SetUp
 * installs the clock, the presenter and `current`, through which the one static window procedure
 * finds the running test. That procedure logs a message first, then offers it to the window's
 * handler, and falls back to DefWindowProc.
 */
#include "tests/platform/window/WindowTestSupport.h"

#include "platform/window/SystemInfo.h"

#include <algorithm>

WindowTest* WindowTest::current = nullptr;

void ScriptedPresenter::WaitEvents(std::int64_t deadlineNs) {
    // At() appends in call order; the stable sort keeps that order for events with equal times.
    std::stable_sort(script.begin(), script.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto deliverDue = [this] {
        bool any = false;
        while (!script.empty() && script.front().first <= clock.Now()) {
            PostInput(script.front().second);
            script.erase(script.begin());
            any = true;
        }
        return any;
    };
    // Input just posted is handled before time moves on.
    if (deliverDue() || deadlineNs <= clock.Now())
        return;
    const std::int64_t next = script.empty() ? kNoDeadline : script.front().first;
    // With input at 5 ms and a deadline at 3 ms, the clock stops at 3; the next wait can reach 5.
    const std::int64_t until = std::min(next, deadlineNs);
    if (until == kNoDeadline) {
        PostQuitMessage(0);
        return;
    }
    clock.AdvanceTo(until);
    deliverDue();
}

static LRESULT TestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowTest* t = WindowTest::current;
    if (t) {
        t->log.push_back({hwnd, message, wParam, lParam});
        auto it = t->handlers.find(hwnd);
        if (it != t->handlers.end())
            if (auto result = it->second(hwnd, message, wParam, lParam))
                return *result;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void WindowTest::SetUp() {
    current = this;
    SetWindowClock(&clock);
    SetPresenter(&source);
    // Registered once per process, so the classes must outlast the reset in TearDown.
    static bool registered = false;
    if (!registered) {
        registered = true;
        WNDCLASS wc;
        wc.lpfnWndProc = TestProc;
        wc.lpszClassName = "TestWnd";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOW + 1));
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        ASSERT_TRUE(RegisterClass(&wc));
        wc.lpszClassName = "TestDblWnd";
        wc.style = CS_DBLCLKS;
        ASSERT_TRUE(RegisterClass(&wc));
    }
}

void WindowTest::TearDown() {
    // Goes first, while the presenter, clock and handlers it may still call on are in place.
    ResetWindowSystem();
    SetPresenter(nullptr);
    SetWindowClock(nullptr);
    handlers.clear();
    current = nullptr;
}

HWND WindowTest::Top(int width, int height, DWORD style) {
    return CreateWindowEx(0, "TestWnd", "top", style, 0, 0, width, height, nullptr, 0);
}

HWND WindowTest::Child(HWND parent, int x, int y, int width, int height, int id, DWORD style,
                       const char* cls) {
    return CreateWindowEx(0, cls, "child", style, x, y, width, height, parent, id);
}

int WindowTest::Pump(const std::function<bool()>& done) {
    int count = 0;
    MSG msg;
    // `done` is asked before GetMessage, so a condition already met neither waits nor moves the
    // clock.
    while (!done() && GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++count;
    }
    return count;
}

void WindowTest::Drain() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PM_REMOVE has already taken the WM_QUIT, so a later Pump does not see it.
        if (msg.message == WM_QUIT)
            break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

std::vector<LoggedMessage> WindowTest::Messages(UINT message) const {
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& m : log)
        if (m.message == message)
            out.push_back(m);
    return out;
}

std::vector<UINT> WindowTest::MessagesTo(HWND hwnd) const {
    std::vector<UINT> out;
    for (const LoggedMessage& m : log)
        if (m.hwnd == hwnd)
            out.push_back(m.message);
    return out;
}

void WindowTest::Mouse(InputKind kind, HWND top, int x, int y, MouseButton b, double afterMs) {
    InputEvent e;
    e.kind = kind;
    e.window = top;
    e.point = POINT{x, y};
    e.button = b;
    source.At(clock.Now() + Ms(afterMs), e);
}
