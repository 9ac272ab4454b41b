// Placing groups (TranslateGroup, TransformGroup), the layer of new groups (SetCurrentLayer),
// the world box of the drawing (DrawingExtent) and the view fitted to it (FitViewToDrawing).
#include "DocTestHelpers.h"
#include "tests/support/RectNear.h"

#include "display/document/DisplayConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

constexpr double kTolerance = 1e-9;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Scales about the origin; the other entries keep the identity that a new transform starts with,
// so an infinite factor is enough to make it non-finite.
CTransform2D Scale(double factor) {
    CTransform2D t;
    t.m11 = factor;
    t.m22 = factor;
    return t;
}

// EndGroup completes the box, so the group is ready to be placed. Passing 0 for essential makes a
// line that essentialOnly leaves out.
void RecordLine(CDisplayDoc& doc, int id, double x1, double y1, double x2, double y2,
                int essential = 1) {
    doc.BeginGroup(id);
    doc.AddLine(x1, y1, x2, y2, essential);
    doc.EndGroup();
}

} // namespace

// Each case: what is done to group 1 (recorded at the identity), whether the last call finds
// it, and where the group's recorded point (1, 0) then lies.
TEST(Placement, TranslateAndTransformComposeOnTopOfTheTransform) {
    struct Case {
        const char* name;
        std::function<bool(CDisplayDoc&)> place;
        bool found;
        CVector2D mapped;
    };
    const Case cases[] = {
        {"translate", [](CDisplayDoc& d) { return d.TranslateGroup(1, 2, -1); }, true, {3, -1}},
        {"rotate, then translate",
         [](CDisplayDoc& d) {
             // (1, 0) turns to (0, 1), and the move by (2, -1) takes it to (2, 0). Moving first
             // would end at (1, 3) instead.
             d.RotateGroup(1, {0, 0}, 90);
             return d.TranslateGroup(1, 2, -1);
         },
         true,
         {2, 0}},
        {"translate twice adds",
         [](CDisplayDoc& d) { return d.TranslateGroup(1, 1, 1) && d.TranslateGroup(1, 1, 1); },
         true,
         {3, 2}},
        {"transform by a scale",
         [](CDisplayDoc& d) { return d.TransformGroup(1, Scale(2)); },
         true,
         {2, 0}},
        {"translate, then scale: the scale applies after",
         [](CDisplayDoc& d) {
             // (1, 0) moves to (2, 0) and doubles to (4, 0): the scale also stretches the earlier
             // move. In the reverse order below, (1, 0) doubles to (2, 0) and moves to (3, 0).
             d.TranslateGroup(1, 1, 0);
             return d.TransformGroup(1, Scale(2));
         },
         true,
         {4, 0}},
        {"scale, then translate",
         [](CDisplayDoc& d) {
             d.TransformGroup(1, Scale(2));
             return d.TranslateGroup(1, 1, 0);
         },
         true,
         {3, 0}},
        {"unknown id", [](CDisplayDoc& d) { return d.TranslateGroup(7, 5, 5); }, false, {1, 0}},
        {"unknown id, transform",
         [](CDisplayDoc& d) { return d.TransformGroup(7, Scale(3)); },
         false,
         {1, 0}},
        {"distance not a number",
         [](CDisplayDoc& d) { return d.TranslateGroup(1, kNaN, 0); },
         false,
         {1, 0}},
        {"infinite distance",
         [](CDisplayDoc& d) { return d.TranslateGroup(1, 0, kInf); },
         false,
         {1, 0}},
        {"transform not finite",
         [](CDisplayDoc& d) { return d.TransformGroup(1, Scale(kInf)); },
         false,
         {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDisplayDoc doc;
        RecordLine(doc, 1, 0, 0, 1, 0);
        // For a refused call the mapped point is still (1, 0), so the transform must be untouched
        // as well as the return value false.
        EXPECT_EQ(c.place(doc), c.found);
        const CDisplayGroup* group = doc.FindGroup(1);
        ASSERT_NE(group, nullptr);
        const CVector2D p = group->transform.Apply({1, 0});
        EXPECT_NEAR(p.x, c.mapped.x, kTolerance);
        EXPECT_NEAR(p.y, c.mapped.y, kTolerance);
        // The box stays in recorded coordinates, as RotateGroup leaves it.
        EXPECT_EQ(group->Box(), (Extent{0, 1, 0, 0}));
    }
}

// SetCurrentLayer refuses an index outside 0 to 15 and keeps the former layer, here the initial 8,
// whereas a value written straight into currentLayer is clamped when a group is recorded.
TEST(Placement, SetCurrentLayerTakesOnlyTheSixteenLayers) {
    struct Case {
        int layer;
        bool taken;
        int expectedLayer;
    };
    const Case cases[] = {{0, true, 0},   {15, true, 15}, {3, true, 3},
                          {16, false, 8}, {-1, false, 8}, {1000000, false, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        CDisplayDoc doc;
        EXPECT_EQ(doc.SetCurrentLayer(c.layer), c.taken);
        EXPECT_EQ(doc.currentLayer, c.expectedLayer);
        RecordLine(doc, 4, 0, 0, 1, 1);
        EXPECT_EQ(IdsOf(doc.layers[c.expectedLayer]), std::vector<int>{4});
    }
}

// Each case records into a fresh document and names the box DrawingExtent must give, or none.
TEST(Placement, DrawingExtentCoversWhatADrawDraws) {
    struct Case {
        const char* name;
        std::function<void(CDisplayDoc&)> record;
        bool empty;
        // Given as x0, y0, x1, y1, unlike Extent, which puts both x values first; ignored when
        // empty is true.
        RectD box;
    };
    const Case cases[] = {
        {"empty document", [](CDisplayDoc&) {}, true, {}},
        {"groups without records",
         [](CDisplayDoc& d) {
             // Such a group has an all-zero Box(), which must not be united into the extent as if
             // it were a point at the origin.
             d.BeginGroup(1);
             d.EndGroup();
         },
         true,
         {}},
        {"one line", [](CDisplayDoc& d) { RecordLine(d, 1, 1, 2, -3, 5); }, false, {-3, 2, 1, 5}},
        {"a square turned by 45 degrees reaches sqrt(2)",
         [](CDisplayDoc& d) {
             d.BeginGroup(1);
             d.BeginPolygon(1);
             for (const auto& [x, y] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                 d.AddVertex(x, y);
             }
             d.EndPolygon();
             d.EndGroup();
             // The corner (1, 1) lies sqrt(2) from the origin and turns to (0, sqrt(2)), so the
             // recorded box of -1 to 1 would be too small.
             d.RotateGroup(1, {0, 0}, 45);
         },
         false,
         {-std::sqrt(2.0), -std::sqrt(2.0), std::sqrt(2.0), std::sqrt(2.0)}},
        {"a turned and moved circle keeps its radius",
         [](CDisplayDoc& d) {
             d.BeginGroup(1);
             // The centre (3, 0) turns to (0, 3) and moves to (10, 3); radius 1 around it gives 9
             // to 11 and 2 to 4.
             d.AddCircle(3, 0, 1, 1);
             d.EndGroup();
             d.RotateGroup(1, {0, 0}, 90);
             d.TranslateGroup(1, 10, 0);
         },
         false,
         {9, 2, 11, 4}},
        {"a scaled arc counts its whole circle, radius as stored",
         [](CDisplayDoc& d) {
             d.BeginGroup(1);
             d.AddArc(1, 1, 2, 0, 0.5, 1);
             d.EndGroup();
             // The centre (1, 1) goes to (3, 3) while the radius stays 2, giving 1 to 5 both ways.
             // The sweep from 0 to 0.5 does not narrow the box.
             d.TransformGroup(1, Scale(3));
         },
         false,
         {1, 1, 5, 5}},
        {"a marker counts by its point",
         [](CDisplayDoc& d) {
             d.BeginGroup(1);
             // Marker symbols are sized in pixels, so they have no world extent to add; the two
             // points alone span the box.
             d.AddMarker(2, 2, MarkerSquare, RGB(0, 0, 0), 1);
             d.AddMarker(4, 3, MarkerDot, RGB(0, 0, 0), 1);
             d.EndGroup();
         },
         false,
         {2, 2, 4, 3}},
        {"groups on several layers unite",
         [](CDisplayDoc& d) {
             d.SetCurrentLayer(0);
             RecordLine(d, 1, 0, 0, 1, 1);
             d.SetCurrentLayer(15);
             RecordLine(d, 2, 5, -2, 6, -1);
         },
         false,
         {0, -2, 6, 1}},
        {"a hidden segment does not count",
         [](CDisplayDoc& d) {
             RecordLine(d, 1, 0, 0, 1, 1);
             RecordLine(d, 2, 50, 50, 60, 60);
             // Clearing the flags hides the whole segment; the line stays recorded, so a box taken
             // from the stored group would still reach 60.
             d.FindGroup(2)->firstSegment->flags = 0;
         },
         false,
         {0, 0, 1, 1}},
        {"only hidden records: empty",
         [](CDisplayDoc& d) {
             RecordLine(d, 2, 50, 50, 60, 60);
             d.FindGroup(2)->firstSegment->flags = 0;
         },
         true,
         {}},
        {"a hidden text does not count",
         [](CDisplayDoc& d) {
             d.BeginGroup(1);
             d.AddLine(0, 0, 1, 1, 1);
             d.AddText(100, 100, 5, "verborgen", 0, TextLeft, TextTop);
             d.EndGroup();
             d.FindGroup(1)->firstSegment->firstText->flags = 0;
         },
         false,
         {0, 0, 1, 1}},
        {"items that essentialOnly leaves out do not count",
         [](CDisplayDoc& d) {
             RecordLine(d, 1, 0, 0, 1, 1, 1);
             RecordLine(d, 2, 50, 50, 60, 60, 0);
             d.essentialOnly = 1;
         },
         false,
         {0, 0, 1, 1}},
        {"a point that is not a number does not spoil the box",
         [](CDisplayDoc& d) {
             d.BeginGroup(1);
             // The NaN centre comes first, so a box started from it could stay spoiled, as ordered
             // comparisons with NaN are false.
             d.AddCircle(kNaN, 0, 1, 1);
             d.AddLine(0, 0, 2, 2, 1);
             d.EndGroup();
         },
         false,
         {0, 0, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDisplayDoc doc;
        c.record(doc);
        const std::optional<RectD> box = doc.DrawingExtent();
        ASSERT_EQ(!box.has_value(), c.empty);
        if (box) {
            EXPECT_TRUE(RectNear(*box, c.box, kTolerance));
        }
    }
}

TEST(Placement, DrawingExtentTakesATextsBoxAboutItsMovedAnchor) {
    CDisplayDoc doc;
    // GetExtent measures through the document, so the mapping is fixed first: 400 / 40 and 300 /
    // 30 give 10 pixels per world unit both ways.
    doc.SetDeviceSize(400, 300);
    doc.SetWorldWindow(0, 0, 40, 30);
    doc.BeginGroup(1);
    doc.AddText(5, 5, 2, "Schrittmotor", 900, TextCentre, TextMiddle);
    doc.EndGroup();
    DisplayText* text = doc.FindGroup(1)->firstSegment->firstText.get();
    // Measured before the move and used as the reference, since the text's length comes from the
    // font and cannot be written down as a fixed number.
    const Extent recorded = text->GetExtent(doc);
    ASSERT_GT(recorded.yMax - recorded.yMin, 2.0); // turned to read upwards: tall, not wide
    doc.TranslateGroup(1, 10, -3);
    const std::optional<RectD> box = doc.DrawingExtent();
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(RectNear(
        *box, RectD{recorded.xMin + 10, recorded.yMin - 3, recorded.xMax + 10, recorded.yMax - 3},
        kTolerance));
}

// Each case: the drawing, the margin, whether the view is fitted, and the requested window
// that results (unchanged from the document's start when it is not).
TEST(Placement, FitViewToDrawingRequestsTheGrownExtent) {
    struct Case {
        const char* name;
        std::function<void(CDisplayDoc&)> record;
        double margin;
        bool fitted;
        RectD window;
    };
    // The window a new document reports until a fit succeeds; refused calls must leave it as it
    // is.
    const RectD start{0, 0, 100, 100};
    // The margin is a fraction of each side's own length: in the first case 20 by 10 at 0.1 grows
    // by 2 left and right and by 1 below and above, so 110 to 130 becomes 108 to 132.
    const Case cases[] = {
        {"a drawing away from the origin, 10 % each side",
         [](CDisplayDoc& d) { RecordLine(d, 1, 110, 210, 130, 220); },
         0.1,
         true,
         {108, 209, 132, 221}},
        {"no margin",
         [](CDisplayDoc& d) { RecordLine(d, 1, -4, -2, 4, 2); },
         0.0,
         true,
         {-4, -2, 4, 2}},
        {"a moved group is fitted where it was moved to",
         [](CDisplayDoc& d) {
             RecordLine(d, 1, 0, 0, 2, 2);
             // The moved line spans -50 to -48 and 30 to 32; half of 2 adds 1 on each side.
             d.TranslateGroup(1, -50, 30);
         },
         0.5,
         true,
         {-51, 29, -47, 33}},
        {"a single point gets half a unit",
         [](CDisplayDoc& d) {
             d.BeginGroup(1);
             // A box without size has nothing for the margin to scale, so 7 and 8 each get 0.5
             // both ways and the window does not collapse to zero width.
             d.AddMarker(7, 8, MarkerCross, RGB(0, 0, 0), 1);
             d.EndGroup();
         },
         0.2,
         true,
         {6.5, 7.5, 7.5, 8.5}},
        {"empty document", [](CDisplayDoc&) {}, 0.1, false, start},
        {"negative margin", [](CDisplayDoc& d) { RecordLine(d, 1, 0, 0, 1, 1); }, -0.1, false,
         start},
        {"margin not a number", [](CDisplayDoc& d) { RecordLine(d, 1, 0, 0, 1, 1); }, kNaN, false,
         start},
        {"infinite margin", [](CDisplayDoc& d) { RecordLine(d, 1, 0, 0, 1, 1); }, kInf, false,
         start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDisplayDoc doc;
        doc.SetDeviceSize(400, 300);
        c.record(doc);
        EXPECT_EQ(doc.FitViewToDrawing(c.margin), c.fitted);
        RectD window;
        // The window comes back as requested, not widened to the device's 4:3 shape: the first
        // case gives 24 by 12.
        doc.GetWorldWindow(&window);
        EXPECT_TRUE(RectNear(window, c.window, kTolerance));
        if (!c.fitted) {
            continue;
        }
        // The whole drawing lies on the device, though it is far from the origin.
        const std::optional<RectD> box = doc.DrawingExtent();
        ASSERT_TRUE(box.has_value());
        for (const double worldX : {box->x0, box->x1}) {
            for (const double worldY : {box->y0, box->y1}) {
                // WorldToDevice converts in place, so it works on copies of the corner.
                double x = worldX;
                double y = worldY;
                doc.WorldToDevice(&x, &y);
                // With no margin a corner may fall exactly on the device edge, so rounding is
                // allowed for on both sides.
                EXPECT_GE(x, -kTolerance);
                EXPECT_LE(x, 400 + kTolerance);
                EXPECT_GE(y, -kTolerance);
                EXPECT_LE(y, 300 + kTolerance);
            }
        }
    }
}
