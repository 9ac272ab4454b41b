#include "motor/view/MotorScene.h"

#include "display/document/CDisplayDoc.h"
#include "geometry/Pi.h"

#include <cmath>

namespace {

constexpr int COLOR_BLACK = 0;
constexpr int COLOR_GREEN = 5;
constexpr int COLOR_RED = 8;
constexpr int ESSENTIAL = 1;
constexpr double STATOR_OUTLINE_RADIUS = 1.0;
constexpr double COIL_RADIUS = 0.04;
constexpr double MARKER_RADIUS = 0.03;
constexpr double ROTOR_HALF_WIDTH = 0.05;
constexpr double FORCE_SCALE = 0.1; // forces are drawn at a tenth of their size

// Coil i sits at the angle i * PI / 16 on the circle of coil centres.
CVector2D CoilCentre(const MotorState& state, int coil) {
    const double phi = coil * PI * 0.0625;
    return {state.statorRadius * std::cos(phi), state.statorRadius * std::sin(phi)};
}

void AddForceLine(CDisplayDoc& doc, const CVector2D& from, const CVector2D& force) {
    doc.AddLine(from.x, from.y, from.x + FORCE_SCALE * force.x, from.y + FORCE_SCALE * force.y,
                ESSENTIAL);
}

} // namespace

void BuildMotorScene(CDisplayDoc& doc, const MotorState& state) {
    // The margin first: the window computation below uses it.
    doc.viewMargin = 0.05;
    doc.SetWorldWindow(-1.0, -1.0, 1.0, 1.0);

    doc.BeginGroup(MOTOR_GROUP_STATOR);
    doc.AddCircle(0.0, 0.0, STATOR_OUTLINE_RADIUS, ESSENTIAL);
    for (int coil = 0; coil < MOTOR_COIL_COUNT; ++coil) {
        const CVector2D centre = CoilCentre(state, coil);
        doc.AddCircle(centre.x, centre.y, COIL_RADIUS, ESSENTIAL);
    }
    doc.EndGroup();

    const double r = state.rotorRadius;
    doc.BeginGroup(MOTOR_GROUP_ROTOR);
    doc.BeginPolygon(ESSENTIAL);
    doc.AddVertex(-r, -ROTOR_HALF_WIDTH);
    doc.AddVertex(r, -ROTOR_HALF_WIDTH);
    doc.AddVertex(r, ROTOR_HALF_WIDTH);
    doc.AddVertex(-r, ROTOR_HALF_WIDTH);
    doc.AddVertex(-r, -ROTOR_HALF_WIDTH); // closed explicitly
    doc.EndPolygon();
    doc.EndGroup();
}

void UpdateMotorScene(CDisplayDoc& doc, const MotorState& state, const TickResult& result,
                      bool showForces) {
    // Increments, never the absolute angle: the transform sums them.
    doc.RotateGroup(MOTOR_GROUP_ROTOR, {0.0, 0.0}, result.angleStep * 180.0 / PI);

    if (showForces) {
        doc.DeleteGroup(MOTOR_GROUP_FORCES);
        doc.BeginGroup(MOTOR_GROUP_FORCES);
        doc.SetColor(COLOR_GREEN);
        // The forces of this tick, drawn from where the pole is after its rotation.
        const CVector2D pole{state.rotorRadius * std::cos(state.rotorAngle),
                             state.rotorRadius * std::sin(state.rotorAngle)};
        AddForceLine(doc, pole, state.force);
        AddForceLine(doc, pole, result.tangentialForce);
        doc.EndGroup();
    }

    doc.DeleteGroup(MOTOR_GROUP_MARKERS);
    doc.BeginGroup(MOTOR_GROUP_MARKERS);
    doc.SetColor(COLOR_RED);
    for (int coil = 0; coil < MOTOR_COIL_COUNT; ++coil) {
        if (state.coilOn[coil]) {
            const CVector2D centre = CoilCentre(state, coil);
            doc.AddCircle(centre.x, centre.y, MARKER_RADIUS, ESSENTIAL);
        }
    }
    doc.SetColor(COLOR_BLACK);
    doc.EndGroup();
}
