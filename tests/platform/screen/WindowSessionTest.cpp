// The session scope: what it installs, and that its end leaves nothing of the run behind.
#include "platform/screen/WindowSession.h"

#include "platform/window/Message.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

HWND MakeWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "SessionTestWindow";
        registered = RegisterClass(&wc) != 0;
    }
    return CreateWindowEx(0, "SessionTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 10, nullptr,
                          0);
}

TEST(WindowSession, InstallsItsPresenterAndClockAndUndoesEverythingAtTheEnd) {
    HWND window = nullptr;
    {
        HeadlessSession session(5 * kNsPerMs);
        EXPECT_EQ(GetPresenter(), &session.GetPresenter());
        EXPECT_EQ(&GetWindowClock(), &session.GetClock());
        EXPECT_EQ(GetWindowClock().Now(), 5 * kNsPerMs);
        window = MakeWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(SetTimer(window, 3, 2, nullptr), 3u);
        ASSERT_TRUE(PostMessage(window, WM_USER, 0, 0));
        EXPECT_EQ(session.GetPresenter().TopLevel(), window);
    }
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetPresenter(), nullptr);
    EXPECT_EQ(dynamic_cast<VirtualClock*>(&GetWindowClock()), nullptr);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));

    // A later session starts from the empty window system, on its own clock.
    HeadlessSession next;
    EXPECT_EQ(GetWindowClock().Now(), 0);
    EXPECT_EQ(next.GetPresenter().TopLevel(), nullptr);
}

TEST(WindowSession, ASecondSessionWhileOneLivesIsRefused) {
    HeadlessSession first;
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_THROW(HeadlessSession second, std::logic_error);
    // The refused one took nothing down.
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(GetPresenter(), &first.GetPresenter());
}

} // namespace
