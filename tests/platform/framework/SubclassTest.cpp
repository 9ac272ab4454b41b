// Subclassing: what reaches the previous procedure, and who owns a handle when.
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "platform/window/Message.h"
#include "platform/window/Window.h"
#include "tests/platform/framework/RecorderWindow.h"

#include <gtest/gtest.h>

namespace {

// These three differ from kRecorderQuestion, which is WM_USER + 100, so a private message reaches
// one handler or none.
constexpr UINT kOuter = WM_USER + 1;
constexpr UINT kInner = WM_USER + 2;
constexpr UINT kSwallowed = WM_USER + 3;

// Passes its messages on with Default, nesting one send inside another.
class PassingWnd : public CWnd {
public:
    int ncDestroyed = 0;

protected:
    // The base handler is expected to end in Default, which is how the recorder comes to see the
    // timer id unchanged.
    void OnTimer(UINT_PTR id) { CWnd::OnTimer(id); }
    // Sends a second message to the same window while the first is still being handled. Default
    // takes no arguments, so the object has to restore its current message after the inner send;
    // otherwise it would repeat 22 and 23 here instead of 11 and 12.
    LRESULT OnOuter(WPARAM, LPARAM) {
        SendMessage(kInner, 22, 23);
        return Default();
    }
    LRESULT OnInner(WPARAM, LPARAM) { return Default(); }
    // Returns without Default, so the previous procedure must not see this message.
    LRESULT OnSwallowed(WPARAM, LPARAM) { return 9; }
    void PostNcDestroy() override { ++ncDestroyed; }

    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(PassingWnd, CWnd)
    ON_WM_TIMER()
    ON_MESSAGE(kOuter, OnOuter)
    ON_MESSAGE(kInner, OnInner)
    ON_MESSAGE(kSwallowed, OnSwallowed)
END_MESSAGE_MAP()
// clang-format on

class SubclassTest : public RecorderTest {};

TEST_F(SubclassTest, DefaultHandsTheCurrentMessageToThePreviousProcedure) {
    const HWND hwnd = MakeRecorder();
    PassingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hwnd));
    EXPECT_EQ(*wnd.GetSuperWndProcAddr(), &RecorderProc);
    // Creating and subclassing the window has already filled the log; without this the exact count
    // of four below would fail.
    ResetRecorder();

    ::SendMessage(hwnd, WM_TIMER, 4720, 0);
    ::SendMessage(hwnd, kOuter, 11, 12);
    EXPECT_EQ(::SendMessage(hwnd, kSwallowed, 0, 0), 9);
    EXPECT_EQ(::SendMessage(hwnd, kRecorderQuestion, 0, 0), kRecorderAnswer);

    // The inner send finishes first; the outer Default still repeats the outer message.
    const auto& log = RecorderLog();
    // Five sends produce four entries: timer, inner, outer and question. The inner message is sent
    // from within the outer handler, and the swallowed one leaves no entry.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].message, WM_TIMER);
    EXPECT_EQ(log[0].wParam, 4720u);
    EXPECT_EQ(log[1].message, kInner);
    EXPECT_EQ(log[1].wParam, 22u);
    EXPECT_EQ(log[2].message, kOuter);
    EXPECT_EQ(log[2].wParam, 11u);
    EXPECT_EQ(log[2].lParam, 12);
    EXPECT_EQ(log[3].message, kRecorderQuestion);
    EXPECT_EQ(RecorderCount(kSwallowed), 0);
}

TEST_F(SubclassTest, SubclassDlgItemFindsTheChildAndRefusesWhatItCannotTake) {
    const HWND parent = MakeRecorder();
    const HWND child = MakeRecorder(parent, 1011);
    CWnd parentWnd;
    ASSERT_TRUE(parentWnd.Attach(parent));

    PassingWnd missing;
    // No child has id 1012, and the next call has no parent to search. Both must leave the object
    // unbound.
    EXPECT_FALSE(missing.SubclassDlgItem(1012, &parentWnd));
    EXPECT_FALSE(missing.SubclassDlgItem(1011, nullptr));
    EXPECT_EQ(missing.m_hWnd, nullptr);

    PassingWnd first;
    ASSERT_TRUE(first.SubclassDlgItem(1011, &parentWnd));
    EXPECT_EQ(first.m_hWnd, child);
    PassingWnd second;
    EXPECT_FALSE(second.SubclassWindow(child)) << "one object per handle";
    // Here the handle is free but the object is not: it already holds the child, and the refusal
    // must leave that binding in place.
    EXPECT_FALSE(first.SubclassWindow(parent)) << "one handle per object";
    EXPECT_EQ(CWnd::FromHandlePermanent(child), &first);
}

TEST_F(SubclassTest, ObjectDyingFirstGivesTheWindowBackToItsProcedure) {
    const HWND hwnd = MakeRecorder();
    {
        // The inner scope ends the object while its window lives on, so the destructor has to undo
        // the subclassing.
        PassingWnd wnd;
        ASSERT_TRUE(wnd.SubclassWindow(hwnd));
    }
    EXPECT_EQ(::GetWindowLongPtr(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&RecorderProc));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_EQ(::SendMessage(hwnd, kRecorderQuestion, 0, 0), kRecorderAnswer);
}

TEST_F(SubclassTest, UnsubclassPutsTheProcedureBack) {
    const HWND hwnd = MakeRecorder();
    PassingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hwnd));
    EXPECT_EQ(wnd.UnsubclassWindow(), hwnd);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    ResetRecorder();
    ::SendMessage(hwnd, kSwallowed, 0, 0);
    // Had the object still been in the chain, OnSwallowed would have kept the message and the
    // count would be 0.
    EXPECT_EQ(RecorderCount(kSwallowed), 1) << "the object still took messages";
}

TEST_F(SubclassTest, WindowDyingFirstLeavesTheObjectUnbound) {
    const HWND hwnd = MakeRecorder();
    PassingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hwnd));
    ASSERT_TRUE(::DestroyWindow(hwnd));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // PostNcDestroy runs once, as part of the window's destruction and not of the object's.
    EXPECT_EQ(wnd.ncDestroyed, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    // The recorder logs this although the object is being unbound by the same message, so it must
    // be passed on before the link to the previous procedure is dropped.
    EXPECT_EQ(RecorderCount(WM_NCDESTROY), 1) << "the previous procedure saw the end";
    EXPECT_FALSE(wnd.IsWindow());
}

TEST_F(SubclassTest, FromHandleWrapsForeignHandlesOnce) {
    const HWND owned = MakeRecorder();
    const HWND foreign = MakeRecorder();
    PassingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(owned));

    EXPECT_EQ(CWnd::FromHandle(owned), &wnd);
    // No object is bound to this handle, so FromHandle makes a wrapper. The checks below show that
    // a second lookup returns the same one, and that FromHandlePermanent does not count it as an
    // owner.
    CWnd* wrapper = CWnd::FromHandle(foreign);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->m_hWnd, foreign);
    EXPECT_EQ(CWnd::FromHandle(foreign), wrapper);
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    // Taking the handle over retires the wrapper: lookups find the new owner.
    CWnd owner;
    ASSERT_TRUE(owner.Attach(foreign));
    EXPECT_EQ(CWnd::FromHandle(foreign), &owner);
}

TEST_F(SubclassTest, ServicesOnAnUnboundObjectAreHarmless) {
    CWnd unbound;
    // The rectangle starts with nonzero values, so a right edge of 0 proves that GetClientRect
    // wrote to it even without a window.
    RECT rect{1, 2, 3, 4};
    unbound.GetClientRect(&rect);
    EXPECT_EQ(rect.right, 0);
    EXPECT_FALSE(unbound.IsWindow());
    EXPECT_EQ(unbound.SetTimer(1, 2, nullptr), 0u);
    EXPECT_EQ(unbound.SendMessage(WM_USER), 0);
    EXPECT_EQ(unbound.Default(), 0);
    SCROLLINFO info;
    EXPECT_FALSE(unbound.SetScrollInfo(SB_HORZ, &info));
    unbound.InvalidateRect(nullptr);
}

TEST_F(SubclassTest, ScrollInfoReportsSuccessEvenAtPositionZero) {
    const HWND hwnd = MakeRecorder();
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(hwnd));
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = 10000;
    info.nPage = 2500;
    // The Win32 function of this name returns the scroll position, which is 0 here and would read
    // as FALSE. The method has to report success separately from the position.
    EXPECT_TRUE(wnd.SetScrollInfo(SB_HORZ, &info));
    // SB_BOTH names two bars, while a SCROLLINFO describes one, so the call is refused.
    EXPECT_FALSE(wnd.SetScrollInfo(SB_BOTH, &info));
    SCROLLINFO back;
    back.fMask = SIF_ALL;
    ASSERT_TRUE(wnd.GetScrollInfo(SB_HORZ, &back));
    EXPECT_EQ(back.nMax, 10000);
    EXPECT_EQ(back.nPage, 2500u);
}

// ---- Run-time classes and the application object -----------------------------------------

TEST(RuntimeClassTest, IsKindOfFollowsTheBaseChain) {
    CWnd wnd;
    EXPECT_STREQ(wnd.GetRuntimeClass()->m_lpszClassName, "CWnd");
    EXPECT_TRUE(wnd.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(wnd.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_TRUE(wnd.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(wnd.IsKindOf(RUNTIME_CLASS(CWinApp)));
    EXPECT_FALSE(wnd.IsKindOf(nullptr));
}

// An application whose InitInstance declines to start. Run returns 99, a value that differs from
// the exit codes used below, so a wrongly started message loop shows up in the result as well as
// in the flag.
class HelpApp : public CWinApp {
public:
    int helpCount = 0;
    int exitCode = 0;
    bool ran = false;

    BOOL InitInstance() override { return FALSE; }
    int ExitInstance() override { return exitCode; }
    int Run() override {
        ran = true;
        return 99;
    }

protected:
    void OnHelpCounted() { ++helpCount; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(HelpApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelpCounted)
END_MESSAGE_MAP()
// clang-format on

TEST_F(SubclassTest, CommandsNoWindowHandlesGoToTheApplication) {
    // Constructing the object is enough to make it the application that AfxGetApp returns.
    HelpApp app;
    ASSERT_EQ(AfxGetApp(), &app);
    const HWND hwnd = MakeRecorder();
    PassingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hwnd));
    ResetRecorder();

    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<int>(ID_HELP), 0), 0);
    EXPECT_EQ(app.helpCount, 1);
    // PassingWnd has no entry for ID_HELP, so the command moves on to the application's map. Once
    // handled there, it must not reach the previous procedure too.
    EXPECT_EQ(RecorderCount(WM_COMMAND), 0);
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(1234, 0), 0);
    EXPECT_EQ(RecorderCount(WM_COMMAND), 1) << "an unknown command still reaches the window";
}

TEST(ApplicationTest, EntryEndsAtOnceWhenInitInstanceSaysFalse) {
    // Needs a process with no live application object, so a HelpApp from an earlier test must have
    // withdrawn itself when it was destroyed.
    EXPECT_EQ(AfxWinMain(), -1) << "no application object";
    HelpApp app;
    app.exitCode = 3;
    {
        // The destruction of this refused object matters too: it must not clear the registration
        // of the first, which the AfxWinMain call after the scope relies on.
        HelpApp second; // refused: the first object stays the application
        EXPECT_EQ(AfxGetApp(), &app);
    }
    // The 3 comes from ExitInstance, which still runs when InitInstance returns FALSE; Run would
    // have given 99.
    EXPECT_EQ(AfxWinMain(), 3);
    EXPECT_FALSE(app.ran);
    EXPECT_TRUE(app.Enable3dControlsStatic());
}

} // namespace
