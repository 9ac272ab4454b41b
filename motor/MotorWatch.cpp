#include "motor/MotorWatch.h"

#include "geometry/Pi.h"

#include <cmath>

namespace {

constexpr int kPatternSymmetry = 8;              // the patterns repeat eight times per turn
constexpr double kTicksPerMinute = 60.0 * 500.0; // 2 ms ticks

// A rotor that turned less than this fraction of a period during one pattern cycle made no
// net progress: it is blocked.
constexpr double kBlockedFraction = 0.125;

// The whole number of periods nearest to lag / period.
std::int64_t PeriodsBehind(double lag, double period) {
    return static_cast<std::int64_t>(std::floor(lag / period + 0.5));
}

} // namespace

double MotorPatternPeriod() {
    return 2.0 * PI / kPatternSymmetry;
}

double FieldAngleNear(const MotorState& state, double near) {
    // 8 * phi(i) = i * PI / 2 is a whole number of quarter turns, so every coil adds one of
    // the four unit vectors and the sum is exact in integers.
    constexpr int kQuarterX[4] = {1, 0, -1, 0};
    constexpr int kQuarterY[4] = {0, 1, 0, -1};
    int sx = 0;
    int sy = 0;
    for (int i = 0; i < kMotorCoilCount; ++i) {
        if (state.coilOn[i]) {
            sx += kQuarterX[i % 4];
            sy += kQuarterY[i % 4];
        }
    }
    if (sx == 0 && sy == 0) {
        return near;
    }
    const double period = MotorPatternPeriod();
    const double base = std::atan2(sy, sx) / kPatternSymmetry;
    return base + period * std::round((near - base) / period);
}

void StartMotorWatch(MotorWatch& watch, const MotorState& state) {
    watch = MotorWatch();
    watch.fieldAngle = FieldAngleNear(state, state.rotorAngle);
    watch.lag = watch.fieldAngle - state.rotorAngle;
    watch.cycleFieldStart = watch.fieldAngle;
    watch.cycleRotorStart = state.rotorAngle;
}

void WatchMotorTick(MotorWatch& watch, const MotorState& state) {
    const double period = MotorPatternPeriod();
    watch.ticks += 1;
    if (state.tickCounter == 0) {
        watch.stepsCommanded += 1;
    }
    watch.fieldAngle = FieldAngleNear(state, watch.fieldAngle);
    watch.lag = watch.fieldAngle - state.rotorAngle;

    // The count only grows: a rotor that rocks across a border is counted once.
    const std::int64_t behind = PeriodsBehind(watch.lag, period);
    if (behind > watch.lostSteps) {
        watch.lostSteps = behind;
    }

    const double fieldMoved = watch.fieldAngle - watch.cycleFieldStart;
    if (fieldMoved >= period) {
        const double rotorMoved = state.rotorAngle - watch.cycleRotorStart;
        watch.blocked = rotorMoved < kBlockedFraction * period;
        if (watch.blocked) {
            watch.blockedCycles += 1;
        }
    }
    if (fieldMoved >= period || fieldMoved <= -period) {
        watch.cycleFieldStart = watch.fieldAngle;
        watch.cycleRotorStart = state.rotorAngle;
    }
}

double RevolutionsPerMinute(double angleStep) {
    return angleStep / (2.0 * PI) * kTicksPerMinute;
}
