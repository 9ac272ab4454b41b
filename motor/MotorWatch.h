// What the motor does relative to its coil pattern, derived from the model's own state
// after every tick: the angle the field asks for, the rotor's lag behind it, steps
// commanded, steps lost, and whether the rotor is blocked.
//
// Field angle. Every stepping pattern repeats after an eighth of a turn (every fourth coil
// is energised, or every fourth pair), so the energised coils fix the angle the field pulls
// the pole towards only up to that period. Each energised coil i contributes the unit
// vector at 8 * phi(i); the direction of their sum, divided by 8, is the field angle modulo
// the period (a full step at position p gives p * PI / 16, a micro step at h gives
// h * PI / 32; left-over coils weigh in as one coil each). The watch keeps the field angle
// unwrapped: each tick takes the branch nearest the previous value, which is exact since a
// pattern step moves the field by far less than half a period. The first branch is the one
// nearest the rotor.
//
// Lag = field angle - rotorAngle (positive: the rotor trails the field). The rotor sits in
// the basin of the energised coil nearest it; the basins' borders lie half a period either
// side of a coil. A lag of k periods (rounded to the nearest whole number) says that the
// rotor has fallen k periods behind the field: each time that number reaches a new
// highest value, one step is lost (a slip). Shaking about a border counts once.
//
// Blocked: each time the field has moved on by a whole period since the last mark (one
// pattern cycle), the rotor's turn over the same ticks is compared with it: less than an
// eighth of a period in the field's direction means blocked, until a later cycle shows
// progress again. A field that jumps back by a period (a switch between full and micro
// steps) restarts the cycle without a judgement.
#pragma once

#include "motor/MotorModel.h"

#include <cstdint>

// The period of the stepping patterns' symmetry, radians (an eighth of a turn).
double MotorPatternPeriod();

struct MotorWatch {
    double fieldAngle = 0.0; // unwrapped, radians
    double lag = 0.0;        // fieldAngle - rotorAngle, radians
    std::int64_t ticks = 0;
    std::int64_t stepsCommanded = 0; // pattern steps taken
    std::int64_t lostSteps = 0;      // slips: new highest whole periods of lag
    std::int64_t blockedCycles = 0;  // pattern cycles judged blocked
    bool blocked = false;
    double cycleFieldStart = 0.0; // field and rotor at the last cycle mark
    double cycleRotorStart = 0.0;
};

// The field angle of the energised coils on the branch nearest `near`; `near` itself when
// the coils give no direction (none energised, or contributions that cancel).
double FieldAngleNear(const MotorState& state, double near);

// Starts watching a motor in `state` (before its first tick): counts at zero.
void StartMotorWatch(MotorWatch& watch, const MotorState& state);

// After each SimulateTick of the watched motor. A tick that took a pattern step leaves
// tickCounter at 0; that is how a step is recognised.
void WatchMotorTick(MotorWatch& watch, const MotorState& state);

// Turns per minute of a rotor that moved by angleStep in one 2 ms tick of simulated time.
double RevolutionsPerMinute(double angleStep);
