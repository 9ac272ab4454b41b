#include "motor/view/MotorScene.h"

#include "display/document/CDisplayDoc.h"
#include "geometry/Pi.h"

#include <cmath>

namespace {

constexpr int kColorBlack = 0;
constexpr int kColorGreen = 5;
constexpr int kColorRed = 8;
constexpr int kEssential = 1;
constexpr double kStatorOutlineRadius = 1.0;
constexpr double kCoilRadius = 0.04;
constexpr double kMarkerRadius = 0.03;
constexpr double kRotorHalfWidth = 0.05;
constexpr double kForceScale = 0.1; // forces are drawn at a tenth of their size

// Coil i sits at the angle i * PI / 16 on the circle of coil centres.
CVector2D CoilCentre(const MotorState& state, int coil) {
    const double phi = coil * PI * 0.0625;
    return {state.statorRadius * std::cos(phi), state.statorRadius * std::sin(phi)};
}

void AddForceLine(CDisplayDoc& doc, const CVector2D& from, const CVector2D& force) {
    doc.AddLine(from.x, from.y, from.x + kForceScale * force.x, from.y + kForceScale * force.y,
                kEssential);
}

} // namespace

void BuildMotorScene(CDisplayDoc& doc, const MotorState& state) {
    // The margin first: the window computation below uses it.
    doc.viewMargin = 0.05;
    doc.SetWorldWindow(-1.0, -1.0, 1.0, 1.0);

    doc.BeginGroup(kMotorGroupStator);
    doc.AddCircle(0.0, 0.0, kStatorOutlineRadius, kEssential);
    for (int coil = 0; coil < kMotorCoilCount; ++coil) {
        const CVector2D centre = CoilCentre(state, coil);
        doc.AddCircle(centre.x, centre.y, kCoilRadius, kEssential);
    }
    doc.EndGroup();

    const double r = state.rotorRadius;
    doc.BeginGroup(kMotorGroupRotor);
    doc.BeginPolygon(kEssential);
    doc.AddVertex(-r, -kRotorHalfWidth);
    doc.AddVertex(r, -kRotorHalfWidth);
    doc.AddVertex(r, kRotorHalfWidth);
    doc.AddVertex(-r, kRotorHalfWidth);
    doc.AddVertex(-r, -kRotorHalfWidth); // closed explicitly
    doc.EndPolygon();
    doc.EndGroup();
}

void UpdateMotorScene(CDisplayDoc& doc, const MotorState& state, const TickResult& result,
                      bool showForces) {
    // Increments, never the absolute angle: the transform sums them.
    doc.RotateGroup(kMotorGroupRotor, {0.0, 0.0}, result.angleStep * 180.0 / PI);

    if (showForces) {
        doc.DeleteGroup(kMotorGroupForces);
        doc.BeginGroup(kMotorGroupForces);
        doc.SetColor(kColorGreen);
        // The forces of this tick, drawn from where the pole is after its rotation.
        const CVector2D pole{state.rotorRadius * std::cos(state.rotorAngle),
                             state.rotorRadius * std::sin(state.rotorAngle)};
        AddForceLine(doc, pole, state.force);
        AddForceLine(doc, pole, result.tangentialForce);
        doc.EndGroup();
    }

    doc.DeleteGroup(kMotorGroupMarkers);
    doc.BeginGroup(kMotorGroupMarkers);
    doc.SetColor(kColorRed);
    for (int coil = 0; coil < kMotorCoilCount; ++coil) {
        if (state.coilOn[coil]) {
            const CVector2D centre = CoilCentre(state, coil);
            doc.AddCircle(centre.x, centre.y, kMarkerRadius, kEssential);
        }
    }
    doc.SetColor(kColorBlack);
    doc.EndGroup();
}
