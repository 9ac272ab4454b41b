// Scroll bars: state and its failures, client size, hit testing of the parts, the SB_ codes.
#include "tests/platform/window/WindowTestSupport.h"

#include "platform/gdi/PixelSurface.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/SystemInfo.h"

namespace {

// A 100 × 200 window with a vertical bar at x 84..99: arrows at y 0..15 and 184..199, the
// channel between them (168 pixels).
class ScrollBarTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        top = Top(300, 300);
        w = Child(top, 0, 0, 100, 200, 1, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        si.nMax = 10000;
        si.nPage = 2500; // thumb 41 pixels; last position 7501
        SetScrollInfo(w, SB_VERT, &si, TRUE);
        Drain();
        ClearLog();
    }
    // The SB_ codes (and positions) of the WM_VSCROLL messages the window got.
    std::vector<std::pair<int, int>> Codes() const {
        std::vector<std::pair<int, int>> out;
        for (const LoggedMessage& m : log)
            if (m.message == WM_VSCROLL && m.hwnd == w)
                out.push_back({LOWORD(m.wParam), HIWORD(m.wParam)});
        return out;
    }
    HWND top = nullptr;
    HWND w = nullptr;
};

TEST_F(ScrollBarTest, StateIsClampedAndReported) {
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = 9000;
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, TRUE), 7501); // max - page + 1
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 7501);
    EXPECT_EQ(SetScrollPos(w, SB_VERT, -5, TRUE), 7501);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
    SCROLLINFO out;
    out.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &out));
    EXPECT_EQ(out.nMax, 10000);
    EXPECT_EQ(out.nPage, 2500u);
    int lo = -1, hi = -1;
    EXPECT_TRUE(SetScrollRange(w, SB_VERT, 0, 100, FALSE));
    EXPECT_TRUE(GetScrollRange(w, SB_VERT, &lo, &hi));
    EXPECT_EQ(hi, 100);
    // The horizontal bar is not shown, but keeps its state all the same.
    EXPECT_EQ(SetScrollPos(w, SB_HORZ, 30, TRUE), 0);
    EXPECT_EQ(GetScrollPos(w, SB_HORZ), 30);
}

TEST_F(ScrollBarTest, FailuresAreReportedByTheResult) {
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = 5;
    const HWND gone = Child(top, 0, 0, 10, 10);
    DestroyWindow(gone);
    EXPECT_EQ(SetScrollInfo(gone, SB_VERT, &si, TRUE), 0);
    EXPECT_EQ(SetScrollInfo(w, SB_CTL, &si, TRUE), 0);
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, nullptr, TRUE), 0);
    EXPECT_FALSE(GetScrollInfo(w, SB_BOTH, &si));
    EXPECT_FALSE(SetScrollRange(gone, SB_VERT, 0, 1, TRUE));
    EXPECT_FALSE(ShowScrollBar(gone, SB_VERT, TRUE));
    EXPECT_FALSE(ShowScrollBar(w, 7, TRUE));
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
}

TEST_F(ScrollBarTest, ShowingABarShrinksTheClientArea) {
    RECT r{};
    GetClientRect(w, &r);
    EXPECT_EQ(r.right, 84);
    EXPECT_TRUE(ShowScrollBar(w, SB_HORZ, TRUE));
    GetClientRect(w, &r);
    EXPECT_EQ(r.bottom, 184);
    EXPECT_EQ(Messages(WM_SIZE).back().lParam, MAKELPARAM(84, 184));
    EXPECT_TRUE(ShowScrollBar(w, SB_BOTH, FALSE));
    GetClientRect(w, &r);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 200);
    EXPECT_EQ(Messages(WM_SIZE).back().lParam, MAKELPARAM(100, 200));
}

TEST_F(ScrollBarTest, ThePartsUnderAPressSendTheirCodes) {
    struct Case {
        int pos;
        int y;
        int code;
    };
    const Case cases[] = {
        {0, 5, SB_LINEUP},     {0, 195, SB_LINEDOWN},    {0, 100, SB_PAGEDOWN},
        {5000, 50, SB_PAGEUP}, {5000, 150, SB_PAGEDOWN}, // thumb at 100..140
        {7501, 15, SB_LINEUP}, {7501, 184, SB_LINEDOWN},
    };
    for (const Case& c : cases) {
        SetScrollPos(w, SB_VERT, c.pos, TRUE);
        ClearLog();
        Mouse(InputKind::ButtonDown, top, 92, c.y);
        Mouse(InputKind::ButtonUp, top, 92, c.y);
        Drain();
        EXPECT_EQ(Codes(), (std::vector<std::pair<int, int>>{{c.code, 0}, {SB_ENDSCROLL, 0}}))
            << "pos " << c.pos << " y " << c.y;
        EXPECT_TRUE(Messages(WM_LBUTTONDOWN).empty()); // non-client: no client message
    }
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithItsPosition) {
    Mouse(InputKind::ButtonDown, top, 92, 20);      // grab the thumb (16..56) 4 px in
    Mouse(InputKind::MouseMove, top, 92, 20 + 63);  // 63 of 127 pixels of travel
    Mouse(InputKind::MouseMove, top, 200, 20 + 63); // sideways: the same position
    Mouse(InputKind::MouseMove, top, 92, 1000);     // beyond the end
    Mouse(InputKind::ButtonUp, top, 92, 1000);
    Drain();
    const std::vector<std::pair<int, int>> expected{
        {SB_THUMBTRACK, 3721}, {SB_THUMBTRACK, 7501}, {SB_THUMBPOSITION, 7501}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Codes(), expected);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 0); // the window moves the bar itself
    EXPECT_TRUE(Messages(WM_MOUSEMOVE).empty());
}

// A range over the whole of int: the thumb still lies where its position says and a drag
// reaches both ends (SIF_TRACKPOS carries the 32-bit position that HIWORD cannot).
TEST_F(ScrollBarTest, ARangeOverTheWholeOfIntLaysOutAndDragsToItsEnds) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = -2147483647 - 1;
    si.nMax = 2147483647;
    si.nPage = 0;
    si.nPos = si.nMin;
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    Drain();
    SCROLLINFO track;
    track.fMask = SIF_TRACKPOS;
    Mouse(InputKind::ButtonDown, top, 92, 20); // the 16-pixel thumb at the top (16..31)
    Mouse(InputKind::MouseMove, top, 92, 1000);
    Drain();
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &track));
    EXPECT_EQ(track.nTrackPos, si.nMax);
    Mouse(InputKind::MouseMove, top, 92, -1000);
    Drain();
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &track));
    EXPECT_EQ(track.nTrackPos, si.nMin);
    Mouse(InputKind::ButtonUp, top, 92, -1000);
    Drain();
    // At the far end the thumb sits against the lower arrow: a press just above it pages up.
    SetScrollPos(w, SB_VERT, si.nMax, TRUE);
    ClearLog();
    Mouse(InputKind::ButtonDown, top, 92, 184 - 16 - 1);
    Mouse(InputKind::ButtonUp, top, 92, 184 - 16 - 1);
    Drain();
    ASSERT_FALSE(Codes().empty());
    EXPECT_EQ(Codes().front().first, SB_PAGEUP);
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeats) {
    Mouse(InputKind::ButtonDown, top, 92, 190);
    Mouse(InputKind::ButtonUp, top, 92, 190, MouseButton::Left, 650);
    Pump([this] { return !Codes().empty() && Codes().back().first == SB_ENDSCROLL; });
    // At the press, then after 400 ms and every 100 ms until the release at 650 ms.
    const std::vector<std::pair<int, int>> expected{
        {SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Codes(), expected);
    EXPECT_EQ(clock.Now(), Ms(650));
}

TEST_F(ScrollBarTest, PageRepeatsEndWhenTheThumbReachesThePointer) {
    On(w, [](HWND h, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_VSCROLL && LOWORD(wp) == SB_PAGEDOWN)
            SetScrollPos(h, SB_VERT, GetScrollPos(h, SB_VERT) + 2500, TRUE);
        return std::nullopt;
    });
    Mouse(InputKind::ButtonDown, top, 92, 150);
    Mouse(InputKind::ButtonUp, top, 92, 150, MouseButton::Left, 1000);
    Pump([this] { return !Codes().empty() && Codes().back().first == SB_ENDSCROLL; });
    // Thumb at 58, 100, then 142..182: under the pointer, so the third repeat is the last.
    const std::vector<std::pair<int, int>> expected{
        {SB_PAGEDOWN, 0}, {SB_PAGEDOWN, 0}, {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Codes(), expected);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 7500);
}

TEST_F(ScrollBarTest, ArrowRepeatsPauseWhileThePointerIsOffTheArrow) {
    Mouse(InputKind::ButtonDown, top, 92, 5);
    Mouse(InputKind::MouseMove, top, 40, 5, MouseButton::Left, 300); // into the client area
    Mouse(InputKind::MouseMove, top, 92, 5, MouseButton::Left, 550); // back on the arrow
    Mouse(InputKind::ButtonUp, top, 92, 5, MouseButton::Left, 650);
    Pump([this] { return !Codes().empty() && Codes().back().first == SB_ENDSCROLL; });
    // The press, then only the repeat at 600 ms (those at 400 and 500 ms found it away).
    const std::vector<std::pair<int, int>> expected{
        {SB_LINEUP, 0}, {SB_LINEUP, 0}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Codes(), expected);
    EXPECT_TRUE(Messages(WM_MOUSEMOVE).empty()); // the bar kept the mouse
}

TEST_F(ScrollBarTest, BarsAreDrawnBesideTheClientArea) {
    const PixelSurface* s = GetBackBuffer(top);
    ASSERT_NE(s, nullptr);
    auto px = [s](int x, int y) { return ColorOf(s->Row(y)[x]); };
    EXPECT_EQ(px(92, 6), GetSysColor(COLOR_BTNTEXT)); // tip of the up arrow
    EXPECT_EQ(px(90, 6), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(px(99, 0), GetSysColor(COLOR_3DDKSHADOW)); // outer edge of the raised button
    EXPECT_EQ(px(84, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(px(92, 30), GetSysColor(COLOR_BTNFACE)); // the thumb, 16..56
    // The channel alternates highlight and face colour.
    EXPECT_NE(px(92, 100), px(93, 100));
    EXPECT_EQ(px(83, 100), GetSysColor(COLOR_WINDOW)); // client area, erased by the class
}

} // namespace
