// The picture of the motor, recorded into a display document.
//
// BuildMotorScene records, once, the parts that never change shape: group 1, the stator
// outline (radius 1) with its 32 coil circles (radius 0.04, on statorRadius), and group 2, the
// rotor bar (a closed outline 2*rotorRadius long and 0.1 wide along the x axis). It also sets
// the view: margin 0.05 and the world window (-1, -1)-(1, 1).
//
// UpdateMotorScene, after every tick, turns group 2 by the tick's angle increment (degrees,
// about the pivot), re-records group 3 -- the total and the tangential force at a tenth of
// their size, from the pole where the bar now points -- while forces are shown, and
// re-records group 4, a circle of radius 0.03 in every energised coil. Groups 3 and 4 are
// recorded after 1 and 2, so they are drawn over them.
//
// Colours: groups 1 and 2 black (0), group 3 green (5), group 4 red (8); the document's
// current colour is 0 again afterwards. Every item is essential. World units, y up.
// Both only record; nothing here draws or depends on the view.
#pragma once

#include "motor/MotorModel.h"

class CDisplayDoc;

// The ids of the scene's groups.
inline constexpr int kMotorGroupStator = 1;
inline constexpr int kMotorGroupRotor = 2;
inline constexpr int kMotorGroupForces = 3;
inline constexpr int kMotorGroupMarkers = 4;

void BuildMotorScene(CDisplayDoc& doc, const MotorState& state);
void UpdateMotorScene(CDisplayDoc& doc, const MotorState& state, const TickResult& result,
                      bool showForces);
