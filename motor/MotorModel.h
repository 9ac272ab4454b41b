// The stepper-motor model: its state and the step that advances it by one timer tick.
//
// 32 coils sit evenly on a stator circle around the pivot (coil i at the angle i*PI/16);
// the rotor is a bar pivoted at the origin whose pole, at rotorRadius from the pivot, is
// pulled by every energised coil. World units, y up, angles in radians counter-clockwise.
// Time is counted in ticks only: the model reads no clock, draws nothing and allocates
// nothing, so a late timer message merely slows the motor down.
//
// The stepping pattern's position, phaseIndex, is shared by every MotorState of a thread, and
// InitMotorState leaves it alone. It is one per thread so that motors simulated on worker
// threads (the characteristic curves) never step each other's pattern; the program's own
// motor lives on its one user-interface thread, for which it is the single process-wide
// position the model has always had.
#pragma once

#include "geometry/CVector2D.h"

inline constexpr int kMotorCoilCount = 32;

struct MotorState {
    double rotorRadius = 0.7;  // pole distance from the pivot; half the drawn bar
    double statorRadius = 0.8; // radius of the circle of coil centres
    CVector2D force;           // total pull on the pole, recomputed every tick
    double momentum = 0.0;     // accumulated torque, damped by 0.95 per tick
    double angularSpeed = 10.0;
    double rotorAngle = 0.0; // radians; grows without bound, never wrapped
    bool coilOn[kMotorCoilCount] = {false, true, true};
    int magnetStrength = 2; // factor of every coil's force, 1..5 from the slider
    int stepPeriod = 10;    // ticks per pattern step, 3..50 from the slider
    int tickCounter = 0;    // ticks since the last pattern step
    // Micro-step mode, a Windows-style BOOL (0 or 1; any non-zero value counts as on):
    // the dialog exchanges it with a check box as an int.
    int microSteps = 0;
    // A constant torque against the pattern's direction of travel (a weight on a drum),
    // taken off the momentum in every tick after the coils' torque; 0 leaves the tick as it
    // was, to the last bit.
    double loadTorque = 0.0;
};

struct TickResult {
    double angleStep = 0.0;    // radians added to rotorAngle by this tick
    CVector2D tangentialForce; // the part of force at right angles to the rotor arm
};

// Position of the stepping pattern: a coil number (0..31) in full-step mode, a half-coil
// position (0..63) in micro-step mode. 0 at the start of every thread; nothing resets it.
extern thread_local int phaseIndex;

// Sets every field except force to its initial value: coils 1 and 2 on, period 10,
// strength 2, speed 10, full steps, no load. phaseIndex is left as it is.
void InitMotorState(MotorState& state);

// One tick: count towards the next pattern step (stepping when the period is reached),
// sum the coil forces on the pole, turn the tangential part into torque, take off the load
// and integrate the damped rotation.
TickResult SimulateTick(MotorState& state);

// Moves the pattern one position on: clears the coils of the current index in the current
// mode, advances phaseIndex, sets the coils of the new index. Coils set by the other mode
// stay on. A negative phaseIndex written from outside is taken modulo the pattern length.
void AdvancePhase(MotorState& state);

// New ticks-per-step; a tickCounter beyond the new period is pulled back so that the next
// tick steps. Periods below 1 are taken as 1 (a pattern step on every tick).
void SetStepPeriod(MotorState& state, int period);
