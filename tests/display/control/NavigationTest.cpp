// Navigation through the control's messages, on a 200 x 100 child window subclassed by a
// CDisplayCtrl that shows the motor's view (margin 0.05, requested (-1, -1)-(1, 1)).
#include "display/control/CDisplayCtrl.h"
#include "platform/framework/CClientDC.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/Window.h"
#include "tests/platform/framework/RecorderWindow.h"

#include "tests/support/RectNear.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The control is subclassed by this id through the host, so Build must create the child with the
// same number.
constexpr int kGraphicId = 1011;
// For edges that should agree exactly but for rounding in double arithmetic; where a bar position
// is involved, the scroll tests allow one bar unit instead.
constexpr double kTolerance = 1e-12;

// The tests drive the control by sending window messages to the child and then read three things:
// the document's windows, the pixels on screen and the window state such as capture, focus and
// cursor. Build leaves nothing waiting to be painted and the focus on the host, so a later pending
// paint or a focused child comes from the message under test.
class NavigationTest : public RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Build();
    }
    void TearDown() override {
        // The wrappers go before the base class takes its setup down. ctrl points into parts, so
        // it is invalid from here until Build assigns it again.
        parts.reset();
        RecorderTest::TearDown();
    }
    // A fresh window system and control, for the next case of a table.
    void Rebuild() {
        // The steps of TearDown and SetUp run again in full, so neither a zoom nor a pointer
        // position from one case reaches the next. Pointers and references into the old document
        // are invalid afterwards.
        TearDown();
        RecorderTest::SetUp();
        Build();
    }

    void Build() {
        parts = std::make_unique<Parts>();
        host = MakeRecorder(nullptr, 0, 300, 200);
        child = MakeRecorder(host, kGraphicId, 200, 100);
        ctrl = &parts->ctrl;
        ASSERT_TRUE(parts->hostWnd.Attach(host));
        ASSERT_TRUE(ctrl->SubclassDlgItem(kGraphicId, &parts->hostWnd));
        CDisplayDoc& doc = ctrl->document;
        // The device rectangle equals the child's size, so client pixels and device coordinates
        // are the same numbers.
        doc.SetDeviceRect(0, 0, 200, 100);
        doc.viewMargin = 0.05;
        // The half height 1 grows by the margin to 1.05, and the 2:1 window stretches the half
        // width to 2.1. The visible window is therefore (-2.1, -1.05)-(2.1, 1.05) and one pixel
        // covers 0.021 world units; expected values in the tests follow from this.
        doc.SetWorldWindow(-1, -1, 1, 1);
        ::UpdateWindow(child);
        ::SetFocus(host);
    }

    // Button and move messages carry client coordinates in lParam, unlike the wheel message. The
    // default wParam of 0 stands for no button held, as on a release.
    void Send(UINT message, POINT client, WPARAM wParam = 0) {
        ::SendMessage(child, message, wParam, MAKELPARAM(client.x, client.y));
    }
    // WM_MOUSEWHEEL carries screen coordinates, so the client point is converted first. The cast
    // to WORD keeps the bit pattern of a negative delta in the high word of wParam.
    void Wheel(short zDelta, POINT client) {
        POINT screen = client;
        ::ClientToScreen(child, &screen);
        ::SendMessage(child, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(zDelta)),
                      MAKELPARAM(screen.x, screen.y));
    }
    // The cursor position is global to the screen, so it is mapped back to the child to compare it
    // with the client points the tests send.
    POINT PointerInClient() const {
        POINT p{};
        ::GetCursorPos(&p);
        ::ScreenToClient(child, &p);
        return p;
    }
    // Asking with FALSE neither erases nor validates, so the check can be repeated without
    // changing what is pending.
    bool PaintPending() const {
        RECT r{};
        return ::GetUpdateRect(child, &r, FALSE) != FALSE;
    }
    // Reads the screen row by row, so pixel (x, y) is element y * 200 + x. It shows what has been
    // drawn so far, not what a pending paint would draw, and several tests rely on that
    // difference.
    std::vector<COLORREF> Pixels() {
        CClientDC dc(ctrl);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    }
    // Turns the current cursor handle back into its standard id, so tests can compare it with
    // IDC_CROSS or IDC_ARROW.
    int Cursor() const { return GetStandardCursorId(::GetCursor()); }
    // A standard scroll bar is visible in the window style, which lets tests check the real window
    // beside the control's own flags.
    DWORD Style() const { return static_cast<DWORD>(::GetWindowLongPtr(child, GWL_STYLE)); }

    // Members are destroyed in reverse order, so the control goes before the host wrapper it was
    // subclassed through.
    struct Parts {
        CWnd hostWnd;
        CDisplayCtrl ctrl;
    };
    // Held by pointer so that Rebuild can destroy and recreate both wrappers within one test.
    std::unique_ptr<Parts> parts;
    HWND host = nullptr;
    HWND child = nullptr;
    CDisplayCtrl* ctrl = nullptr;
};

TEST_F(NavigationTest, WheelZoomsAboutThePointerAndMovesThePointerWithIt) {
    struct Case {
        const char* name;
        short zDelta;
        // The wheel point and the expected pointer are both in client pixels, while requested is
        // in world units.
        POINT at;
        RectD requested;
        POINT pointer;
    };
    // The factor for zooming out is 1 / 0.6, the inverse of the 0.6 for zooming in.
    const double f = 1.6666666666666667;
    // Pixel 150 is world -2.1 + 150 * 0.021 = 1.05, which becomes the new centre. Zooming in gives
    // 1.05 - 0.6 = 0.45 to 1.65, and zooming out gives 1.05 - f to 1.05 + f. A delta of zero takes
    // the same branch as a negative one.
    const Case cases[] = {
        {"away", WHEEL_DELTA, {150, 50}, {0.45, -0.6, 1.65, 0.6}, {183, 50}},
        {"towards", -WHEEL_DELTA, {150, 50}, {1.05 - f, -f, 1.05 + f, f}, {130, 50}},
        {"zero delta", 0, {150, 50}, {1.05 - f, -f, 1.05 + f, f}, {130, 50}},
        {"centre", WHEEL_DELTA, {100, 50}, {-0.6, -0.6, 0.6, 0.6}, {100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        ::SetCursorPos(0, 0);
        // The cursor was parked at the screen origin, so the zoom centre must come from the
        // message and the new pointer position from the control.
        Wheel(c.zDelta, c.at);
        ExpectRectNear(ctrl->document.requestedWindow, c.requested);
        const POINT p = PointerInClient();
        // The pointer's distance from the centre pixel 100 scales with the zoom: 50 / 0.6 = 83.3
        // gives 183, and 50 * 0.6 = 30 gives 130. A pointer at the centre stays there.
        EXPECT_EQ(p.x, c.pointer.x);
        EXPECT_EQ(p.y, c.pointer.y);
        // The zoom only marks the view for repainting; the paint itself comes later.
        EXPECT_TRUE(PaintPending());
        EXPECT_FALSE(ctrl->hScrollShown || ctrl->vScrollShown) << "no limits, no bars";
    }
    // This belongs to the last case, so the order of the table matters. The half height 0.6 with
    // the margin is 0.63, and the 2:1 shape doubles it to 1.26 across.
    ExpectRectNear(ctrl->document.visibleWindow, {-1.26, -0.63, 1.26, 0.63});
}

TEST_F(NavigationTest, RubberBandInModeTwoZoomsToTheDraggedRectangle) {
    ctrl->document.SetMouseMode(2);
    // The reference picture. The band is drawn straight onto the window, so once it is removed the
    // screen must match this again pixel for pixel.
    const std::vector<COLORREF> before = Pixels();

    Send(WM_LBUTTONDOWN, {50, 25}, MK_LBUTTON);
    EXPECT_TRUE(ctrl->rubberBanding);
    // With the capture, the child keeps receiving moves and the release even when the pointer
    // leaves it.
    EXPECT_EQ(::GetCapture(), child);
    EXPECT_EQ(::GetFocus(), child);
    EXPECT_EQ(Cursor(), IDC_CROSS);
    EXPECT_EQ(Pixels(), before) << "the empty start rectangle draws nothing";

    Send(WM_MOUSEMOVE, {20, 90}, MK_LBUTTON); // up and left of the anchor: normalised
    EXPECT_EQ(ctrl->rubberRect.left, 20);
    EXPECT_EQ(ctrl->rubberRect.top, 25);
    EXPECT_EQ(ctrl->rubberRect.right, 50);
    EXPECT_EQ(ctrl->rubberRect.bottom, 90);
    // Kept to show that the next move changes the picture instead of adding nothing.
    const std::vector<COLORREF> banded = Pixels();
    EXPECT_NE(banded, before);

    Send(WM_MOUSEMOVE, {150, 75}, MK_LBUTTON);
    EXPECT_NE(Pixels(), banded) << "the old rectangle went, the new one came";
    EXPECT_EQ(Cursor(), IDC_CROSS);
    // Moves only redraw the band; the document changes on release.
    ExpectRectNear(ctrl->document.requestedWindow, {-1, -1, 1, 1});

    // The band (50, 25)-(150, 75) maps to x from -2.1 + 50 * 0.021 = -1.05 to 1.05 and y from
    // 0.525 down to -0.525.
    Send(WM_LBUTTONUP, {150, 75});
    EXPECT_FALSE(ctrl->rubberBanding);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(Cursor(), IDC_ARROW);
    // The old view is still on screen here, because the zoom has only requested a paint.
    EXPECT_EQ(Pixels(), before) << "the last rectangle is removed";
    ExpectRectNear(ctrl->document.requestedWindow, {-1.05, -0.525, 1.05, 0.525});
    // The band already has the window's 2:1 shape, so only the margin is added: 1.05 * 1.05 =
    // 1.1025 and 0.525 * 1.05 = 0.55125.
    ExpectRectNear(ctrl->document.visibleWindow, {-1.1025, -0.55125, 1.1025, 0.55125});
    EXPECT_TRUE(PaintPending());
}

TEST_F(NavigationTest, BandsOfFivePixelsOrLessDoNotZoomButLeaveNoRectangleBehind) {
    // Measured from (50, 25) these are 5 x 50, 100 x 5, 5 x 5 up and to the left, and no movement
    // at all. One side of five pixels is enough to prevent the zoom, however long the other is.
    const POINT ends[] = {{55, 75}, {150, 30}, {45, 20}, {50, 25}};
    for (const POINT end : ends) {
        // Packs the end point into one number for the failure message: (55, 75) shows as 55075.
        SCOPED_TRACE(end.x * 1000 + end.y);
        Rebuild();
        ctrl->document.SetMouseMode(2);
        const std::vector<COLORREF> before = Pixels();
        Send(WM_LBUTTONDOWN, {50, 25}, MK_LBUTTON);
        Send(WM_MOUSEMOVE, end, MK_LBUTTON);
        // The end with x = 50 is the start point itself, whose empty rectangle draws nothing, so
        // there is no change to look for.
        if (end.x != 50) {
            EXPECT_NE(Pixels(), before) << "the band was drawn";
        }
        Send(WM_LBUTTONUP, end);
        EXPECT_EQ(Pixels(), before);
        EXPECT_EQ(Cursor(), IDC_ARROW);
        EXPECT_EQ(::GetCapture(), nullptr);
        ExpectRectNear(ctrl->document.requestedWindow, {-1, -1, 1, 1});
    }
}

TEST_F(NavigationTest, ClicksZoomOnlyInModesOneAndThree) {
    struct Case {
        int mode;
        RectD requested;
    };
    const double f = 1.6666666666666667;
    const RectD unchanged{-1, -1, 1, 1};
    // Mode 1 zooms in and mode 3 zooms out by the same factors as the wheel; the other modes must
    // leave the window alone.
    const Case cases[] = {
        {0, unchanged},
        {1, {0.45, -0.6, 1.65, 0.6}}, // as the wheel, about world (1.05, 0)
        {3, {1.05 - f, -f, 1.05 + f, f}},
        {7, unchanged}, // an unknown mode written straight into the member acts as 0
        {-2, unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Rebuild();
        // Written to the member directly, so that values such as 7 and -2 reach the mouse
        // handlers.
        ctrl->document.mouseMode = c.mode;
        const std::vector<COLORREF> before = Pixels();
        ::SetCursorPos(7, 9);
        Send(WM_LBUTTONDOWN, {150, 50}, MK_LBUTTON);
        EXPECT_EQ(::GetFocus(), child);
        EXPECT_EQ(::GetCapture(), child);
        // A move with the button held must neither start a band nor zoom in these modes.
        Send(WM_MOUSEMOVE, {160, 60}, MK_LBUTTON);
        Send(WM_LBUTTONUP, {150, 50});
        EXPECT_EQ(::GetCapture(), nullptr);
        // Press and release are at the same point, and focus and capture are taken in modes that
        // do not zoom as well.
        ExpectRectNear(ctrl->document.requestedWindow, c.requested);
        POINT p{};
        ::GetCursorPos(&p);
        EXPECT_EQ(p.x, 7) << "clicks leave the pointer where it is";
        EXPECT_EQ(p.y, 9);
        EXPECT_EQ(Pixels(), before);
        EXPECT_FALSE(ctrl->rubberBanding);
        // Comparing x0 is enough to tell the cases apart: the zooms give 0.45 and about -0.62
        // instead of -1. A click that does not zoom must not cause a repaint.
        EXPECT_EQ(PaintPending(), c.requested.x0 != unchanged.x0);
    }
}

// The program repaints on every tick, also while a band is dragged: a paint must not leave
// the band to be inverted back in by the next move.
TEST_F(NavigationTest, APaintDuringTheDragKeepsTheBandRemovable) {
    ctrl->document.SetMouseMode(2);
    const std::vector<COLORREF> before = Pixels();
    Send(WM_LBUTTONDOWN, {50, 25}, MK_LBUTTON);
    Send(WM_MOUSEMOVE, {150, 75}, MK_LBUTTON);
    const std::vector<COLORREF> banded = Pixels();
    // Forces a full paint in the middle of the drag, while the band is still on screen.
    ctrl->InvalidateView();
    ::UpdateWindow(child);
    EXPECT_EQ(Pixels(), banded) << "the paint shows the band as it was";
    // A different end point makes the control remove the old band and draw a new one, which works
    // only if the paint left the screen and rubberRect in agreement.
    Send(WM_MOUSEMOVE, {120, 60}, MK_LBUTTON);
    Send(WM_LBUTTONUP, {120, 60});
    // This release does zoom, since the band is 70 x 35, but the new view is not painted yet.
    EXPECT_EQ(Pixels(), before) << "no trace of either band";
}

TEST_F(NavigationTest, ModeChangedDuringADragStillEndsTheBand) {
    ctrl->document.SetMouseMode(2);
    const std::vector<COLORREF> before = Pixels();
    Send(WM_LBUTTONDOWN, {50, 25}, MK_LBUTTON);
    Send(WM_MOUSEMOVE, {150, 75}, MK_LBUTTON);
    // The release now arrives in a mode that knows no band, so ending it has to depend on the band
    // being active and not on the mode.
    ctrl->document.SetMouseMode(0);
    Send(WM_LBUTTONUP, {150, 75});
    EXPECT_FALSE(ctrl->rubberBanding);
    EXPECT_EQ(Cursor(), IDC_ARROW);
    EXPECT_EQ(Pixels(), before);
    // The band of 100 x 50 would be large enough to zoom; the mode at release prevents it.
    ExpectRectNear(ctrl->document.requestedWindow, {-1, -1, 1, 1});
}

// With limits (-10, -5)-(10, 5) the fitted limits are (-10.5, -5.25)-(10.5, 5.25), five times
// the visible window.
class LimitsTest : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        Limit();
    }
    // Hides the base version, which is not virtual, so that a rebuilt control gets its limits
    // again. The base Rebuild alone would leave it without any.
    void Rebuild() {
        NavigationTest::Rebuild();
        Limit();
    }
    void Limit() {
        ctrl->document.SetLimits(-10, -5, 10, 5);
        // Setting the limits is followed by an explicit update, so the bars are already up when a
        // test begins.
        ctrl->UpdateScrollBars();
    }
    SCROLLINFO Bar(int bar) const {
        SCROLLINFO info{};
        info.fMask = SIF_ALL;
        ::GetScrollInfo(child, bar, &info);
        return info;
    }
    // Thumb position and page agree with the visible window to within one bar unit.
    void ExpectBarsFollowTheView() {
        const RectD& f = ctrl->document.fittedLimits;
        const RectD& v = ctrl->document.visibleWindow;
        const SCROLLINFO h = Bar(SB_HORZ), vert = Bar(SB_VERT);
        EXPECT_EQ(h.nMin, 0);
        EXPECT_EQ(h.nMax, 10000);
        EXPECT_NEAR(h.nPos, (v.x0 - f.x0) / f.Width() * 10000, 1.0);
        EXPECT_NEAR(h.nPage, v.Width() / f.Width() * 10000, 1.0);
        EXPECT_NEAR(vert.nPos, (f.y1 - v.y1) / f.Height() * 10000, 1.0);
        EXPECT_NEAR(vert.nPage, v.Height() / f.Height() * 10000, 1.0);
    }
};

TEST_F(LimitsTest, BarsAppearWhenTheLimitsExceedTheViewAndGoWhenTheyNoLonger) {
    EXPECT_TRUE(ctrl->hScrollShown);
    EXPECT_TRUE(ctrl->vScrollShown);
    EXPECT_NE(Style() & WS_HSCROLL, 0u);
    EXPECT_NE(Style() & WS_VSCROLL, 0u);
    RECT client{};
    ::GetClientRect(child, &client);
    EXPECT_EQ(ctrl->document.deviceRect.x1, client.right) << "the bars took their room";
    ExpectBarsFollowTheView();

    // Each step widens the window by 5/3, so about four steps cover limits five times as wide (5/3
    // to the fourth is 7.7). The bound of ten ends the test if the bars never go.
    for (int step = 0; step < 10 && (ctrl->hScrollShown || ctrl->vScrollShown); ++step)
        Wheel(-WHEEL_DELTA, {100, 50});
    EXPECT_FALSE(ctrl->hScrollShown);
    EXPECT_FALSE(ctrl->vScrollShown);
    EXPECT_EQ(Style() & (WS_HSCROLL | WS_VSCROLL), 0u);

    // Two steps in scale the window by 0.6 * 0.6 = 0.36, which puts the limits outside the view
    // again.
    Wheel(WHEEL_DELTA, {100, 50});
    Wheel(WHEEL_DELTA, {100, 50});
    EXPECT_TRUE(ctrl->hScrollShown);
    EXPECT_TRUE(ctrl->vScrollShown);
    ExpectBarsFollowTheView();
}

TEST_F(LimitsTest, EveryScrollCodeMovesTheViewByItsStep) {
    struct Case {
        UINT message;
        int code;
        double lines; // visible widths (heights) / 10
        double pages; // visible widths (heights) / 1.1
    };
    // Positive values move the view right or up, so the line and page codes for up are positive
    // although they lower the bar position. The end codes and SB_ENDSCROLL move nothing.
    const Case cases[] = {
        {WM_HSCROLL, SB_LINELEFT, -1, 0}, {WM_HSCROLL, SB_LINERIGHT, 1, 0},
        {WM_HSCROLL, SB_PAGELEFT, 0, -1}, {WM_HSCROLL, SB_PAGERIGHT, 0, 1},
        {WM_HSCROLL, SB_LEFT, 0, 0},      {WM_HSCROLL, SB_RIGHT, 0, 0},
        {WM_HSCROLL, SB_ENDSCROLL, 0, 0}, {WM_VSCROLL, SB_LINEUP, 1, 0},
        {WM_VSCROLL, SB_LINEDOWN, -1, 0}, {WM_VSCROLL, SB_PAGEUP, 0, 1},
        {WM_VSCROLL, SB_PAGEDOWN, 0, -1}, {WM_VSCROLL, SB_TOP, 0, 0},
        {WM_VSCROLL, SB_BOTTOM, 0, 0},    {WM_VSCROLL, SB_ENDSCROLL, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.message << " code " << c.code);
        Rebuild();
        // A copy, because the message changes the document's visible window; the reference taken
        // later reads the new one.
        const RectD v = ctrl->document.visibleWindow;
        // The update region is emptied before the message, so a pending paint afterwards can only
        // come from the scroll code.
        const RectD& f = ctrl->document.fittedLimits;
        ::ValidateRect(child, nullptr);
        ::SendMessage(child, c.message, static_cast<WPARAM>(c.code), 0);
        const bool horizontal = c.message == WM_HSCROLL;
        const double extent = horizontal ? v.Width() : v.Height();
        // For a visible width of 4.2 a line would be 0.42 and a page about 3.82, so a page keeps a
        // strip of the old view in sight.
        const double expected = c.lines * extent / 10 + c.pages * extent / 1.1;
        const RectD& now = ctrl->document.visibleWindow;
        // The bar's position is whole units of the limits, so the start may differ by one.
        const double unit = (horizontal ? f.Width() : f.Height()) / 10000;
        EXPECT_NEAR(horizontal ? now.x0 - v.x0 : now.y1 - v.y1, expected, unit);
        // Scrolling along one axis must leave the other exactly where it was.
        EXPECT_NEAR(horizontal ? now.y1 - v.y1 : now.x0 - v.x0, 0.0, kTolerance);
        EXPECT_TRUE(PaintPending()) << "every code repaints, even those that move nothing";
        ExpectBarsFollowTheView();
    }
}

TEST_F(LimitsTest, ThumbAndRepeatedPagesStopAtTheEndsOfTheLimits) {
    // Both references follow the document through the messages, so the checks below read current
    // values. That holds because this test never rebuilds.
    const RectD& f = ctrl->document.fittedLimits;
    const RectD& v = ctrl->document.visibleWindow;
    ::SendMessage(child, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10000), 0);
    // Position 10000 would put the left edge on the right limit; the view stops where the right
    // edges meet.
    EXPECT_NEAR(v.x1, f.x1, kTolerance);
    ::SendMessage(child, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    // Position 0 on the vertical bar is the top of the limits.
    EXPECT_NEAR(v.y1, f.y1, kTolerance);
    ExpectBarsFollowTheView();

    // The limits are about five views wide, so a handful of pages reaches the end and the rest
    // push against it. Overshoot stored in the document would show up in the page back below.
    for (int i = 0; i < 20; ++i) {
        ::SendMessage(child, WM_HSCROLL, SB_PAGELEFT, 0);
        ::SendMessage(child, WM_VSCROLL, SB_PAGEDOWN, 0);
    }
    EXPECT_NEAR(v.x0, f.x0, kTolerance);
    EXPECT_NEAR(v.y0, f.y0, kTolerance);
    EXPECT_EQ(Bar(SB_HORZ).nPos, 0);
    const double width = v.Width();
    ::SendMessage(child, WM_HSCROLL, SB_PAGERIGHT, 0);
    EXPECT_NEAR(v.x0, f.x0 + width / 1.1, kTolerance)
        << "after pages against the end, the first page back moves at once";
    ::SendMessage(child, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5000), 0);
    // The thumb stands for the left edge of the view, not its centre.
    EXPECT_NEAR(v.x0, (f.x0 + f.x1) / 2, kTolerance)
        << "the thumb at half way puts the left edge at the middle of the limits";
}

TEST_F(NavigationTest, WithoutLimitsScrollMessagesMoveTheRequestedWindowOnly) {
    ::SendMessage(child, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_FALSE(ctrl->hScrollShown);
    EXPECT_EQ(Style() & (WS_HSCROLL | WS_VSCROLL), 0u);
    // The request moves although no bar is shown, while the visible window keeps its value from
    // Build.
    EXPECT_NE(ctrl->document.requestedWindow.x0, -1.0);
    ExpectRectNear(ctrl->document.visibleWindow, {-2.1, -1.05, 2.1, 1.05});
}

} // namespace
