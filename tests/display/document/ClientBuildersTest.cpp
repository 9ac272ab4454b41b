// The builders for markers, arcs, open polylines, polygon sets and texts, and the attribute
// setters that go with them.
#include "DocTestHelpers.h"

#include "display/document/DisplaySegment.h"
#include "display/document/DisplayText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The texts of a group's first segment, in chain order.
std::vector<const DisplayText*> TextsOf(const CDisplayGroup* group) {
    // The pointers do not own the texts, so they stay valid only as long as the group keeps its
    // segment's chain. The group must have a first segment; a segment without texts gives an empty
    // list.
    std::vector<const DisplayText*> texts;
    for (const DisplayText* t = group->firstSegment->firstText.get(); t; t = t->next.get()) {
        texts.push_back(t);
    }
    return texts;
}

// Records into a fresh document's group 1 and hands back what the group holds.
struct Recorded {
    // Both lists point into the document that recorded them and must not outlive its group 1.
    std::vector<const DisplayItem*> items;
    std::vector<const DisplayText*> texts;
};

class ClientBuilders : public testing::Test {
protected:
    // Opens the group, lets the caller add to it, closes it and only then looks it up by number.
    // The results point into doc, which lives as long as the test.
    Recorded Record(const std::function<void(CDisplayDoc&)>& build) {
        doc.BeginGroup(1);
        build(doc);
        doc.EndGroup();
        const CDisplayGroup* group = doc.FindGroup(1);
        return {ItemsOf(group), TextsOf(group)};
    }
    // Shared by the calls within one test; tests that need untouched attributes for each case make
    // a document of their own.
    CDisplayDoc doc;
};

const double kSquare[] = {0, 4, 4, 0};   // x of a 4 x 2 rectangle, counter-clockwise
const double kSquareY[] = {0, 0, 2, 2};  // its y
const double kZigzag[] = {-1, 0, 1, 2};  // x of an open polyline
const double kZigzagY[] = {0, 3, -2, 1}; // its y
// The number of points in each ring, not an index; together with the square arrays it describes
// one ring that is still open.
const int kOneRingOfFour[] = {4};

} // namespace

// Attributes are set before the group is opened and changed after the item is made, so the record
// must hold a copy of the values at the time of the call.
TEST_F(ClientBuilders, EachKindTakesTheCurrentAttributesAndItsExtent) {
    struct Case {
        const char* name;
        std::function<void(CDisplayDoc&)> build;
        int kind;
        Extent extent;
    };
    // The arc's box is that of the full circle, 1 - 2 to 1 + 2 and -1 - 2 to -1 + 2, although the
    // angles cover only part of it. The marker reaches 3 units each way from its point (2, 2), and
    // the other two boxes span their points.
    const Case cases[] = {
        {"marker",
         [](CDisplayDoc& d) { d.AddMarker(2, 2, 4, RGB(1, 2, 3), 1); },
         ItemMarker,
         {-1, 5, -1, 5}},
        {"arc", [](CDisplayDoc& d) { d.AddArc(1, -1, 2, 0.5, 2.0, 1); }, ItemArc, {-1, 3, -3, 1}},
        {"polyline",
         [](CDisplayDoc& d) { d.AddPolyline(4, kZigzag, kZigzagY, 1); },
         ItemPolyline,
         {-1, 2, -2, 3}},
        {"polygon set",
         [](CDisplayDoc& d) {
             // The last two arguments are the outline-only flag and the essential flag, here 0 and
             // 1.
             d.AddPolygonSet(1, kOneRingOfFour, kSquare, kSquareY, RGB(9, 9, 9), 0, 1);
         },
         ItemPolygonSet,
         {0, 4, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDisplayDoc fresh;
        fresh.SetColor(4);
        fresh.SetLineStyle(2);
        fresh.SetWidthLevel(1);
        fresh.BeginGroup(1);
        c.build(fresh);
        fresh.SetColor(7); // later changes leave the record as it was made
        fresh.SetLineStyle(0);
        const auto items = ItemsOf(fresh.FindGroup(1));
        // Checked with ASSERT because the next line takes the first element.
        ASSERT_EQ(items.size(), 1u);
        const DisplayItem& item = *items[0];
        EXPECT_EQ(item.Kind(), c.kind);
        EXPECT_TRUE(item.IsEssential());
        EXPECT_FALSE(item.IsOutlineOnly());
        EXPECT_EQ(item.color, 4);
        EXPECT_EQ(item.lineStyle, 2);
        EXPECT_EQ(item.widthIndex, 1);
        EXPECT_EQ(item.GetExtent(fresh), c.extent);
    }
}

TEST_F(ClientBuilders, ItemsKeepTheirOwnFields) {
    const Recorded r = Record([](CDisplayDoc& d) {
        // 0x105 is 261, and its low byte is 5. The last argument makes this the one item here that
        // is not essential.
        d.AddMarker(2, 3, 0x105, RGB(10, 20, 30), 0); // style by its low 8 bits
        d.AddArc(1, 2, -0.5, 3.0, -1.0, 1);           // stored as given
        d.AddPolyline(4, kZigzag, kZigzagY, 1);
    });
    ASSERT_EQ(r.items.size(), 3u);
    const DisplayItem& marker = *r.items[0];
    EXPECT_EQ(marker.markerStyle, 5);
    EXPECT_EQ(marker.fillColor, RGB(10, 20, 30));
    EXPECT_FALSE(marker.IsEssential());
    const DisplayItem& arc = *r.items[1];
    // A negative radius and a start angle beyond the end angle are neither refused nor put in
    // order.
    EXPECT_EQ(arc.radius, -0.5);
    EXPECT_EQ(arc.startAngle, 3.0);
    EXPECT_EQ(arc.endAngle, -1.0);
    // An open polyline stays open: no point is added even though the ends differ.
    const DisplayItem& line = *r.items[2];
    // The count is asserted before the loop, which reads four points from the stored arrays.
    ASSERT_EQ(line.pointCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(line.xs[i], kZigzag[i]);
        EXPECT_EQ(line.ys[i], kZigzagY[i]);
    }
}

TEST_F(ClientBuilders, PolygonSetClosesEachOpenRing) {
    // Ring 1: a square left open; ring 2: a triangle already closed; ring 3: a triangle
    // whose end lies 0.0001 from its start (the limit counts as closed); ring 4: one point.
    const double xs[] = {0, 4, 4, 0, 1, 2, 1.5, 1, 5, 6, 5.0001, 9};
    const double ys[] = {0, 0, 4, 4, 1, 1, 2, 1, 0, 0, 0.0001, 9};
    const int sizes[] = {4, 4, 3, 1};
    const Recorded r =
        Record([&](CDisplayDoc& d) { d.AddPolygonSet(4, sizes, xs, ys, RGB(0, 128, 0), 1, 1); });
    ASSERT_EQ(r.items.size(), 1u);
    const DisplayItem& set = *r.items[0];
    EXPECT_TRUE(set.IsOutlineOnly());
    EXPECT_EQ(set.fillColor, RGB(0, 128, 0));
    ASSERT_EQ(set.ringCount, 4);
    const std::vector<int> closedSizes(set.ringSizes.get(), set.ringSizes.get() + 4);
    // Only the first ring grows, from 4 to 5. The single point is its own start and end, so it
    // counts as closed.
    EXPECT_EQ(closedSizes, (std::vector<int>{5, 4, 3, 1}));
    // The twelve given points and the one added to the first ring. The copies below rely on this
    // count.
    ASSERT_EQ(set.pointCount, 13);
    const std::vector<double> storedX(set.xs.get(), set.xs.get() + 13);
    const std::vector<double> storedY(set.ys.get(), set.ys.get() + 13);
    // The added point sits at index 4, directly behind its ring, and moves the later rings along
    // by one. The third ring keeps its own end 5.0001 and is not snapped to 5.
    EXPECT_EQ(storedX, (std::vector<double>{0, 4, 4, 0, 0, 1, 2, 1.5, 1, 5, 6, 5.0001, 9}));
    EXPECT_EQ(storedY, (std::vector<double>{0, 0, 4, 4, 0, 1, 1, 2, 1, 0, 0, 0.0001, 9}));
    // Only the first ring makes the box.
    EXPECT_EQ(set.GetExtent(doc), (Extent{0, 4, 0, 4}));
}

TEST_F(ClientBuilders, BadCallsRecordNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Static, so that the lambdas without a capture can use it. The zeros make a ring cut from it
    // closed unless an end point is changed.
    static double many[32768] = {};
    // The ring's start is 0 and its end is now 1, so it counts as open; the closing point would be
    // number 32768.
    many[32766] = 1; // the last of 32767 points: closing that ring adds one
    // A good ring followed by an empty one: the whole set must be refused, not just its second
    // ring.
    const int zeroSize[] = {4, 0};
    const int negativeSize[] = {-1};
    const int fullRing[] = {32767};
    // Each half is all zeros and so already closed. The sum 32768 alone is over the limit, which
    // shows that the total is checked and not just each ring.
    const int halves[] = {16384, 16384};
    struct Case {
        const char* name;
        std::function<void(CDisplayDoc&)> call;
    };
    const Case cases[] = {
        {"polyline without points", [](CDisplayDoc& d) { d.AddPolyline(0, kZigzag, kZigzagY, 1); }},
        {"polyline, negative count",
         [](CDisplayDoc& d) { d.AddPolyline(-3, kZigzag, kZigzagY, 1); }},
        {"polyline, null x", [](CDisplayDoc& d) { d.AddPolyline(4, nullptr, kZigzagY, 1); }},
        {"polyline, null y", [](CDisplayDoc& d) { d.AddPolyline(4, kZigzag, nullptr, 1); }},
        {"polyline over 32767 points", [](CDisplayDoc& d) { d.AddPolyline(32768, many, many, 1); }},
        {"set without rings",
         [](CDisplayDoc& d) { d.AddPolygonSet(0, kOneRingOfFour, kSquare, kSquareY, 0, 0, 1); }},
        {"set, null sizes",
         [](CDisplayDoc& d) { d.AddPolygonSet(1, nullptr, kSquare, kSquareY, 0, 0, 1); }},
        {"set, null points",
         [](CDisplayDoc& d) { d.AddPolygonSet(1, kOneRingOfFour, nullptr, kSquareY, 0, 0, 1); }},
        {"set, a ring of no points",
         [&](CDisplayDoc& d) { d.AddPolygonSet(2, zeroSize, kSquare, kSquareY, 0, 0, 1); }},
        {"set, a negative ring size",
         [&](CDisplayDoc& d) { d.AddPolygonSet(1, negativeSize, kSquare, kSquareY, 0, 0, 1); }},
        {"set that closing takes over 32767 points",
         [&](CDisplayDoc& d) { d.AddPolygonSet(1, fullRing, many, many, 0, 0, 1); }},
        {"set whose rings add up to over 32767 points",
         [&](CDisplayDoc& d) { d.AddPolygonSet(2, halves, many, many, 0, 0, 1); }},
        {"text, unknown hAlign", [](CDisplayDoc& d) { d.AddText(0, 0, 1, "a", 0, 1, 0); }},
        {"text, unknown vAlign", [](CDisplayDoc& d) { d.AddText(0, 0, 1, "a", 0, 0, 2); }},
        {"text, zero height", [](CDisplayDoc& d) { d.AddText(0, 0, 0, "a", 0, 0, 0); }},
        {"text, negative height", [](CDisplayDoc& d) { d.AddText(0, 0, -1, "a", 0, 0, 0); }},
        {"text, height not a number", [&](CDisplayDoc& d) { d.AddText(0, 0, nan, "a", 0, 0, 0); }},
        {"text, infinite height", [&](CDisplayDoc& d) { d.AddText(0, 0, inf, "a", 0, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case records into group 1 of the same document, so an item or text left by a
        // refused call would show here.
        const Recorded r = Record(c.call);
        EXPECT_TRUE(r.items.empty());
        EXPECT_TRUE(r.texts.empty());
    }
}

TEST_F(ClientBuilders, WithoutAnOpenGroupNothingIsRecorded) {
    // Group 1 is opened and closed first so that it exists and can be looked up; the calls that
    // follow find no open group and must not fall back to the last one.
    doc.BeginGroup(1);
    doc.EndGroup();
    doc.AddMarker(0, 0, 1, 0, 1);
    doc.AddArc(0, 0, 1, 0, 1, 1);
    doc.AddPolyline(4, kZigzag, kZigzagY, 1);
    doc.AddPolygonSet(1, kOneRingOfFour, kSquare, kSquareY, 0, 0, 1);
    doc.AddText(0, 0, 1, "a", 0, 0, 0);
    EXPECT_TRUE(ItemsOf(doc.FindGroup(1)).empty());
    EXPECT_TRUE(TextsOf(doc.FindGroup(1)).empty());
    // The box must not grow either: it still equals a default Extent.
    EXPECT_EQ(doc.FindGroup(1)->Box(), Extent{});
}

TEST_F(ClientBuilders, TextTakesColourFontAndAReducedAngle) {
    struct Case {
        int angle;
        int stored;
    };
    // The angle is stored as the remainder of dividing by 3600, and the remainder keeps the sign:
    // -3610 becomes -10, not 3590. 100000 - 27 * 3600 leaves 2800.
    const Case cases[] = {{0, 0},      {450, 450}, {3599, 3599}, {3600, 0},
                          {3700, 100}, {-10, -10}, {-3610, -10}, {100000, 2800}};
    for (const Case& c : cases) {
        CDisplayDoc fresh;
        fresh.SetColor(3);
        fresh.SetTextFont("DejaVu Serif", true, false);
        fresh.SetTextFont("", false, true); // ignored
        fresh.BeginGroup(1);
        fresh.AddText(1.5, -2, 0.25, "Welle", c.angle, 6, 8);
        const auto texts = TextsOf(fresh.FindGroup(1));
        ASSERT_EQ(texts.size(), 1u);
        const DisplayText& t = *texts[0];
        EXPECT_EQ(t.angle, c.stored) << c.angle;
        EXPECT_EQ(t.color, 3);
        EXPECT_EQ(t.text, "Welle");
        EXPECT_EQ(t.faceName, "DejaVu Serif");
        // Compared with zero because any non-zero value counts as bold.
        EXPECT_NE(t.bold, 0);
        EXPECT_EQ(t.italic, 0);
        // Exact comparison is right here, as position and height are stored without any
        // arithmetic.
        EXPECT_EQ(t.x, 1.5);
        EXPECT_EQ(t.y, -2);
        EXPECT_EQ(t.height, 0.25);
        EXPECT_EQ(t.hAlign, 6);
        EXPECT_EQ(t.vAlign, 8);
        EXPECT_TRUE(t.IsVisible());
    }
}

TEST_F(ClientBuilders, TextsKeepRecordingOrderAndSpanTheGroupBox) {
    // The line between the texts goes into the item chain, so it must not disturb the order of the
    // texts. The texts differ in anchor, height and alignment, so that each side of the box is
    // decided by a known anchor.
    const Recorded r = Record([](CDisplayDoc& d) {
        d.AddText(0, 0, 1, "erste", 0, 0, 8);
        d.AddLine(0, 0, 1, 1, 1);
        d.AddText(100, 20, 2, "zweite", 0, 2, 0);
        d.AddText(-5, 0, 1, "dritte", 0, 0, 8);
    });
    ASSERT_EQ(r.texts.size(), 3u);
    EXPECT_EQ(r.texts[0]->text, "erste");
    EXPECT_EQ(r.texts[1]->text, "zweite");
    EXPECT_EQ(r.texts[2]->text, "dritte");
    const Extent box = doc.FindGroup(1)->Box();
    // The expected edges are all anchor coordinates, so the test does not depend on how wide a
    // font draws the words: the left edge comes from the third text, the right edge and the top
    // from the second.
    EXPECT_EQ(box.xMin, -5);
    EXPECT_EQ(box.xMax, 100); // the right-aligned text ends at its anchor
    EXPECT_EQ(box.yMin, 0);
    EXPECT_EQ(box.yMax, 20);
}

TEST_F(ClientBuilders, ClearedSegmentStartsAFreshTextChain) {
    doc.BeginGroup(1);
    doc.AddText(0, 0, 1, "alt", 0, 0, 0);
    // Two old texts make the first and last of the chain differ, so both ends have to be reset.
    doc.AddText(0, 0, 1, "auch alt", 0, 0, 0);
    // The group stays open throughout, so later texts go into this same segment and the reference
    // remains good after Clear.
    DisplaySegment& segment = *doc.currentGroup->currentSegment;
    segment.Clear();
    EXPECT_EQ(segment.firstText, nullptr);
    // The first text after clearing must become the head of the chain and the second must hang
    // behind it; a leftover link to a destroyed text would break one or the other.
    doc.AddText(0, 0, 1, "neu", 0, 0, 0);
    doc.AddText(0, 0, 1, "neuer", 0, 0, 0);
    // Read through currentGroup, since the group has not been ended.
    const auto texts = TextsOf(doc.currentGroup);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "neu");
    EXPECT_EQ(texts[1]->text, "neuer");
    // The last pointer has to follow each addition, because the end of the chain is where the next
    // text belongs.
    EXPECT_EQ(segment.lastText, texts[1]);
}

TEST_F(ClientBuilders, AttributeSettersIgnoreValuesOutOfRange) {
    struct Case {
        int value;
        int style; // after SetLineStyle(value) from 1
        int level; // after SetWidthLevel(value) from 1
    };
    // Styles go from 0 to 3 but width levels only from 0 to 2, so the value 3 changes one and not
    // the other. 256 must be refused as a whole: cut to its low byte it would pass as 0.
    const Case cases[] = {{0, 0, 0}, {2, 2, 2}, {3, 3, 1}, {4, 1, 1}, {-1, 1, 1}, {256, 1, 1}};
    for (const Case& c : cases) {
        CDisplayDoc fresh;
        // Starting both from 1 makes an ignored value visible, as the result is then 1 and neither
        // the default nor the value passed in.
        fresh.SetLineStyle(1);
        fresh.SetWidthLevel(1);
        fresh.SetLineStyle(c.value);
        fresh.SetWidthLevel(c.value);
        EXPECT_EQ(fresh.currentLineStyle, c.style) << c.value;
        EXPECT_EQ(fresh.currentWidthIndex, c.level) << c.value;
    }
}
