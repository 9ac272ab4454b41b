/*
 * Checks the records of a display document one at a time: the box each kind of item reports, how
 * the flag word is packed, what releasing an item's data leaves behind, and how texts are measured
 * and placed. Small builders make items by hand, so most tests need no group and pass a document
 * only because GetExtent asks for one. The text tests share a fixture whose view has a known
 * scale, since a text's width is measured in pixels and turned back into world units. Only the
 * group test goes the whole way, from BeginGroup through the segment to the box of the finished
 * group.
 */
#include "DocTestHelpers.h"

#include "display/document/DisplayText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

std::unique_ptr<DisplayItem> Item(DisplayItemKind kind) {
    auto item = std::make_unique<DisplayItem>();
    item->flags = DisplayItem::MakeFlags(kind, true);
    return item;
}

// Fills both coordinate arrays and the point count from one list, so the three agree. Ring data
// stays unset; a polygon set needs it added afterwards, as TwoRingSet does.
std::unique_ptr<DisplayItem> Points(DisplayItemKind kind, std::initializer_list<CVector2D> points) {
    auto item = Item(kind);
    const auto n = points.size();
    item->xs = std::make_unique<double[]>(n);
    item->ys = std::make_unique<double[]>(n);
    int i = 0;
    for (const CVector2D& p : points) {
        item->xs[i] = p.x;
        item->ys[i] = p.y;
        ++i;
    }
    item->pointCount = static_cast<std::int16_t>(n);
    return item;
}

std::unique_ptr<DisplayItem> Line(double x1, double y1, double x2, double y2) {
    auto item = Item(ItemLine);
    item->x = x1;
    item->y = y1;
    item->x2 = x2;
    item->y2 = y2;
    return item;
}

std::unique_ptr<DisplayItem> Round(DisplayItemKind kind, double x, double y, double r) {
    auto item = Item(kind);
    item->x = x;
    item->y = y;
    item->radius = r;
    return item;
}

std::unique_ptr<DisplayItem> Marker(double x, double y, std::uint8_t style) {
    auto item = Item(ItemMarker);
    item->x = x;
    item->y = y;
    item->markerStyle = style;
    return item;
}

std::unique_ptr<DisplayItem> TwoRingSet() {
    // First ring a unit square, second ring far away: only the first counts.
    auto item = Points(ItemPolygonSet, {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {9, 9}, {10, 9}, {9, -8}});
    // The ring sizes must add up to the point count: 4 + 3 is the 7 points above.
    item->ringCount = 2;
    item->ringSizes = std::make_unique<std::int16_t[]>(2);
    item->ringSizes[0] = 4;
    item->ringSizes[1] = 3;
    return item;
}

} // namespace

TEST(Records, ExtentPerKind) {
    struct Case {
        const char* name;
        std::unique_ptr<DisplayItem> item;
        Extent expected;
    };
    // Extents are written xMin, xMax, yMin, yMax: the line from (1, 2) to (-3, 5) gives {-3, 1, 2,
    // 5}. Both markers reach 3 units to each side of (2, 2), whatever their style.
    Case cases[] = {
        {"line", Line(1, 2, -3, 5), {-3, 1, 2, 5}},
        {"circle", Round(ItemCircle, 0, 0, 1.0), {-1, 1, -1, 1}},
        {"arc is its whole circle", Round(ItemArc, 2, 3, 0.5), {1.5, 2.5, 2.5, 3.5}},
        {"negative radius", Round(ItemCircle, 0, 0, -2.0), {-2, 2, -2, 2}},
        {"marker style 0", Marker(2, 2, 0), {-1, 5, -1, 5}},
        {"marker style 7", Marker(2, 2, 7), {-1, 5, -1, 5}},
        {"polyline",
         Points(ItemPolyline,
                {{-0.7, -0.05}, {0.7, -0.05}, {0.7, 0.05}, {-0.7, 0.05}, {-0.7, -0.05}}),
         {-0.7, 0.7, -0.05, 0.05}},
        {"ring", Points(ItemRing, {{3, 1}, {-2, 4}}), {-2, 3, 1, 4}},
        {"polygon set: first ring only", TwoRingSet(), {0, 1, 0, 1}},
        {"polyline without points", Item(ItemPolyline), {0, 0, 0, 0}},
        {"reserved kind", Line(1, 2, 3, 4), {0, 0, 0, 0}},
    };
    // The index names the "reserved kind" row, so a row added before it must move the index too.
    // Its coordinates stay those of a real line, which shows that the kind alone makes the box
    // zero.
    cases[10].item->flags = DisplayItem::MakeFlags(ItemReserved4, true);
    const CDisplayDoc doc;
    for (const Case& c : cases) {
        EXPECT_EQ(c.item->GetExtent(doc), c.expected) << c.name;
    }
}

TEST(Records, PolygonSetWhoseRingSizesDisagreeWithItsPointsStaysInsideItsArrays) {
    auto item = TwoRingSet();
    item->ringSizes[0] = 30000; // more than the 7 points
    const CDisplayDoc doc;
    // The oversized ring is cut to the 7 points present, so the box now takes in the far ring as
    // well: x up to 10, y from -8 to 9.
    EXPECT_EQ(item->GetExtent(doc), (Extent{0, 10, -8, 9}));
    item->ringCount = 0;
    EXPECT_EQ(item->GetExtent(doc), (Extent{0, 0, 0, 0}));
}

TEST(Records, FlagWordCarriesEssentialOutlineAndKind) {
    // The essential mark is the lowest bit: it turns the line's 8 into 9 and leaves the kind
    // alone.
    EXPECT_EQ(DisplayItem::MakeFlags(ItemLine, false), 8);
    EXPECT_EQ(DisplayItem::MakeFlags(ItemLine, true), 9);
    DisplayItem item;
    item.flags = DisplayItem::MakeFlags(ItemPolygonSet, false) | DisplayItem::kOutlineOnlyFlag;
    EXPECT_EQ(item.Kind(), ItemPolygonSet);
    EXPECT_TRUE(item.IsOutlineOnly());
    EXPECT_FALSE(item.IsEssential());
    item.flags |= 0xFF00; // the high byte carries nothing
    EXPECT_EQ(item.Kind(), ItemPolygonSet);
}

// The counts have to fall to zero together with the arrays, or a later loop over the points would
// index null pointers.
TEST(Records, ReleaseDataFreesThePointArrays) {
    auto item = TwoRingSet();
    item->ReleaseData();
    EXPECT_EQ(item->xs, nullptr);
    EXPECT_EQ(item->ys, nullptr);
    EXPECT_EQ(item->ringSizes, nullptr);
    EXPECT_EQ(item->pointCount, 0);
    EXPECT_EQ(item->ringCount, 0);
}

namespace {

// A document whose view maps one world unit to 4 pixels both ways.
class TextExtent : public testing::Test {
protected:
    // 400 pixels over 100 world units give the scale of 4 that the pixel heights below count on.
    // The fatal assertion keeps a test body from running with any other scale.
    void SetUp() override {
        doc.SetDeviceRect(0, 0, 400, 400);
        doc.SetWorldWindow(-50, -50, 50, 50);
        ASSERT_DOUBLE_EQ(doc.scaleY, 4.0);
    }
    // The angle is in tenths of a degree, so 900 is a quarter turn. The anchor is left at its
    // default, the origin, unless a test moves it.
    static std::unique_ptr<DisplayText> Text(std::int16_t hAlign, std::int16_t vAlign,
                                             std::int16_t angle) {
        auto t = std::make_unique<DisplayText>();
        t->text = "Schrittmotor";
        t->height = 10;
        t->hAlign = hAlign;
        t->vAlign = vAlign;
        t->angle = angle;
        return t;
    }
    CDisplayDoc doc;
};

} // namespace

TEST_F(TextExtent, MeasuredWidthIsArialAtThePixelHeightInWorldUnits) {
    const double w = doc.MeasureTextWidth(10, "Schrittmotor");
    EXPECT_GT(w, 20.0); // twelve letters 10 units high
    EXPECT_LT(w, 120.0);
    EXPECT_EQ(doc.MeasureTextWidth(10, ""), 0.0);
    // The same text at twice the height is about twice as wide (whole-pixel advances).
    EXPECT_NEAR(doc.MeasureTextWidth(20, "Schrittmotor"), 2 * w, 0.05 * w);
    // Zooming in makes the pixels larger but keeps the world width about the same.
    doc.SetWorldWindow(-25, -25, 25, 25);
    // The scale is now 8, so the font is 80 pixels high instead of 40 and its advances round
    // differently; hence the 5 percent tolerance.
    EXPECT_NEAR(doc.MeasureTextWidth(10, "Schrittmotor"), w, 0.05 * w);
}

TEST_F(TextExtent, CentredHangingBoxAtAngle0AndTurnedBy900) {
    const auto text = Text(6, 0, 0);
    DisplayText& t = *text;
    // GetExtent also stores the measured width and the four corners in the text, so they are read
    // only after this call.
    const Extent box = t.GetExtent(doc);
    const double w = t.width;
    ASSERT_GT(w, 0.0);
    // Corners run from lower left through lower right and upper right to upper left, with y
    // pointing up.
    const double expectX[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const double expectY[4] = {-10, -10, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(t.cornerX[i], expectX[i], 1e-12) << "corner " << i;
        EXPECT_NEAR(t.cornerY[i], expectY[i], 1e-12) << "corner " << i;
    }
    EXPECT_EQ(box, (Extent{-w / 2, w / 2, -10, 0}));

    const auto turnedText = Text(6, 0, 900);
    DisplayText& turned = *turnedText;
    const Extent turnedBox = turned.GetExtent(doc);
    // (X, Y) turned by 90 degrees is (-Y, X).
    for (int i = 0; i < 4; ++i) {
        // Corner 0, (-w/2, -10), lands on (10, -w/2). The tolerance is wider than for the unturned
        // box because the sine and cosine of the turn are rounded.
        EXPECT_NEAR(turned.cornerX[i], -expectY[i], 1e-9) << "corner " << i;
        EXPECT_NEAR(turned.cornerY[i], expectX[i], 1e-9) << "corner " << i;
    }
    EXPECT_NEAR(turnedBox.xMin, 0, 1e-9);
    EXPECT_NEAR(turnedBox.xMax, 10, 1e-9);
    EXPECT_NEAR(turnedBox.yMin, -w / 2, 1e-9);
    EXPECT_NEAR(turnedBox.yMax, w / 2, 1e-9);
}

TEST_F(TextExtent, AlignmentCodesMoveTheBox) {
    struct Case {
        std::int16_t hAlign, vAlign;
        double left;   // in units of the width
        double bottom; // in units of the height
    };
    // With the anchor at (3, -4), codes 2 and 0 give x from 3 - width to 3 and y from -14 to -4;
    // codes 6 and 6 give y from -9 to 1.
    const Case cases[] = {
        {0, 0, 0.0, -1.0}, {2, 0, -1.0, -1.0}, {6, 6, -0.5, -0.5},
        {0, 8, 0.0, 0.0},  {0, 24, 0.0, 0.0}, // any other code sits on the anchor
        {5, 3, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const auto text = Text(c.hAlign, c.vAlign, 0);
        DisplayText& t = *text;
        t.x = 3;
        t.y = -4;
        const Extent box = t.GetExtent(doc);
        SCOPED_TRACE(testing::Message() << "hAlign " << c.hAlign << " vAlign " << c.vAlign);
        EXPECT_NEAR(box.xMin, 3 + c.left * t.width, 1e-12);
        EXPECT_NEAR(box.xMax, 3 + (c.left + 1) * t.width, 1e-12);
        EXPECT_NEAR(box.yMin, -4 + c.bottom * 10, 1e-12);
        EXPECT_NEAR(box.yMax, -4 + (c.bottom + 1) * 10, 1e-12);
    }
}

TEST_F(TextExtent, GroupBoxUnitesItemsAndTexts) {
    doc.BeginGroup(1);
    auto text = std::make_unique<DisplayText>();
    text->text = std::string("A"); // a move: assigning the literal trips GCC 12 -Wrestrict at -O2
    text->height = 2;
    text->x = 100;
    text->y = 100;
    text->vAlign = 8;
    // The segment owns the text from here on; the raw pointer is kept to read its width later.
    DisplayText* raw = doc.currentGroup->currentSegment->AppendText(std::move(text));
    // The line supplies the lower left of the group's box and the text the upper right, so leaving
    // out either one would show.
    doc.AddLine(0, 0, 1, 1, 1);
    doc.EndGroup();
    const Extent box = doc.FindGroup(1)->Box();
    EXPECT_EQ(box.xMin, 0);
    EXPECT_EQ(box.yMin, 0);
    EXPECT_DOUBLE_EQ(box.xMax, 100 + raw->width);
    EXPECT_EQ(box.yMax, 102);
}

TEST_F(TextExtent, PixelHeightFollowsTheVerticalScale) {
    struct Case {
        double heightWorld;
        int expectedPx;
    };
    // 4 pixels per unit: 0.5 is 2 px, 0.2 truncates to 0 and becomes 1, a negative height
    // counts by its size.
    const Case cases[] = {{0.5, 2}, {0.2, 1}, {3.9, 15}, {-2.0, 8}, {0.0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(doc.TextPixelHeight(c.heightWorld), c.expectedPx) << c.heightWorld;
    }
    // A double outside the range of int has no defined conversion, so huge heights must be capped
    // and NaN caught before the cast.
    EXPECT_EQ(doc.TextPixelHeight(1e300), 16384);
    EXPECT_EQ(doc.TextPixelHeight(std::nan("")), 1);
}
