// Ratios between the benchmarks of one run, printed after the table.
//
// RunWithRatios runs the benchmarks with repetitions in random order across benchmarks
// (--benchmark_repetitions=9 and --benchmark_enable_random_interleaving=true unless the
// command line sets them), so that a slow spell of a shared machine falls on both sides of a
// ratio alike; each ratio is taken between the medians of the repetitions (or between single
// runs when there are none).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[name] = Seconds(run);
            } else if (run.run_type == Run::RT_Iteration) {
                singles[name] = Seconds(run);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints num / den against an upper target; without one (0), only the ratio.
    void Ratio(const std::string& label, const std::string& num, const std::string& den,
               double target = 0.0) const {
        const double a = Time(num);
        const double b = Time(den);
        if (a <= 0.0 || b <= 0.0) {
            std::printf("  %-40s not measured in this run\n", label.c_str());
            return;
        }
        const double ratio = a / b;
        if (target <= 0.0) {
            std::printf("  %-40s %6.3f\n", label.c_str(), ratio);
            return;
        }
        std::printf("  %-40s %6.3f  (target <= %.2f: %s)\n", label.c_str(), ratio, target,
                    ratio <= target ? "met" : "MISSED");
    }

private:
    static double Seconds(const Run& run) {
        return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    // Seconds per iteration; 0 when the benchmark did not run.
    double Time(const std::string& name) const {
        const auto median = medians.find(name);
        if (median != medians.end()) {
            return median->second;
        }
        const auto single = singles.find(name);
        return single != singles.end() ? single->second : 0.0;
    }

    std::map<std::string, double> singles;
    std::map<std::string, double> medians;
};

inline int RunWithRatios(int argc, char** argv,
                         const std::function<void(const RatioReporter&)>& printRatios) {
    std::vector<char*> args(argv, argv + argc);
    auto given = [&](std::string_view flag) {
        for (int i = 1; i < argc; ++i) {
            if (std::string_view(argv[i]).substr(0, flag.size()) == flag) {
                return true;
            }
        }
        return false;
    };
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (!given("--benchmark_repetitions")) {
        args.insert(args.begin() + 1, repetitions);
    }
    if (!given("--benchmark_enable_random_interleaving")) {
        args.insert(args.begin() + 1, interleaving);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios (medians of this run):\n");
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
