// The affine transform that every display group carries.
//
// Row-vector convention (the layout of an XFORM, in double precision):
//   x' = m11*x + m21*y + dx,   y' = m12*x + m22*y + dy.
// a.Multiply(b) applies a first, then b; callers compose rotations about a point
// on top of an existing transform in that order.
#pragma once

#include "geometry/CVector2D.h"

class CTransform2D {
public:
    double m11 = 1.0;
    double m12 = 0.0;
    double m21 = 0.0;
    double m22 = 1.0;
    double dx = 0.0;
    double dy = 0.0;

    void SetIdentity() { *this = CTransform2D{}; }
    // Exactly the identity: Apply returns every point as it is.
    bool IsIdentity() const {
        return m11 == 1.0 && m12 == 0.0 && m21 == 0.0 && m22 == 1.0 && dx == 0.0 && dy == 0.0;
    }

    CVector2D Apply(const CVector2D& p) const {
        return {m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy};
    }

    CTransform2D Multiply(const CTransform2D& b) const;

    // Both overwrite the linear part only; a translation already present stays.
    CTransform2D& SetRotation(double sine, double cosine);
    CTransform2D& SetRotationDeg(double angleDeg);

    void Translate(const CVector2D& v) {
        dx += v.x;
        dy += v.y;
    }
};
