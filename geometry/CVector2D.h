// World-space vectors. World coordinates are doubles with y growing upwards;
// angles turn counter-clockwise. Plain values, copied freely on hot paths.
#pragma once

struct CVector3F {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct CVector2D {
    double x = 0.0;
    double y = 0.0;

    constexpr CVector2D() = default;
    constexpr CVector2D(double xValue, double yValue) : x(xValue), y(yValue) {}

    // The 2D cross product as (0, 0, z): z is computed in double and kept as float,
    // which the motor's torque depends on bit for bit.
    CVector3F Cross(const CVector2D& other) const {
        return CVector3F{0.0f, 0.0f, static_cast<float>(x * other.y - y * other.x)};
    }

    friend constexpr CVector2D operator-(const CVector2D& a, const CVector2D& b) {
        return {a.x - b.x, a.y - b.y};
    }
    friend constexpr bool operator==(const CVector2D&, const CVector2D&) = default;
};

// The component of (c - a) at right angles to the line through a and b: the vector
// from the foot of the perpendicular to c. For a == b the line has no direction and
// the result is (0, 0) rather than a division by zero.
CVector2D PerpendicularFromLine(const CVector2D& a, const CVector2D& b, const CVector2D& c);
