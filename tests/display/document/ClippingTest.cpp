// Region codes, Cohen-Sutherland clipping against the visible window, and the safe device
// range that keeps extreme zoom from overflowing pixel coordinates.
#include "display/document/CDisplayDoc.h"
#include "display/document/DevicePixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

CDisplayDoc& UnitWindowDoc() {
    static CDisplayDoc doc;
    doc.visibleWindow = {0.0, 0.0, 1.0, 1.0};
    return doc;
}

TEST(OutCode, NamesTheEdgesBeyondTheTolerance) {
    struct Case {
        double x, y;
        int code;
    };
    const Case cases[] = {
        {0.5, 0.5, 0},        {1.0005, 0.5, 0}, // within 0.001 of the right edge
        {-0.0009, 1.0009, 0}, {1.002, 0.5, 2},  {-1.0, 2.0, 9}, {-0.002, 0.5, 1},
        {0.5, -0.002, 4},     {2.0, -3.0, 6},   {0.5, 1.5, 8},
    };
    const CDisplayDoc& doc = UnitWindowDoc();
    for (const Case& c : cases) {
        EXPECT_EQ(doc.OutCode(c.x, c.y), c.code) << c.x << ", " << c.y;
    }
}

TEST(ClipLine, KeepsTheVisiblePartOrRejects) {
    struct Case {
        double x1, y1, x2, y2;
        int visible;
        double cx1, cy1, cx2, cy2; // the ends after clipping, when visible
    };
    const Case cases[] = {
        {-1, 0.5, 2, 0.5, 1, 0, 0.5, 1, 0.5},
        {0.2, 0.3, 0.6, 0.7, 1, 0.2, 0.3, 0.6, 0.7}, // inside: unchanged
        {0.5, -1, 0.5, 3, 1, 0.5, 0, 0.5, 1},
        {2, 2, -1, -1, 1, 1, 1, 0, 0}, // point 1 clipped first, onto the right edge
        // Point 1 goes onto the left edge at (0, 1.5), above the window like point 2.
        {-1, 0.5, 0.5, 2, 0, 0, 0, 0, 0},
        {-2, -2, -1, 5, 0, 0, 0, 0, 0}, // both left of the window
        // Point 2 lies beyond the top right corner but within the tolerance, and the line
        // passes outside the corner: point 1 would move between the right and the top edge
        // for ever. Nothing of it is in the window.
        {2.5003418984445402, 0.0004393638419338704, 1.0008800734599834, 1.0009920038231845, 0, 0, 0,
         0, 0},
    };
    const CDisplayDoc& doc = UnitWindowDoc();
    for (const Case& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        const int visible = doc.ClipLine(&x1, &y1, &x2, &y2);
        ASSERT_EQ(visible, c.visible) << c.x1 << ", " << c.y1 << " - " << c.x2 << ", " << c.y2;
        if (visible) {
            EXPECT_DOUBLE_EQ(x1, c.cx1);
            EXPECT_DOUBLE_EQ(y1, c.cy1);
            EXPECT_DOUBLE_EQ(x2, c.cx2);
            EXPECT_DOUBLE_EQ(y2, c.cy2);
        }
    }
}

TEST(ClipLine, MovesPointOneOntoTheFirstEdgeItNames) {
    // Point 1 lies left of and below the window: the left edge (bit 1) is tried first, which
    // already brings it inside, at (0, 0); then point 2 goes onto the right edge.
    double x1 = -0.5, y1 = -0.25, x2 = 1.5, y2 = 0.75;
    ASSERT_EQ(UnitWindowDoc().ClipLine(&x1, &y1, &x2, &y2), 1);
    EXPECT_DOUBLE_EQ(x1, 0.0);
    EXPECT_DOUBLE_EQ(y1, 0.0);
    EXPECT_DOUBLE_EQ(x2, 1.0);
    EXPECT_DOUBLE_EQ(y2, 0.5);
}

TEST(DevicePixels, RoundsByAddingAHalfAndTruncatingTowardZero) {
    struct Case {
        double v;
        int rounded, truncated;
    };
    const Case cases[] = {
        {10.4, 10, 10},
        {10.5, 11, 10},
        {10.99, 11, 10},
        {-0.4, 0, 0},
        {-0.7, 0, 0}, // -0.2 truncates to 0
        {-1.6, -1, -1},
        {1e30, 16777216, 16777216},
        {-1e30, -16777215, -16777216},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
        {std::numeric_limits<double>::infinity(), 16777216, 16777216},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundDevice(c.v), c.rounded) << c.v;
        EXPECT_EQ(TruncateDevice(c.v), c.truncated) << c.v;
    }
}

TEST(DevicePixels, SegmentCutToTheSafeRangeKeepsItsDirectionAndItsInsideEnd) {
    DevicePointD a{50.25, 75.5};
    DevicePointD b{50.25 + 4e12, 75.5 + 1e12}; // slope 1/4
    ASSERT_TRUE(ClipSegmentToSafeRange(a, b));
    EXPECT_EQ(a.x, 50.25);
    EXPECT_EQ(a.y, 75.5);
    EXPECT_DOUBLE_EQ(b.x, kDevicePixelLimit);
    EXPECT_NEAR(b.y - a.y, (b.x - a.x) / 4.0, 1e-6);

    DevicePointD inA{1, 2};
    DevicePointD inB{3, 4};
    ASSERT_TRUE(ClipSegmentToSafeRange(inA, inB));
    EXPECT_EQ(inB.x, 3.0);

    DevicePointD farA{-1e12, 2e12};
    DevicePointD farB{1e12, 3e12}; // wholly above the range
    EXPECT_FALSE(ClipSegmentToSafeRange(farA, farB));
    DevicePointD nanA{std::nan(""), 0};
    DevicePointD nanB{1, 1};
    EXPECT_FALSE(ClipSegmentToSafeRange(nanA, nanB));
}

TEST(DevicePixels, RingCutToTheSafeRangeStaysWithinItAndKeepsInsidePoints) {
    const DevicePointD inside[] = {{0, 0}, {10, 0}, {0, 10}};
    const std::vector<DevicePointD> same = ClipRingToSafeRange(inside, 3);
    ASSERT_EQ(same.size(), 3u);
    EXPECT_EQ(same[1].x, 10.0);

    // A triangle far larger than the range: every point of the cut ring lies within it (the
    // pixels that the cut ring fills are checked in the primitives tests).
    const DevicePointD huge[] = {{-1e15, -1e15}, {1e15, 1e15}, {-1e15, 1e15}};
    const std::vector<DevicePointD> cut = ClipRingToSafeRange(huge, 3);
    ASSERT_GE(cut.size(), 3u);
    for (const DevicePointD& p : cut) {
        EXPECT_TRUE(IsSafeDevicePoint(p)) << p.x << ", " << p.y;
    }
    EXPECT_TRUE(ClipRingToSafeRange(huge, 0).empty());
    const DevicePointD broken[] = {{0, 0}, {std::nan(""), 1}, {1, 1}};
    EXPECT_TRUE(ClipRingToSafeRange(broken, 3).empty());
}

} // namespace
