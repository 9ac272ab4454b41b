// The tiles changed records touch: what a paint of the drawing sends to the screen.
#include "display/control/ChangedTiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Marks tiles for paths, areas and boxes and compares the resulting rectangles with geometry
// worked out the slow way. Paths are checked pixel by pixel against the distance to the nearest
// segment. Areas of many points are checked tile by tile, against the tiles of their own outline
// and an even-odd test of each tile's centre. The checks rely on the rectangles being half-open
// and free of overlap, which the counting helper makes visible.
constexpr RECT kArea{10, 20, 170, 120}; // 10 x 7 tiles, the last row cut to 4 pixels

// Whether (x, y) lies in one of the rectangles; none may overlap another.
int Covering(const std::vector<RECT>& rects, int x, int y) {
    // Counting on after the first hit makes an overlap show up as 2. Right and bottom edges lie
    // outside a rectangle, so neighbours that share an edge do not both count.
    int n = 0;
    for (const RECT& r : rects)
        n += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    return n;
}

// The sum equals the covered area only when the rectangles do not overlap.
long long Area(const std::vector<RECT>& rects) {
    long long a = 0;
    for (const RECT& r : rects)
        a += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    return a;
}

TEST(ChangedTiles, APathCoversEveryPixelWithinItsMarginAndLittleElse) {
    struct Case {
        const char* what;
        std::vector<TilePoint> points;
        bool closed;
    };
    const Case cases[] = {
        {"a diagonal", {{12.5, 22.5}, {160.5, 110.25}}, false},
        {"a level line", {{30, 60}, {150, 60}}, false},
        {"a triangle's outline", {{40, 30}, {140, 50}, {60, 110}}, true},
        {"a line from far outside", {{-1e9, 70}, {100, 70}}, false},
        {"a point", {{90, 70}}, false},
    };
    constexpr int kMargin = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangedTiles tiles(kArea);
        tiles.AddPath(c.points, c.closed, kMargin);
        const std::vector<RECT> rects = tiles.Rectangles();
        // Every pixel of the area within the margin of the path is covered, once.
        const std::size_t n = c.points.size();
        // A closed path has as many segments as points, an open one has one fewer. A single point
        // still gets one segment: max(1, 2) - 1 = 1, and (0 + 1) % 1 leads back to the point
        // itself.
        const std::size_t segments = c.closed ? n : std::max<std::size_t>(n, 2) - 1;
        for (int y = kArea.top; y < kArea.bottom; ++y)
            for (int x = kArea.left; x < kArea.right; ++x) {
                double nearest = std::numeric_limits<double>::max();
                for (std::size_t i = 0; i < segments; ++i) {
                    const TilePoint a = c.points[i];
                    const TilePoint b = c.points[(i + 1) % n];
                    const double dx = b.x - a.x, dy = b.y - a.y;
                    const double len2 = dx * dx + dy * dy;
                    // This is the place of the nearest point along the segment, 0 at a and 1 at b,
                    // clamped so that it stays between the ends. A segment without length takes 0,
                    // which avoids dividing zero by zero.
                    const double t =
                        len2 == 0 ? 0
                                  : std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0);
                    nearest = std::min(nearest, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
                }
                const int covered = Covering(rects, x, y);
                ASSERT_LE(covered, 1) << x << "," << y;
                // Coverage is demanded only within the margin. Pixels further away may be covered
                // as well, because whole tiles are marked, but not twice.
                if (nearest <= kMargin) {
                    ASSERT_EQ(covered, 1) << x << "," << y;
                }
            }
        // One path starts at x = -1e9, so the rectangles have to be cut to the area.
        for (const RECT& r : rects) {
            EXPECT_GE(r.left, kArea.left);
            EXPECT_GE(r.top, kArea.top);
            EXPECT_LE(r.right, kArea.right);
            EXPECT_LE(r.bottom, kArea.bottom);
        }
    }
}

TEST(ChangedTiles, AnAreaCoversItsInsideAndANumberThatIsNotFiniteEverything) {
    ChangedTiles ring(kArea);
    ring.AddArea({{20, 30}, {160, 30}, {160, 110}, {20, 110}}, 0);
    const std::vector<RECT> inside = ring.Rectangles();
    for (int y = 30; y < 110; ++y)
        for (int x = 20; x < 160; ++x)
            ASSERT_EQ(Covering(inside, x, y), 1) << x << "," << y;
    // The ring reaches all ten columns in tile rows 0 to 5, so without merging there would be at
    // least six rectangles.
    EXPECT_LE(inside.size(), 2u) << "full runs merge down the rows";

    ChangedTiles none(kArea);
    EXPECT_TRUE(none.Rectangles().empty());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    ChangedTiles spoilt(kArea);
    spoilt.AddPath({{30, 40}, {nan, 50}}, false, 6);
    // A point that is not a number has no place, so the whole area of 160 x 100 pixels is marked.
    // The infinite box edge below is treated the same way.
    EXPECT_EQ(Area(spoilt.Rectangles()), 160LL * 100);
    ChangedTiles box(kArea);
    box.AddBox(50, 50, std::numeric_limits<double>::infinity(), 60, 6);
    EXPECT_EQ(Area(box.Rectangles()), 160LL * 100);
}

// Whether a tile's centre lies inside the ring, by the even-odd rule, crossing by crossing.
bool CentreInside(const std::vector<TilePoint>& ring, double x, double y) {
    bool in = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const TilePoint& a = ring[i];
        const TilePoint& b = ring[j];
        // The first condition holds only for an edge with one end above y and the other not, so
        // b.y - a.y cannot be zero in the division. A corner lying exactly on y counts to one side
        // only, which keeps the crossings right there.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

TEST(ChangedTiles, AnAreaOfManyPointsMarksTheTilesItsOutlineTouchesAndThoseInsideIt) {
    // Bands as a strip chart fills them: a jagged upper edge forward, a lower one back; a
    // ring that crosses itself; a star whose points reach out of the area.
    const auto band = [](double top, double bottom, double jag) {
        // Steps of 3 make x / 3 alternate between even and odd, so with top 40 and jag 5 the upper
        // edge jumps between 35 and 45. The lower edge runs back from the right, which keeps the
        // ring from twisting.
        std::vector<TilePoint> ring;
        for (int x = 12; x <= 168; x += 3)
            ring.push_back({static_cast<double>(x), top + ((x / 3) % 2 ? jag : -jag)});
        for (int x = 168; x >= 12; x -= 3)
            ring.push_back({static_cast<double>(x), bottom + ((x / 7) % 2 ? jag : 0.0)});
        return ring;
    };
    std::vector<TilePoint> star;
    // Ten points 36 degrees apart, with radii of 90 and 25 in turn around the middle of the area.
    // The first lies at x = 180, beyond the right edge at 170.
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 ? 25.0 : 90.0;
        const double t = k * 3.14159265358979 / 5;
        star.push_back({90 + r * std::cos(t), 70 + r * std::sin(t)});
    }
    struct Case {
        const char* what;
        std::vector<TilePoint> ring;
        bool interior; // tiles clear of the outline lie inside
    };
    const Case cases[] = {
        {"a wide band", band(40, 100, 5), true},
        {"a thin band", band(60, 64, 1.5), false},
        {"a ring crossing itself", {{20, 30}, {160, 110}, {160, 30}, {20, 110}}, true},
        {"a star out of the area", star, true},
    };
    constexpr int kMargin = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangedTiles area(kArea);
        area.AddArea(c.ring, kMargin);
        ChangedTiles outline(kArea);
        outline.AddPath(c.ring, true, kMargin);
        const std::vector<RECT> got = area.Rectangles();
        const std::vector<RECT> along = outline.Rectangles();
        int inside = 0;
        for (int top = kArea.top; top < kArea.bottom; top += ChangedTiles::kTilePx)
            for (int left = kArea.left; left < kArea.right; left += ChangedTiles::kTilePx) {
                // In the last row, cut to 4 pixels, this still takes the centre of a full tile:
                // the row starts at 116, so y is 124, below the area.
                const bool in = CentreInside(c.ring, left + ChangedTiles::kTilePx / 2.0,
                                             top + ChangedTiles::kTilePx / 2.0);
                inside += in && Covering(along, left, top) == 0;
                // The top left pixel stands for its whole tile. A tile must be marked exactly when
                // the outline with the same margin marks it or its centre lies inside the ring.
                ASSERT_EQ(Covering(got, left, top), in || Covering(along, left, top) == 1 ? 1 : 0)
                    << "the tile at " << left << "," << top;
            }
        // This makes sure that a case tests what it is meant to: the thin band has no tile clear
        // of its outline, while the others must have at least one.
        EXPECT_EQ(inside > 0, c.interior) << inside << " tiles marked for their centre alone";
    }
}

} // namespace
