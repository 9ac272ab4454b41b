// The motor's picture as recorded into a display document: the groups after
// BuildMotorScene, and what UpdateMotorScene records after a tick.
#include "motor/view/MotorScene.h"
#include "display/document/CDisplayDoc.h"
#include "geometry/Pi.h"
#include "motor/MotorModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The expected coordinates below are mostly written with six decimals, so rounding alone can put
// them off by 0.0000005. Values the tests compute themselves are held to 1e-12 instead.
constexpr double kTolerance = 1e-6;

// Flattens a group's linked segments into one list in recording order. The pointers are borrowed
// from the document, so take a new list after each tick. A missing group gives an empty list,
// which the size checks then report.
std::vector<const DisplayItem*> ItemsOf(const CDisplayDoc& doc, int id) {
    std::vector<const DisplayItem*> items;
    const CDisplayGroup* group = doc.FindGroup(id);
    if (group == nullptr) {
        return items;
    }
    for (const DisplaySegment* s = group->firstSegment.get(); s; s = s->next.get()) {
        for (const DisplayItem* it = s->firstItem.get(); it; it = it->next.get()) {
            items.push_back(it);
        }
    }
    return items;
}

// The ids on layer 8, in drawing order.
std::vector<int> DrawingOrder(const CDisplayDoc& doc) {
    std::vector<int> ids;
    for (const GroupEntry& entry : doc.layers[8]) {
        ids.push_back(entry.id);
    }
    return ids;
}

class MotorScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The phase index lives outside MotorState, so InitMotorState(state) is not given it.
        // Without this line a test would start at the phase where the previous one stopped.
        phaseIndex = 0;
        InitMotorState(state);
        BuildMotorScene(doc, state);
    }
    // Simulates first and records second, so the picture shows the state after the step. The
    // result goes back to the caller for comparison with the recorded transform.
    TickResult Tick(bool showForces) {
        const TickResult result = SimulateTick(state);
        UpdateMotorScene(doc, state, result, showForces);
        return result;
    }

    MotorState state;
    CDisplayDoc doc;
};

TEST_F(MotorScene, BuildRecordsTheStatorAndTheRotorInBlack) {
    EXPECT_EQ(DrawingOrder(doc), (std::vector<int>{1, 2}));
    EXPECT_EQ(doc.viewMargin, 0.05);
    EXPECT_EQ(doc.requestedWindow, (RectD{-1.0, -1.0, 1.0, 1.0}));

    const std::vector<const DisplayItem*> stator = ItemsOf(doc, 1);
    // One large circle plus 32 coils. The circle comes first, so coil n is item n + 1.
    ASSERT_EQ(stator.size(), 33u);
    EXPECT_EQ(stator[0]->radius, 1.0);
    EXPECT_EQ(stator[0]->x, 0.0);
    EXPECT_EQ(stator[0]->y, 0.0);
    for (int coil = 0; coil < 32; ++coil) {
        const DisplayItem& c = *stator[coil + 1];
        EXPECT_EQ(c.Kind(), ItemCircle);
        EXPECT_EQ(c.radius, 0.04);
        EXPECT_NEAR(std::hypot(c.x, c.y), 0.8, 1e-12) << coil;
        // atan2 answers between -PI and PI, so the expected angle is folded into that range: coil
        // 24 lies at 1.5 PI and is compared as -0.5 PI. Coil 16 stays at +PI, because remainder
        // rounds the tie to the even quotient 0.
        EXPECT_NEAR(std::atan2(c.y, c.x), std::remainder(coil * PI / 16, 2 * PI), 1e-12) << coil;
    }
    EXPECT_EQ(stator[1]->x, 0.8);
    // Item 9 is coil 8, a quarter turn: 8 * PI / 16 = PI / 2, straight up.
    EXPECT_NEAR(stator[9]->x, 0.0, 1e-12);
    EXPECT_NEAR(stator[9]->y, 0.8, 1e-12);

    const std::vector<const DisplayItem*> rotor = ItemsOf(doc, 2);
    ASSERT_EQ(rotor.size(), 1u);
    EXPECT_EQ(rotor[0]->Kind(), ItemPolyline);
    // Four corners and the first one again, which closes the outline.
    ASSERT_EQ(rotor[0]->pointCount, 5);
    const double xs[] = {-0.7, 0.7, 0.7, -0.7, -0.7};
    const double ys[] = {-0.05, -0.05, 0.05, 0.05, -0.05};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rotor[0]->xs[i], xs[i]) << i;
        EXPECT_EQ(rotor[0]->ys[i], ys[i]) << i;
    }
    for (const int id : {1, 2}) {
        for (const DisplayItem* item : ItemsOf(doc, id)) {
            EXPECT_EQ(item->color, 0);
            EXPECT_TRUE(item->IsEssential());
        }
    }
    EXPECT_EQ(doc.currentColor, 0);
}

TEST_F(MotorScene, FirstTickWithForcesRecordsLinesFromThePoleAndTheCoilMarkers) {
    const TickResult result = Tick(true);
    EXPECT_EQ(DrawingOrder(doc), (std::vector<int>{1, 2, 3, 4}));

    // The rotor turned by the increment, about 0.597596 degrees.
    const CTransform2D& t = doc.FindGroup(2)->transform;
    // For a pure rotation m11 is the cosine and m12 the sine, so atan2 gives back the angle.
    EXPECT_NEAR(std::atan2(t.m12, t.m11) * 180 / PI, 0.597596, kTolerance);
    EXPECT_NEAR(std::atan2(t.m12, t.m11), result.angleStep, 1e-12);

    const std::vector<const DisplayItem*> forces = ItemsOf(doc, 3);
    ASSERT_EQ(forces.size(), 2u);
    // Both lines start at the rotor's end (0.7, 0) turned by 0.597596 degrees, which is (0.699962,
    // 0.0073009). The second keeps that x and runs straight up; the first reaches the same height
    // further right.
    const double ends[2][2] = {{1.319038, 1.640386}, {0.699962, 1.640386}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(forces[i]->Kind(), ItemLine);
        EXPECT_EQ(forces[i]->color, 5);
        EXPECT_TRUE(forces[i]->IsEssential());
        EXPECT_NEAR(forces[i]->x, 0.699962, kTolerance);
        EXPECT_NEAR(forces[i]->y, 0.0073009, kTolerance);
        EXPECT_NEAR(forces[i]->x2, ends[i][0], kTolerance);
        EXPECT_NEAR(forces[i]->y2, ends[i][1], kTolerance);
    }

    const std::vector<const DisplayItem*> markers = ItemsOf(doc, 4);
    ASSERT_EQ(markers.size(), 2u);
    // These are coils 1 and 2 on the 0.8 circle: 0.8 * cos(PI / 16) = 0.784628 and 0.8 * cos(2 *
    // PI / 16) = 0.739104.
    const double centres[2][2] = {{0.784628, 0.156072}, {0.739104, 0.306147}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(markers[i]->Kind(), ItemCircle);
        EXPECT_EQ(markers[i]->color, 8);
        EXPECT_TRUE(markers[i]->IsEssential());
        EXPECT_EQ(markers[i]->radius, 0.03);
        EXPECT_NEAR(markers[i]->x, centres[i][0], kTolerance);
        EXPECT_NEAR(markers[i]->y, centres[i][1], kTolerance);
    }
    // Lines in colour 5 and markers in colour 8 were just recorded, yet the current colour must be
    // back at 0.
    EXPECT_EQ(doc.currentColor, 0);
}

TEST_F(MotorScene, ForcesOffLeaveTheForceGroupAlone) {
    Tick(false);
    EXPECT_EQ(DrawingOrder(doc), (std::vector<int>{1, 2, 4}));

    Tick(true);
    const CDisplayGroup* forces = doc.FindGroup(3);
    ASSERT_NE(forces, nullptr);
    Tick(false); // recorded again: group 4 only
    // The same address means the group was neither removed nor replaced. The order below also
    // shows group 3 before group 4, although group 4 was recorded first in this test.
    EXPECT_EQ(doc.FindGroup(3), forces);
    EXPECT_EQ(DrawingOrder(doc), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(MotorScene, MarkersFollowTheEnergisedCoils) {
    for (int tick = 0; tick < 25; ++tick) {
        Tick(true);
        // Collected in ascending coil order, which is the order the markers must be recorded in.
        std::vector<int> on;
        for (int coil = 0; coil < kMotorCoilCount; ++coil) {
            if (state.coilOn[coil]) {
                on.push_back(coil);
            }
        }
        const std::vector<const DisplayItem*> markers = ItemsOf(doc, 4);
        ASSERT_EQ(markers.size(), on.size()) << tick;
        for (std::size_t i = 0; i < on.size(); ++i) {
            EXPECT_NEAR(markers[i]->x, 0.8 * std::cos(on[i] * PI / 16), 1e-12);
            EXPECT_NEAR(markers[i]->y, 0.8 * std::sin(on[i] * PI / 16), 1e-12);
        }
    }
}

TEST_F(MotorScene, AccumulatedRotationFollowsTheRotorAngle) {
    for (int tick = 0; tick < 5000; ++tick) {
        Tick(tick % 2 == 0);
    }
    ASSERT_GT(state.rotorAngle, 4 * PI); // several turns, so the sum really accumulates
    // Comparing where a point lands, not the angle itself, makes whole turns drop out. Rounding
    // errors of 5000 small rotations must stay below 1e-9.
    const CVector2D pole = doc.FindGroup(2)->transform.Apply({0.7, 0.0});
    EXPECT_NEAR(pole.x, 0.7 * std::cos(state.rotorAngle), 1e-9);
    EXPECT_NEAR(pole.y, 0.7 * std::sin(state.rotorAngle), 1e-9);
}

} // namespace
