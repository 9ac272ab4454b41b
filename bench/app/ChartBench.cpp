// One paint of the chart window "Verlauf" as the running program makes it: a full 10 s
// history, then between paints the 17 ticks that pass in a 30th of a second (untimed), and
// the chart control painted (records the charts, erases, fills, draws, copies).
// BM_ChartPaintZoomed: the same one wheel notch zoomed in. A fixed number of paints, so that
// instruction counts compare from run to run.
#include "app/StepperIds.h"
#include "bench/app/DialogHarness.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kTicksPerPaint = kChartTicksPerSecond / 30 + 1;
constexpr int kPaints = 300;

void Ticks(CStepperDlg& dialog, int count) {
    for (int i = 0; i < count; ++i) {
        SendMessage(dialog.m_hWnd, WM_TIMER, kSimulationTimerId, 0);
        ValidateRect(dialog.displayCtrl.m_hWnd, nullptr);
    }
}

void Paint(CChartWindow& chart) {
    chart.Refresh();
    UpdateWindow(chart.chart.m_hWnd);
}

// The timed paints, kept out of line so that a profiler can count them alone
// (valgrind --tool=callgrind --toggle-collect='*PaintChart*').
[[gnu::noinline]] void PaintChart(CChartWindow& chart) {
    Paint(chart);
}

void RunPaints(benchmark::State& state, bool zoomed) {
    InsideDialog([&](CStepperDlg& dialog) {
        Ticks(dialog, kChartWindowTicks + 1000);
        dialog.keys.ToggleChart();
        CChartWindow& chart = dialog.keys.chartWindow;
        if (zoomed) {
            RECT r{};
            GetClientRect(chart.chart.m_hWnd, &r);
            POINT centre{r.right / 2, r.bottom / 2};
            chart.chart.document.WheelZoom(120, &centre);
        }
        // The first paints load the fonts and glyphs.
        for (int i = 0; i < 3; ++i) {
            Ticks(dialog, kTicksPerPaint);
            Paint(chart);
        }
        for (auto _ : state) {
            state.PauseTiming();
            Ticks(dialog, kTicksPerPaint);
            state.ResumeTiming();
            PaintChart(chart);
        }
    });
}

void BM_ChartPaint(benchmark::State& state) {
    RunPaints(state, false);
}
BENCHMARK(BM_ChartPaint)->Unit(benchmark::kMicrosecond)->Iterations(kPaints);

void BM_ChartPaintZoomed(benchmark::State& state) {
    RunPaints(state, true);
}
BENCHMARK(BM_ChartPaintZoomed)->Unit(benchmark::kMicrosecond)->Iterations(kPaints);

} // namespace

BENCHMARK_MAIN();
