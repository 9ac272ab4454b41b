// The motor's characteristic curves, found by simulation: for each mode (full or micro
// steps), strength 1..5 and step period 3..50 (500 / period steps a second) the start limit
// and the pull-out load, as a stepper motor's data sheet shows them.
//
// Loads are found on a grid of 1 % of the holding torque (HoldingTorque: the peak of the
// static torque of the strongest pattern, every fourth pair of coils, at that strength), by
// bisection between a load that passes and one a grid step above it that fails; what is
// reported is the last load that passed, so the next grid step up is known to fail. The
// model resonates, so a load between two that pass may fail: the curves show what the
// bisection meets, never smoothed.
//
// - Start: from the initial state (pattern position 0) at the period, with the load from the
//   first tick; the motor starts when it loses no step after its first two pattern cycles
//   (8 pattern steps in full steps, 16 in micro steps) up to tick kCurveRunTicks. The steps
//   lost in those first cycles at load 0 are its start-up slips (startLostSteps); pullInLoad
//   is the largest load at which it still starts (0 when it does not start unloaded).
// - Pull-out: started unloaded, after kCurveWarmUpTicks ticks the load is set (before tick
//   kCurveWarmUpTicks + 1) and held for kCurveRunTicks more ticks; pullOutLoad is the
//   largest load that loses no step in them (0 also when the unloaded motor loses steps).
//
// Every probe is a MotorProbe of its own, so the results do not depend on the order or the
// thread the points are computed on: ComputeCurves and CurveJob give the same table for any
// number of threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

inline constexpr int kCurveMinPeriod = 3;
inline constexpr int kCurveMaxPeriod = 50;
inline constexpr int kCurveMinStrength = 1;
inline constexpr int kCurveMaxStrength = 5;
inline constexpr int kCurveRunTicks = 5000;
inline constexpr int kCurveWarmUpTicks = 1000;
inline constexpr int kCurveGridSteps = 100; // the load grid: 1 % of the holding torque
inline constexpr double kCurveTicksPerSecond = 500.0;

// The peak static torque of the strongest pattern at `strength` (1..5; others are clamped).
double HoldingTorque(int strength);
// The bisection's tolerance at `strength`: one grid step, 1 % of HoldingTorque.
double LoadStep(int strength);
// The largest load the program takes: the holding torque at strength 5.
double MaxLoadTorque();
// MaxLoadTorque rounded down to four decimals, as a message states the range ("21.7048").
std::string MaxLoadTorqueText();

// The ticks of the start's first two pattern cycles.
int StartUpTicks(int period, bool micro);

struct CurvePoint {
    bool micro = false;
    int strength = 1;
    int period = 10;
    double stepRate = 50.0; // pattern steps per second
    bool started = false;
    std::int64_t startLostSteps = 0;
    double pullInLoad = 0.0;
    double pullOutLoad = 0.0;
    bool runs = false; // after the warm-up, the unloaded motor loses no step
};

struct CurveTask {
    bool micro = false;
    int strength = 1;
    int period = 10;
};

CurvePoint ProbeCurvePoint(const CurveTask& task);

// The whole table's points in its order: full steps, then micro steps; strength 1..5;
// period 3..50. With only one mode, that mode's points.
std::vector<CurveTask> CurveTasks(bool full, bool micro);

// Works through the tasks on `jobs` threads (at least 1) and returns the points in the
// tasks' order. onProgress, when given, is called on the calling thread now and then with
// the number of points done.
std::vector<CurvePoint> ComputeCurves(const std::vector<CurveTask>& tasks, int jobs,
                                      const std::function<void(std::size_t done)>& onProgress);

// The same computation in the background, for a program that must go on answering: Start
// hands the tasks to worker threads (none when jobs is 0: then Advance computes them on the
// caller's thread, a few at a time); Done and Points are read by the thread that started it.
// Destroying the job stops it (the points not done are dropped) and joins its threads.
class CurveJob {
public:
    CurveJob() = default;
    CurveJob(const CurveJob&) = delete;
    CurveJob& operator=(const CurveJob&) = delete;
    ~CurveJob();

    void Start(std::vector<CurveTask> tasks, int jobs);
    // Without worker threads: computes up to `count` more points here.
    void Advance(int count);
    std::size_t Total() const { return tasks.size(); }
    std::size_t Finished() const { return finished.load(); }
    bool Started() const { return !tasks.empty(); }
    bool Done() const { return Started() && Finished() == Total(); }
    // Once Done: the points in the tasks' order.
    const std::vector<CurvePoint>& Points() const { return points; }

private:
    void Work();
    void Stop();

    std::vector<CurveTask> tasks;
    std::vector<CurvePoint> points;
    std::vector<std::thread> workers;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    std::atomic<bool> stopping{false};
};

// The number of threads the machine runs at once (at least 1).
int MachineThreads();
