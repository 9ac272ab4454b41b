/*
 * Records lines, circles and polygon outlines through the document's builder calls and checks what
 * the group then holds. Recording needs an open group, which the fixture provides as group 1. An
 * outline enters the item chain at BeginPolygon, AddVertex collects its vertices in the document,
 * and EndPolygon closes the ring, hands the points to the item and resets polygonItem. Several
 * table tests build a new document for each case, so that a case sees nothing but its own items.
 */
#include "DocTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Builders : public testing::Test {
protected:
    void SetUp() override { doc.BeginGroup(1); }
    std::vector<const DisplayItem*> Items() const { return ItemsOf(doc.FindGroup(1)); }
    CDisplayDoc doc;
};

} // namespace

TEST_F(Builders, LineShorterThanTheLimitInBothAxesIsDropped) {
    struct Case {
        double x1, y1, x2, y2;
        bool recorded;
    };
    // A line is dropped only when both differences are below 0.0001 in absolute value. A
    // difference of exactly 0.0001 keeps it, and so does one axis alone: 0.00009 by 0.0002 is
    // recorded.
    const Case cases[] = {
        {0, 0, 0.0001, 0, true},         {0, 0, 0, 0.0001, true}, {0, 0, -0.0001, 0, true},
        {0, 0, 0.00009, 0.00009, false}, {1, 1, 1, 1, false},     {5, 5, 5.00009, 4.99991, false},
        {0, 0, 0.00009, 0.0002, true},   {1, 2, -3, 5, true},
    };
    for (const Case& c : cases) {
        CDisplayDoc fresh;
        fresh.BeginGroup(1);
        fresh.AddLine(c.x1, c.y1, c.x2, c.y2, 1);
        EXPECT_EQ(ItemsOf(fresh.FindGroup(1)).size(), c.recorded ? 1u : 0u)
            << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST_F(Builders, LineRecordsItsEndsFlagsAndExtent) {
    doc.AddLine(1, 2, -3, 5, 1);
    doc.AddLine(0, 0, 1, 0, 2); // only the lowest bit counts: not essential
    const auto items = Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->flags, 9);
    EXPECT_EQ(items[0]->x2, -3);
    EXPECT_EQ(items[0]->y2, 5);
    // An Extent lists xMin, xMax, yMin, yMax. The ends (1, 2) and (-3, 5) give x from -3 to 1 and
    // y from 2 to 5.
    EXPECT_EQ(items[0]->GetExtent(doc), (Extent{-3, 1, 2, 5}));
    EXPECT_EQ(items[1]->flags, 8);
}

TEST_F(Builders, CircleKeepsAnyRadiusAndZeroAngles) {
    doc.AddCircle(0, 0, 1.0, 1);
    // Unlike short lines, circles are not filtered by size: a zero or negative radius is stored as
    // given.
    doc.AddCircle(2, 3, 0.0, 1);
    doc.AddCircle(2, 3, -4.5, 1);
    const auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->Kind(), ItemCircle);
    EXPECT_EQ(items[0]->GetExtent(doc), (Extent{-1, 1, -1, 1}));
    EXPECT_EQ(items[0]->startAngle, 0.0);
    EXPECT_EQ(items[0]->endAngle, 0.0);
    EXPECT_EQ(items[1]->radius, 0.0);
    EXPECT_EQ(items[2]->radius, -4.5);
}

TEST_F(Builders, OutlineIsClosedUnlessItsEndsMeetWithinTheLimit) {
    struct Case {
        const char* name;
        std::vector<CVector2D> vertices;
        std::size_t points;
    };
    const std::vector<CVector2D> rectangle = {
        {-0.7, -0.05}, {0.7, -0.05}, {0.7, 0.05}, {-0.7, 0.05}};
    std::vector<CVector2D> closed = rectangle;
    closed.push_back({-0.7, -0.05});
    // Starting at the origin, the differences to the first vertex are exact.
    const std::vector<CVector2D> nearlyClosed = {{0, 0}, {1, 0}, {1, 1}, {0.0001, -0.0001}};
    const std::vector<CVector2D> openByMore = {{0, 0}, {1, 0}, {1, 1}, {0, 0.00011}};
    // The gap is measured in each axis on its own: ends 0.0001 apart in both x and y count as
    // closed, although their distance is about 0.00014. A single vertex is its own first and last
    // point, so nothing is added.
    const Case cases[] = {
        {"already closed", closed, 5},
        {"open: the first vertex is repeated", rectangle, 5},
        {"ends 0.0001 apart: the limit counts as closed", nearlyClosed, 4},
        {"ends 0.00011 apart", openByMore, 5},
        {"single vertex", {{3, 4}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDisplayDoc fresh;
        fresh.BeginGroup(1);
        fresh.BeginPolygon(1);
        for (const CVector2D& v : c.vertices) {
            fresh.AddVertex(v.x, v.y);
        }
        fresh.EndPolygon();
        EXPECT_EQ(fresh.polygonItem, nullptr);
        const auto items = ItemsOf(fresh.FindGroup(1));
        ASSERT_EQ(items.size(), 1u);
        const DisplayItem& outline = *items[0];
        EXPECT_EQ(outline.Kind(), ItemPolyline);
        ASSERT_EQ(outline.pointCount, static_cast<int>(c.points));
        const std::size_t last = c.points - 1;
        EXPECT_EQ(outline.xs[0], c.vertices[0].x);
        EXPECT_EQ(outline.ys[0], c.vertices[0].y);
        // One point more than was given means that a copy of the first vertex was appended.
        // Otherwise the last point stays as the caller gave it and is not moved onto the first.
        if (c.points > c.vertices.size()) {
            EXPECT_EQ(outline.xs[last], c.vertices[0].x);
            EXPECT_EQ(outline.ys[last], c.vertices[0].y);
        } else {
            EXPECT_EQ(outline.xs[last], c.vertices[last].x);
            EXPECT_EQ(outline.ys[last], c.vertices[last].y);
        }
    }
}

TEST_F(Builders, ClosedRectangleHasTheExtentOfItsCorners) {
    doc.BeginPolygon(1);
    for (const CVector2D& v : {CVector2D{-0.7, -0.05}, CVector2D{0.7, -0.05}, CVector2D{0.7, 0.05},
                               CVector2D{-0.7, 0.05}}) {
        doc.AddVertex(v.x, v.y);
    }
    doc.EndPolygon();
    EXPECT_EQ(Items().at(0)->GetExtent(doc), (Extent{-0.7, 0.7, -0.05, 0.05}));
}

TEST_F(Builders, OutlineTakesTheColourOfBeginPolygon) {
    doc.SetColor(3);
    doc.BeginPolygon(1);
    doc.AddVertex(0, 0);
    // Changed in the middle of the outline, this colour reaches only the line recorded after it.
    doc.SetColor(8);
    doc.AddVertex(1, 0);
    doc.EndPolygon();
    doc.AddLine(0, 0, 1, 1, 1);
    const auto items = Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->color, 3);
    EXPECT_EQ(items[1]->color, 8);
}

TEST_F(Builders, OutlineIsInTheChainFromBeginPolygonOn) {
    doc.AddLine(0, 0, 1, 1, 1);
    doc.BeginPolygon(1);
    doc.AddLine(0, 0, 2, 2, 1);
    const auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1], doc.polygonItem);
    // Code that walks the chain must cope with an outline that has no points and null arrays for
    // as long as its polygon is open.
    EXPECT_EQ(items[1]->pointCount, 0);
    EXPECT_EQ(items[1]->xs, nullptr);
}

TEST_F(Builders, SecondBeginPolygonLeavesTheFirstWithoutPoints) {
    doc.BeginPolygon(1);
    doc.AddVertex(0, 0);
    doc.BeginPolygon(1);
    doc.AddVertex(5, 5);
    doc.AddVertex(6, 5);
    doc.EndPolygon();
    const auto items = Items();
    ASSERT_EQ(items.size(), 2u);
    // The abandoned outline stays in the chain, and its vertex (0, 0) is discarded. The second one
    // holds its own two vertices and the closing point, which makes 3.
    EXPECT_EQ(items[0]->pointCount, 0);
    EXPECT_EQ(items[1]->pointCount, 3);
    EXPECT_EQ(items[1]->xs[0], 5);
}

TEST_F(Builders, OutOfOrderCallsRecordNothingAndChangeNothing) {
    // No polygon started.
    doc.AddVertex(1, 1);
    doc.EndPolygon();
    EXPECT_TRUE(doc.polygonX.empty());
    EXPECT_TRUE(Items().empty());

    // EndPolygon without a vertex leaves the outline open for its vertices.
    doc.BeginPolygon(1);
    DisplayItem* outline = doc.polygonItem;
    doc.EndPolygon();
    EXPECT_EQ(doc.polygonItem, outline);
    EXPECT_EQ(outline->pointCount, 0);
    doc.AddVertex(2, 2);
    doc.AddVertex(3, 2);
    doc.EndPolygon();
    // The two vertices plus the repeated first one.
    EXPECT_EQ(outline->pointCount, 3);

    // No open group: nothing is recorded, the attributes and polygon state stay.
    doc.EndGroup();
    const std::vector<double> verticesBefore = doc.polygonX;
    doc.AddLine(0, 0, 1, 1, 1);
    doc.AddCircle(0, 0, 1, 1);
    doc.BeginPolygon(1);
    EXPECT_EQ(doc.polygonItem, nullptr);
    EXPECT_EQ(doc.polygonX, verticesBefore);
    // The one item is the outline finished earlier; the line, the circle and the new polygon left
    // no trace.
    EXPECT_EQ(Items().size(), 1u);
}

TEST_F(Builders, OutlineTooLongForTheCountKeepsNoPoints) {
    struct Case {
        int vertices;
        bool closed;
        int expectedPoints;
    };
    const Case cases[] = {
        {32767, true, 32767},                     // the largest count
        {32766, false, 32767}, {32767, false, 0}, // closing makes it 32768
        {40000, true, 0},      {70000, true, 0},  // would wrap to a small positive count
    };
    for (const Case& c : cases) {
        CDisplayDoc fresh;
        fresh.BeginGroup(1);
        fresh.BeginPolygon(1);
        // The loop starts at (0, 0), so a last vertex of (0, 0) closes the ring and (-1, 0) leaves
        // it open for one more point. Thus 32766 open vertices just fit as 32767 points, while
        // 70000 cut to 16 bits would look like 4464.
        for (int i = 0; i < c.vertices - 1; ++i) {
            fresh.AddVertex(i, i % 2);
        }
        fresh.AddVertex(c.closed ? 0 : -1, 0);
        fresh.EndPolygon();
        const auto items = ItemsOf(fresh.FindGroup(1));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->pointCount, c.expectedPoints) << c.vertices << " vertices";
        EXPECT_EQ(items[0]->xs == nullptr, c.expectedPoints == 0);
        // The polygon is finished even when its points are refused; its item stays in the chain,
        // empty.
        EXPECT_EQ(fresh.polygonItem, nullptr);
    }
}
