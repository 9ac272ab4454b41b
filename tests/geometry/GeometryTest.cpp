/*
 * Pins down the conventions of the 2D geometry: the direction of rotation, the order in which
 * transforms combine, and the precision of vector results. Two helpers build a pure translation
 * and a pure rotation, which the transform tests combine and apply to points. Exact comparison is
 * used where no rounding may occur, and a tolerance where sine, cosine or a projection is
 * involved.
 */
#include "geometry/CTransform2D.h"
#include "geometry/CVector2D.h"
#include "geometry/Pi.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CTransform2D Translation(double x, double y) {
    CTransform2D t;
    t.Translate({x, y});
    return t;
}

CTransform2D RotationDeg(double angleDeg) {
    CTransform2D t;
    t.SetRotationDeg(angleDeg);
    return t;
}

} // namespace

TEST(Pi, IsTheDoubleNearestPi) {
    EXPECT_EQ(PI, 3.141592653589793);
}

TEST(Transform, IdentityLeavesPointsAlone) {
    const CVector2D p = CTransform2D{}.Apply({3, -2});
    EXPECT_EQ(p, CVector2D(3, -2));
}

// Setting the rotation replaces the four m values and leaves dx and dy. With m12 = 1 and m21 = -1
// a point maps to x * m11 + y * m21 + dx and x * m12 + y * m22 + dy, so (1, 0) turns to (0, 1) and
// lands on (2, 4).
TEST(Transform, RotationKeepsTranslationAndTurnsCounterClockwise) {
    CTransform2D t = Translation(2, 3);
    t.SetRotationDeg(90);
    EXPECT_EQ(t.m12, 1.0);
    EXPECT_EQ(t.m21, -1.0);
    EXPECT_EQ(t.m11, t.m22);
    EXPECT_NE(t.m11, 0.0); // cos of the computed angle, not an exact zero
    EXPECT_LT(std::abs(t.m11), 1e-16);
    EXPECT_EQ(t.dx, 2.0);
    EXPECT_EQ(t.dy, 3.0);
    const CVector2D p = t.Apply({1, 0});
    EXPECT_NEAR(p.x, 2.0, 1e-15);
    EXPECT_NEAR(p.y, 4.0, 1e-15);
}

// Translating first takes the origin to (1, 0), which the quarter turn carries to (0, 1). Turning
// first leaves the origin in place, and the translation then gives (1, 0).
TEST(Transform, MultiplyAppliesReceiverFirst) {
    const CTransform2D a = Translation(1, 0);
    const CTransform2D b = RotationDeg(90);
    const CVector2D ab = a.Multiply(b).Apply({0, 0});
    const CVector2D ba = b.Multiply(a).Apply({0, 0});
    EXPECT_NEAR(ab.x, 0.0, 1e-15);
    EXPECT_NEAR(ab.y, 1.0, 1e-15);
    EXPECT_NEAR(ba.x, 1.0, 1e-15);
    EXPECT_NEAR(ba.y, 0.0, 1e-15);

    // Composition matches applying one after the other for a general pair.
    CTransform2D c = RotationDeg(33);
    c.Translate({-0.5, 2});
    CTransform2D d = RotationDeg(-71);
    d.Translate({4, 1});
    const CVector2D p{0.3, -1.7};
    const CVector2D composed = c.Multiply(d).Apply(p);
    const CVector2D stepwise = d.Apply(c.Apply(p));
    EXPECT_NEAR(composed.x, stepwise.x, 1e-14);
    EXPECT_NEAR(composed.y, stepwise.y, 1e-14);
}

// Both parts are set beforehand, so a reset that left either the rotation or the translation would
// move the point.
TEST(Transform, SetIdentityClearsEverything) {
    CTransform2D t = RotationDeg(30);
    t.Translate({5, 6});
    t.SetIdentity();
    EXPECT_EQ(t.Apply({7, 8}), CVector2D(7, 8));
}

// The z part is 0.7 * 2 - 0 * 0 = 1.4, rounded to float. Parallel vectors give 1 * 4 - 2 * 2 = 0.
TEST(Vector, CrossKeepsZAsFloat) {
    const CVector3F z = CVector2D(0.7, 0).Cross({0, 2});
    EXPECT_EQ(z.x, 0.0f);
    EXPECT_EQ(z.y, 0.0f);
    EXPECT_EQ(z.z, 1.4f);
    EXPECT_NE(static_cast<double>(z.z), 1.4); // held in single precision
    EXPECT_EQ(CVector2D(1, 2).Cross({2, 4}).z, 0.0f);
}

// The result runs from the foot of the perpendicular to c. In the third row c - a is (0, 2), its
// part along (1, 1) is (1, 1), and the rest is (-1, 1).
TEST(Vector, PerpendicularFromLine) {
    struct Case {
        CVector2D a, b, c, expected;
    };
    const Case cases[] = {
        {{0, 0}, {0.7, 0}, {3, 4}, {0, 4}},
        {{0, 0}, {0.7, 0}, {-2, 0}, {0, 0}}, // c on the line
        {{1, 1}, {2, 2}, {1, 3}, {-1, 1}},   // a line not through the origin
        {{1, 1}, {1, 1}, {5, 5}, {0, 0}},    // a == b: no direction, no division by zero
    };
    for (const Case& k : cases) {
        const CVector2D r = PerpendicularFromLine(k.a, k.b, k.c);
        EXPECT_NEAR(r.x, k.expected.x, 1e-15);
        EXPECT_NEAR(r.y, k.expected.y, 1e-15);
    }
}
