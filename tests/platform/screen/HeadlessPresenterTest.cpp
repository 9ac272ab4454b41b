// The headless presenter: virtual time, injected input, idle hook, minimising, screenshots.
#include "platform/screen/HeadlessPresenter.h"
#include "platform/screen/WindowSession.h"

#include "platform/gdi/DcApi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Screen.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/Window.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Exercises the headless presenter through ordinary window calls and checks exact results on a
// virtual clock. The fixture holds a session and opens a 40 x 30 window whose procedure notes
// selected input and close messages in this list. Tests inject events or ask for changes, run the
// message loop, then compare the list, the clock, and the presenter's counters and pixels.
// Injected input and minimising take effect when the queue is next read, so the order of request,
// pump and check matters. SetUp empties the list because it outlives each test.
std::vector<UINT> seen;

// Notes the message and still passes it on, so the default handling runs too: for WM_CLOSE that
// destroys the window, which the closing test relies on.
LRESULT CallbackRecord(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_KEYDOWN ||
        message == WM_CHAR || message == WM_MOUSEWHEEL || message == WM_CLOSE)
        seen.push_back(message);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class Headless : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc;
        wc.lpfnWndProc = CallbackRecord;
        wc.lpszClassName = "HeadlessTestWindow";
        wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        RegisterClass(&wc);
        seen.clear();
        window = CreateWindowEx(0, "HeadlessTestWindow", "test", WS_POPUP | WS_VISIBLE, 0, 0, 40,
                                30, nullptr, 0);
        ASSERT_NE(window, nullptr);
    }
    // Handles everything that is ready without waiting.
    void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // Declared before the two references, because members are initialised in order and both are
    // taken from the session.
    HeadlessSession session;
    VirtualClock& clock = session.GetClock();
    HeadlessPresenter& presenter = session.GetPresenter();
    HWND window = nullptr;
};

TEST_F(Headless, TimersRunOnVirtualTimeWithoutWaiting) {
    ASSERT_EQ(SetTimer(window, 7, 2, nullptr), 7u);
    std::vector<std::int64_t> times;
    MSG msg;
    while (times.size() < 3 && GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER)
            times.push_back(clock.Now());
        DispatchMessage(&msg);
    }
    // Exact equality is possible because virtual time moves to each due time: a 2 ms timer gives
    // 2, 4 and 6 ms.
    EXPECT_EQ(times, (std::vector<std::int64_t>{2 * kNsPerMs, 4 * kNsPerMs, 6 * kNsPerMs}));
    // A poll never moves the clock.
    presenter.WaitEvents(clock.Now());
    // A deadline already past must not turn the clock back either.
    presenter.WaitEvents(clock.Now() - 5);
    EXPECT_EQ(clock.Now(), 6 * kNsPerMs);
}

TEST_F(Headless, InjectedInputArrivesInOrderAtTheNextWait) {
    InputEvent down;
    down.kind = InputKind::ButtonDown;
    down.window = window;
    down.point = POINT{5, 6};
    InputEvent up = down;
    up.kind = InputKind::ButtonUp;
    InputEvent key;
    key.kind = InputKind::KeyDown;
    key.window = window;
    key.virtualKey = 'A';
    InputEvent ch;
    ch.kind = InputKind::Char;
    ch.window = window;
    ch.codePoint = U'\u00E4';
    SetFocus(window);
    for (const InputEvent& e : {down, up, key, ch})
        presenter.Inject(e);
    EXPECT_TRUE(seen.empty()); // nothing before the program looks at its queue
    Pump();
    // Pump also hands the key to TranslateMessage, yet one WM_CHAR is expected: the letter key
    // yields no character here, and the one that arrives comes from the injected Char event.
    EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_CHAR}));
    EXPECT_EQ(clock.Now(), 0);
}

TEST_F(Headless, IdleHookRunsOnlyWhenTheProgramWouldBlock) {
    int idles = 0;
    presenter.SetIdleHook([&](HeadlessPresenter& p, std::int64_t deadline) {
        ++idles;
        EXPECT_GT(deadline, p.GetClock().Now());
    });
    Pump(); // polls only
    EXPECT_EQ(idles, 0);
    SetTimer(window, 1, 5, nullptr);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    // Messages other than the timer's are handled on the way and must not add idle calls: the one
    // wait of 5 ms accounts for the single call and the whole clock reading.
    while (msg.message != WM_TIMER) {
        DispatchMessage(&msg);
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    }
    EXPECT_EQ(idles, 1);
    EXPECT_EQ(clock.Now(), 5 * kNsPerMs);
}

TEST_F(Headless, WaitingForInputThatNeverComesClosesAndEnds) {
    MSG msg;
    int messages = 0;
    // With no timer or input to come, nothing would end a blocking wait. The window is then closed
    // and GetMessage returns 0, though this test posts no quit message. The cap of 10000 turns an
    // endless loop into a failure.
    while (GetMessage(&msg, nullptr, 0, 0) && ++messages < 10000)
        DispatchMessage(&msg);
    EXPECT_LT(messages, 10000);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Headless, MinimiseAndRestoreAreAnsweredAtTheNextWait) {
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_FALSE(IsIconic(window));
    Pump();
    EXPECT_TRUE(IsIconic(window));
    ShowWindow(window, SW_RESTORE);
    Pump();
    EXPECT_FALSE(IsIconic(window));
}

TEST_F(Headless, RecordsCursorShapesPointerMovesAndChanges) {
    SetCursor(LoadCursor(nullptr, IDC_CROSS));
    EXPECT_EQ(presenter.CursorShape(), IDC_CROSS);
    SetCursor(nullptr);
    EXPECT_EQ(presenter.CursorShape(), 0);
    SetCursorPos(17, 23);
    EXPECT_EQ(presenter.WarpCount(), 1);
    EXPECT_EQ(presenter.LastWarp().x, 17);
    EXPECT_EQ(presenter.LastWarp().y, 23);
    EXPECT_EQ(presenter.TopLevel(), window);
    std::int64_t before = presenter.ChangeCount();
    // TRUE asks for the background to be erased too; the paint that Pump handles must raise the
    // change count.
    InvalidateRect(window, nullptr, TRUE);
    Pump();
    EXPECT_GT(presenter.ChangeCount(), before);
    DestroyWindow(window);
    EXPECT_EQ(presenter.TopLevel(), nullptr);
}

TEST_F(Headless, ScreenshotIsTheBackBufferAsPng) {
    HDC dc = GetDC(window);
    // Right and bottom edges are exclusive: the fill covers x 10 to 19 and y 5 to 14, so the pixel
    // at (15, 10) read back below is red.
    RECT r{10, 5, 20, 15};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    ReleaseDC(window, dc);
    TempFile shot(".png");
    const std::string& path = shot.Path();
    std::string error;
    ASSERT_TRUE(presenter.WriteScreenshot(window, path, error)) << error;
    PixelSurface read;
    ASSERT_TRUE(ReadPng(path, read, error)) << error;
    const PixelSurface* buffer = GetBackBuffer(window);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(read.width, 40);
    ASSERT_EQ(read.height, 30);
    EXPECT_EQ(read.pixels, buffer->pixels);
    EXPECT_EQ(ColorOf(read.Row(10)[15]), RGB(255, 0, 0));

    EXPECT_FALSE(presenter.WriteScreenshot(window, "/nonexistent-dir/a.png", error));
    EXPECT_NE(error.find("/nonexistent-dir/a.png"), std::string::npos) << error;
    DestroyWindow(window);
    // Emptied so that text found afterwards must come from the second failure. The same path
    // worked above, so the refusal is due to the destroyed window.
    error.clear();
    EXPECT_FALSE(presenter.WriteScreenshot(window, path, error));
    EXPECT_FALSE(error.empty());
}

// A paint that names its changes sends only them, unless something else drew over the window
// since its last paint (then what it showed is gone and all of the paint is new).
TEST_F(Headless, APaintThatNamesItsChangesSendsOnlyThem) {
    presenter.KeepScreen(true);
    // Repaints the whole window in one colour but declares just the given rectangles as changed.
    // The declaration must fall between BeginPaint and EndPaint, while the DC belongs to the
    // paint. The final wait ends at the current time, so it presents without moving the clock.
    const auto paint = [this](const std::vector<RECT>& changes, COLORREF colour) {
        InvalidateRect(window, nullptr, FALSE);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &ps.rcPaint, brush);
        DeleteObject(brush);
        EXPECT_TRUE(SetPaintChanges(dc, changes.data(), static_cast<int>(changes.size())));
        EndPaint(window, &ps);
        presenter.WaitEvents(clock.Now()); // a present
    };
    const RECT all{0, 0, 40, 30};
    const RECT part{5, 6, 12, 20};
    const auto sent = [this] {
        const std::vector<RECT>& s = presenter.LastSent();
        // This rectangle matches neither expected one, so an empty list or several rectangles
        // count as a mismatch.
        return s.size() == 1 ? s[0] : RECT{-1, -1, -1, -1};
    };
    const auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    paint({part}, RGB(255, 0, 0)); // the first paint: nothing shown before
    EXPECT_TRUE(same(sent(), all));
    paint({part}, RGB(255, 0, 0));
    EXPECT_TRUE(same(sent(), part));
    // Drawn over by other means: the next paint is all new on the screen.
    HDC dc = GetDC(window);
    // The corner lies outside part. The next paint turns the whole window blue yet names part, so
    // sending just that would leave old pixels on the screen and the comparison with the back
    // buffer would fail.
    RECT corner{30, 20, 40, 30};
    FillRect(dc, &corner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(window, dc);
    paint({part}, RGB(0, 0, 255));
    EXPECT_TRUE(same(sent(), all));
    const PixelSurface* screen = presenter.Screen(window);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->pixels, GetBackBuffer(window)->pixels);

    // Not a window's paint DC, or a count that cannot be.
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(SetPaintChanges(memory, &part, 1));
    DeleteDC(memory);
    PAINTSTRUCT ps;
    InvalidateRect(window, nullptr, FALSE);
    HDC painting = BeginPaint(window, &ps);
    EXPECT_FALSE(SetPaintChanges(painting, &part, -1));
    EXPECT_FALSE(SetPaintChanges(painting, nullptr, 2));
    EXPECT_EQ(WindowFromDC(painting), window);
    EndPaint(window, &ps);
    EXPECT_EQ(WindowFromDC(painting), nullptr);
}

} // namespace
