// The document's zoom operations on the motor's view: a 200 x 100 device, margin 0.05, no
// limits, requested window (-1, -1)-(1, 1), so that (-2.1, -1.05)-(2.1, 1.05) is visible.
#include "display/document/CDisplayDoc.h"

#include "tests/support/RectNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kTolerance = 1e-12;
// One step out is the inverse of one step in, 1 / 0.6, so a step each way at the same point
// restores the size.
constexpr double kZoomOut = 1.6666666666666667;

// A window of half-size hw x hh about (cx, cy).
RectD About(double cx, double cy, double hw, double hh) {
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

class MotorView : public testing::Test {
protected:
    void SetUp() override {
        doc.SetDeviceRect(0, 0, 200, 100);
        doc.viewMargin = 0.05;
        // Several tests call SetUp again between their cases, so it also has to clear limits that
        // an earlier case left behind. Four zeros mean no limits.
        doc.SetLimits(0, 0, 0, 0);
        doc.SetWorldWindow(-1, -1, 1, 1);
    }
    // Asserts the view can still map: a finite, non-empty window and finite positive scales.
    void ExpectUsableView() const {
        // All four corners are tested as well as the sizes, since a window can have lost its use
        // through an infinite or NaN corner as much as through zero extent.
        const RectD& v = doc.visibleWindow;
        EXPECT_TRUE(std::isfinite(v.x0) && std::isfinite(v.x1) && std::isfinite(v.y0) &&
                    std::isfinite(v.y1));
        EXPECT_GT(v.Width(), 0.0);
        EXPECT_GT(v.Height(), 0.0);
        EXPECT_TRUE(std::isfinite(doc.scaleX) && doc.scaleX > 0.0);
        EXPECT_TRUE(std::isfinite(doc.scaleY) && doc.scaleY > 0.0);
    }
    CDisplayDoc doc;
};

TEST_F(MotorView, WheelZoomsOneStepAboutThePointerAndFollowsIt) {
    struct Case {
        const char* name;
        short zDelta;
        POINT in;
        RectD requested;
        RectD visible;
        POINT out;
    };
    // Under (150, 50) lies world (1.05, 0); the view stays centred on the origin.
    const RectD out = About(1.05, 0, kZoomOut, kZoomOut);
    const RectD outVisible{-3.5, -1.75, 3.5, 1.75};
    // Only the sign of the delta counts, not its size, and zero is taken as a step out. Zooming in
    // at (150, 50) leaves 2.52 world units across 200 pixels, so the point 1.05 lands at 100 +
    // 83.3, cut to 183. After a step out the 7 units across put it at 130.
    const Case cases[] = {
        {"away", 120, {150, 50}, {0.45, -0.6, 1.65, 0.6}, {-1.26, -0.63, 1.26, 0.63}, {183, 50}},
        {"away, tiny delta",
         1,
         {150, 50},
         {0.45, -0.6, 1.65, 0.6},
         {-1.26, -0.63, 1.26, 0.63},
         {183, 50}},
        {"away, huge delta",
         32767,
         {150, 50},
         {0.45, -0.6, 1.65, 0.6},
         {-1.26, -0.63, 1.26, 0.63},
         {183, 50}},
        {"towards", -120, {150, 50}, out, outVisible, {130, 50}},
        {"zero delta", 0, {150, 50}, out, outVisible, {130, 50}},
        {"towards, huge delta", -32768, {150, 50}, out, outVisible, {130, 50}},
        {"centre", 120, {100, 50}, {-0.6, -0.6, 0.6, 0.6}, {-1.26, -0.63, 1.26, 0.63}, {100, 50}},
        {"above the centre",
         120,
         {100, 20},
         About(0, 0.63, 0.6, 0.6),
         {-1.26, -0.63, 1.26, 0.63},
         {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must start from the same view, as WheelZoom changes both the view and the
        // requested window.
        SetUp();
        // WheelZoom writes the new pixel of the world point back into its argument, so the case's
        // own start point is copied first.
        POINT pt = c.in;
        doc.WheelZoom(c.zDelta, &pt);
        ExpectRectNear(doc.requestedWindow, c.requested);
        ExpectRectNear(doc.visibleWindow, c.visible);
        EXPECT_EQ(pt.x, c.out.x);
        EXPECT_EQ(pt.y, c.out.y);
    }
}

TEST_F(MotorView, FiveStepsInAndFiveOutAtTheCentreRestoreTheWindow) {
    POINT pt{100, 50};
    for (short delta : {120, 120, 120, 120, 120, -120, -120, -120, -120, -120}) {
        doc.WheelZoom(delta, &pt);
        EXPECT_EQ(pt.x, 100);
        EXPECT_EQ(pt.y, 50);
    }
    // Ten multiplications by 0.6 and its rounded inverse collect rounding errors, hence the wider
    // tolerance.
    ExpectRectNear(doc.requestedWindow, {-1, -1, 1, 1}, 1e-9);
    ExpectRectNear(doc.visibleWindow, {-2.1, -1.05, 2.1, 1.05}, 1e-9);
}

TEST_F(MotorView, ClickZoomsUseTheRequestedWindowNotTheVisibleOne) {
    doc.ZoomInAtPoint(150, 50);
    // The half-size goes from 1 to 0.6. Starting from the visible window, with its half-width of
    // 2.1, it would have been 1.26.
    ExpectRectNear(doc.requestedWindow, {0.45, -0.6, 1.65, 0.6});
    SetUp();
    doc.ZoomOutAtPoint(150, 50);
    ExpectRectNear(doc.requestedWindow, About(1.05, 0, kZoomOut, kZoomOut));
    SetUp();
    doc.ZoomIn(-0.5, 0.25);
    ExpectRectNear(doc.requestedWindow, About(-0.5, 0.25, 0.6, 0.6));
    // There is no SetUp before this call: it continues from the half-size 0.6 and returns to 1
    // about the same point.
    doc.ZoomOut(-0.5, 0.25);
    ExpectRectNear(doc.requestedWindow, About(-0.5, 0.25, 1, 1));
}

TEST_F(MotorView, ZoomToRectOnlyForBandsLargerThanFivePixelsBothWays) {
    struct Case {
        RECT band;
        bool zooms;
        RectD requested;
    };
    const RectD start{-1, -1, 1, 1};
    // One pixel is 4.2 / 200 = 0.021 world units, so the band from 50 to 150 covers -1.05 to 1.05.
    // Exactly 5 pixels is still too small, while 6 in both directions zooms.
    const Case cases[] = {
        {{50, 25, 150, 75}, true, {-1.05, -0.525, 1.05, 0.525}},
        {{50, 25, 55, 75}, false, start},  // 5 wide
        {{50, 25, 150, 30}, false, start}, // 5 high
        {{50, 25, 50, 25}, false, start},  // a click
        {{50, 25, 56, 31}, true, {-1.05, 0.525 - 6 * 0.021, -1.05 + 6 * 0.021, 0.525}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band.right);
        SetUp();
        doc.ZoomToRect(&c.band);
        ExpectRectNear(doc.requestedWindow, c.requested);
    }
    SetUp();
    doc.ZoomToRect(&cases[0].band);
    // The band is already 2:1, so only the margin is added: 1.05 * 1.05 is 1.1025.
    ExpectRectNear(doc.visibleWindow, {-1.1025, -0.55125, 1.1025, 0.55125});
    doc.ZoomToRect(nullptr);
    ExpectRectNear(doc.requestedWindow, {-1.05, -0.525, 1.05, 0.525});

    // Bands whose sizes do not fit an int: measured as they are, a wide one zooms and an
    // inverted one does not.
    constexpr LONG kFar = std::numeric_limits<LONG>::max();
    const RECT wide{-kFar, -kFar, kFar, kFar};
    const RECT inverted{kFar, kFar, -kFar, -kFar};
    SetUp();
    RectD under;
    // The expected rectangle has to be worked out before the zoom, because the zoom changes the
    // mapping it depends on.
    doc.DeviceRectToWorld(&wide, &under.x0, &under.y0, &under.x1, &under.y1);
    doc.ZoomToRect(&inverted);
    ExpectRectNear(doc.requestedWindow, start);
    doc.ZoomToRect(&wide);
    EXPECT_EQ(doc.requestedWindow, under);
}

TEST(MouseMode, StartsAtZeroAndStoresOnlyTheFourModes) {
    CDisplayDoc doc;
    EXPECT_EQ(doc.GetMouseMode(), 0);
    const int asked[] = {1, 2, 3, 0, -1, 4, 100, std::numeric_limits<int>::min()};
    const int stored[] = {1, 2, 3, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // Starting from 3 shows that an unknown mode is stored as 0. If it were merely ignored, 3
        // would remain.
        doc.SetMouseMode(3);
        doc.SetMouseMode(asked[i]);
        EXPECT_EQ(doc.GetMouseMode(), stored[i]) << asked[i];
    }
    // The named modes are those numbers.
    const MouseMode modes[] = {MouseMode::ZoomIn, MouseMode::RubberBand, MouseMode::ZoomOut,
                               MouseMode::Off};
    for (int i = 0; i < 4; ++i) {
        doc.SetMouseMode(modes[i]);
        // The first four entries of stored serve again, so ZoomIn is 1, RubberBand 2, ZoomOut 3
        // and Off 0.
        EXPECT_EQ(doc.GetMouseMode(), stored[i]);
        EXPECT_EQ(doc.GetMouseModeKind(), modes[i]);
    }
}

TEST_F(MotorView, LimitsKeepTheZoomedViewInsideThemAndCanBeCleared) {
    doc.SetLimits(10, 5, -10, -5); // corners in either order
    ExpectRectNear(doc.limits, {-10, -5, 10, 5});
    // The limits get the margin as well: 20 x 10 grows by 5 percent to 21 x 10.5, which already
    // has the shape of the device.
    ExpectRectNear(doc.fittedLimits, {-10.5, -5.25, 10.5, 5.25});

    // Zooming in near the right edge: the view is pushed back inside, not resized.
    doc.ZoomIn(10.4, 0);
    // This is a reference, not a copy, so the last check of the test sees the view as it is after
    // the limits were cleared.
    const RectD& v = doc.visibleWindow;
    // A view 2.52 wide about 10.4 would reach 11.66; it is moved left until its edge meets the
    // fitted limit.
    EXPECT_NEAR(v.x1, 10.5, kTolerance);
    EXPECT_NEAR(v.Width(), 4.2 * 0.6, kTolerance);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Limits with a NaN or infinite corner are refused and the previous ones stay in force.
    doc.SetLimits(nan, 0, 1, 1);
    doc.SetLimits(0, 0, std::numeric_limits<double>::infinity(), 1);
    ExpectRectNear(doc.limits, {-10, -5, 10, 5});

    doc.SetLimits(0, 0, 0, 0);
    EXPECT_NEAR((v.x0 + v.x1) / 2, 0.0, kTolerance) << "without limits the view is centred again";
}

// The view guard: hundreds of wheel steps either way, at the centre or off it, with or
// without limits, leave a view that still maps and a pointer that stays an ordinary number.
TEST_F(MotorView, HundredsOfWheelStepsNeverMakeTheViewDegenerate) {
    struct Case {
        const char* name;
        short zDelta;
        POINT start;
        bool limits;
    };
    const Case cases[] = {
        {"in, centre", 120, {100, 50}, false},       {"in, off centre", 120, {150, 50}, false},
        {"out, off centre", -120, {150, 50}, false}, {"in, limits", 120, {190, 10}, true},
        {"out, limits", -120, {10, 90}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.limits) {
            doc.SetLimits(-10, -5, 10, 5);
        }
        POINT pt = c.start;
        // 2000 steps go far beyond what a double can hold: 0.6 to that power is about 1e-444,
        // which would underflow to zero, and the way out would overflow to infinity.
        for (int step = 0; step < 2000; ++step) {
            doc.WheelZoom(c.zDelta, &pt);
            // ASSERT rather than EXPECT, so that a runaway pointer ends the test at its first bad
            // step instead of reporting thousands.
            ASSERT_LE(std::abs(pt.x), 1 << 24);
            ASSERT_LE(std::abs(pt.y), 1 << 24);
        }
        ExpectUsableView();
        double x = pt.x, y = pt.y;
        doc.DeviceToWorld(&x, &y);
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
        // And the view still answers the way back.
        for (int step = 0; step < 2000; ++step) {
            doc.WheelZoom(static_cast<short>(-c.zDelta), &pt);
        }
        // Only a usable view is asked for, not the starting window.
        ExpectUsableView();
    }
}

} // namespace
