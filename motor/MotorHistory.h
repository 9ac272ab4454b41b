// What the strip charts show of a motor over simulated time, kept tick by tick, and the
// figures of their readout line. Plain data: the charts are recorded from it by the view
// library (motor/view/MotorChart.h).
//
// MotorHistory keeps rotor and field angle (in turns), speed (revolutions per minute) and
// torque, and the mean speed and torque over the last pattern step, which it works out
// itself. It holds a fixed number of buckets, each summing up a fixed number of ticks by
// their first, lowest, highest, last and summed value (the lowest and highest speed and
// torque of a tick being those of the pattern step up to it, which holds their mean), and
// drops the oldest bucket when full: one tick
// per bucket for the last ten seconds of the chart window, coarser buckets for a whole run on
// the command line. Adding never allocates once the history is made.
#pragma once

#include "motor/MotorModel.h"
#include "motor/MotorWatch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

enum ChartSeries {
    ChartRotor,
    ChartField,
    ChartSpeed,
    ChartTorque,
    ChartSpeedMean,  // over the last pattern step (MotorHistory::Add works it out)
    ChartTorqueMean, // likewise
    ChartSeriesCount
};

// The longest pattern step the means average over, ticks (the speed slider's end is 50).
inline constexpr int kChartMaxMeanTicks = 64;

// Ticks per second of simulated time (2 ms each), and the span of the chart window.
inline constexpr int kChartTicksPerSecond = 500;
inline constexpr int kChartWindowTicks = 10 * kChartTicksPerSecond;

struct ChartSample {
    double values[ChartSeriesCount] = {};
    // The ticks of one pattern step, which the means average over (1..CHART_MAX_MEAN_TICKS;
    // fewer at the start, when the history holds fewer).
    int stepTicks = 1;
};

// The chart's values after a tick: angles in turns, speed in revolutions per minute, and
// the torque the tick applied (the pole before the tick crossed with the tangential force).
ChartSample MakeChartSample(const MotorState& after, const TickResult& result,
                            const MotorWatch& watch);

class MotorHistory {
public:
    struct Bucket {
        std::int64_t firstTick = 0;
        std::int64_t lastTick = 0;
        double first[ChartSeriesCount] = {};
        double low[ChartSeriesCount] = {};
        double high[ChartSeriesCount] = {};
        double last[ChartSeriesCount] = {};
        double sum[ChartSeriesCount] = {}; // of the values of its ticks
        int ticks = 0;

        // What OneTick answers alike, for a visitor of ForEach that takes either.
        std::int64_t FirstTick() const { return firstTick; }
        std::int64_t LastTick() const { return lastTick; }
        int Ticks() const { return ticks; }
        double First(int s) const { return first[s]; }
        double Low(int s) const { return low[s]; }
        double High(int s) const { return high[s]; }
        double Last(int s) const { return last[s]; }
        double Sum(int s) const { return sum[s]; }
        const double* LastValues() const { return last; } // ChartSeriesCount of them
        const Bucket& Whole() const { return *this; }
    };

    // A bucket of one tick, as the chart window's history keeps thousands: its first, last and
    // summed values are the tick's, and so are its lowest and highest but for speed and
    // torque (those of the pattern step), so a third of a Bucket holds it whole.
    struct OneTick {
        std::int64_t tick = 0;
        double values[ChartSeriesCount] = {};
        double speedLow = 0.0;
        double speedHigh = 0.0;
        double torqueLow = 0.0;
        double torqueHigh = 0.0;

        std::int64_t FirstTick() const { return tick; }
        std::int64_t LastTick() const { return tick; }
        int Ticks() const { return 1; }
        double First(int s) const { return values[s]; }
        double Low(int s) const {
            return s == ChartSpeed ? speedLow : s == ChartTorque ? torqueLow : values[s];
        }
        double High(int s) const {
            return s == ChartSpeed ? speedHigh : s == ChartTorque ? torqueHigh : values[s];
        }
        double Last(int s) const { return values[s]; }
        double Sum(int s) const { return values[s]; }
        const double* LastValues() const { return values; }
        Bucket Whole() const;
    };

    // capacity and ticksPerBucket are taken as at least 1.
    MotorHistory(int capacity, int ticksPerBucket);
    // Buckets enough for `ticks` ticks in at most `capacity` buckets.
    static MotorHistory ForRun(std::int64_t ticks, int capacity);

    void Clear();
    // Ticks come in increasing order; a tick not after the last one is ignored. The sample's
    // means are worked out here, from the speed and torque of the last sample.stepTicks ticks.
    void Add(std::int64_t tick, const ChartSample& sample);

    int Size() const { return count; }
    int Capacity() const { return capacity; }
    int TicksPerBucket() const { return ticksPerBucket; }
    // Oldest first; i in 0..Size()-1.
    Bucket At(int i) const;
    // Calls visit for every bucket, oldest first, as At(0) to At(Size() - 1) would give them,
    // without index arithmetic per bucket: with a const Bucket&, or with a const OneTick& where
    // the buckets are one tick wide (both answer FirstTick(), Low(s) and the rest alike), so
    // that a visitor takes `const auto&`.
    template <class Visit> void ForEach(Visit&& visit) const;
    // The last tick added; 0 when empty.
    std::int64_t LastTick() const { return count > 0 ? newestTick : 0; }

private:
    // The ring holds OneTicks when a bucket is one tick wide, else Buckets; the other is empty.
    std::vector<Bucket> buckets;
    std::vector<OneTick> tickRing;
    int capacity;
    int ticksPerBucket;
    int start = 0; // index of the oldest bucket
    int count = 0;
    std::int64_t newestTick = 0;
    // The speed and torque of the newest ticks, for the means: a ring, `recentCount` of them.
    std::array<double, kChartMaxMeanTicks> recentSpeed{};
    std::array<double, kChartMaxMeanTicks> recentTorque{};
    int recentNext = 0;
    int recentCount = 0;
};

template <class Visit> void MotorHistory::ForEach(Visit&& visit) const {
    // The ring as its two runs of storage: from the oldest to the end, then from the front.
    const int beforeWrap = std::min(count, capacity - start);
    const auto visitRun = [&](const auto& ring, int from, int n) {
        for (int i = from; i < from + n; ++i) {
            visit(ring[static_cast<std::size_t>(i)]);
        }
    };
    const auto visitRing = [&](const auto& ring) {
        visitRun(ring, start, beforeWrap);
        visitRun(ring, 0, count - beforeWrap);
    };
    if (tickRing.empty()) {
        visitRing(buckets);
    } else {
        visitRing(tickRing);
    }
}

// The readout line's figures.
struct ChartReadout {
    int stepPeriod = 10;
    int strength = 2;
    bool microSteps = false;
    double rpm = 0.0;
    std::int64_t stepsCommanded = 0;
    std::int64_t lostSteps = 0;
    bool blocked = false;
    bool paused = false; // shown as "Pause"
    double load = 0.0;   // the load torque; shown when not 0
};

// The rotor's mean speed over the last `ticks` ticks of the history (fewer when it holds
// fewer), in revolutions per minute; the newest sample's speed for a single tick.
double MeanRevolutionsPerMinute(const MotorHistory& history, std::int64_t ticks);

ChartReadout MakeChartReadout(const MotorState& state, const MotorWatch& watch, double rpm);
