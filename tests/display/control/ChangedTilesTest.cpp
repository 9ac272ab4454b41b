// The tiles changed records touch: what a paint of the drawing sends to the screen.
#include "display/control/ChangedTiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr RECT kArea{10, 20, 170, 120}; // 10 x 7 tiles, the last row cut to 4 pixels

// Whether (x, y) lies in one of the rectangles; none may overlap another.
int Covering(const std::vector<RECT>& rects, int x, int y) {
    int n = 0;
    for (const RECT& r : rects)
        n += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    return n;
}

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
        const std::size_t segments = c.closed ? n : std::max<std::size_t>(n, 2) - 1;
        for (int y = kArea.top; y < kArea.bottom; ++y)
            for (int x = kArea.left; x < kArea.right; ++x) {
                double nearest = std::numeric_limits<double>::max();
                for (std::size_t i = 0; i < segments; ++i) {
                    const TilePoint a = c.points[i];
                    const TilePoint b = c.points[(i + 1) % n];
                    const double dx = b.x - a.x, dy = b.y - a.y;
                    const double len2 = dx * dx + dy * dy;
                    const double t =
                        len2 == 0 ? 0
                                  : std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0);
                    nearest = std::min(nearest, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
                }
                const int covered = Covering(rects, x, y);
                ASSERT_LE(covered, 1) << x << "," << y;
                if (nearest <= kMargin) {
                    ASSERT_EQ(covered, 1) << x << "," << y;
                }
            }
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
    EXPECT_LE(inside.size(), 2u) << "full runs merge down the rows";

    ChangedTiles none(kArea);
    EXPECT_TRUE(none.Rectangles().empty());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    ChangedTiles spoilt(kArea);
    spoilt.AddPath({{30, 40}, {nan, 50}}, false, 6);
    EXPECT_EQ(Area(spoilt.Rectangles()), 160LL * 100);
    ChangedTiles box(kArea);
    box.AddBox(50, 50, std::numeric_limits<double>::infinity(), 60, 6);
    EXPECT_EQ(Area(box.Rectangles()), 160LL * 100);
}

} // namespace
