/*
 * Checks how a document turns a requested world window into a visible one and into scales for
 * mapping between world and device. The requested window grows by the margin, is widened to the
 * shape of the device and is then placed: centred on the origin without limits, or moved to suit
 * the limits. Device rectangle and margin are set before the window, since a margin assigned to
 * its field takes effect only when the view is next computed. Further tests feed in empty,
 * infinite or NaN input and compare the state before and after.
 */
#include "display/document/CDisplayDoc.h"

#include "tests/support/RectNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kTolerance = 1e-12;

struct Point {
    double x, y;
};

Point ToDevice(const CDisplayDoc& doc, double x, double y) {
    // WorldToDevice overwrites its arguments, so it works on this function's own copies and the
    // caller's values stay as they were.
    doc.WorldToDevice(&x, &y);
    return {x, y};
}

// The state a refused call must leave alone.
struct ViewState {
    // The limits and the margin are not part of the snapshot. One test changes the limits itself
    // and still expects the rest to be equal.
    RectD requested, visible, device, fitted;
    double scaleX, scaleY;
    explicit ViewState(const CDisplayDoc& d)
        : requested(d.requestedWindow), visible(d.visibleWindow), device(d.deviceRect),
          fitted(d.fittedLimits), scaleX(d.scaleX), scaleY(d.scaleY) {}
    // The defaulted comparison is exact, member by member, so even a recomputation that differed
    // by rounding would count as a change.
    bool operator==(const ViewState&) const = default;
};

// The motor's view: margin 0.05 and the window (-1, -1)-(1, 1).
class MotorView : public testing::Test {
protected:
    void SetUp() override {
        doc.SetDeviceRect(0, 0, 200, 100);
        doc.viewMargin = 0.05;
        doc.SetWorldWindow(-1, -1, 1, 1);
    }
    CDisplayDoc doc;
};

} // namespace

TEST(View, MarginAndAspectFitOnWideAndTallDevices) {
    struct Case {
        int width, height;
        RectD visible;
    };
    // The margin of 0.05 adds 5 percent in all, making the 2 x 2 window 2.1 x 2.1. On a 200 x 100
    // device the width must be twice the height, so it grows to 4.2, from -2.1 to 2.1, while the
    // height stays.
    const Case cases[] = {
        {200, 100, {-2.1, -1.05, 2.1, 1.05}},
        {100, 200, {-1.05, -2.1, 1.05, 2.1}},
        {300, 300, {-1.05, -1.05, 1.05, 1.05}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CDisplayDoc doc;
        doc.SetDeviceRect(0, 0, c.width, c.height);
        doc.viewMargin = 0.05;
        doc.SetWorldWindow(-1, -1, 1, 1);
        EXPECT_EQ(doc.requestedWindow, (RectD{-1, -1, 1, 1}));
        ExpectRectNear(doc.visibleWindow, c.visible);
        EXPECT_NEAR(doc.scaleX, c.width / c.visible.Width(), kTolerance);
        // Equal scales on both axes keep circles round, whatever the shape of the device.
        EXPECT_NEAR(doc.scaleY, doc.scaleX, kTolerance);
        const Point centre = ToDevice(doc, 0, 0);
        EXPECT_NEAR(centre.x, c.width / 2.0, 1e-9);
        EXPECT_NEAR(centre.y, c.height / 2.0, 1e-9);
    }
}

TEST_F(MotorView, CornersOfTheVisibleWindowLandOnTheDeviceCorners) {
    EXPECT_NEAR(doc.scaleX, 200 / 4.2, kTolerance);
    // World y points up and device y down, so the largest world y belongs to device row 0.
    const Point topLeft = ToDevice(doc, -2.1, 1.05);
    EXPECT_NEAR(topLeft.x, 0, 1e-9);
    EXPECT_NEAR(topLeft.y, 0, 1e-9);
    const Point bottomRight = ToDevice(doc, 2.1, -1.05);
    EXPECT_NEAR(bottomRight.x, 200, 1e-9);
    EXPECT_NEAR(bottomRight.y, 100, 1e-9);
}

TEST_F(MotorView, WindowElsewhereIsRecentredOnTheOrigin) {
    const RectD before = doc.visibleWindow;
    // The new window has the same 2 x 2 size, and without limits its position has no effect on the
    // view. The requested window still keeps the corners as they were given.
    doc.SetWorldWindow(10, 10, 12, 12);
    EXPECT_EQ(doc.requestedWindow, (RectD{10, 10, 12, 12}));
    ExpectRectNear(doc.visibleWindow, before, 1e-9);
}

TEST_F(MotorView, MappingsAreInverseAndDeviceRectMapsToTheVisibleWindow) {
    // (15, -40) lies far outside the visible window; the mappings must not clamp it.
    const Point points[] = {{0, 0}, {-2.1, 1.05}, {0.3, -0.7}, {15, -40}};
    for (const Point& p : points) {
        double x = p.x;
        double y = p.y;
        doc.WorldToDevice(&x, &y);
        doc.DeviceToWorld(&x, &y);
        EXPECT_NEAR(x, p.x, 1e-12);
        EXPECT_NEAR(y, p.y, 1e-12);
    }
    const RECT device{0, 0, 200, 100};
    RectD world;
    // The corners come back in ascending order: device row 100, the bottom, gives y0 = -1.05 and
    // row 0 gives y1 = 1.05.
    doc.DeviceRectToWorld(&device, &world.x0, &world.y0, &world.x1, &world.y1);
    ExpectRectNear(world, doc.visibleWindow, 1e-12);
}

TEST_F(MotorView, EmptyDeviceRectanglesAndSizesAreIgnored) {
    const ViewState before(doc);
    doc.SetDeviceRect(5, 5, 5, 80);
    doc.SetDeviceRect(0, 7, 300, 7);
    doc.SetDeviceSize(0, 300);
    doc.SetDeviceSize(300, 0);
    EXPECT_TRUE(ViewState(doc) == before);
    // A usable size is still accepted after the refused ones, and it refits the view from the
    // requested window without another SetWorldWindow.
    doc.SetDeviceSize(100, 200);
    ExpectRectNear(doc.visibleWindow, {-1.05, -2.1, 1.05, 2.1});
}

TEST_F(MotorView, DegenerateOrNonFiniteWindowsLeaveTheViewAsItWas) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first two windows have no extent in either direction. In the last one every corner is
    // finite, but its width of 2e308 exceeds the largest double and becomes infinite, so checking
    // the corners alone would not be enough.
    const RectD refused[] = {
        {1, 1, 1, 1},
        {0, 0, 0, 0},
        {nan, -1, 1, 1},
        {-1, -1, inf, 1},
        {-1, -inf, 1, 1},
        {-1, -1, 1, nan},
        {-1e308, -1e308, 1e308, 1e308},
    };
    const ViewState before(doc);
    for (const RectD& window : refused) {
        doc.SetWorldWindow(window);
        EXPECT_TRUE(ViewState(doc) == before)
            << window.x0 << " " << window.y0 << " " << window.x1 << " " << window.y1;
    }
}

TEST_F(MotorView, WindowOfZeroWidthButSomeHeightIsWidenedByTheFit) {
    // Zero extent in one direction is allowed as long as the other has some: the height 2 grows to
    // 2.1 and the aspect fit then makes the width 4.2.
    doc.SetWorldWindow(0, -1, 0, 1);
    ExpectRectNear(doc.visibleWindow, {-2.1, -1.05, 2.1, 1.05});
}

TEST_F(MotorView, RecomputationWithUnusableScalesIsRefused) {
    const ViewState before(doc);
    // Assigning the field goes around SetLimits, so the infinity reaches RecomputeView itself.
    doc.limits = {0, 0, std::numeric_limits<double>::infinity(), 1};
    doc.RecomputeView();
    EXPECT_TRUE(ViewState(doc) == before);
    doc.limits = {};

    // A visible window set by hand with no width would give infinite scales.
    doc.visibleWindow = {1, 0, 1, 5};
    // 200 pixels over a width of 0 would be infinite. Both scales keep their old values, although
    // the height of 5 alone would give a usable one.
    doc.ComputeScales();
    EXPECT_EQ(doc.scaleX, before.scaleX);
    EXPECT_EQ(doc.scaleY, before.scaleY);
}

TEST(View, MarginOf1e7OrLessGrowsNothing) {
    const double margins[] = {0.0, 1e-7, -1e-7, 5e-8};
    for (double margin : margins) {
        CDisplayDoc doc;
        doc.SetDeviceRect(0, 0, 300, 300);
        doc.viewMargin = margin;
        doc.SetWorldWindow(-1, -1, 1, 1);
        // The comparison is exact on purpose, because a tolerance could hide the tiny growth this
        // test is about.
        EXPECT_EQ(doc.visibleWindow, (RectD{-1, -1, 1, 1})) << margin;
        EXPECT_EQ(doc.scaleX, 150.0) << margin;
    }
    CDisplayDoc grown;
    grown.SetDeviceRect(0, 0, 300, 300);
    grown.viewMargin = 2e-7;
    grown.SetWorldWindow(-1, -1, 1, 1);
    EXPECT_LT(grown.visibleWindow.x0, -1.0);
}

TEST(View, LimitsWiderThanTheWindowKeepItInsideByMoving) {
    struct Case {
        RectD requested;
        RectD visible;
    };
    // In the second case the window is 3 wide and reaches 12; moving it back by 2 puts its edge on
    // the limit 10 and gives 7 to 10. The last one is 2 x 1, grows to 2 x 2 for the square device
    // and only then moves right to 0.
    const Case cases[] = {
        {{-1, -1, 1, 1}, {0, 0, 2, 2}},       // pushed right and up
        {{9, 9, 12, 12}, {7, 7, 10, 10}},     // pushed left and down
        {{4, 4, 6, 6}, {4, 4, 6, 6}},         // inside: stays where it is
        {{-20, 4, -18, 5}, {0, 3.5, 2, 5.5}}, // widened to the aspect first
    };
    for (const Case& c : cases) {
        CDisplayDoc doc;
        doc.SetDeviceRect(0, 0, 100, 100);
        // The limits are assigned directly, which recomputes nothing, so they must be in place
        // before SetWorldWindow.
        doc.limits = {0, 0, 10, 10};
        doc.SetWorldWindow(c.requested);
        ExpectRectNear(doc.visibleWindow, c.visible);
        EXPECT_EQ(doc.fittedLimits, (RectD{0, 0, 10, 10}));
    }
}

TEST(View, LimitsNarrowerThanTheWindowCentreIt) {
    CDisplayDoc doc;
    doc.SetDeviceRect(0, 0, 200, 100);
    doc.limits = {4, 4, 6, 6};
    doc.SetWorldWindow(-10, -10, 10, 10);
    // The limits fit to 4 x 2 around (5, 5); the window of 40 x 20 is centred there.
    ExpectRectNear(doc.fittedLimits, {3, 4, 7, 6});
    ExpectRectNear(doc.visibleWindow, {-15, -5, 25, 15});
}

TEST(View, FitToDeviceOnlyWidens) {
    CDisplayDoc doc;
    doc.SetDeviceRect(0, 0, 200, 100);
    // A height of 2 calls for a width of 4 on this device, so one unit is added on either side. In
    // the next call the width of 8 calls for a height of 4 instead, and the last rectangle already
    // fits.
    ExpectRectNear(doc.FitToDevice({0, 0, 2, 2}), {-1, 0, 3, 2});
    ExpectRectNear(doc.FitToDevice({0, 0, 8, 2}), {0, -1, 8, 3});
    ExpectRectNear(doc.FitToDevice({0, 0, 4, 2}), {0, 0, 4, 2});
}

TEST(View, GettersCopyTheirRectangles) {
    CDisplayDoc doc;
    // These limits are centred on (2, 3) and are smaller than the window, which pulls the visible
    // window away from the origin. Requested and visible window thus differ, and a getter that
    // mixed them up would be noticed.
    doc.limits = {1, 2, 3, 4};
    doc.SetDeviceRect(0, 0, 50, 50);
    doc.SetWorldWindow(-3, -3, 3, 3);
    RectD r;
    doc.GetWorldWindow(&r);
    EXPECT_EQ(r, (RectD{-3, -3, 3, 3}));
    doc.GetVisibleWindow(&r);
    EXPECT_EQ(r, doc.visibleWindow);
    doc.GetLimits(&r);
    EXPECT_EQ(r, (RectD{1, 2, 3, 4}));
    doc.GetFittedLimits(&r);
    EXPECT_EQ(r, doc.fittedLimits);
}
