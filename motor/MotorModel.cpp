#include "motor/MotorModel.h"

#include "geometry/Pi.h"

#include <algorithm>
#include <cmath>
#include <iterator>

thread_local int phaseIndex = 0;

namespace {

constexpr int kFullStepPositions = kMotorCoilCount;
constexpr int kMicroStepPositions = 2 * kMotorCoilCount;
constexpr int kFullStepCoils = 8;

// Half-coil offsets of the micro-step pattern: the even ones name every fourth coil,
// the odd ones its neighbour, so odd positions energise pairs.
constexpr int kMicroStepOffsets[] = {0, 8, 16, 24, 32, 40, 48, 56, 1, 9, 17, 25, 33, 41, 49, 57};

struct CoilDirection {
    double cosine;
    double sine;
};

// cos and sin of i*PI*0.0625 for every coil. Scaling these by statorRadius gives the same
// bits as computing the trigonometry per tick, at a fraction of the cost. Filled on first
// use, after PI has its value.
const CoilDirection* CoilDirections() {
    struct Table {
        CoilDirection entries[kMotorCoilCount];
        Table() {
            for (int i = 0; i < kMotorCoilCount; ++i) {
                const double angle = i * PI * 0.0625;
                entries[i] = {std::cos(angle), std::sin(angle)};
            }
        }
    };
    static const Table kTable;
    return kTable.entries;
}

int NonNegativeModulo(int value, int modulus) {
    const int rest = value % modulus;
    return rest < 0 ? rest + modulus : rest;
}

void SetFullStepPattern(MotorState& state, int position, bool on) {
    for (int j = 0; j < kFullStepCoils; ++j) {
        state.coilOn[(position + 4 * j) % kMotorCoilCount] = on;
    }
}

void SetMicroStepPattern(MotorState& state, int position, bool on) {
    for (const int offset : kMicroStepOffsets) {
        state.coilOn[((position + offset) % kMicroStepPositions) / 2] = on;
    }
}

} // namespace

void InitMotorState(MotorState& state) {
    state.rotorRadius = 0.7;
    state.statorRadius = 0.8;
    std::fill(std::begin(state.coilOn), std::end(state.coilOn), false);
    state.coilOn[1] = true;
    state.coilOn[2] = true;
    state.stepPeriod = 10;
    state.magnetStrength = 2;
    state.tickCounter = 0;
    state.momentum = 0.0;
    state.rotorAngle = 0.0;
    state.angularSpeed = 10.0;
    state.microSteps = 0;
    state.loadTorque = 0.0;
}

void AdvancePhase(MotorState& state) {
    // Both modes read the shared index as it stands: switching modes makes the pattern
    // jump, and coils of the other mode's pattern stay on until a later step clears them.
    if (state.microSteps) {
        const int position = NonNegativeModulo(phaseIndex, kMicroStepPositions);
        SetMicroStepPattern(state, position, false);
        phaseIndex = (position + 1) % kMicroStepPositions;
        SetMicroStepPattern(state, phaseIndex, true);
    } else {
        const int position = NonNegativeModulo(phaseIndex, kFullStepPositions);
        SetFullStepPattern(state, position, false);
        phaseIndex = (position + 1) % kFullStepPositions;
        SetFullStepPattern(state, phaseIndex, true);
    }
}

void SetStepPeriod(MotorState& state, int period) {
    state.stepPeriod = std::max(period, 1);
    // Only a counter beyond the period is pulled back; one equal to it steps next tick anyway.
    if (state.tickCounter > state.stepPeriod) {
        state.tickCounter = state.stepPeriod - 1;
    }
}

TickResult SimulateTick(MotorState& state) {
    // The pole where the rotor stood before this tick.
    const double theta = state.rotorAngle;
    const CVector2D pole(state.rotorRadius * std::cos(theta), state.rotorRadius * std::sin(theta));

    state.tickCounter += 1;
    if (state.tickCounter >= state.stepPeriod) {
        AdvancePhase(state);
        state.tickCounter = 0;
    }

    // Each energised coil pulls with magnetStrength / distance; the sum runs over the
    // pattern as it stands after the step, in ascending coil order.
    const CoilDirection* directions = CoilDirections();
    state.force = CVector2D();
    for (int i = 0; i < kMotorCoilCount; ++i) {
        if (!state.coilOn[i]) {
            continue;
        }
        const CVector2D coil(state.statorRadius * directions[i].cosine,
                             state.statorRadius * directions[i].sine);
        const CVector2D d = coil - pole;
        const double r = std::sqrt(d.x * d.x + d.y * d.y);
        const double s = r * r;
        state.force.x += (d.x / s) * state.magnetStrength;
        state.force.y += (d.y / s) * state.magnetStrength;
    }

    const CVector2D tangential = PerpendicularFromLine(CVector2D(), pole, state.force);

    // The torque's length is taken in single precision, as the cross product stores it;
    // its sign says which way it turns (positive: counter-clockwise).
    const CVector3F torque = pole.Cross(tangential);
    const float length = std::sqrt(torque.x * torque.x + torque.y * torque.y + torque.z * torque.z);
    if (torque.z > 0.0f) {
        state.momentum += length;
    } else {
        state.momentum -= length;
    }
    // x - 0.0 is x for every x, so an unloaded motor ticks exactly as one without the load.
    state.momentum -= state.loadTorque;

    // Each constant applies to the value just stored: damped momentum feeds the speed,
    // and the new speed moves the angle.
    state.momentum = state.momentum * 0.95;
    state.angularSpeed = (state.momentum + state.angularSpeed) * 0.1;
    const double angleStep = state.angularSpeed * 0.005;
    state.rotorAngle += angleStep;

    return TickResult{angleStep, tangential};
}
