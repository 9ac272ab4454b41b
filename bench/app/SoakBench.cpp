// Long runs that show whether memory grows with time: 10^7 ticks of the trace tool's work
// (model, CSV row to /dev/null, the motor scene re-recorded) and 10^6 ticks of the real
// dialog on the headless presenter (timer message and the control's paint). Each reports the
// resident set at its start, once 1 % of the ticks have run (everything made, caches warm),
// and at its end, and the peak during it (reset at the start), in MiB: memory that stays
// flat has the same figure after 1 % and at the end. One iteration each; minutes in all, so not
// part of the other benchmark programs.
#include "app/StepperIds.h"
#include "bench/app/DialogHarness.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "tools/TraceCsvWriter.h"
#include "tools/TracePicture.h"
#include "tools/TraceRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM"); 0 where it cannot be read.
double StatusMiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    double kib = 0;
    while (status >> name) {
        if (name == field + ":") {
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Records the resident set around a soak; the peak counts from the start of the soak.
class MemoryWatch {
public:
    explicit MemoryWatch(benchmark::State& state) : state(state) {
        std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak to the present size
        state.counters["rss_start_MiB"] = StatusMiB("VmRSS");
    }
    void Warm() { state.counters["rss_warm_MiB"] = StatusMiB("VmRSS"); }
    ~MemoryWatch() {
        state.counters["rss_end_MiB"] = StatusMiB("VmRSS");
        state.counters["rss_peak_MiB"] = StatusMiB("VmHWM");
    }
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;

private:
    benchmark::State& state;
};

void BM_TraceSoak(benchmark::State& state) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    MemoryWatch watch(state);
    for (auto _ : state) {
        TraceOptions options;
        options.ticks = static_cast<int>(state.range(0));
        TraceCsvWriter writer(sink);
        writer.WriteHeader();
        MotorRun run(TraceHistory(options.ticks));
        TraceScene scene(run.State());
        RunTrace(options, run, [&](int tick, const MotorRun& after) {
            writer.WriteRow(tick, after.State(), after.LastResult(), after.Watch());
            scene.AfterTick(after.State(), after.LastResult());
            if (tick == options.ticks / 100) {
                watch.Warm();
            }
            return true;
        });
        benchmark::DoNotOptimize(writer.Finish());
    }
    std::fclose(sink);
}
BENCHMARK(BM_TraceSoak)->Arg(10000000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_DialogSoak(benchmark::State& state) {
    MemoryWatch watch(state);
    const long ticks = static_cast<long>(state.range(0));
    for (auto _ : state) {
        InsideDialog([ticks, &watch](CStepperDlg& dialog) {
            for (long tick = 1; tick <= ticks; ++tick) {
                SendMessage(dialog.m_hWnd, WM_TIMER, kSimulationTimerId, 0);
                UpdateWindow(dialog.displayCtrl.m_hWnd);
                if (tick == ticks / 100) {
                    watch.Warm();
                }
            }
        });
    }
}
BENCHMARK(BM_DialogSoak)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
