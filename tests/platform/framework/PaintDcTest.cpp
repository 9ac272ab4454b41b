// CPaintDC and CClientDC: where they draw and what they leave behind.
#include "platform/framework/CClientDC.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CWnd.h"
#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/Screen.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"
#include "tests/platform/framework/RecorderWindow.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);

class PaintDcTest : public RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        top = MakeRecorder(nullptr, 0, 300, 200);
        child = MakeRecorder(top, 7, 100, 50); // at (10, 10) in the top window
        ASSERT_TRUE(wnd.Attach(child));
        ::UpdateWindow(top);
        ::UpdateWindow(child);
    }
    HWND top = nullptr;
    HWND child = nullptr;
    CWnd wnd;
};

TEST_F(PaintDcTest, PaintDcCoversTheInvalidAreaAndValidatesIt) {
    const RECT invalid{10, 10, 50, 40};
    wnd.InvalidateRect(&invalid, FALSE);
    {
        CPaintDC dc(&wnd);
        ASSERT_NE(dc.GetSafeHdc(), nullptr);
        EXPECT_EQ(dc.m_ps.rcPaint.left, 10);
        EXPECT_EQ(dc.m_ps.rcPaint.bottom, 40);
        RECT clip{};
        dc.GetClipBox(&clip);
        EXPECT_EQ(clip.left, 10);
        EXPECT_EQ(clip.right, 50);
        dc.FillSolidRect(0, 0, 100, 50, kBlue);
    }
    RECT pending{};
    EXPECT_FALSE(::GetUpdateRect(child, &pending, FALSE));

    // Drawn into the top window's back buffer at the child's place, only inside the clip.
    const PixelSurface* buffer = ::GetBackBuffer(top);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(ColorOf(buffer->Row(10 + 10)[10 + 10]), kBlue);
    EXPECT_EQ(ColorOf(buffer->Row(10 + 39)[10 + 49]), kBlue);
    EXPECT_NE(ColorOf(buffer->Row(10 + 5)[10 + 5]), kBlue);
}

TEST_F(PaintDcTest, ClientDcDrawsAnywhereInTheClientArea) {
    {
        CClientDC dc(&wnd);
        dc.FillSolidRect(0, 0, 100, 50, kBlue);
        EXPECT_EQ(dc.GetPixel(99, 49), kBlue);
    }
    const PixelSurface* buffer = ::GetBackBuffer(top);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(ColorOf(buffer->Row(10)[10]), kBlue);
    EXPECT_NE(ColorOf(buffer->Row(10 + 50)[10]), kBlue) << "the DC is clipped to the client area";
}

TEST_F(PaintDcTest, ScreenAndDeadWindowsGiveHarmlessDcs) {
    CClientDC screen(nullptr);
    EXPECT_EQ(screen.GetDeviceCaps(HORZRES), GetScreenInfo().widthPx);

    CWnd unbound;
    CPaintDC paint(&unbound);
    EXPECT_EQ(paint.GetSafeHdc(), nullptr);
    paint.FillSolidRect(0, 0, 10, 10, kBlue); // a no-op, not a crash

    // A handle whose window is gone (the object still holds it, as a temporary wrapper does).
    CWnd stale;
    stale.m_hWnd = child;
    wnd.Detach();
    ASSERT_TRUE(::DestroyWindow(child));
    CClientDC client(&stale);
    EXPECT_EQ(client.GetSafeHdc(), nullptr);
    stale.m_hWnd = nullptr;
}

} // namespace
