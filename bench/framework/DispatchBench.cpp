// The cost of one message through the framework: handle lookup, the message-map scan and the
// handler, compared with the same message sent straight to a plain window procedure. The 2 ms
// simulation timer takes this path 500 times a second.
#include "display/control/CDisplayCtrl.h"
#include "platform/framework/CWnd.h"
#include "platform/window/Message.h"
#include "platform/window/Presenter.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

namespace {

int handled = 0;

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        ++handled;
        return 0;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeWindow() {
    static const bool kRegistered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = &PlainProc;
        wc.lpszClassName = "DispatchBenchPlain";
        return ::RegisterClass(&wc) != FALSE;
    }();
    (void)kRegistered;
    return ::CreateWindowEx(0, "DispatchBenchPlain", "", WS_POPUP, 0, 0, 100, 100, nullptr, 0);
}

// A dialog-like window whose timer handler is the last of a few entries.
class TimerWnd : public CWnd {
protected:
    void OnPaint() { CWnd::OnPaint(); }
    void OnSize(UINT type, int cx, int cy) { CWnd::OnSize(type, cx, cy); }
    void OnTimer(UINT_PTR) { ++handled; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(TimerWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

void BM_PlainProcedure(benchmark::State& state) {
    ResetWindowSystem();
    const HWND hwnd = MakeWindow();
    for (auto _ : state)
        benchmark::DoNotOptimize(::SendMessage(hwnd, WM_TIMER, 4720, 0));
    ResetWindowSystem();
}
BENCHMARK(BM_PlainProcedure);

void BM_MessageMapHandler(benchmark::State& state) {
    ResetWindowSystem();
    TimerWnd wnd;
    wnd.SubclassWindow(MakeWindow());
    for (auto _ : state)
        benchmark::DoNotOptimize(::SendMessage(wnd.m_hWnd, WM_TIMER, 4720, 0));
    ResetWindowSystem();
}
BENCHMARK(BM_MessageMapHandler);

// Worst case: a message that none of the display control's 22 entries handles, scanned to
// the end of the chain and passed to the previous procedure.
void BM_DisplayControlPassesOn(benchmark::State& state) {
    ResetWindowSystem();
    CDisplayCtrl ctrl;
    ctrl.SubclassWindow(MakeWindow());
    for (auto _ : state)
        benchmark::DoNotOptimize(::SendMessage(ctrl.m_hWnd, WM_TIMER, 4720, 0));
    ResetWindowSystem();
}
BENCHMARK(BM_DisplayControlPassesOn);

} // namespace

BENCHMARK_MAIN();
