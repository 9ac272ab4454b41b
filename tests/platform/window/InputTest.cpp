// Routing of mouse, wheel and keyboard input: hit testing, capture, cursor, focus.
#include "tests/platform/window/WindowTestSupport.h"

namespace {

// Each test starts with a top-level window whose client origin is at screen (100, 50) and two
// overlapping children. In the client coordinates of `top`, `lower` covers 10 to 109 and `upper`
// 50 to 149 on both axes, while `inner`, a child of `upper`, covers 60 to 79. The expected targets
// and coordinates in the tests below follow from these numbers.
class InputTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        top = Top(300, 200);
        SetTopLevelScreenPosition(top, POINT{100, 50});
        lower = Child(top, 10, 10, 100, 100, 1);
        upper = Child(top, 50, 50, 100, 100, 2); // created later: above `lower`
        inner = Child(upper, 10, 10, 20, 20, 3);
        // Handles the messages left over from creation and then empties the log, so that First
        // finds only what the test itself causes.
        Drain();
        ClearLog();
    }
    // The window and client point of the first message `m` after the input.
    LoggedMessage First(UINT m) {
        const auto all = Messages(m);
        EXPECT_FALSE(all.empty()) << "no message " << m;
        // An empty log fails the test but still returns a blank message, so the caller's checks
        // run on without reading past the end.
        return all.empty() ? LoggedMessage{} : all.front();
    }
    void Click(int x, int y, MouseButton b = MouseButton::Left) {
        Mouse(InputKind::ButtonDown, top, x, y, b);
        Mouse(InputKind::ButtonUp, top, x, y, b);
        Drain();
    }

public:
    HWND top = nullptr, lower = nullptr, upper = nullptr, inner = nullptr;
};

TEST_F(InputTest, MouseGoesToTheTopmostWindowUnderThePoint) {
    struct Case {
        int x, y;
        HWND InputTest::*target;
        int clientX, clientY;
    };
    // Client coordinates lose the origin of each window on the way down: 65 in `top` is 15 in
    // `upper` and 5 in `inner`. The right and bottom edges are exclusive, so 149 is the last pixel
    // of `upper`, at 149 - 50 = 99.
    const Case cases[] = {
        {20, 20, &InputTest::lower, 10, 10},  // only `lower`
        {55, 55, &InputTest::upper, 5, 5},    // both: the later sibling wins
        {65, 65, &InputTest::inner, 5, 5},    // a child of `upper`
        {5, 5, &InputTest::top, 5, 5},        // no child
        {149, 149, &InputTest::upper, 99, 99} // last pixel inside
    };
    for (const Case& c : cases) {
        ClearLog();
        Mouse(InputKind::ButtonDown, top, c.x, c.y);
        Drain();
        const LoggedMessage m = First(WM_LBUTTONDOWN);
        EXPECT_EQ(m.hwnd, this->*c.target) << c.x << "," << c.y;
        EXPECT_EQ(GET_X_LPARAM(m.lParam), c.clientX);
        EXPECT_EQ(GET_Y_LPARAM(m.lParam), c.clientY);
        EXPECT_NE(m.wParam & MK_LBUTTON, 0u);
        // The button is released again so that the next case does not start with it held down.
        Mouse(InputKind::ButtonUp, top, c.x, c.y);
        Drain();
    }
}

// The point (60, 60) lies in all four windows, which are taken out of the search one after
// another. Disabling `upper` also rules out `inner`, although that child is itself still enabled.
// When `top` is disabled as well, nobody receives the click.
TEST_F(InputTest, DisabledAndHiddenWindowsAreSkipped) {
    EnableWindow(upper, FALSE);
    ClearLog();
    Click(60, 60);
    EXPECT_EQ(First(WM_LBUTTONDOWN).hwnd, lower);
    EXPECT_TRUE(MessagesTo(upper).empty());
    EXPECT_TRUE(MessagesTo(inner).empty());
    ShowWindow(lower, SW_HIDE);
    ClearLog();
    Click(60, 60);
    EXPECT_EQ(First(WM_LBUTTONDOWN).hwnd, top);
    EnableWindow(top, FALSE);
    ClearLog();
    Click(5, 5);
    EXPECT_TRUE(Messages(WM_LBUTTONDOWN).empty());
}

TEST_F(InputTest, TransparentWindowsLetThePointThrough) {
    On(upper, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_NCHITTEST)
            return HTTRANSPARENT;
        return std::nullopt;
    });
    // This point is inside `upper` but outside `inner`, so the transparent answer passes the
    // search on to the sibling below.
    Click(55, 55);
    EXPECT_EQ(First(WM_LBUTTONDOWN).hwnd, lower);
    ClearLog();
    Click(65, 65); // the child of a transparent window is still hit
    EXPECT_EQ(First(WM_LBUTTONDOWN).hwnd, inner);
}

TEST_F(InputTest, CaptureTakesEveryMouseMessageInItsClientCoordinates) {
    SetCapture(inner);
    Mouse(InputKind::MouseMove, top, 5, 5);
    Mouse(InputKind::ButtonUp, top, 0, 0);
    Drain();
    const LoggedMessage move = First(WM_MOUSEMOVE);
    EXPECT_EQ(move.hwnd, inner);
    // The origin of `inner` is at 60, so the point lies at -55, outside the window. GET_X_LPARAM
    // keeps the sign, where LOWORD would give 65481.
    EXPECT_EQ(GET_X_LPARAM(move.lParam), 5 - 60);
    EXPECT_EQ(GET_Y_LPARAM(move.lParam), 5 - 60);
    EXPECT_EQ(First(WM_LBUTTONUP).hwnd, inner);
    EXPECT_TRUE(Messages(WM_SETCURSOR).empty()); // the holder keeps its cursor
    ClearLog();
    // SetCapture returns the previous holder. That window gets WM_CAPTURECHANGED, with the new
    // holder in lParam, during the call itself: the log is read without a Drain in between.
    EXPECT_EQ(SetCapture(lower), inner);
    const LoggedMessage changed = First(WM_CAPTURECHANGED);
    EXPECT_EQ(changed.hwnd, inner);
    EXPECT_EQ(changed.lParam, reinterpret_cast<LPARAM>(lower));
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    ClearLog();
    Mouse(InputKind::MouseMove, top, 5, 5);
    Drain();
    EXPECT_EQ(First(WM_MOUSEMOVE).hwnd, top);
}

TEST_F(InputTest, SetCursorComesBeforeTheMouseMessageAndParentsMayAnswer) {
    Mouse(InputKind::MouseMove, top, 65, 65);
    Drain();
    std::vector<std::pair<HWND, UINT>> seen;
    for (const LoggedMessage& m : log)
        if (m.message == WM_SETCURSOR || m.message == WM_MOUSEMOVE)
            seen.push_back({m.hwnd, m.message});
    // DefWindowProc asks the parent first, then the class cursor applies.
    const std::vector<std::pair<HWND, UINT>> expected{
        {inner, WM_SETCURSOR}, {upper, WM_SETCURSOR}, {top, WM_SETCURSOR}, {inner, WM_MOUSEMOVE}};
    EXPECT_EQ(seen, expected);
    const LoggedMessage sc = First(WM_SETCURSOR);
    // However far the message travels up the parents, wParam still names the window under the
    // pointer. lParam holds the hit-test code in its low word and the mouse message that caused
    // the query in its high word.
    EXPECT_EQ(sc.wParam, reinterpret_cast<WPARAM>(inner));
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(sc.lParam)), HTCLIENT);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(sc.lParam)), WM_MOUSEMOVE);
    // A window that sets the cross cursor: the presenter is told.
    On(inner, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_SETCURSOR)
            return std::nullopt;
        SetCursor(LoadCursor(nullptr, IDC_CROSS));
        return TRUE;
    });
    ClearLog();
    Mouse(InputKind::MouseMove, top, 66, 66);
    Drain();
    EXPECT_EQ(GetStandardCursorId(GetCursor()), IDC_CROSS);
    ASSERT_FALSE(source.cursorShapes.empty());
    EXPECT_EQ(source.cursorShapes.back(), IDC_CROSS);
    // Compares with an empty list, so `upper` must have received no message at all, not merely no
    // WM_SETCURSOR.
    EXPECT_EQ(MessagesTo(upper), std::vector<UINT>{}); // answered: the parent was not asked
}

TEST_F(InputTest, WheelGoesToTheFocusWithScreenCoordinates) {
    SetFocus(lower);
    ClearLog();
    InputEvent wheel;
    wheel.kind = InputKind::Wheel;
    wheel.window = top;
    wheel.point = POINT{60, 60}; // over `upper`, but the focus decides
    wheel.wheelDelta = -WHEEL_DELTA;
    PostInput(wheel);
    Drain();
    const LoggedMessage m = First(WM_MOUSEWHEEL);
    EXPECT_EQ(m.hwnd, lower);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(m.wParam), -120);
    // Wheel messages carry screen coordinates, unlike the button and move messages: 100 + 60 = 160
    // and 50 + 60 = 110.
    EXPECT_EQ(GET_X_LPARAM(m.lParam), 160);
    EXPECT_EQ(GET_Y_LPARAM(m.lParam), 110);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 160);
    // Unhandled, DefWindowProc hands the wheel to the parent.
    EXPECT_EQ(Messages(WM_MOUSEWHEEL).size(), 2u);
    EXPECT_EQ(Messages(WM_MOUSEWHEEL)[1].hwnd, top);
}

TEST_F(InputTest, KeysGoToTheFocusOrElseTheActiveWindow) {
    InputEvent key;
    key.kind = InputKind::KeyDown;
    key.virtualKey = 'A';
    PostInput(key);
    Drain();
    // No child has been given the focus yet, so the key arrives at the top-level window.
    EXPECT_EQ(First(WM_KEYDOWN).hwnd, top);
    SetFocus(inner);
    ClearLog();
    InputEvent shift = key;
    shift.virtualKey = VK_SHIFT;
    PostInput(shift);
    PostInput(key);
    key.kind = InputKind::KeyUp;
    PostInput(key);
    InputEvent ch;
    ch.kind = InputKind::Char;
    ch.codePoint = U'ä';
    PostInput(ch);
    Drain();
    EXPECT_EQ(MessagesTo(inner), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_CHAR}));
    // Shift was pressed and never released. The high bit of the key state means "down" and makes
    // the 16-bit result negative.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    // Zero means that neither the down bit nor the toggle bit is set.
    EXPECT_EQ(GetKeyState('A'), 0);
    EXPECT_EQ(Messages(WM_CHAR)[0].wParam, static_cast<WPARAM>(U'ä'));
    const auto up = Messages(WM_KEYUP)[0];
    // Bit 31 of lParam is the transition flag, which is set when a key is released.
    EXPECT_NE(static_cast<std::uint32_t>(up.lParam) & (1u << 31), 0u);
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskAndOnlyWhenQuick) {
    const HWND dbl = Child(top, 200, 10, 50, 50, 4, WS_CHILD | WS_VISIBLE, "TestDblWnd");
    Drain();
    ClearLog();
    Click(210, 20);
    // One pixel away from the first click is still close enough to count as the same place.
    Click(211, 21);
    std::vector<UINT> buttons;
    for (UINT m : MessagesTo(dbl))
        if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST)
            buttons.push_back(m);
    // The double-click message replaces the second WM_LBUTTONDOWN; it does not come in addition to
    // it.
    EXPECT_EQ(buttons,
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    ClearLog();
    // This click follows the double click with no clock advance in the test, yet it has to count
    // as a single one: a completed double click does not serve as the first half of another. The
    // 600 ms pause then keeps the next click apart from this one.
    Click(210, 20);
    clock.Advance(Ms(600));
    Click(210, 20);
    EXPECT_EQ(Messages(WM_LBUTTONDBLCLK).size(), 0u);
    ClearLog();
    Click(20, 20); // `lower` does not ask for double clicks
    Click(20, 20);
    EXPECT_EQ(Messages(WM_LBUTTONDOWN).size(), 2u);
    EXPECT_TRUE(Messages(WM_LBUTTONDBLCLK).empty());
}

TEST_F(InputTest, CloseBoxSendsCloseAndTheDefaultDestroys) {
    InputEvent close;
    close.kind = InputKind::Close;
    close.window = top;
    PostInput(close);
    Drain();
    // The close box first arrives as a system command. The default handling turns SC_CLOSE into
    // WM_CLOSE, and the default for that destroys the window.
    EXPECT_EQ(First(WM_SYSCOMMAND).wParam, SC_CLOSE);
    EXPECT_EQ(Messages(WM_CLOSE).size(), 1u);
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(InputTest, SetCursorPosWarpsThePointer) {
    SetCursorPos(400, 300);
    POINT p{};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 400);
    EXPECT_EQ(p.y, 300);
    // Moving the pointer has to reach the event source exactly once, besides changing what
    // GetCursorPos reports.
    ASSERT_EQ(source.warps.size(), 1u);
    EXPECT_EQ(source.warps[0].x, 400);
    // Screen (165, 115) is (65, 65) in `top`, which lies in `inner`. The second point is one pixel
    // left of and above the corner of `top` at (100, 50), so no window is found.
    EXPECT_EQ(WindowFromPoint(POINT{165, 115}), inner);
    EXPECT_EQ(WindowFromPoint(POINT{99, 49}), nullptr);
}

} // namespace
