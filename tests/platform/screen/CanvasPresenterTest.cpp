// The canvas presenter on a scripted page: ticks follow the page's frame times without loss,
// one picture per frame at most, the idle hook between ticks, input and title to the page.
#include "platform/screen/CanvasPresenter.h"

#include "platform/gdi/DcApi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelSurface.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kMs = kNsPerMs;

// The page: frames at the given times (ms after the start); when they run out the message
// loop is ended. Starts its clock at 1000 s, so times on the page and in the window clock
// differ.
class ScriptedPage final : public CanvasHost {
public:
    static constexpr std::int64_t kStartNs = 1000000 * kMs;

    std::int64_t RealNow() override { return now; }
    std::int64_t WaitFrame() override {
        if (frames.empty()) {
            PostQuitMessage(0);
            return now;
        }
        now = kStartNs + frames.front() * kMs;
        frames.pop_front();
        if (onFrame)
            onFrame(*this);
        return now;
    }
    bool NextInput(InputEvent& event) override {
        if (input.empty())
            return false;
        event = input.front();
        input.pop_front();
        return true;
    }
    // Keeps only what the rectangles name, as a canvas does; a new size must come whole.
    void Present(const std::uint8_t* rgba, int width, int height, const RECT* rects,
                 int count) override {
        lastRects.assign(rects, rects + count);
        if (width != lastWidth || height != lastHeight) {
            lastPicture.assign(static_cast<std::size_t>(width) * height * 4, 0x5A);
            lastWidth = width;
            lastHeight = height;
            EXPECT_TRUE(count == 1 && WholeOf(rects[0])) << "a new size comes whole";
        }
        for (const RECT& r : lastRects) {
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height &&
                        r.left < r.right && r.top < r.bottom)
                << r.left << "," << r.top << "," << r.right << "," << r.bottom;
            for (LONG y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, height); ++y) {
                const std::size_t from = (static_cast<std::size_t>(y) * width + r.left) * 4;
                const std::size_t to = (static_cast<std::size_t>(y) * width + r.right) * 4;
                std::copy(rgba + from, rgba + std::min(to, lastPicture.size()),
                          lastPicture.begin() + static_cast<std::ptrdiff_t>(from));
            }
        }
        ++presents;
    }
    bool WholeOf(const RECT& r) const {
        return r.left == 0 && r.top == 0 && r.right == lastWidth && r.bottom == lastHeight;
    }
    void SetTitle(const std::string& utf8Title) override { titles.push_back(utf8Title); }
    void SetCursor(int standardCursorId) override { cursor = standardCursorId; }

    std::int64_t now = kStartNs;
    std::deque<std::int64_t> frames;
    std::function<void(ScriptedPage&)> onFrame;
    std::deque<InputEvent> input;
    std::vector<std::uint8_t> lastPicture; // the canvas: every rectangle put so far
    std::vector<RECT> lastRects;
    int lastWidth = 0, lastHeight = 0;
    int presents = 0;
    std::vector<std::string> titles;
    int cursor = -1;
};

// The test window: a 2 ms timer that repaints the window in a colour of its tick count.
struct Seen {
    std::vector<std::int64_t> tickTimes;
    int paints = 0;
    std::vector<POINT> clicks;
    std::vector<HWND> clicked;
    std::vector<WPARAM> chars;
    std::size_t shade = 0; // added to the tick count for the paint's colour
} seen;
VirtualClock* windowClock = nullptr;

COLORREF TickColour(std::size_t ticks) {
    return RGB(ticks & 0xFF, 20, 200);
}

LRESULT CallbackTicking(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        seen.tickTimes.push_back(windowClock->Now());
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH brush = CreateSolidBrush(TickColour(seen.tickTimes.size() + seen.shade));
        RECT all{0, 0, 40, 30};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        ++seen.paints;
        return 0;
    }
    case WM_LBUTTONDOWN:
        seen.clicks.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        seen.clicked.push_back(hwnd);
        return 0;
    case WM_CHAR:
        seen.chars.push_back(wParam);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// One page, window clock, presenter and test window; the window system is reset around it.
struct Rig {
    Rig() {
        ResetWindowSystem();
        seen = Seen{};
        windowClock = &clock;
        SetWindowClock(&clock);
        SetPresenter(&presenter);
        WNDCLASS wc;
        wc.lpfnWndProc = CallbackTicking;
        wc.lpszClassName = "CanvasTestWindow";
        RegisterClass(&wc);
        window = CreateWindowEx(0, "CanvasTestWindow", "Schrittmotor", WS_POPUP | WS_VISIBLE, 0, 0,
                                40, 30, nullptr, 0);
    }
    ~Rig() {
        SetPresenter(nullptr);
        ResetWindowSystem();
        SetWindowClock(nullptr);
        windowClock = nullptr;
    }
    void Run() {
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    ScriptedPage page;
    VirtualClock clock{0};
    CanvasPresenter presenter{page, clock};
    HWND window = nullptr;
};

class Canvas : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(rig.window, nullptr);
        ASSERT_EQ(rig.presenter.TopLevel(), rig.window);
    }
    Rig rig;
    ScriptedPage& page = rig.page;
    CanvasPresenter& presenter = rig.presenter;
    HWND window = rig.window;
    void Run() { rig.Run(); }
};

TEST(CanvasTicks, EveryDueTickIsHandedOutInOrderAndPaintedOncePerFrame) {
    struct Case {
        const char* what;
        std::vector<std::int64_t> framesMs;
        // The timer starts at 0 ms: one tick per 2 ms up to the last frame. After a stall, 8
        // ticks before it, the late one, then the last second's 500.
        std::size_t ticks;
        int paints; // the first, then one for each frame that handed out a tick
    };
    const Case cases[] = {
        {"60 frames a second", {17, 33, 50, 67}, 33, 5},
        {"a frame 150 ms late", {17, 167, 183}, 91, 4},
        {"frames of odd lengths: the first holds no tick", {1, 3, 9, 10, 41}, 20, 5},
        {"the page stalled for 10 s: at most a second of ticks is owed", {17, 10017}, 509, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.page.frames.assign(c.framesMs.begin(), c.framesMs.end());
        ASSERT_EQ(SetTimer(rig.window, 1, 2, nullptr), 1u);
        rig.Run();
        ASSERT_EQ(seen.tickTimes.size(), c.ticks);
        for (std::size_t i = 1; i < seen.tickTimes.size(); ++i)
            ASSERT_GT(seen.tickTimes[i], seen.tickTimes[i - 1]) << "tick " << i;
        EXPECT_LE(seen.tickTimes.back(), c.framesMs.back() * kMs);
        EXPECT_EQ(seen.paints, c.paints);
        // One picture a frame at most, however many ticks the frame held.
        EXPECT_LE(rig.page.presents, static_cast<int>(c.framesMs.size()) + 1);
    }
}

TEST_F(Canvas, ThePictureIsTheLastPaintInRgbaWithOpaqueAlpha) {
    page.frames = {17, 33};
    ASSERT_EQ(SetTimer(window, 1, 2, nullptr), 1u);
    Run();
    ASSERT_EQ(page.lastWidth, 40);
    ASSERT_EQ(page.lastHeight, 30);
    ASSERT_EQ(page.lastPicture.size(), 40u * 30u * 4u);
    const COLORREF colour = TickColour(seen.tickTimes.size());
    for (std::size_t i = 0; i < page.lastPicture.size(); i += 4) {
        ASSERT_EQ(page.lastPicture[i], GetRValue(colour)) << i;
        ASSERT_EQ(page.lastPicture[i + 1], GetGValue(colour)) << i;
        ASSERT_EQ(page.lastPicture[i + 2], GetBValue(colour)) << i;
        ASSERT_EQ(page.lastPicture[i + 3], 0xFF) << i;
    }
}

TEST_F(Canvas, NoPictureGoesToThePageWhenNothingWasPainted) {
    page.frames = {17, 33, 50, 67, 83};
    Run(); // no timer: only the first paint
    EXPECT_EQ(seen.paints, 1);
    EXPECT_EQ(page.presents, 1);
    EXPECT_EQ(presenter.FrameCount(), 6) << "five frames and the one that ended the loop";
    EXPECT_EQ(presenter.FirstPresentNs(), ScriptedPage::kStartNs);
}

TEST_F(Canvas, TheIdleHookRunsBetweenTicksSoATimerStopsAtAnExactCount) {
    // A frame of 50 ms holds 25 ticks; the hook stops the timer after the tenth.
    page.frames = {50, 67};
    presenter.SetIdleHook([&](CanvasPresenter& p) {
        if (seen.tickTimes.size() == 10)
            KillTimer(p.TopLevel(), 1);
    });
    ASSERT_EQ(SetTimer(window, 1, 2, nullptr), 1u);
    Run();
    EXPECT_EQ(seen.tickTimes.size(), 10u);
    EXPECT_EQ(seen.paints, 2) << "the first paint, then the tenth tick's";
}

TEST_F(Canvas, PageInputReachesTheShownWindowAtItsClientPoint) {
    page.frames = {17, 33};
    page.onFrame = [](ScriptedPage& p) {
        if (p.now != ScriptedPage::kStartNs + 17 * kMs)
            return;
        InputEvent down;
        down.kind = InputKind::ButtonDown;
        down.point = POINT{5, 7};
        InputEvent up = down;
        up.kind = InputKind::ButtonUp;
        InputEvent key;
        key.kind = InputKind::KeyDown;
        key.virtualKey = VK_TAB;
        p.input = {down, up, key};
    };
    Run();
    ASSERT_EQ(seen.clicks.size(), 1u);
    EXPECT_EQ(seen.clicks[0].x, 5);
    EXPECT_EQ(seen.clicks[0].y, 7);
    EXPECT_EQ(seen.chars, (std::vector<WPARAM>{'\t'}))
        << "Tab types its character as on the desktop";
}

// Both windows at once: an owned window beside its owner, a box shown later centred over its
// owner or, without one, over the window with the keyboard; a click reaches the window under it at
// its own client point, and the gap between windows stays transparent.
TEST_F(Canvas, EveryShownWindowIsDrawnWhereItLiesAndTakesTheClicksOverIt) {
    const HWND owned = CreateWindowEx(0, "CanvasTestWindow", "Verlauf", WS_POPUP | WS_VISIBLE, 0, 0,
                                      40, 30, window, 0);
    ASSERT_NE(owned, nullptr);
    RECT rect{};
    ASSERT_TRUE(presenter.WindowRect(owned, rect));
    EXPECT_EQ(rect.left, 40 + CanvasPresenter::kOwnedGapPx);
    EXPECT_EQ(rect.top, 0);
    RECT screen{};
    GetWindowRect(owned, &screen);
    EXPECT_EQ(screen.left, rect.left) << "the window manager knows where it lies";
    page.frames = {17, 33};
    page.onFrame = [](ScriptedPage& p) {
        if (p.now != ScriptedPage::kStartNs + 17 * kMs)
            return;
        InputEvent down;
        down.kind = InputKind::ButtonDown;
        down.point = POINT{40 + CanvasPresenter::kOwnedGapPx + 3, 4};
        InputEvent up = down;
        up.kind = InputKind::ButtonUp;
        InputEvent other = down;
        other.point = POINT{6, 9};
        InputEvent otherUp = other;
        otherUp.kind = InputKind::ButtonUp;
        p.input = {down, up, other, otherUp};
    };
    Run();
    ASSERT_EQ(page.lastWidth, 40 + CanvasPresenter::kOwnedGapPx + 40);
    ASSERT_EQ(page.lastHeight, 30);
    const auto alpha = [&](int x, int y) {
        return page.lastPicture[(static_cast<std::size_t>(y) * page.lastWidth + x) * 4 + 3];
    };
    EXPECT_EQ(alpha(5, 5), 0xFF);
    EXPECT_EQ(alpha(42, 5), 0) << "the gap";
    EXPECT_EQ(alpha(55, 5), 0xFF);
    ASSERT_EQ(seen.clicked, (std::vector<HWND>{owned, window}));
    EXPECT_EQ(seen.clicks[0].x, 3);
    EXPECT_EQ(seen.clicks[0].y, 4);
    EXPECT_EQ(seen.clicks[1].x, 6);
    EXPECT_EQ(seen.clicks[1].y, 9);

    // The box is shown while the owned window has the keyboard: over it, centred.
    SetFocus(owned);
    page.frames = {50};
    Run();
    const HWND box =
        CreateWindowEx(0, "CanvasTestWindow", "Hilfe", WS_POPUP, 0, 0, 20, 10, nullptr, 0);
    ShowWindow(box, SW_SHOW);
    ASSERT_TRUE(presenter.WindowRect(box, rect));
    EXPECT_EQ(rect.left, 40 + CanvasPresenter::kOwnedGapPx + 10);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(presenter.MainWindow(), window);
    EXPECT_EQ(presenter.TopLevel(), box);

    // A dialog box with an owner goes over that owner, not beside it as "Verlauf" does.
    const HWND ownedBox = CreateWindowEx(0, "CanvasTestWindow", "Gespeichert",
                                         WS_POPUP | DS_MODALFRAME, 0, 0, 20, 10, window, 0);
    ShowWindow(ownedBox, SW_SHOW);
    ASSERT_TRUE(presenter.WindowRect(ownedBox, rect));
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 10);
}

// The canvas as a whole repaint would make it: every shown window's back buffer where it
// lies, the later over the earlier, transparent between them.
std::vector<std::uint8_t> WholeCanvas(const CanvasPresenter& presenter,
                                      const std::vector<HWND>& windows, int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    for (HWND window : windows) {
        RECT rect{};
        const PixelSurface* buffer = GetBackBuffer(window);
        if (!presenter.WindowRect(window, rect) || buffer == nullptr || !IsWindowVisible(window))
            continue;
        for (int y = 0; y < buffer->height; ++y)
            for (int x = 0; x < buffer->width; ++x) {
                const COLORREF colour = ColorOf(buffer->Row(y)[x]);
                std::uint8_t* out =
                    &rgba[(static_cast<std::size_t>(rect.top + y) * width + rect.left + x) * 4];
                out[0] = GetRValue(colour);
                out[1] = GetGValue(colour);
                out[2] = GetBValue(colour);
                out[3] = 0xFF;
            }
    }
    return rgba;
}

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// After each change only its rectangle reaches the page, and the page's canvas, which keeps
// everything else from before, equals a whole repaint; a window hidden puts everything.
TEST_F(Canvas, OnlyTheChangedRectanglesArePutAndTheCanvasEqualsAWholeRepaint) {
    const HWND beside = CreateWindowEx(0, "CanvasTestWindow", "Verlauf", WS_POPUP | WS_VISIBLE, 0,
                                       0, 40, 30, window, 0);
    const HWND box = CreateWindowEx(0, "CanvasTestWindow", "Gespeichert",
                                    WS_POPUP | WS_VISIBLE | DS_MODALFRAME, 0, 0, 20, 10, window, 0);
    ASSERT_TRUE(beside && box);
    const std::vector<HWND> windows{window, beside, box};
    std::int64_t frameMs = 17;
    const auto frame = [&] {
        page.frames = {frameMs};
        frameMs += 17;
        Run();
    };
    frame();
    const int width = 40 + CanvasPresenter::kOwnedGapPx + 40;
    ASSERT_EQ(page.lastWidth, width);
    ASSERT_EQ(page.lastHeight, 30);
    ASSERT_TRUE(page.lastPicture == WholeCanvas(presenter, windows, width, 30));

    struct Case {
        const char* what;
        HWND window;
        RECT invalid; // in its client area
        RECT put;     // on the canvas
    };
    const Case cases[] = {
        {"a part of the dialog", window, {2, 3, 9, 7}, {2, 3, 9, 7}},
        {"a part of the window beside it, where it lies", beside, {1, 2, 6, 8}, {49, 2, 54, 8}},
        {"the dialog under the box: the box stays over it", window, {5, 5, 35, 25}, {5, 5, 35, 25}},
        {"past the window's corner: cut to it", beside, {30, 20, 60, 50}, {78, 20, 88, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++seen.shade; // a new colour for the part painted again
        const int presents = page.presents;
        const std::int64_t pixels = presenter.PixelCount();
        InvalidateRect(c.window, &c.invalid, FALSE);
        frame();
        ASSERT_EQ(page.presents, presents + 1);
        ASSERT_EQ(page.lastRects.size(), 1u);
        EXPECT_EQ(Text(page.lastRects[0]), Text(c.put));
        EXPECT_EQ(presenter.PixelCount() - pixels,
                  (c.put.right - c.put.left) * (c.put.bottom - c.put.top));
        EXPECT_TRUE(page.lastPicture == WholeCanvas(presenter, windows, width, 30));
    }

    // Hidden, the box leaves what lay under it: the whole canvas goes again.
    ShowWindow(box, SW_HIDE);
    frame();
    ASSERT_EQ(page.lastRects.size(), 1u);
    EXPECT_TRUE(page.WholeOf(page.lastRects[0])) << Text(page.lastRects[0]);
    EXPECT_TRUE(page.lastPicture == WholeCanvas(presenter, windows, width, 30));
}

TEST_F(Canvas, ThePageTitleIsTheShownWindowsText) {
    ASSERT_FALSE(page.titles.empty());
    EXPECT_EQ(page.titles.back(), "Schrittmotor");
    SetWindowText(window, "Schrittmotor Simulation");
    EXPECT_EQ(page.titles.back(), "Schrittmotor Simulation");
    // The cursor outlives the window system's reset: put it back.
    HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_CROSS));
    EXPECT_EQ(page.cursor, IDC_CROSS);
    SetCursor(before);
}

} // namespace
