// Rectangles, ellipses and polygons: the right/bottom rule, symmetry, the fill rules, and
// polygons that share an edge.
#include "platform/gdi/GdiObjects.h"
#include "tests/support/TestCanvas.h"

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Draws each shape on a small canvas with a grey or an inverting brush and compares the pixels
// with a text picture, a count, a rule for each pixel or a second canvas. Where the null pen is
// selected, only the fill is drawn; tests that keep the pen check how the outline lies around it.
// With R2_NOT a pixel painted twice turns white again, so an overlap shows as clearly as a gap. A
// GreyBrush is declared after its canvas, so it is destroyed first, while the DC it restores still
// exists.
constexpr COLORREF kGrey = RGB(128, 128, 128);
const std::map<COLORREF, char> kLegend{{kGrey, 'o'}};

// Selects a grey brush for the duration of a test body.
struct GreyBrush {
    // Members are initialised in the order they are declared, so the brush is built before it is
    // selected to fill old. Moving old above brush would select an unbuilt object.
    explicit GreyBrush(CDC& dc) : dc(dc), brush(kGrey), old(dc.SelectObject(&brush)) {}
    // Runs before the members are destroyed, so the DC has its former brush back by the time this
    // one goes.
    ~GreyBrush() { dc.SelectObject(old); }
    CDC& dc;
    CBrush brush;
    CBrush* old;
};

} // namespace

TEST(GdiShapes, RectangleLeavesOutRightAndBottomEdges) {
    TestCanvas canvas(7, 6);
    GreyBrush grey(canvas.dc);
    canvas.dc.Rectangle(1, 1, 6, 5);
    // The box from 1,1 to 6,5 covers columns 1 to 5 and rows 1 to 4. The outline lies inside it,
    // which leaves 3 by 2 grey pixels.
    EXPECT_EQ(canvas.Picture(kLegend), (Rows{
                                           ".......",
                                           ".#####.",
                                           ".#ooo#.",
                                           ".#ooo#.",
                                           ".#####.",
                                           ".......",
                                       }));
    // Without this the six grey pixels of the first drawing would satisfy the count below.
    canvas.Fill(RGB(255, 255, 255));
    canvas.dc.Rectangle(6, 5, 1, 1); // corners in any order
    EXPECT_EQ(canvas.Count(kGrey), 6);
}

TEST(GdiShapes, NullPenRectangleFillsTheWholeBox) {
    TestCanvas canvas(5, 4);
    GreyBrush grey(canvas.dc);
    // With no outline the fill takes the border pixels too: 3 columns by 2 rows.
    canvas.dc.SelectStockObject(NULL_PEN);
    canvas.dc.Rectangle(1, 1, 4, 3);
    EXPECT_EQ(canvas.Picture(kLegend), (Rows{".....", ".ooo.", ".ooo.", "....."}));
}

TEST(GdiShapes, EllipseIsSymmetricAndInsideItsBox) {
    // Odd sizes have their centre on a pixel, even ones between two. The largest box ends at 43
    // and 44, still on the canvas.
    for (int size : {1, 2, 3, 7, 10, 25, 40}) {
        TestCanvas canvas(50, 50);
        GreyBrush grey(canvas.dc);
        // The two offsets differ, so mixing up the axes shows.
        const int l = 3, t = 4;
        canvas.dc.Ellipse(l, t, l + size, t + size);
        int inkInFirstRow = 0, inkInFirstColumn = 0;
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 50; ++x) {
                const COLORREF c = canvas.At(x, y);
                const bool inBox = x >= l && x < l + size && y >= t && y < t + size;
                if (!inBox) {
                    ASSERT_EQ(c, RGB(255, 255, 255)) << size << ": " << x << "," << y;
                    continue;
                }
                // Mirror images across both centre lines and the diagonal (a circle).
                const int mx = 2 * l + size - 1 - x, my = 2 * t + size - 1 - y;
                // A column and its mirror add up to 2 * l + size - 1. With l 3 and size 7 that is
                // 12, so columns 3 and 9 are a pair and column 6 is its own mirror.
                ASSERT_EQ(c, canvas.At(mx, y)) << size;
                ASSERT_EQ(c, canvas.At(x, my)) << size;
                ASSERT_EQ(c, canvas.At(l + (y - t), t + (x - l))) << size;
                inkInFirstRow += y == t && c != RGB(255, 255, 255);
                inkInFirstColumn += x == l && c != RGB(255, 255, 255);
            }
        }
        EXPECT_GT(inkInFirstRow, 0) << size; // the outline reaches the box's top edge
        EXPECT_EQ(inkInFirstRow, inkInFirstColumn) << size;
    }
}

TEST(GdiShapes, EllipseOutlineIsAClosedRing) {
    TestCanvas canvas(9, 9);
    GreyBrush grey(canvas.dc);
    canvas.dc.Ellipse(0, 0, 9, 9);
    // The ring closes diagonally: row 0 ends at column 6 and row 1 goes on at column 7. No grey
    // pixel touches a white one sideways or up and down.
    EXPECT_EQ(canvas.Picture(kLegend), (Rows{
                                           "..#####..",
                                           ".#ooooo#.",
                                           "#ooooooo#",
                                           "#ooooooo#",
                                           "#ooooooo#",
                                           "#ooooooo#",
                                           "#ooooooo#",
                                           ".#ooooo#.",
                                           "..#####..",
                                       }));
}

TEST(GdiShapes, FillRulesOnNestedSquares) {
    // Outer 0..8, inner 2..6, both clockwise on screen.
    const POINT points[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
    const int counts[] = {4, 4};
    struct Case {
        int mode;
        int filled;
    };
    // A point in the inner square is inside both rings. ALTERNATE sees an even number of crossings
    // and leaves the 4 by 4 hole, so 48 pixels remain; WINDING counts two turns the same way and
    // fills all 64.
    for (const Case k : {Case{ALTERNATE, 64 - 16}, Case{WINDING, 64}}) {
        TestCanvas canvas(10, 10);
        GreyBrush grey(canvas.dc);
        canvas.dc.SelectStockObject(NULL_PEN);
        canvas.dc.SetPolyFillMode(k.mode);
        canvas.dc.PolyPolygon(points, counts, 2);
        EXPECT_EQ(canvas.Count(kGrey), k.filled) << k.mode;
        EXPECT_EQ(canvas.At(4, 4) == kGrey, k.mode == WINDING);
        EXPECT_EQ(canvas.At(8, 4), RGB(255, 255, 255)); // right edge left out
    }
}

TEST(GdiShapes, PolygonOutlineInThePenAroundTheFill) {
    TestCanvas canvas(6, 5);
    GreyBrush grey(canvas.dc);
    const POINT square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
    // The fill alone is 3 by 3 pixels. The outline goes over its row 1 and column 1, so 2 by 2
    // grey pixels are left.
    canvas.dc.Polygon(square, 4);
    // The fill covers the centres inside (pixels 1..3); the outline then runs through every
    // vertex, so unlike Rectangle the polygon's right and bottom vertices (4) are drawn.
    EXPECT_EQ(canvas.Picture(kLegend), (Rows{"......", ".####.", ".#oo#.", ".#oo#.", ".####."}));
}

TEST(GdiShapes, PolygonsSharingAnEdgeLeaveNoGapAndNoOverlap) {
    // Triangles PQR and PQS with R and S on opposite sides of PQ make up the quadrilateral
    // PRQS. Drawn with an inverting brush, an overlap along PQ would cancel and a gap stay
    // white, so the two inverted triangles must give exactly the filled quadrilateral.
    std::mt19937 random(5);
    // The range goes 10 beyond the 60 pixel canvas on both sides, so shapes cut by the surface
    // edge are tried as well.
    std::uniform_int_distribution<int> coordinate(-10, 70);
    int tried = 0;
    while (tried < 300) {
        POINT p{coordinate(random), coordinate(random)}, q{coordinate(random), coordinate(random)};
        POINT r{coordinate(random), coordinate(random)}, s{coordinate(random), coordinate(random)};
        // The sign of this cross product tells on which side of PQ a point lies; 0 means on the
        // line, or P equal to Q. With P 0,0 and Q 10,0, the point 3,5 gives 50 and 3,-5 gives -50.
        const auto side = [&](POINT v) {
            return static_cast<long long>(q.x - p.x) * (v.y - p.y) -
                   static_cast<long long>(q.y - p.y) * (v.x - p.x);
        };
        // Triangles on the same side would really overlap, and a flat one has no area. Such draws
        // are skipped and do not count towards the 300.
        if (!((side(r) > 0 && side(s) < 0) || (side(r) < 0 && side(s) > 0))) {
            continue;
        }
        ++tried;
        TestCanvas halves(60, 60), whole(60, 60);
        for (TestCanvas* canvas : {&halves, &whole}) {
            canvas->dc.SelectStockObject(NULL_PEN);
            canvas->dc.SelectStockObject(BLACK_BRUSH);
        }
        halves.dc.SetROP2(R2_NOT);
        const POINT a[] = {p, q, r};
        const POINT b[] = {p, q, s};
        halves.dc.Polygon(a, 3);
        halves.dc.Polygon(b, 3);
        // This order makes PQ a diagonal. PR and RQ stay on one side of it, QS and SP on the
        // other, so the edges do not cross even when the shape is concave.
        const POINT quad[] = {p, r, q, s};
        whole.dc.Polygon(quad, 4);
        ASSERT_EQ(halves.surface->pixels, whole.surface->pixels)
            << p.x << "," << p.y << " " << q.x << "," << q.y << " " << r.x << "," << r.y << " "
            << s.x << "," << s.y;
    }
}

TEST(GdiShapes, NeighbouringRectanglesOfPolygonsTile) {
    TestCanvas canvas(30, 30);
    canvas.dc.SelectStockObject(NULL_PEN);
    canvas.dc.SelectStockObject(BLACK_BRUSH);
    canvas.dc.SetROP2(R2_NOT);
    for (int y = 0; y < 30; y += 10) {
        for (int x = 0; x < 30; x += 10) {
            const POINT cell[] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}};
            canvas.dc.Polygon(cell, 4);
        }
    }
    // 30 * 30 pixels, each inverted exactly once. A pixel hit twice or not at all would be white
    // and missing from the count.
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 900);
}

TEST(GdiShapes, ClipCutsFillsAtTheRegionEdge) {
    TestCanvas canvas(10, 10);
    GreyBrush grey(canvas.dc);
    canvas.dc.SelectStockObject(NULL_PEN);
    CRgn region;
    region.CreateRectRgn(2, 3, 7, 8);
    canvas.dc.SelectClipRgn(&region);
    // Centred on 5,5 with a radius of 25, the ellipse covers the canvas and so fills the region by
    // itself. Nothing is cleared between the shapes, so grey put outside the region by one of them
    // would remain to be found.
    canvas.dc.Ellipse(-20, -20, 30, 30);
    const POINT triangle[] = {{-100, -100}, {100, -100}, {-100, 100}};
    canvas.dc.Polygon(triangle, 3);
    canvas.dc.Rectangle(-5, -5, 50, 50);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 7 && y >= 3 && y < 8;
            ASSERT_EQ(canvas.At(x, y) == kGrey, inside) << x << "," << y;
        }
    }
}

TEST(GdiShapes, HugeShapesDrawOnlyOnTheSurface) {
    TestCanvas canvas(8, 8);
    GreyBrush grey(canvas.dc);
    canvas.dc.SelectStockObject(NULL_PEN);
    // The box is 4000000000 wide, more than a 32-bit int holds, so the size cannot be worked out
    // in int.
    canvas.dc.Ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(canvas.Count(kGrey), 64);
    canvas.Fill(RGB(255, 255, 255));
    // The long side runs through 0,0 along x + y = 0. The centre of pixel 0,0 is at 0.5,0.5, just
    // on the filled side, so the whole canvas is covered.
    const POINT far[] = {
        {2000000000, 2000000000}, {-2000000000, 2000000000}, {2000000000, -2000000000}};
    canvas.dc.Polygon(far, 3);
    EXPECT_EQ(canvas.Count(kGrey), 64);
    canvas.Fill(RGB(255, 255, 255));
    // Both shapes lie wholly off the surface. The ellipse shares rows 5 to 8 with the canvas but
    // is far to its left.
    canvas.dc.Rectangle(2000000000, 2000000000, 2100000000, 2100000000);
    canvas.dc.Ellipse(-2000000000, 5, -1999999990, 9);
    EXPECT_EQ(canvas.Count(kGrey), 0);
}
