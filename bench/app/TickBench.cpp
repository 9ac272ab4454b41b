// One whole simulation tick of the real dialog, against the floor of touching the display's
// pixels.
//
// BM_DialogTick: WM_TIMER 4720 to the dialog (model step, scene update, invalidation, check
// boxes, timer re-armed), then the paint of the display control, straight into the dialog's
// back buffer as the program paints it (client filled, document drawn). Headless, so no
// screen copy is counted. Counters: the floor measured in the same run (memset of a buffer of
// the control's size plus memcpy of it to another) and the tick's multiple of it.
// BM_PixelFloor: that floor alone. BM_TimerMessageOnly: the timer message without the paint
// (its time before SetTimer lengthens every 2 ms period).
#include "app/StepperIds.h"
#include "bench/app/DialogHarness.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// The display control's client size in the default dialog, found once.
SIZE ControlSize() {
    static SIZE size{};
    if (size.cx == 0) {
        InsideDialog([](CStepperDlg& dialog) {
            RECT r{};
            GetClientRect(dialog.displayCtrl.m_hWnd, &r);
            size = SIZE{r.right, r.bottom};
        });
    }
    return size;
}

struct Floor {
    std::vector<std::uint32_t> a, b;
    explicit Floor(SIZE s)
        : a(static_cast<std::size_t>(s.cx) * s.cy), b(static_cast<std::size_t>(s.cx) * s.cy) {}
    void Run() {
        std::memset(a.data(), 0xFF, a.size() * 4);
        benchmark::ClobberMemory();
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
};

double FloorNs(SIZE s) {
    Floor floor(s);
    for (int i = 0; i < 200; ++i)
        floor.Run();
    constexpr int kRounds = 2000;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i)
        floor.Run();
    std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / kRounds;
}

void BM_PixelFloor(benchmark::State& state) {
    Floor floor(ControlSize());
    for (auto _ : state)
        floor.Run();
}
BENCHMARK(BM_PixelFloor);

void RunTicks(benchmark::State& state, bool paint) {
    SIZE size = ControlSize();
    InsideDialog([&](CStepperDlg& dialog) {
        HWND window = dialog.m_hWnd;
        HWND control = dialog.displayCtrl.m_hWnd;
        auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            SendMessage(window, WM_TIMER, kSimulationTimerId, 0);
            if (paint)
                UpdateWindow(control);
            else
                ValidateRect(control, nullptr);
        }
        std::chrono::duration<double, std::nano> loop = std::chrono::steady_clock::now() - start;
        double tickNs =
            loop.count() /
            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        double floorNs = FloorNs(size);
        state.counters["floor_us"] = floorNs / 1000;
        state.counters["x_floor"] = tickNs / floorNs;
        state.counters["pixels"] = static_cast<double>(size.cx) * size.cy;
    });
}
void BM_DialogTick(benchmark::State& state) {
    RunTicks(state, true);
}
BENCHMARK(BM_DialogTick)->Unit(benchmark::kMicrosecond);

// The timer message alone, the paint dropped: what delays the re-armed timer in every tick.
void BM_TimerMessageOnly(benchmark::State& state) {
    RunTicks(state, false);
}
BENCHMARK(BM_TimerMessageOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
