// Cost of the characteristic curves: one probe run (5000 ticks of a MotorProbe), one point of
// the table (its start test, its two bisections), and the whole table of 480 points on 1, 2
// and all cores (real time: the table is computed on worker threads).
#include "motor/MotorCurves.h"
#include "motor/MotorProbe.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ProbeRun(benchmark::State& bench) {
    for (auto _ : bench) {
        MotorProbe probe;
        probe.Start(10, 2, false, 0.0);
        benchmark::DoNotOptimize(probe.Run(kCurveRunTicks, false));
    }
    bench.SetItemsProcessed(bench.iterations() * kCurveRunTicks);
}

void BM_CurvePoint(benchmark::State& bench) {
    const CurveTask task{bench.range(0) != 0, static_cast<int>(bench.range(1)),
                         static_cast<int>(bench.range(2))};
    for (auto _ : bench) {
        benchmark::DoNotOptimize(ProbeCurvePoint(task));
    }
}

void BM_WholeTable(benchmark::State& bench) {
    const std::vector<CurveTask> tasks = CurveTasks(true, true);
    const int jobs = bench.range(0) > 0 ? static_cast<int>(bench.range(0)) : MachineThreads();
    for (auto _ : bench) {
        benchmark::DoNotOptimize(ComputeCurves(tasks, jobs, nullptr));
    }
    bench.counters["threads"] = jobs;
}

} // namespace

BENCHMARK(BM_ProbeRun)->Unit(benchmark::kMicrosecond);
// mode (0 full, 1 micro), strength, period: the default motor, one that does not start, and
// a micro-stepping one.
BENCHMARK(BM_CurvePoint)
    ->Args({0, 2, 10})
    ->Args({0, 1, 3})
    ->Args({1, 5, 30})
    ->Unit(benchmark::kMillisecond);
// 0: one thread per core.
BENCHMARK(BM_WholeTable)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
