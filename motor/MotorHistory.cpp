/*
 * Records the motor's course for charts in a ring of fixed size, where the newest entry pushes out
 * the oldest. Each tick becomes a sample, to which Add joins the means and ranges of speed and
 * torque over the current pattern step before storing it, either as a record of its own or merged
 * into a bucket of several ticks. Readers get both forms as buckets through At, counted from the
 * oldest. The mean speed is taken from the rotor's turns between two buckets.
 */
#include "motor/MotorHistory.h"

#include "geometry/Pi.h"

#include <algorithm>
#include <cmath>

// `after` and `result` must belong to the same tick, since the angle before it is found by taking
// the step back off. The torque is the cross product of the rotor's arm at that earlier angle and
// the force: at angle 0, radius 3 and force (0, 2) it is 3 * (1 * 2 - 0) = 6. The two means are
// left for Add.
ChartSample MakeChartSample(const MotorState& after, const TickResult& result,
                            const MotorWatch& watch) {
    const double turn = 2.0 * PI;
    const double before = after.rotorAngle - result.angleStep;
    ChartSample sample;
    sample.values[ChartRotor] = after.rotorAngle / turn;
    sample.values[ChartField] = watch.fieldAngle / turn;
    sample.values[ChartSpeed] = RevolutionsPerMinute(result.angleStep);
    sample.values[ChartTorque] = after.rotorRadius * (std::cos(before) * result.tangentialForce.y -
                                                      std::sin(before) * result.tangentialForce.x);
    sample.stepTicks = after.stepPeriod;
    return sample;
}

MotorHistory::MotorHistory(int capacity, int ticksPerBucket)
    : capacity(std::max(capacity, 1)), ticksPerBucket(std::max(ticksPerBucket, 1)) {
    // Only one of the two rings gets storage, and an empty tickRing then tells the other methods
    // that buckets are in use. `this->` picks the clamped members over the parameters of the same
    // name.
    if (this->ticksPerBucket == 1) {
        tickRing.resize(static_cast<std::size_t>(this->capacity));
    } else {
        buckets.resize(static_cast<std::size_t>(this->capacity));
    }
}

MotorHistory MotorHistory::ForRun(std::int64_t ticks, int capacity) {
    const std::int64_t slots = std::max(capacity, 1);
    // Rounds up so the whole run fits: 10001 ticks in 1000 slots give 11 ticks a bucket, where 10
    // would lose the start. The cap below keeps the value within int.
    const std::int64_t per = std::max<std::int64_t>(1, (ticks + slots - 1) / slots);
    return MotorHistory(capacity, static_cast<int>(std::min<std::int64_t>(per, 1 << 30)));
}

// The storage stays and is overwritten later. With count at 0, Add takes any tick again, so a new
// run may start at a low number.
void MotorHistory::Clear() {
    start = 0;
    count = 0;
    newestTick = 0;
    recentNext = 0;
    recentCount = 0;
}

// Widens a single tick to a bucket. Only speed and torque have a range of their own, as theirs
// spans the pattern step; the other series have equal lows and highs.
MotorHistory::Bucket MotorHistory::OneTick::Whole() const {
    Bucket b;
    b.firstTick = b.lastTick = tick;
    for (int s = 0; s < ChartSeriesCount; ++s) {
        b.first[s] = b.low[s] = b.high[s] = b.last[s] = b.sum[s] = values[s];
    }
    b.low[ChartSpeed] = speedLow;
    b.high[ChartSpeed] = speedHigh;
    b.low[ChartTorque] = torqueLow;
    b.high[ChartTorque] = torqueHigh;
    b.ticks = 1;
    return b;
}

// i runs from 0, the oldest, to count - 1 and is not checked. The bucket is returned by value
// because a single tick's is built on the spot.
MotorHistory::Bucket MotorHistory::At(int i) const {
    const auto slot = static_cast<std::size_t>((start + i) % capacity);
    return tickRing.empty() ? buckets[slot] : tickRing[slot].Whole();
}

void MotorHistory::Add(std::int64_t tick, const ChartSample& given) {
    // Ticks must rise: a repeated or earlier one is dropped before it can touch the means.
    if (count > 0 && tick <= LastTick()) {
        return;
    }
    ChartSample sample = given;
    recentSpeed[static_cast<std::size_t>(recentNext)] = sample.values[ChartSpeed];
    recentTorque[static_cast<std::size_t>(recentNext)] = sample.values[ChartTorque];
    recentNext = (recentNext + 1) % kChartMaxMeanTicks;
    recentCount = std::min(recentCount + 1, kChartMaxMeanTicks);
    // Early on there are fewer ticks than a step has: at the third tick of a 10-tick step, n is 3.
    // The lower bound keeps the division by n valid.
    const int n = std::clamp(sample.stepTicks, 1, recentCount);
    // Speed and torque count by their lowest and highest value over the same pattern step as
    // their means, so that a band of them holds the mean line.
    double low[ChartSeriesCount];
    double high[ChartSeriesCount];
    std::copy(std::begin(sample.values), std::end(sample.values), std::begin(low));
    std::copy(std::begin(sample.values), std::end(sample.values), std::begin(high));
    double speed = 0.0;
    double torque = 0.0;
    for (int k = 1; k <= n; ++k) {
        // recentNext is already one past the newest value, so k = 1 is this tick; adding the
        // ring's size keeps the index from going negative.
        const auto at =
            static_cast<std::size_t>((recentNext - k + kChartMaxMeanTicks) % kChartMaxMeanTicks);
        speed += recentSpeed[at];
        torque += recentTorque[at];
        low[ChartSpeed] = std::min(low[ChartSpeed], recentSpeed[at]);
        high[ChartSpeed] = std::max(high[ChartSpeed], recentSpeed[at]);
        low[ChartTorque] = std::min(low[ChartTorque], recentTorque[at]);
        high[ChartTorque] = std::max(high[ChartTorque], recentTorque[at]);
    }
    low[ChartSpeedMean] = high[ChartSpeedMean] = sample.values[ChartSpeedMean] = speed / n;
    low[ChartTorqueMean] = high[ChartTorqueMean] = sample.values[ChartTorqueMean] = torque / n;
    newestTick = tick;
    if (count > 0 && tickRing.empty()) {
        Bucket& newest = buckets[static_cast<std::size_t>((start + count - 1) % capacity)];
        // Measured by tick number, not by samples, so gaps count too. With 11 ticks a bucket that
        // began at tick 1 takes ticks up to 11, and 12 opens the next.
        if (tick - newest.firstTick < ticksPerBucket) {
            for (int s = 0; s < ChartSeriesCount; ++s) {
                newest.low[s] = std::min(newest.low[s], low[s]);
                newest.high[s] = std::max(newest.high[s], high[s]);
                newest.last[s] = sample.values[s];
                newest.sum[s] += sample.values[s];
            }
            ++newest.ticks;
            newest.lastTick = tick;
            return;
        }
    }
    // Dropping the oldest frees the very slot written next: with capacity 3 and start 0, start
    // becomes 1, count 2, and the slot (1 + 2) % 3 = 0.
    if (count == capacity) {
        start = (start + 1) % capacity;
        --count;
    }
    const auto slot = static_cast<std::size_t>((start + count) % capacity);
    ++count;
    if (!tickRing.empty()) {
        OneTick& t = tickRing[slot];
        t.tick = tick;
        std::copy(std::begin(sample.values), std::end(sample.values), std::begin(t.values));
        t.speedLow = low[ChartSpeed];
        t.speedHigh = high[ChartSpeed];
        t.torqueLow = low[ChartTorque];
        t.torqueHigh = high[ChartTorque];
        return;
    }
    // The slot may still hold a dropped bucket, so its fields are set anew rather than merged.
    Bucket& b = buckets[slot];
    b.firstTick = tick;
    b.lastTick = tick;
    for (int s = 0; s < ChartSeriesCount; ++s) {
        b.first[s] = b.last[s] = b.sum[s] = sample.values[s];
        b.low[s] = low[s];
        b.high[s] = high[s];
    }
    b.ticks = 1;
}

// Buckets can't be split, so the span may exceed the one asked for: with buckets ending at 11, 22
// and 33 and 15 ticks wanted, `from` is 18 and the span runs from 11 to 33.
double MeanRevolutionsPerMinute(const MotorHistory& history, std::int64_t ticks) {
    if (history.Size() == 0) {
        return 0.0;
    }
    const MotorHistory::Bucket newest = history.At(history.Size() - 1);
    const std::int64_t from = newest.lastTick - std::max<std::int64_t>(ticks, 1);
    // The newest bucket that ended by `from`; the oldest one when none did.
    int i = history.Size() - 1;
    while (i > 0 && history.At(i).lastTick > from) {
        --i;
    }
    const MotorHistory::Bucket oldest = history.At(i);
    const std::int64_t elapsed = newest.lastTick - oldest.lastTick;
    // With a single bucket there is no span to divide by, so the latest tick's speed stands in.
    if (elapsed <= 0) {
        return newest.last[ChartSpeed];
    }
    const double turns = newest.last[ChartRotor] - oldest.last[ChartRotor];
    // Half a turn in kChartTicksPerSecond ticks, one second, gives 30.
    return turns * 60.0 * kChartTicksPerSecond / static_cast<double>(elapsed);
}

// The speed is passed in because neither the state nor the watch is asked for it here; the rest is
// copied as it stands at the call.
ChartReadout MakeChartReadout(const MotorState& state, const MotorWatch& watch, double rpm) {
    ChartReadout readout;
    readout.stepPeriod = state.stepPeriod;
    readout.strength = state.magnetStrength;
    readout.microSteps = state.microSteps != 0;
    readout.rpm = rpm;
    readout.stepsCommanded = watch.stepsCommanded;
    readout.lostSteps = watch.lostSteps;
    readout.blocked = watch.blocked;
    readout.load = state.loadTorque;
    return readout;
}
