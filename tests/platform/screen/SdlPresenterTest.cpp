// The SDL presenter on SDL's off-screen driver: the window it opens, the input it turns into
// messages, and how often it presents. No display needed.
#include "platform/screen/SdlPresenter.h"
#include "platform/screen/DisplayCheck.h"
#include "platform/screen/SdlKeys.h"
#include "platform/screen/WindowSession.h"

#include "platform/gdi/DcApi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Runs the presenter on SDL's off-screen driver in real time and follows traffic both ways: pushed
// SDL events must come out as window messages, and drawing must reach the SDL window's surface.
// The fixture opens the presenter, starts a session on it and creates one window; Record stores
// the messages of interest here with their parameters. Push leaves an event in SDL's queue and
// Pump brings it through the presenter to Record, so checks on input follow a Pump. The tests of
// key codes and display variables at the end need no window.
std::vector<MSG> seen;

// Recorded messages stop here instead of reaching DefWindowProc, so WM_CLOSE is noted and the
// window stays open. The rest keep their default handling, painting included.
LRESULT Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_CLOSE:
        seen.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

class SdlOffscreen : public testing::Test {
protected:
    // Runs once before the first test of the suite, because SDL reads the driver name when its
    // video part starts.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(presenter.Open(error)) << error;
        // The session is given an opened presenter, so it is built here and not as a plain member;
        // TearDown ends it while the presenter still exists.
        session.emplace(presenter, nullptr);
        WNDCLASS wc;
        wc.lpfnWndProc = Record;
        wc.lpszClassName = "SdlTestWindow";
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        RegisterClass(&wc);
        seen.clear();
        // The title is UTF-8, split after its second byte because a hex escape takes in as many
        // hex digits as follow, and the f would become part of it.
        window = CreateWindowEx(0, "SdlTestWindow",
                                "Kr\xC3\xA4"
                                "fte",
                                WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr, 0);
        ASSERT_NE(window, nullptr);
        sdlWindow = SDL_GetWindowFromID(SdlWindowId());
        ASSERT_NE(sdlWindow, nullptr);
    }
    void TearDown() override { session.reset(); }
    // Tries ids 1 to 63 and returns the lowest in use. 0 means none, since SDL gives no window
    // that id; a window numbered 64 or above would be missed.
    static Uint32 SdlWindowId() {
        for (Uint32 id = 1; id < 64; ++id)
            if (SDL_GetWindowFromID(id))
                return id;
        return 0;
    }
    // Hands the pushed SDL events over (a short wait always reads them; a bare poll reads
    // them at most every half millisecond), then handles what came of them.
    void Pump() {
        presenter.WaitEvents(GetWindowClock().Now() + kNsPerMs);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // SDL copies the event into its queue, so callers may reuse theirs. SDL_PushEvent returns 1
    // when the event was queued and 0 when a filter dropped it.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    SdlPresenter presenter;
    std::optional<WindowSession> session;
    HWND window = nullptr;
    SDL_Window* sdlWindow = nullptr;
};

TEST_F(SdlOffscreen, OpensAFixedWindowOfTheClientSizeWithTheTitle) {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 80);
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Kr\xC3\xA4"
                                                "fte");
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_RESIZABLE, 0u);
    SetWindowText(window, "Schrittmotor Simulation");
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Schrittmotor Simulation");
    // The SDL window must go at once, with no Pump between. sdlWindow is dangling from here on,
    // hence the lookup by id.
    DestroyWindow(window);
    EXPECT_EQ(SdlWindowId(), 0u);
}

TEST_F(SdlOffscreen, InputBecomesMessagesInClientCoordinates) {
    const Uint32 id = SDL_GetWindowID(sdlWindow);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 40;
    Push(e);
    // SDL_Event is a union, so it is cleared between kinds to keep fields of the last one from
    // being read as fields of the next.
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 31;
    e.button.y = 41;
    Push(e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = id;
    e.wheel.y = -2;
    e.wheel.mouseX = 5;
    e.wheel.mouseY = 6;
    Push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.windowID = id;
    e.key.keysym.sym = SDLK_ESCAPE;
    Push(e);
    e = {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = id;
    // Typed text arrives as UTF-8: the two bytes C3 A4 must become one WM_CHAR with code 0xE4.
    SDL_strlcpy(e.text.text, "\xC3\xA4", sizeof e.text.text);
    Push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(e);
    SetFocus(window);
    Pump();
    std::vector<UINT> kinds;
    for (const MSG& m : seen)
        if (m.message != WM_MOUSEMOVE)
            kinds.push_back(m.message);
    ASSERT_EQ(kinds, (std::vector<UINT>{WM_LBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEWHEEL, WM_KEYDOWN,
                                        WM_CHAR, WM_CHAR, WM_CLOSE}));
    // Returns the first match, or an empty MSG whose zero fields fail the comparisons below.
    auto find = [](UINT message) {
        for (const MSG& m : seen)
            if (m.message == message)
                return m;
        return MSG{};
    };
    EXPECT_EQ(GET_X_LPARAM(find(WM_LBUTTONDOWN).lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(find(WM_LBUTTONDOWN).lParam), 40);
    EXPECT_EQ(GET_X_LPARAM(find(WM_RBUTTONUP).lParam), 31);
    // One wheel step counts WHEEL_DELTA, 120, so a y of -2 gives -240.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(find(WM_MOUSEWHEEL).wParam), -2 * WHEEL_DELTA);
    EXPECT_EQ(find(WM_KEYDOWN).wParam, static_cast<WPARAM>(VK_ESCAPE));
    // Escape's own character from TranslateMessage, then the typed "ä".
    std::vector<WPARAM> chars;
    for (const MSG& m : seen)
        if (m.message == WM_CHAR)
            chars.push_back(m.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{0x1B, 0xE4}));
}

TEST_F(SdlOffscreen, MinimisingAndRestoringReachIsIconic) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(sdlWindow);
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(e);
    Pump();
    EXPECT_TRUE(IsIconic(window));
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    Push(e);
    Pump();
    EXPECT_FALSE(IsIconic(window));
}

// 200 ms of 2 ms ticks that each change the window: asked with UpdateWindow, every tick
// paints at once and the presenter still shows at most 60 frames a second; left to the queue,
// the paints follow the frames and none is made that would not be shown.
TEST_F(SdlOffscreen, PresentsAtMostAtTheDisplayRateAndPaintsOnlyWhatItShows) {
    for (bool updateAtOnce : {true, false}) {
        SetTimer(window, 1, 2, nullptr);
        std::int64_t start = GetWindowClock().Now();
        std::int64_t presentsBefore = presenter.PresentCount();
        std::int64_t changesBefore = presenter.ChangeCount();
        int ticks = 0;
        MSG msg;
        // The time is tested first, so no further wait begins once the 200 ms are over.
        while (GetWindowClock().Now() - start < 200 * kNsPerMs && GetMessage(&msg, nullptr, 0, 0)) {
            if (msg.message == WM_TIMER) {
                ++ticks;
                InvalidateRect(window, nullptr, TRUE); // a change per tick
                if (updateAtOnce)
                    UpdateWindow(window);
            }
            DispatchMessage(&msg);
        }
        KillTimer(window, 1);
        std::int64_t presents = presenter.PresentCount() - presentsBefore;
        std::int64_t changes = presenter.ChangeCount() - changesBefore;
        SCOPED_TRACE(updateAtOnce ? "UpdateWindow every tick" : "paints left to the queue");
        EXPECT_GT(ticks, 20);
        EXPECT_GE(presents, 1);
        // A frame at 60 a second lasts about 16.7 ms. 200 / 16 is 12 in whole numbers and two more
        // are allowed as slack, so up to 14 presents pass.
        EXPECT_LE(presents, 200 / 16 + 2) << ticks << " ticks";
        // Immediate paints count as changes even when no frame shows them, so there is at least
        // one per tick. Queued ones follow the frames, with one extra allowed for a paint not yet
        // presented when the loop ends.
        if (updateAtOnce)
            EXPECT_GE(changes, ticks);
        else
            EXPECT_LE(changes, presents + 1) << ticks << " ticks";
    }
}

// The window's surface gets the back buffer's pixels, red and blue where they belong.
TEST_F(SdlOffscreen, ThePresentedSurfaceShowsTheBackBufferInItsColours) {
    // Everything shown so far first, so that the next frame holds only the drawing below.
    for (int i = 0; i < 30; ++i)
        Pump();
    // Red and blue differ widely, so swapped channels would show.
    const COLORREF colour = RGB(200, 30, 10);
    HDC dc = GetDC(window);
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT patch{10, 20, 30, 25};
    FillRect(dc, &patch, brush);
    ReleaseDC(window, dc);
    DeleteObject(brush);
    std::int64_t before = presenter.PresentCount();
    // The drawing may be held until the next frame is due. The loop stops at the first new
    // present, and the limit of 40 pumps turns a missing one into a failure instead of a hang.
    for (int i = 0; i < 40 && presenter.PresentCount() == before; ++i)
        Pump();
    ASSERT_GT(presenter.PresentCount(), before);
    SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
    ASSERT_NE(surface, nullptr);
    // Reads one pixel in the surface's own format: pitch is the row length in bytes, padding
    // included, and memcpy avoids an unaligned read. SDL_GetRGB then sorts out the channel order.
    auto pixelAt = [&](int x, int y) {
        Uint32 value = 0;
        std::memcpy(&value,
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                        x * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return RGB(r, g, b);
    };
    // The patch covers x 10 to 29 and y 20 to 24. Its first and last pixels have the colour, and
    // the neighbours at x 30 and y 25 keep the class background.
    EXPECT_EQ(pixelAt(10, 20), colour);
    EXPECT_EQ(pixelAt(29, 24), colour);
    EXPECT_EQ(pixelAt(30, 24), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(pixelAt(10, 25), GetSysColor(COLOR_BTNFACE));
}

// A message posted from another thread ends a wait for a far deadline (SDL_PushEvent wakes
// SDL's own wait), so a print job's outcome is not held until the next timer.
TEST_F(SdlOffscreen, APostFromAnotherThreadEndsTheWait) {
    constexpr UINT kPosted = WM_USER + 9;
    Pump();
    const std::int64_t deadline = GetWindowClock().Now() + 5000 * kNsPerMs;
    // No fatal assertion may come between here and the join: an early return would destroy a
    // joinable std::thread, which ends the program.
    std::thread poster([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // mostly while it waits
        PostMessageFromAnyThread(window, kPosted, 0, 0);
    });
    bool posted = false;
    // The wait is repeated until the message is found, so a return for some other event does not
    // end the test early.
    while (!posted && GetWindowClock().Now() < deadline) {
        presenter.WaitEvents(deadline);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            posted = posted || (msg.message == kPosted && msg.hwnd == window);
            DispatchMessage(&msg);
        }
    }
    // Read before the join, so time spent waiting for the thread does not count.
    const bool beforeTheDeadline = GetWindowClock().Now() < deadline;
    poster.join();
    EXPECT_TRUE(posted);
    EXPECT_TRUE(beforeTheDeadline);
}

TEST(SdlKeys, LayoutKeysAndSpecialKeysGetTheirVirtualKeys) {
    // SDL's letter codes are lower case and virtual keys upper case, so 97 becomes 65. Both Enter
    // keys share one virtual key, and 0 stands for a key without a mapping.
    const std::pair<SDL_Keycode, int> cases[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_F1, VK_F1},
        {SDLK_F12, VK_F12},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_SPACE, VK_SPACE},
        {SDLK_TAB, VK_TAB},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_HOME, VK_HOME},
        {SDLK_END, VK_END},
        {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RCTRL, VK_CONTROL},
        {SDLK_LALT, VK_MENU},
        {SDLK_CAPSLOCK, 0},
        {SDLK_UNKNOWN, 0},
    };
    for (auto [key, vk] : cases)
        EXPECT_EQ(VirtualKeyFromSdl(key), vk) << SDL_GetKeyName(key);
}

TEST(DisplayCheck, ADisplayNeedsANonEmptyVariable) {
    struct Case {
        const char* x11;
        const char* wayland;
        bool expected;
    };
    const Case cases[] = {{nullptr, nullptr, false},
                          {"", "", false},
                          {":1", nullptr, true},
                          {nullptr, "wayland-0", true},
                          {"", "wayland-0", true}};
    // setenv may invalidate what getenv returned, so the text is copied; afterwards the old
    // pointers just tell whether the variable was set.
    const char* savedX = std::getenv("DISPLAY");
    const char* savedW = std::getenv("WAYLAND_DISPLAY");
    std::string keepX = savedX ? savedX : "", keepW = savedW ? savedW : "";
    for (const Case& c : cases) {
        // A null entry removes the variable, while an empty string sets it to nothing; neither
        // counts as a display.
        c.x11 ? setenv("DISPLAY", c.x11, 1) : unsetenv("DISPLAY");
        c.wayland ? setenv("WAYLAND_DISPLAY", c.wayland, 1) : unsetenv("WAYLAND_DISPLAY");
        EXPECT_EQ(DisplayAvailable(), c.expected)
            << (c.x11 ? c.x11 : "(unset)") << " / " << (c.wayland ? c.wayland : "(unset)");
    }
    // Puts the environment back for tests that run later in this process.
    savedX ? setenv("DISPLAY", keepX.c_str(), 1) : unsetenv("DISPLAY");
    savedW ? setenv("WAYLAND_DISPLAY", keepW.c_str(), 1) : unsetenv("WAYLAND_DISPLAY");
}

} // namespace
