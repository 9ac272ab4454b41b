// Lists of changed rectangles: a paint's tiles merged at once into the few the screen is sent.
#include "platform/window/RectList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Right and bottom edges are exclusive, so {0, 0, 10, 10} covers x 9 but not 10, and touching
// tiles share no pixel.
bool Covers(const std::vector<RECT>& list, int x, int y) {
    return std::any_of(list.begin(), list.end(), [x, y](const RECT& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

// Shared edges count as inside, so equal rectangles lie inside each other.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Tiles of 16 pixels scattered over a 512 x 384 drawing, as a tick's changes are.
std::vector<RECT> Tiles(int count) {
    std::vector<RECT> tiles;
    unsigned state = 7; // a fixed pseudo-random walk, the same in every run
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps, which keeps the sequence well defined. From 7 the first state
        // is 3429651764, giving column 21, row 12 and the tile {336, 192, 352, 208}.
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so both coordinates come
        // from higher ones.
        const int column = static_cast<int>((state >> 8) % 32);
        const int row = static_cast<int>((state >> 16) % 24);
        tiles.push_back(RECT{column * 16, row * 16, column * 16 + 16, row * 16 + 16});
    }
    return tiles;
}

TEST(RectList, MergingAtOnceCoversEveryPixelInAtMostTheCountAndNothingElseWhenItNeedNot) {
    struct Case {
        const char* what;
        std::vector<RECT> rects;
        std::size_t maxCount;
        std::vector<RECT> expected; // empty: only the rules below
    };
    // An inverted rectangle such as {40, 0, 30, 10} counts as empty. 900 tiles on a grid of 32 x
    // 24 = 768 cells must include duplicates.
    const Case cases[] = {
        {"few, apart: as they are",
         {{0, 0, 10, 10}, {50, 0, 60, 10}},
         24,
         {{0, 0, 10, 10}, {50, 0, 60, 10}}},
        {"empty, nested and twice: dropped",
         {{0, 0, 10, 10}, {5, 5, 5, 9}, {2, 2, 4, 4}, {0, 0, 10, 10}, {40, 0, 30, 10}},
         24,
         {{0, 0, 10, 10}}},
        {"the two closest merge first",
         {{0, 0, 10, 10}, {12, 0, 22, 10}, {200, 200, 210, 210}},
         2,
         {{0, 0, 22, 10}, {200, 200, 210, 210}}},
        {"down to one", {{0, 0, 10, 10}, {90, 90, 100, 100}}, 0, {{0, 0, 100, 100}}},
        {"a tick's scattered tiles", Tiles(60), 24, {}},
        // Too many to be merged at once: added one by one.
        {"more tiles than the drawing holds", Tiles(900), 24, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The merge works in place; the copy keeps the input for the coverage check.
        std::vector<RECT> merged = c.rects;
        MergeRectList(merged, c.maxCount);
        // A limit of 0 still allows one rectangle, as "down to one" expects.
        EXPECT_LE(merged.size(), std::max<std::size_t>(c.maxCount, 1));
        // Empty and inverted rectangles run no iterations, so they demand no coverage.
        for (const RECT& r : c.rects)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    ASSERT_TRUE(Covers(merged, x, y)) << x << "," << y;
        // Ordered pairs test nesting both ways, and a duplicate left at another index fails too.
        for (std::size_t i = 0; i < merged.size(); ++i)
            for (std::size_t j = 0; j < merged.size(); ++j)
                EXPECT_TRUE(i == j || !Inside(merged[i], merged[j])) << i << " inside " << j;
        if (!c.expected.empty()) {
            // With equal sizes and no duplicates left, finding each expected rectangle proves the
            // lists match in whatever order.
            ASSERT_EQ(merged.size(), c.expected.size());
            for (const RECT& e : c.expected)
                EXPECT_TRUE(std::any_of(merged.begin(), merged.end(),
                                        [&e](const RECT& r) {
                                            return r.left == e.left && r.top == e.top &&
                                                   r.right == e.right && r.bottom == e.bottom;
                                        }))
                    << e.left << "," << e.top << "," << e.right << "," << e.bottom;
        }
    }
}

} // namespace
