/*
 * Defines pi and the parts of the vector and transform arithmetic that are not inline;
 * SetRotationDeg feeds the sine and cosine of its angle to SetRotation.
 */
#include "geometry/CTransform2D.h"
#include "geometry/CVector2D.h"
#include "geometry/Pi.h"

#include <cmath>

const double PI = 4.0 * std::atan(1.0);

CVector2D PerpendicularFromLine(const CVector2D& a, const CVector2D& b, const CVector2D& c) {
    const CVector2D u = b - a;
    const CVector2D w = c - a;
    const double lengthSq = u.x * u.x + u.y * u.y;
    if (lengthSq == 0.0) {
        return {};
    }
    // The foot's place along a to b: 0 at a, 1 at b, not limited to that stretch.
    const double t = (w.x * u.x + w.y * u.y) / lengthSq;
    return {w.x - t * u.x, w.y - t * u.y};
}

CTransform2D CTransform2D::Multiply(const CTransform2D& b) const {
    CTransform2D r;
    r.m11 = m11 * b.m11 + m12 * b.m21;
    r.m12 = m11 * b.m12 + m12 * b.m22;
    r.m21 = m21 * b.m11 + m22 * b.m21;
    r.m22 = m21 * b.m12 + m22 * b.m22;
    // This translation goes through b's linear part: dx 1 followed by a 90 degree turn becomes dy
    // 1.
    r.dx = dx * b.m11 + dy * b.m21 + b.dx;
    r.dy = dx * b.m12 + dy * b.m22 + b.dy;
    return r;
}

CTransform2D& CTransform2D::SetRotation(double sine, double cosine) {
    m11 = cosine;
    m12 = sine;
    m21 = -sine;
    m22 = cosine;
    return *this;
}

CTransform2D& CTransform2D::SetRotationDeg(double angleDeg) {
    // PI * angle * (1/180), in that order: the last bit of the rotation depends on it.
    const double angleRad = PI * angleDeg * (1.0 / 180.0);
    return SetRotation(std::sin(angleRad), std::cos(angleRad));
}
