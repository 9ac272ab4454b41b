#include "motor/MotorHistory.h"

#include "geometry/Pi.h"

#include <algorithm>
#include <cmath>

ChartSample MakeChartSample(const MotorState& after, const TickResult& result,
                            const MotorWatch& watch) {
    const double turn = 2.0 * PI;
    const double before = after.rotorAngle - result.angleStep;
    ChartSample sample;
    sample.values[CHART_ROTOR] = after.rotorAngle / turn;
    sample.values[CHART_FIELD] = watch.fieldAngle / turn;
    sample.values[CHART_SPEED] = RevolutionsPerMinute(result.angleStep);
    sample.values[CHART_TORQUE] = after.rotorRadius * (std::cos(before) * result.tangentialForce.y -
                                                       std::sin(before) * result.tangentialForce.x);
    sample.stepTicks = after.stepPeriod;
    return sample;
}

MotorHistory::MotorHistory(int capacity, int ticksPerBucket)
    : buckets(static_cast<std::size_t>(std::max(capacity, 1))),
      ticksPerBucket(std::max(ticksPerBucket, 1)) {}

MotorHistory MotorHistory::ForRun(std::int64_t ticks, int capacity) {
    const std::int64_t slots = std::max(capacity, 1);
    const std::int64_t per = std::max<std::int64_t>(1, (ticks + slots - 1) / slots);
    return MotorHistory(capacity, static_cast<int>(std::min<std::int64_t>(per, 1 << 30)));
}

void MotorHistory::Clear() {
    start = 0;
    count = 0;
    recentNext = 0;
    recentCount = 0;
}

std::array<std::span<const MotorHistory::Bucket>, 2> MotorHistory::Runs() const {
    const std::size_t first = static_cast<std::size_t>(start);
    const std::size_t beforeWrap = std::min<std::size_t>(count, buckets.size() - first);
    const std::span<const Bucket> all(buckets);
    return {all.subspan(first, beforeWrap),
            all.first(static_cast<std::size_t>(count) - beforeWrap)};
}

const MotorHistory::Bucket& MotorHistory::At(int i) const {
    return buckets[static_cast<std::size_t>((start + i) % Capacity())];
}

void MotorHistory::Add(std::int64_t tick, const ChartSample& given) {
    if (count > 0 && tick <= LastTick()) {
        return;
    }
    ChartSample sample = given;
    recentSpeed[static_cast<std::size_t>(recentNext)] = sample.values[CHART_SPEED];
    recentTorque[static_cast<std::size_t>(recentNext)] = sample.values[CHART_TORQUE];
    recentNext = (recentNext + 1) % CHART_MAX_MEAN_TICKS;
    recentCount = std::min(recentCount + 1, CHART_MAX_MEAN_TICKS);
    const int n = std::clamp(sample.stepTicks, 1, recentCount);
    // Speed and torque count by their lowest and highest value over the same pattern step as
    // their means, so that a band of them holds the mean line.
    double low[CHART_SERIES_COUNT];
    double high[CHART_SERIES_COUNT];
    std::copy(std::begin(sample.values), std::end(sample.values), std::begin(low));
    std::copy(std::begin(sample.values), std::end(sample.values), std::begin(high));
    double speed = 0.0;
    double torque = 0.0;
    for (int k = 1; k <= n; ++k) {
        const auto at = static_cast<std::size_t>((recentNext - k + CHART_MAX_MEAN_TICKS) %
                                                 CHART_MAX_MEAN_TICKS);
        speed += recentSpeed[at];
        torque += recentTorque[at];
        low[CHART_SPEED] = std::min(low[CHART_SPEED], recentSpeed[at]);
        high[CHART_SPEED] = std::max(high[CHART_SPEED], recentSpeed[at]);
        low[CHART_TORQUE] = std::min(low[CHART_TORQUE], recentTorque[at]);
        high[CHART_TORQUE] = std::max(high[CHART_TORQUE], recentTorque[at]);
    }
    low[CHART_SPEED_MEAN] = high[CHART_SPEED_MEAN] = sample.values[CHART_SPEED_MEAN] = speed / n;
    low[CHART_TORQUE_MEAN] = high[CHART_TORQUE_MEAN] = sample.values[CHART_TORQUE_MEAN] =
        torque / n;
    Bucket* b = nullptr;
    if (count > 0) {
        Bucket& newest = buckets[static_cast<std::size_t>((start + count - 1) % Capacity())];
        if (tick - newest.firstTick < ticksPerBucket) {
            b = &newest;
        }
    }
    if (b != nullptr) {
        for (int s = 0; s < CHART_SERIES_COUNT; ++s) {
            b->low[s] = std::min(b->low[s], low[s]);
            b->high[s] = std::max(b->high[s], high[s]);
            b->last[s] = sample.values[s];
            b->sum[s] += sample.values[s];
        }
        ++b->ticks;
        b->lastTick = tick;
        return;
    }
    if (count == Capacity()) {
        start = (start + 1) % Capacity();
        --count;
    }
    b = &buckets[static_cast<std::size_t>((start + count) % Capacity())];
    ++count;
    b->firstTick = tick;
    b->lastTick = tick;
    for (int s = 0; s < CHART_SERIES_COUNT; ++s) {
        b->first[s] = b->last[s] = b->sum[s] = sample.values[s];
        b->low[s] = low[s];
        b->high[s] = high[s];
    }
    b->ticks = 1;
}

double MeanRevolutionsPerMinute(const MotorHistory& history, std::int64_t ticks) {
    if (history.Size() == 0) {
        return 0.0;
    }
    const MotorHistory::Bucket& newest = history.At(history.Size() - 1);
    const std::int64_t from = newest.lastTick - std::max<std::int64_t>(ticks, 1);
    // The newest bucket that ended by `from`; the oldest one when none did.
    int i = history.Size() - 1;
    while (i > 0 && history.At(i).lastTick > from) {
        --i;
    }
    const MotorHistory::Bucket& oldest = history.At(i);
    const std::int64_t elapsed = newest.lastTick - oldest.lastTick;
    if (elapsed <= 0) {
        return newest.last[CHART_SPEED];
    }
    const double turns = newest.last[CHART_ROTOR] - oldest.last[CHART_ROTOR];
    return turns * 60.0 * CHART_TICKS_PER_SECOND / static_cast<double>(elapsed);
}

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
