// Cost of one motor tick, the model part of every 2 ms timer message, in both stepping
// modes. The motor runs on from tick to tick as in the program, so pattern steps (one per
// stepPeriod ticks) are included at their real rate.
#include "motor/MotorModel.h"

#include <benchmark/benchmark.h>

namespace {

void RunTicks(benchmark::State& bench, int microSteps) {
    phaseIndex = 0;
    MotorState state;
    InitMotorState(state);
    state.microSteps = microSteps;
    for (auto _ : bench) {
        TickResult result = SimulateTick(state);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(state);
}

void BM_SimulateTickFullStep(benchmark::State& bench) {
    RunTicks(bench, 0);
}

void BM_SimulateTickMicroStep(benchmark::State& bench) {
    RunTicks(bench, 1);
}

} // namespace

BENCHMARK(BM_SimulateTickFullStep);
BENCHMARK(BM_SimulateTickMicroStep);

BENCHMARK_MAIN();
