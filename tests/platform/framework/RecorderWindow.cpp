/*
 * Logs the messages that reach the windows of one test class, so framework tests can count what
 * got through to the window procedure. RecorderProc appends to a single log shared by all recorder
 * windows, and the two counters scan it. ResetRecorder registers the class, so it has to run
 * before MakeRecorder; SetUp does this after emptying the window system.
 */
#include "tests/platform/framework/RecorderWindow.h"

#include "platform/window/Window.h"

#include <algorithm>

std::vector<RecordedMessage>& RecorderLog() {
    static std::vector<RecordedMessage> log;
    return log;
}

LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the default handling, so messages which that handling sends stand later in the
    // log.
    RecorderLog().push_back({hwnd, message, wParam, lParam});
    if (message == kRecorderQuestion)
        return kRecorderAnswer;
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

void ResetRecorder() {
    static const bool kRegistered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = &RecorderProc;
        wc.lpszClassName = kRecorderClass;
        return ::RegisterClass(&wc) != FALSE;
    }();
    (void)kRegistered;
    RecorderLog().clear();
}

int RecorderCount(UINT message) {
    const auto& log = RecorderLog();
    return static_cast<int>(std::count_if(
        log.begin(), log.end(), [message](const auto& m) { return m.message == message; }));
}

#include "platform/window/Presenter.h"

int RecorderCountFor(HWND hwnd, UINT message) {
    const auto& log = RecorderLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [hwnd, message](const auto& m) {
        return m.hwnd == hwnd && m.message == message;
    }));
}

void RecorderTest::SetUp() {
    ResetWindowSystem();
    ResetRecorder();
}

void RecorderTest::TearDown() {
    ResetWindowSystem();
}

HWND RecorderTest::MakeRecorder(HWND parent, int id, int width, int height) {
    const DWORD style = (parent != nullptr ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
    // Children sit at (10, 10) in their parent, top-level windows at the origin.
    const int x = parent != nullptr ? 10 : 0;
    return ::CreateWindowEx(0, kRecorderClass, "", style, x, x, width, height, parent, id);
}
