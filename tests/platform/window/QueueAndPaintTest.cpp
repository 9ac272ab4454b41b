// The order of the queue, paint coalescing, the paint DC's clip and erasing.
#include "tests/platform/window/WindowTestSupport.h"

#include "platform/gdi/DcApi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelSurface.h"
#include "platform/window/SystemInfo.h"

namespace {

using QueueTest = WindowTest;

// The paint is requested first, the timer set second and the messages posted last, the reverse of
// the order expected. The result therefore comes from the priority of each kind and not from its
// arrival.
TEST_F(QueueTest, PostedBeforeTimerBeforePaint) {
    const HWND w = Top();
    Drain(); // the first paint after showing
    ClearLog();
    InvalidateRect(w, nullptr, FALSE);
    SetTimer(w, 1, 1, nullptr);
    // The timer falls due before the loop runs, so all three kinds are ready when the first
    // message is fetched.
    clock.Advance(Ms(1));
    PostMessage(w, WM_USER + 1, 0, 0);
    PostMessage(w, WM_USER + 2, 0, 0);
    Drain();
    std::vector<UINT> seen;
    for (UINT m : MessagesTo(w))
        if (m == WM_USER + 1 || m == WM_USER + 2 || m == WM_TIMER || m == WM_PAINT)
            seen.push_back(m);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_TIMER, WM_PAINT}));
}

TEST_F(QueueTest, InvalidationsCoalesceIntoOnePaintOfTheirBoundingRectangle) {
    const HWND w = Top();
    Drain();
    ClearLog();
    RECT painted{};
    // A handler that returns nullopt leaves the message to the default handling, while a value is
    // the answer. BeginPaint also empties the update region, without which WM_PAINT would come
    // again and again.
    On(w, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        painted = ps.rcPaint;
        EndPaint(h, &ps);
        return 0;
    });
    const RECT a{10, 10, 20, 20};
    const RECT b{50, 5, 60, 15};
    // Even turns invalidate b and odd ones a. The union takes the smallest left and top and the
    // largest right and bottom: 10 and 5, then 60 and 20.
    for (int i = 0; i < 10; ++i)
        InvalidateRect(w, i % 2 ? &a : &b, FALSE);
    RECT update{};
    // Asking for the update rectangle does not validate it, so the paint is still pending for the
    // Drain that follows.
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.top, 5);
    Drain();
    EXPECT_EQ(Messages(WM_PAINT).size(), 1u);
    EXPECT_RECT(painted, 10, 5, 60, 20);
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
}

TEST_F(QueueTest, PaintWaitsWhileMessagesArePosted) {
    const HWND w = Top();
    Drain();
    ClearLog();
    int posts = 0;
    On(w, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The first four WM_USER messages each invalidate the window and post another; the fifth
        // does neither. Four invalidations thus end in a single paint, after the fifth message.
        if (m == WM_USER && ++posts < 5) {
            InvalidateRect(h, nullptr, FALSE);
            PostMessage(h, WM_USER, 0, 0);
        }
        return std::nullopt;
    });
    PostMessage(w, WM_USER, 0, 0);
    Drain();
    const std::vector<UINT> seen = MessagesTo(w);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_PAINT), 1);
    EXPECT_EQ(seen.back(), WM_PAINT);
}

TEST_F(QueueTest, ParentsPaintBeforeChildrenAndHiddenWindowsNever) {
    const HWND top = Top();
    const HWND a = Child(top, 0, 0, 50, 50);
    // The style lacks WS_VISIBLE, so this window stays hidden and must be passed over.
    const HWND hidden = Child(top, 60, 0, 50, 50, 0, WS_CHILD);
    const HWND b = Child(a, 5, 5, 10, 10);
    // The log is cleared before the loop has run, so the first paints of the new windows are the
    // ones observed.
    ClearLog();
    Drain();
    std::vector<HWND> order;
    for (const LoggedMessage& m : Messages(WM_PAINT))
        order.push_back(m.hwnd);
    // The order goes down the tree: b is a child of a and follows it, although the hidden sibling
    // was created in between.
    EXPECT_EQ(order, (std::vector<HWND>{top, a, b}));
    EXPECT_TRUE(MessagesTo(hidden).empty());
}

// Keeps the order of delivery and any repeats, so a window painted twice would show up twice in a
// comparison.
std::vector<HWND> PaintedWindows(const std::vector<LoggedMessage>& paints) {
    std::vector<HWND> order;
    for (const LoggedMessage& m : paints)
        order.push_back(m.hwnd);
    return order;
}

TEST_F(QueueTest, AHeldTreePaintsAtItsTimeAndThenWholly) {
    const HWND top = Top();
    const HWND a = Child(top, 0, 0, 50, 50);
    const HWND b = Child(top, 60, 0, 50, 50);
    Drain();
    ClearLog();
    // The due time is entered for the top-level window, yet it holds the paints of its children a
    // and b as well.
    source.paintDue[top] = Ms(16);
    source.holdAfterChange = true; // after the first paint the presenter would hold the rest
    InvalidateRect(a, nullptr, FALSE);
    InvalidateRect(b, nullptr, FALSE);
    MSG msg;
    // PeekMessage does not wait, so the virtual clock has to stand still at 0 while the paint is
    // held.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "a paint before its frame";
    EXPECT_EQ(clock.Now(), 0);
    // Waiting for nothing but the held paint ends at its time, not never.
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(clock.Now(), Ms(16));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    DispatchMessage(&msg);
    Drain();
    // Painting a must not put b back on hold. Both belong to one round, and otherwise a frame
    // could show only half of the change.
    EXPECT_EQ(PaintedWindows(Messages(WM_PAINT)), (std::vector<HWND>{a, b}));
    // The round is over: the next change waits for the presenter again.
    ClearLog();
    InvalidateRect(a, nullptr, FALSE);
    Drain();
    EXPECT_TRUE(Messages(WM_PAINT).empty());
}

// One wake-up serves a held paint and a timer due soon after it, when the presenter asks for
// it; a timer due later does not hold the paint back, nor one of a presenter that does not.
TEST_F(QueueTest, AHeldPaintWaitsForATimerDueShortlyAfterIt) {
    const HWND top = Top();
    Drain();
    struct Case {
        UINT timerMs;
        double paintAtMs; // after the start
        UINT first;
        double joinMs;
    };
    for (const Case& c :
         {Case{17, 17, WM_TIMER, 4}, Case{21, 16, WM_PAINT, 4}, Case{17, 16, WM_PAINT, 0}}) {
        SCOPED_TRACE(testing::Message() << c.timerMs << " ms, join " << c.joinMs);
        source.paintJoinsTimerNs = Ms(c.joinMs);
        const std::int64_t start = clock.Now();
        source.paintDue[top] = start + Ms(16);
        SetTimer(top, 1, c.timerMs, nullptr);
        InvalidateRect(top, nullptr, FALSE);
        std::vector<UINT> order;
        MSG msg;
        while (order.size() < 2 && GetMessage(&msg, nullptr, 0, 0)) {
            if (msg.message == WM_PAINT) {
                EXPECT_EQ(clock.Now() - start, Ms(c.paintAtMs));
            }
            order.push_back(msg.message);
            DispatchMessage(&msg);
        }
        ASSERT_EQ(order.size(), 2u);
        EXPECT_EQ(order.front(), c.first);
        KillTimer(top, 1);
    }
}

TEST_F(QueueTest, AWindowPaintedAfterItsChildrenHasThemPaintedAgainOverIt) {
    // Restoring a minimised window invalidates its whole tree while a paint round may be
    // open in which the top-level window has already painted: its children then paint in
    // that round and it paints in the next, over them, in the one back buffer.
    const HWND top = Top();
    const HWND child = Child(top, 10, 10, 50, 50);
    Drain();
    ClearLog();
    InvalidateRect(top, nullptr, TRUE);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(msg.hwnd, top);
    DispatchMessage(&msg);
    InvalidateRect(top, nullptr, TRUE);
    Drain();
    const std::vector<HWND> order = PaintedWindows(Messages(WM_PAINT));
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), child) << "the child was painted over and not again";
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));

    // The same through UpdateWindow: the child paints first, the top-level window, invalid
    // all the while, after it.
    InvalidateRect(top, nullptr, TRUE);
    UpdateWindow(child);
    InvalidateRect(top, nullptr, TRUE);
    UpdateWindow(top);
    EXPECT_TRUE(GetUpdateRect(child, &update, FALSE)) << "the child was painted over";
}

TEST_F(QueueTest, HeldPaintsOfOneWindowLeaveOthersAndUpdateWindowAlone) {
    const HWND held = Top();
    const HWND free = Top();
    Drain();
    ClearLog();
    // This hold has no end time, so Drain has to return with the paint still pending instead of
    // waiting for it.
    source.paintDue[held] = kNoDeadline;
    InvalidateRect(held, nullptr, FALSE);
    InvalidateRect(free, nullptr, FALSE);
    Drain();
    EXPECT_EQ(PaintedWindows(Messages(WM_PAINT)), (std::vector<HWND>{free}));
    // UpdateWindow paints at once whatever the presenter says.
    UpdateWindow(held);
    // The log was not cleared in between, so the second entry is the paint that UpdateWindow
    // caused.
    EXPECT_EQ(PaintedWindows(Messages(WM_PAINT)), (std::vector<HWND>{free, held}));
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(held, &update, FALSE));
}

// The window is still there, so the loop ends because of the posted quit and not for lack of
// anything to wait for. The exit code travels in wParam.
TEST_F(QueueTest, QuitEndsTheLoopWithItsCode) {
    Top();
    PostQuitMessage(3);
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(QueueTest, ALoopWithNothingToWaitForEndsInsteadOfHanging) {
    // A presenter that never delivers anything: with no window and no timer the loop ends.
    struct Silent : Presenter {
        int waits = 0;
        void WaitEvents(std::int64_t) override { ++waits; }
        void BackBufferChanged(HWND, const RECT&) override {}
        void TopLevelChanged(HWND, TopLevelChange) override {}
        void SetCursorShape(int) override {}
        void WarpPointer(POINT) override {}
    } silent;
    SetPresenter(&silent);
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_GE(silent.waits, 1);
    SetPresenter(nullptr); // no presenter, no timer: the same
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    SetPresenter(&source);
}

TEST_F(QueueTest, TranslateTurnsEscapeIntoACharacterRightAfterTheKey) {
    const HWND w = Top();
    // The key event below names no window, so it goes to the one with the focus.
    SetFocus(w);
    Drain();
    ClearLog();
    InputEvent key;
    key.kind = InputKind::KeyDown;
    key.virtualKey = VK_ESCAPE;
    PostInput(key);
    // This message is already waiting when the key is taken out and translated. The character must
    // still overtake it, or text input would fall behind later posts.
    PostMessage(w, WM_USER, 0, 0);
    Drain();
    std::vector<UINT> seen = MessagesTo(w);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], WM_KEYDOWN);
    EXPECT_EQ(seen[1], WM_CHAR);
    EXPECT_EQ(Messages(WM_CHAR)[0].wParam, 0x1Bu);
    EXPECT_EQ(seen[2], WM_USER);
}

// The paint DC of a child reaches exactly the invalid area of the child's client area.
class PaintTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        top = Top(300, 200);
        child = Child(top, 30, 40, 200, 100);
        Drain();
        ClearLog();
        source.changes.clear();
        On(child, [this](HWND h, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_ERASEBKGND)
                eraseDc = reinterpret_cast<HDC>(wp);
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            const HDC dc = BeginPaint(h, &ps);
            paintDc = dc;
            paintRect = ps.rcPaint;
            fErase = ps.fErase;
            const RECT all{-1000, -1000, 1000, 1000};
            FillSolidRect(dc, &all, RGB(255, 0, 0));
            EndPaint(h, &ps);
            return 0;
        });
    }
    COLORREF Pixel(int x, int y) const {
        const PixelSurface* s = GetBackBuffer(top);
        return ColorOf(s->Row(y)[x]);
    }
    HWND top = nullptr;
    HWND child = nullptr;
    HDC paintDc = nullptr;
    HDC eraseDc = nullptr;
    RECT paintRect{};
    BOOL fErase = TRUE;
};

TEST_F(PaintTest, PaintRectangleReachesExactlyThatArea) {
    const RECT r{10, 20, 110, 70};
    InvalidateRect(child, &r, FALSE);
    Drain();
    EXPECT_RECT(paintRect, 10, 20, 110, 70);
    int red = 0;
    const PixelSurface* s = GetBackBuffer(top);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x)
            if (ColorOf(s->Row(y)[x]) == RGB(255, 0, 0)) {
                ++red;
                EXPECT_TRUE(x >= 40 && x < 140 && y >= 60 && y < 110) << x << "," << y;
            }
    EXPECT_EQ(red, 100 * 50);
    ASSERT_EQ(source.changes.size(), 1u);
    EXPECT_EQ(source.changes[0].first, top);
    EXPECT_RECT(source.changes[0].second, 40, 60, 140, 110);
}

TEST_F(PaintTest, AClipSelectedIntoThePaintDcStaysInsideTheInvalidArea) {
    // A control selects a clip region of its whole client area, as a double-buffered paint
    // does; the paint must still reach only the invalid area.
    On(child, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(h, &ps);
        const HRGN whole = CreateRectRgn(0, 0, 200, 100);
        // The selected region is intersected with the area of the paint and does not replace it.
        // GDI works with a copy, so the region itself can be deleted later on.
        SelectClipRgn(dc, whole);
        const RECT all{0, 0, 200, 100};
        FillSolidRect(dc, &all, RGB(0, 255, 0));
        // Passing null takes away the selected region only; the limit set by BeginPaint remains.
        // The corner filled next is at (30, 40) in the top-level window, outside the invalid area.
        SelectClipRgn(dc, nullptr);
        const RECT corner{0, 0, 5, 5};
        FillSolidRect(dc, &corner, RGB(0, 255, 0));
        DeleteObject(whole);
        EndPaint(h, &ps);
        return 0;
    });
    const RECT r{10, 20, 110, 70};
    InvalidateRect(child, &r, FALSE);
    Drain();
    // Right and bottom edges are exclusive: the first painted pixel is (40, 60) and the last (139,
    // 109), while 39 and 140 lie just outside.
    EXPECT_EQ(Pixel(40, 60), RGB(0, 255, 0));
    EXPECT_EQ(Pixel(139, 109), RGB(0, 255, 0));
    EXPECT_NE(Pixel(39, 60), RGB(0, 255, 0));
    EXPECT_NE(Pixel(140, 109), RGB(0, 255, 0));
    EXPECT_NE(Pixel(30, 40), RGB(0, 255, 0)); // outside the invalid area despite no clip
}

TEST_F(PaintTest, InvalidAreaIsClippedToTheClientArea) {
    const RECT r{150, 50, 400, 300};
    InvalidateRect(child, &r, FALSE);
    Drain();
    // The request reaches to 400 and 300, but the client area ends at 200 and 100. Its last pixel
    // is 199 + 30 = 229 across and 99 + 40 = 139 down.
    EXPECT_EQ(paintRect.right, 200);
    EXPECT_EQ(paintRect.bottom, 100);
    EXPECT_EQ(Pixel(229, 139), RGB(255, 0, 0));
    EXPECT_NE(Pixel(230, 139), RGB(255, 0, 0));
    EXPECT_NE(Pixel(229, 140), RGB(255, 0, 0));
}

TEST_F(PaintTest, EraseIsSentWithThePaintDcAndDefaultFillsTheClassBrush) {
    const RECT r{0, 0, 10, 10};
    // The top-level window's default paint erases with its class brush (COLOR_WINDOW).
    InvalidateRect(top, &r, TRUE);
    Drain();
    // The child begins only at (30, 40), so this pixel belongs to the top-level window and shows
    // its own brush.
    EXPECT_EQ(Pixel(5, 5), GetSysColor(COLOR_WINDOW));
    // The child's WM_ERASEBKGND reaches DefWindowProc, which erases and answers TRUE.
    InvalidateRect(child, &r, TRUE);
    Drain();
    // BeginPaint sends the erase message with the DC it is about to return, so erasing and
    // painting share one clip. As the default handling has erased, nothing is left for the painter
    // to erase.
    EXPECT_EQ(eraseDc, paintDc);
    EXPECT_FALSE(fErase);
}

// A DC from GetDC needs no invalid area and is bound by the client area alone, here 30..229 by
// 40..139.
TEST_F(PaintTest, WindowDcDrawsOnTheClientAreaOnly) {
    const HDC dc = GetDC(child);
    ASSERT_NE(dc, nullptr);
    const RECT all{-1000, -1000, 1000, 1000};
    FillSolidRect(dc, &all, RGB(0, 0, 255));
    EXPECT_EQ(ReleaseDC(child, dc), 1);
    EXPECT_EQ(Pixel(30, 40), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(229, 139), RGB(0, 0, 255));
    EXPECT_NE(Pixel(29, 40), RGB(0, 0, 255));
    EXPECT_NE(Pixel(230, 139), RGB(0, 0, 255));
    // Drawing outside a paint must be reported to the presenter as well, or it would not learn of
    // the new pixels.
    ASSERT_FALSE(source.changes.empty());
    EXPECT_EQ(source.changes.back().second.left, 30);
    EXPECT_EQ(source.changes.back().second.right, 230);
}

TEST_F(PaintTest, RepaintingAParentRepaintsTheChildrenOverIt) {
    ClearLog();
    InvalidateRect(top, nullptr, TRUE);
    Drain();
    std::vector<HWND> order;
    for (const LoggedMessage& m : Messages(WM_PAINT))
        order.push_back(m.hwnd);
    // Only the top-level window was invalidated. The child has to follow by itself, because its
    // parent's erasing and painting may have gone over its area.
    EXPECT_EQ(order, (std::vector<HWND>{top, child}));
    EXPECT_EQ(Pixel(100, 100), RGB(255, 0, 0)); // the child's picture survived
}

TEST_F(PaintTest, RepaintingAWindowRepaintsTheLaterSiblingsOverlappingIt) {
    const HWND over = Child(top, 100, 100, 50, 50);  // created later: above `child`
    const HWND apart = Child(top, 250, 150, 20, 20); // overlaps nothing
    Drain();
    ClearLog();
    const RECT r{60, 50, 80, 70}; // child client → top (90..110, 90..110): touches `over`
    InvalidateRect(child, &r, FALSE);
    Drain();
    std::vector<HWND> order;
    for (const LoggedMessage& m : Messages(WM_PAINT))
        order.push_back(m.hwnd);
    // The drawing of the child may have covered the corner that `over` shares with it, so the
    // sibling above is painted again afterwards; `apart` was not touched and gets no paint.
    EXPECT_EQ(order, (std::vector<HWND>{child, over}));
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(apart, &update, FALSE));
}

} // namespace
