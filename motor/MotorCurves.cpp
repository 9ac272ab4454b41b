#include "motor/MotorCurves.h"

#include "geometry/Pi.h"
#include "motor/MotorProbe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// The static torque is sampled every 0.01 degrees over one period of the pattern.
constexpr int kTorqueSamples = 4500;

double PeakStaticTorque(const MotorState& pattern) {
    double peak = 0.0;
    for (int i = 0; i < kTorqueSamples; ++i) {
        const double angle = (PI / 4.0) * i / kTorqueSamples;
        peak = std::max(peak, std::abs(StaticTorque(pattern, angle)));
    }
    return peak;
}

// The load of grid step k at the strength.
double GridLoad(int strength, int k) {
    return k * LoadStep(strength);
}

// The largest grid step k in 0..kCurveGridSteps whose load passes, found by bisection
// between a step that passes and one that fails; 0 when load 0 fails as well.
template <typename Passes> int LargestPassingStep(Passes&& passes) {
    if (!passes(0)) {
        return 0;
    }
    if (passes(kCurveGridSteps)) {
        return kCurveGridSteps;
    }
    int low = 0;
    int high = kCurveGridSteps;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (passes(middle) ? low : high) = middle;
    }
    return low;
}

} // namespace

double HoldingTorque(int strength) {
    // Every fourth pair of coils (a micro step's odd position) pulls harder than every
    // fourth coil alone; the peaks scale with the strength but are taken as the tick
    // computes them, once per process.
    struct Table {
        double peaks[kCurveMaxStrength + 1] = {};
        Table() {
            MotorState pattern;
            InitMotorState(pattern);
            for (int i = 0; i < kMotorCoilCount; ++i) {
                pattern.coilOn[i] = i % 4 == 0 || i % 4 == 1;
            }
            for (int s = kCurveMinStrength; s <= kCurveMaxStrength; ++s) {
                pattern.magnetStrength = s;
                peaks[s] = PeakStaticTorque(pattern);
            }
        }
    };
    static const Table kTable;
    return kTable.peaks[std::clamp(strength, kCurveMinStrength, kCurveMaxStrength)];
}

std::string MaxLoadTorqueText() {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::floor(MaxLoadTorque() * 1e4) / 1e4);
    return text;
}

double LoadStep(int strength) {
    return HoldingTorque(strength) / kCurveGridSteps;
}

double MaxLoadTorque() {
    return HoldingTorque(kCurveMaxStrength);
}

int StartUpTicks(int period, bool micro) {
    return 2 * (micro ? 8 : 4) * period;
}

CurvePoint ProbeCurvePoint(const CurveTask& task) {
    CurvePoint point;
    point.micro = task.micro;
    point.strength = task.strength;
    point.period = task.period;
    point.stepRate = kCurveTicksPerSecond / task.period;
    const double step = LoadStep(task.strength);
    const int startUp = StartUpTicks(task.period, task.micro);

    std::int64_t startUpSlips = 0;
    const auto starts = [&](int k) {
        MotorProbe probe;
        probe.Start(task.period, task.strength, task.micro, k * step);
        probe.Run(startUp, false);
        if (k == 0) {
            startUpSlips = probe.LostSteps();
        }
        return probe.Run(kCurveRunTicks - startUp, true);
    };
    point.started = starts(0);
    point.startLostSteps = startUpSlips;
    point.pullInLoad = point.started ? GridLoad(task.strength, LargestPassingStep(starts)) : 0.0;

    MotorProbe warm;
    warm.Start(task.period, task.strength, task.micro, 0.0);
    warm.Run(kCurveWarmUpTicks, false);
    const auto carries = [&](int k) {
        MotorProbe probe = warm;
        probe.State().loadTorque = GridLoad(task.strength, k);
        return probe.Run(kCurveRunTicks, true);
    };
    point.runs = carries(0);
    point.pullOutLoad = point.runs ? GridLoad(task.strength, LargestPassingStep(carries)) : 0.0;
    return point;
}

std::vector<CurveTask> CurveTasks(bool full, bool micro) {
    std::vector<CurveTask> tasks;
    for (const bool mode : {false, true}) {
        if ((mode && !micro) || (!mode && !full)) {
            continue;
        }
        for (int strength = kCurveMinStrength; strength <= kCurveMaxStrength; ++strength) {
            for (int period = kCurveMinPeriod; period <= kCurveMaxPeriod; ++period) {
                tasks.push_back(CurveTask{mode, strength, period});
            }
        }
    }
    return tasks;
}

std::vector<CurvePoint> ComputeCurves(const std::vector<CurveTask>& tasks, int jobs,
                                      const std::function<void(std::size_t done)>& onProgress) {
    CurveJob job;
    job.Start(tasks, std::max(jobs, 1));
    // A glance every 10 ms costs nothing next to a point (a few milliseconds of work each)
    // and ends the wait soon after the last one.
    std::size_t shown = 0;
    if (onProgress) {
        onProgress(0);
    }
    while (!job.Done()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (onProgress && job.Finished() != shown) {
            shown = job.Finished();
            onProgress(shown);
        }
    }
    if (onProgress && shown != job.Finished()) {
        onProgress(job.Finished());
    }
    return job.Points();
}

CurveJob::~CurveJob() {
    Stop();
}

void CurveJob::Stop() {
    stopping = true;
    for (std::thread& worker : workers) {
        worker.join();
    }
    workers.clear();
}

void CurveJob::Start(std::vector<CurveTask> work, int jobs) {
    Stop();
    stopping = false;
    tasks = std::move(work);
    points.assign(tasks.size(), CurvePoint());
    next = 0;
    finished = 0;
    const int threads = std::min<int>(jobs, static_cast<int>(tasks.size()));
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([this] { Work(); });
    }
}

void CurveJob::Work() {
    // Each point is written by the one thread that took its index; the count published
    // after it (sequentially consistent) makes the point visible to whoever sees the count.
    while (!stopping) {
        const std::size_t i = next.fetch_add(1);
        if (i >= tasks.size()) {
            return;
        }
        points[i] = ProbeCurvePoint(tasks[i]);
        finished.fetch_add(1);
    }
}

void CurveJob::Advance(int count) {
    for (int n = 0; n < count && next < tasks.size(); ++n) {
        const std::size_t i = next.fetch_add(1);
        points[i] = ProbeCurvePoint(tasks[i]);
        finished.fetch_add(1);
    }
}

int MachineThreads() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
