// Creation and destruction, subclassing, window longs and text, focus, enabling, geometry.
#include "tests/platform/window/WindowTestSupport.h"

#include "platform/gdi/PixelSurface.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/SystemInfo.h"

#include <cstring>

namespace {

using TreeTest = WindowTest;

// The whole sequence is compared, so an added, missing or reordered message fails. The client area
// is worked out before WM_CREATE, size and position follow it, and activation and focus come only
// after WM_SHOWWINDOW.
TEST_F(TreeTest, CreationSendsCreateThenSizeAndShowsVisibleWindows) {
    const HWND top = Top(120, 80);
    ASSERT_TRUE(IsWindow(top));
    const std::vector<UINT> seen = MessagesTo(top);
    // Activated, it takes the focus.
    const std::vector<UINT> expected{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,   WM_SIZE,
                                     WM_MOVE,     WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Messages(WM_ACTIVATE)[0].wParam, static_cast<WPARAM>(WA_ACTIVE));
    // WM_SIZE carries the client size, which equals the window size here because the popup has no
    // scroll bars.
    EXPECT_EQ(Messages(WM_SIZE)[0].lParam, MAKELPARAM(120, 80));
    EXPECT_TRUE(IsWindowVisible(top));
    // The presenter hears of the activation first, so that it knows when it opens the window
    // whether that window is to have the keyboard focus.
    ASSERT_EQ(source.topLevelChanges.size(), 2u);
    EXPECT_EQ(source.topLevelChanges[0].second, TopLevelChange::Activated);
    EXPECT_EQ(source.topLevelChanges[1].second, TopLevelChange::Shown);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
}

// Covers an unknown class, a child without a parent, a parent already destroyed and a window that
// refuses its own creation. Each must give null.
TEST_F(TreeTest, CreationFailsCleanly) {
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, 0), nullptr);
    EXPECT_EQ(CreateWindowEx(0, "TestWnd", "", WS_CHILD, 0, 0, 1, 1, nullptr, 0), nullptr);
    const HWND gone = Top();
    DestroyWindow(gone);
    EXPECT_EQ(Child(gone, 0, 0, 1, 1), nullptr);
    const HWND top = Top();
    // A window whose WM_CREATE answers -1 is destroyed again.
    static bool refuse = false;
    // Static, because a lambda that becomes a WNDPROC can capture nothing.
    refuse = true;
    WNDCLASS wc;
    wc.lpszClassName = "RefusingWnd";
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_CREATE && refuse ? -1 : DefWindowProc(h, m, w, l);
    };
    RegisterClass(&wc);
    EXPECT_FALSE(RegisterClass(&wc)); // registered once only
    // Win32 class names ignore case, so this means the class registered above.
    EXPECT_EQ(CreateWindowEx(0, "refusingwnd", "", WS_CHILD, 0, 0, 1, 1, top, 5), nullptr);
    // The refused child must also be unlinked, or its parent would keep a dead entry in its child
    // list.
    EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
}

// WM_DESTROY runs down the tree while all windows still exist, and WM_NCDESTROY comes back up. A
// parent can therefore still reach its children in WM_DESTROY, and gets its own WM_NCDESTROY after
// theirs.
TEST_F(TreeTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
    const HWND top = Top();
    const HWND a = Child(top, 0, 0, 10, 10, 1);
    const HWND b = Child(a, 0, 0, 5, 5, 2);
    SetTimer(b, 1, 2, nullptr);
    // Focus and capture sit on different descendants, so destroying the root has to release state
    // held further down the tree.
    SetFocus(b);
    SetCapture(a);
    ClearLog();
    EXPECT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    // Only the two destruction messages are compared; the others in the log, such as the capture
    // change, may fall anywhere between them.
    for (const LoggedMessage& m : log)
        if (m.message == WM_DESTROY || m.message == WM_NCDESTROY)
            order.push_back({m.hwnd, m.message});
    const std::vector<std::pair<HWND, UINT>> expected{{top, WM_DESTROY}, {a, WM_DESTROY},
                                                      {b, WM_DESTROY},   {b, WM_NCDESTROY},
                                                      {a, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(Messages(WM_CAPTURECHANGED).size(), 1u);
    for (HWND h : {top, a, b})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(source.topLevelChanges.back().second, TopLevelChange::Destroyed);
}

TEST_F(TreeTest, OwnedTopLevelWindowsGoBeforeTheirOwner) {
    const HWND owner = Top();
    // For a popup the parent argument names the owner. GetParent reports it, but the window is no
    // child of it: IsChild is false and destruction takes another order than for children.
    const HWND owned = CreateWindowEx(0, "TestWnd", "", WS_POPUP, 0, 0, 10, 10, owner, 0);
    EXPECT_EQ(GetParent(owned), owner);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_FALSE(IsChild(owner, owned));
    ClearLog();
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned));
    // Just two windows are destroyed, so with the owned one first, the other entry is the owner's.
    const auto destroys = Messages(WM_DESTROY);
    ASSERT_EQ(destroys.size(), 2u);
    EXPECT_EQ(destroys[0].hwnd, owned);
}

// Calls on destroyed and null handles must return their failure value, send no message and leave
// output arguments as they were. GetWindowText is the exception: it leaves an empty string.
TEST_F(TreeTest, StaleHandlesAreSafeEverywhere) {
    const HWND top = Top();
    const HWND child = Child(top, 0, 0, 10, 10, 7);
    DestroyWindow(top);
    // Cleared after the destruction, so that anything in the log at the end comes from the calls
    // on dead handles.
    ClearLog();
    RECT r{1, 2, 3, 4};
    POINT p{5, 6};
    char text[8] = "x";
    for (HWND h : {top, child, static_cast<HWND>(nullptr)}) {
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(SendMessage(h, WM_USER, 1, 2), 0);
        // Null is left out because in Win32 PostMessage without a window posts to the thread and
        // can succeed.
        if (h) {
            EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
        }
        EXPECT_FALSE(DestroyWindow(h));
        EXPECT_FALSE(GetClientRect(h, &r));
        EXPECT_FALSE(ClientToScreen(h, &p));
        EXPECT_FALSE(InvalidateRect(h, nullptr, TRUE));
        EXPECT_FALSE(ShowWindow(h, SW_SHOW));
        EXPECT_FALSE(EnableWindow(h, FALSE));
        EXPECT_FALSE(SetWindowText(h, "y"));
        EXPECT_EQ(GetWindowText(h, text, sizeof text), 0);
        EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 0);
        EXPECT_EQ(SetWindowLongPtr(h, GWLP_USERDATA, 5), 0);
        EXPECT_EQ(GetParent(h), nullptr);
        EXPECT_EQ(GetDlgItem(h, 7), nullptr);
        EXPECT_EQ(GetDlgCtrlID(h), 0);
        EXPECT_EQ(SetFocus(h), nullptr);
        EXPECT_EQ(SetCapture(h), nullptr);
        EXPECT_EQ(SetScrollPos(h, SB_VERT, 3, TRUE), 0);
        PAINTSTRUCT ps;
        EXPECT_EQ(BeginPaint(h, &ps), nullptr);
        EXPECT_FALSE(EndPaint(h, &ps));
        EXPECT_EQ(GetBackBuffer(h), nullptr);
    }
    // The values set before the loop are still there, so no failed call wrote to the rectangle or
    // the point.
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(p.x, 5);
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(log.empty());
}

TEST_F(TreeTest, AWindowMayDestroyItselfInsideAHandler) {
    const HWND top = Top();
    const HWND child = Child(top, 0, 0, 10, 10);
    On(child, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            // The destruction messages come back into this same handler while it is still running.
            // It answers them with nullopt, so they go on to DefWindowProc.
            DestroyWindow(h);
            DestroyWindow(h); // a second call during destruction is refused
            return 1;
        }
        return std::nullopt;
    });
    PostMessage(child, WM_USER, 0, 0);
    // Queued while the child still exists, so it is the destruction in the first handler call that
    // has to remove it.
    PostMessage(child, WM_USER + 1, 0, 0);
    Drain();
    EXPECT_FALSE(IsWindow(child));
    EXPECT_TRUE(IsWindow(top));
    EXPECT_TRUE(Messages(WM_USER + 1).empty()); // dropped with the window
    EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
}

// A subclassing procedure sees everything first and passes on what it does not consume.
static WNDPROC previousProc = nullptr;
// A window procedure is a plain function without a place for state, so what it saw is kept outside
// and cleared by the test.
static std::vector<UINT> subclassSaw;
static LRESULT SubclassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    subclassSaw.push_back(m);
    if (m == WM_KEYDOWN)
        return 42; // consumed
    // Passing on through CallWindowProc brings the message to TestProc, which logs it; that is how
    // the test tells consumed messages from forwarded ones.
    return CallWindowProc(previousProc, h, m, w, l);
}

TEST_F(TreeTest, SubclassingKeepsThePreviousProcedure) {
    const HWND top = Top();
    const HWND child = Child(top, 0, 0, 10, 10);
    subclassSaw.clear();
    // The old procedure is stored only after the swap, so the swap itself must not send the child
    // a message. The exact list in subclassSaw below would show one.
    previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    ASSERT_NE(previousProc, nullptr);
    EXPECT_EQ(GetWindowLongPtr(child, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(SubclassProc));
    ClearLog();
    // WM_KEYDOWN ends in SubclassProc with 42 and never reaches the log. WM_SETTEXT passes through
    // both procedures and changes the text.
    EXPECT_EQ(SendMessage(child, WM_KEYDOWN, VK_SPACE, 0), 42);
    SendMessage(child, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("neu"));
    EXPECT_EQ(subclassSaw, (std::vector<UINT>{WM_KEYDOWN, WM_SETTEXT}));
    EXPECT_EQ(MessagesTo(child), (std::vector<UINT>{WM_SETTEXT})); // the original saw one
    EXPECT_EQ(GetWindowTextString(child), "neu");
    // Calling through a null procedure gives 0 instead of a crash.
    EXPECT_EQ(CallWindowProc(nullptr, child, WM_USER, 0, 0), 0);
    // A null procedure is refused: the window would go deaf.
    EXPECT_EQ(SetWindowLongPtr(child, GWLP_WNDPROC, 0), 0);
    EXPECT_EQ(GetWindowLongPtr(child, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(SubclassProc));
}

TEST_F(TreeTest, WindowLongsAndExtraBytes) {
    WNDCLASS wc;
    wc.lpszClassName = "ExtraWnd";
    wc.lpfnWndProc = DefWindowProc;
    // Room for three LONG_PTR slots; with 8-byte slots the valid offsets are 0, 8 and 16.
    // DWLP_USER is the third slot in Win32, so fewer bytes would put it out of range.
    wc.cbWndExtra = 3 * static_cast<int>(sizeof(LONG_PTR));
    RegisterClass(&wc);
    const HWND top = Top();
    const HWND w = CreateWindowEx(0, "ExtraWnd", "", WS_CHILD | WS_TABSTOP, 0, 0, 5, 5, top, 12);
    // The last creation argument is a child's id, and all three ways of asking must agree on it.
    EXPECT_EQ(GetWindowLongPtr(w, GWLP_ID), 12);
    EXPECT_EQ(GetDlgItem(top, 12), w);
    EXPECT_EQ(GetDlgCtrlID(w), 12);
    EXPECT_NE(GetWindowLongPtr(w, GWL_STYLE) & WS_TABSTOP, 0);
    EXPECT_EQ(SetWindowLongPtr(w, GWLP_USERDATA, 77), 0);
    EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 77);
    // The setter returns the value it replaces: 0 at first, as the extra bytes start zeroed, then
    // 5.
    EXPECT_EQ(SetWindowLongPtr(w, DWLP_USER, 5), 0);
    EXPECT_EQ(SetWindowLongPtr(w, DWLP_USER, 6), 5);
    // This offset is the first one past the three slots. The next line's offset 3 lies inside
    // them, but not at the start of a slot.
    EXPECT_EQ(SetWindowLongPtr(w, 3 * static_cast<int>(sizeof(LONG_PTR)), 1), 0); // beyond
    EXPECT_EQ(GetWindowLongPtr(w, 3), 0);                                         // misaligned
    EXPECT_EQ(GetClassNameString(w), "ExtraWnd");
}

TEST_F(TreeTest, TextIsCutWithoutSplittingACharacter) {
    const HWND top = Top();
    SetWindowText(top, "Kräfte");
    // Lengths count UTF-8 bytes, not characters: six letters, of which ä takes two bytes, make 7.
    EXPECT_EQ(GetWindowTextLength(top), 7);
    char whole[5];
    // Five bytes hold four of text and the terminator, so K, r and the two bytes of ä just fit.
    EXPECT_EQ(GetWindowText(top, whole, sizeof whole), 4);
    EXPECT_STREQ(whole, "Kr\xc3\xa4");
    char cut[4];
    EXPECT_EQ(GetWindowText(top, cut, sizeof cut), 2); // three bytes would split the ä
    EXPECT_STREQ(cut, "Kr");
    EXPECT_EQ(source.topLevelChanges.back().second, TopLevelChange::TextChanged);
}

TEST_F(TreeTest, FocusChangesSendKillThenSet) {
    const HWND top = Top();
    const HWND a = Child(top, 0, 0, 10, 10);
    const HWND b = Child(top, 20, 0, 10, 10);
    // SetFocus returns the window that had the focus before, not the one that gets it.
    EXPECT_EQ(SetFocus(a), top); // which took the focus when it was shown
    ClearLog();
    EXPECT_EQ(SetFocus(b), a);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].hwnd, a);
    EXPECT_EQ(log[0].message, WM_KILLFOCUS);
    // Each message names the other side: WM_KILLFOCUS the window that gains the focus, WM_SETFOCUS
    // the one that lost it.
    EXPECT_EQ(log[0].wParam, reinterpret_cast<WPARAM>(b));
    EXPECT_EQ(log[1].hwnd, b);
    EXPECT_EQ(log[1].message, WM_SETFOCUS);
    EXPECT_EQ(log[1].wParam, reinterpret_cast<WPARAM>(a));
    EXPECT_EQ(GetFocus(), b);
    ClearLog();
    EXPECT_EQ(SetFocus(b), b); // no change, no messages
    EXPECT_TRUE(log.empty());
}

// The keys stay where the user was: a window shown with SW_SHOWNA leaves the activation and
// the focus alone; the window system's focus moves both (without being told back, as it knows
// already), but not into a disabled window, whose focus goes back to the active one; and the
// owner of an active window that goes becomes active again, wherever it lies in the order.
TEST_F(TreeTest, TheWindowSystemsFocusAndShowingWithoutActivation) {
    const HWND first = Top();
    const HWND control = Child(first, 0, 0, 10, 10);
    SetFocus(control);
    // Created without WS_VISIBLE, so creation neither shows nor activates it, and with `first` as
    // its owner, which decides the last part of this test.
    const HWND second = CreateWindowEx(0, "TestWnd", "second", WS_POPUP, 0, 0, 50, 50, first, 0);
    source.topLevelChanges.clear();
    ShowWindow(second, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(second));
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), control);
    ASSERT_EQ(source.topLevelChanges.size(), 1u);
    EXPECT_EQ(source.topLevelChanges[0].second, TopLevelChange::Shown);

    // The event is due at once, so the wait that finds it posts it without moving the clock. The
    // emptied script then ends Pump at its next check.
    const auto windowSystemFocus = [&](HWND to) {
        InputEvent e;
        e.kind = InputKind::Focus;
        e.window = to;
        source.At(clock.Now(), e);
        Pump([&] { return source.script.empty(); });
    };
    source.topLevelChanges.clear();
    windowSystemFocus(second);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), second);
    EXPECT_TRUE(source.topLevelChanges.empty()) << "the window system is not told back";

    // With `first` disabled the activation stays on `second`. This time the presenter is told,
    // because the window system's focus has moved and has to be brought back.
    EnableWindow(first, FALSE);
    windowSystemFocus(first);
    EXPECT_EQ(GetActiveWindow(), second);
    ASSERT_EQ(source.topLevelChanges.size(), 1u);
    EXPECT_EQ(source.topLevelChanges[0].first, second);
    EXPECT_EQ(source.topLevelChanges[0].second, TopLevelChange::Activated);
    // Enabled again, so that it can take the activation when `second` is destroyed.
    EnableWindow(first, TRUE);

    const HWND later = Top(); // shown last, active now
    // Makes `second` active once more while `later` is the window shown most recently. Destroying
    // `second` then has two candidates, and the owner must win.
    SetFocus(second);
    source.topLevelChanges.clear();
    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), first) << "the owner, not the window shown last";
    EXPECT_EQ(GetFocus(), first);
    ASSERT_FALSE(source.topLevelChanges.empty());
    // Only the first entry matters: the owner's activation is reported before any other change the
    // destruction brings.
    EXPECT_EQ(source.topLevelChanges[0].first, first);
    EXPECT_EQ(source.topLevelChanges[0].second, TopLevelChange::Activated);
    EXPECT_TRUE(IsWindow(later));
}

TEST_F(TreeTest, ShowingAnotherTopLevelWindowMovesTheActivation) {
    const HWND first = Top();
    ClearLog();
    const HWND second = Top();
    const auto activations = Messages(WM_ACTIVATE);
    // The old window is told first that it is inactive, then the new one that it is active. In
    // both messages lParam names the other window.
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].hwnd, first);
    EXPECT_EQ(activations[0].wParam, static_cast<WPARAM>(WA_INACTIVE));
    EXPECT_EQ(activations[0].lParam, reinterpret_cast<LPARAM>(second));
    EXPECT_EQ(activations[1].hwnd, second);
    EXPECT_EQ(activations[1].lParam, reinterpret_cast<LPARAM>(first));
    const HWND child = Child(first, 0, 0, 5, 5);
    SetFocus(child); // the focus brings its top-level window forward
    EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(TreeTest, DisablingSendsEnableAndDropsFocusAndCapture) {
    const HWND top = Top();
    const HWND a = Child(top, 0, 0, 10, 10);
    SetFocus(a);
    SetCapture(a);
    ClearLog();
    // The result says whether the window was disabled before the call, not whether the call
    // worked: false here, true for the repeated disabling and for the enabling below.
    EXPECT_FALSE(EnableWindow(a, FALSE)); // was enabled
    EXPECT_FALSE(IsWindowEnabled(a));
    // The focus goes to no window at all; it does not fall back to the parent.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    const auto enables = Messages(WM_ENABLE);
    ASSERT_EQ(enables.size(), 1u);
    EXPECT_EQ(enables[0].wParam, static_cast<WPARAM>(FALSE));
    // A disabled window cannot take the focus back, and the refused call leaves it with nobody.
    EXPECT_EQ(SetFocus(a), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(EnableWindow(a, FALSE)); // already disabled: no message
    EXPECT_EQ(Messages(WM_ENABLE).size(), 1u);
    EXPECT_TRUE(EnableWindow(a, TRUE));
    EXPECT_EQ(Messages(WM_ENABLE).back().wParam, static_cast<WPARAM>(TRUE));
}

TEST_F(TreeTest, ScreenAndClientCoordinates) {
    const HWND top = Top(300, 200);
    // A position other than the origin, so that leaving out the screen offset would show in the
    // sums below.
    SetTopLevelScreenPosition(top, POINT{100, 50});
    // The scroll bar takes its width from the right of the client area. It therefore shortens
    // GetClientRect but neither shifts `b` nor changes the window rectangle, whose right edge
    // stays 110 + 100 = 210.
    const HWND a = Child(top, 10, 20, 100, 100, 0, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
    const HWND b = Child(a, 5, 6, 10, 10);
    POINT p{1, 2};
    ClientToScreen(b, &p);
    EXPECT_EQ(p.x, 100 + 10 + 5 + 1);
    EXPECT_EQ(p.y, 50 + 20 + 6 + 2);
    ScreenToClient(b, &p);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    RECT r{};
    GetWindowRect(a, &r);
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 70);
    EXPECT_EQ(r.right, 210);
    GetClientRect(a, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 100 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(r.bottom, 100);
    POINT q{0, 0};
    // Between two windows of one tree only the offsets between them count, 10 + 5 and 20 + 6; the
    // screen position cancels out.
    MapWindowPoints(b, top, &q, 1);
    EXPECT_EQ(q.x, 15);
    EXPECT_EQ(q.y, 26);
}

TEST_F(TreeTest, MovingAChildSendsMoveAndSizeWithTheClientSize) {
    const HWND top = Top();
    const HWND a = Child(top, 0, 0, 10, 10, 0, WS_CHILD | WS_VISIBLE | WS_HSCROLL);
    ClearLog();
    MoveWindow(a, 5, 5, 60, 40, TRUE);
    const auto sizes = Messages(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    // The message carries the client size, so the height is the 40 asked for less the horizontal
    // scroll bar.
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(60, 40 - GetSystemMetrics(SM_CYHSCROLL)));
    EXPECT_EQ(Messages(WM_MOVE).size(), 1u);
    ClearLog();
    // The same rectangle again is no change, so handlers that lay out on WM_SIZE are not run for
    // nothing.
    MoveWindow(a, 5, 5, 60, 40, TRUE);
    EXPECT_TRUE(Messages(WM_SIZE).empty());
}

TEST_F(TreeTest, IconsAndIconicState) {
    auto colour = std::make_shared<PixelSurface>(32, 32, 32, RGB(0, 128, 0));
    IconImage big{colour, nullptr};
    ASSERT_TRUE(RegisterIconResource(128, big));
    // An icon without a picture is refused, and its id stays unknown to LoadIcon below.
    EXPECT_FALSE(RegisterIconResource(129, IconImage{}));
    const HICON icon = LoadIcon(nullptr, 128);
    ASSERT_NE(icon, nullptr);
    // Loading the same id again gives the same handle.
    EXPECT_EQ(LoadIcon(nullptr, 128), icon);
    EXPECT_EQ(LoadIcon(nullptr, 129), nullptr);
    EXPECT_EQ(GetIconImage(icon, 16)->colour, colour); // the big picture serves both sizes
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    // A 32 pixel icon drawn at 2,2 covers pixels 2 to 33, so a 36 pixel window leaves a border of
    // two on each side to check against.
    const HWND top = Top(36, 36);
    SendMessage(top, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    EXPECT_EQ(SendMessage(top, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(source.topLevelChanges.back().second, TopLevelChange::IconChanged);
    // Takes care of the first paint now, so that the paint checked later is the one minimising
    // causes.
    Drain();
    ClearLog();
    EXPECT_FALSE(IsIconic(top));
    SetTopLevelIconic(top, true);
    EXPECT_TRUE(IsIconic(top));
    EXPECT_EQ(Messages(WM_SIZE).back().wParam, SIZE_MINIMIZED);
    // The minimised window repaints; its handler can draw the icon through the paint DC.
    On(top, [icon](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(h, &ps);
        DrawIcon(dc, 2, 2, icon);
        EndPaint(h, &ps);
        return 0;
    });
    // Drain does not wait, so the repaint has to be ready as soon as the window is minimised.
    Drain();
    const PixelSurface* s = GetBackBuffer(top);
    // Pixels 2 and 33 on the diagonal are the icon's first and last; 1 and 34 lie just outside. An
    // icon shifted or scaled by one pixel would fail one of the four checks.
    EXPECT_EQ(ColorOf(s->Row(2)[2]), RGB(0, 128, 0));
    EXPECT_EQ(ColorOf(s->Row(33)[33]), RGB(0, 128, 0));
    EXPECT_NE(ColorOf(s->Row(1)[1]), RGB(0, 128, 0));
    EXPECT_NE(ColorOf(s->Row(34)[34]), RGB(0, 128, 0));
}

TEST_F(TreeTest, SystemColoursAreTheClassicOnes) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    const HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
    EXPECT_NE(brush, nullptr);
    // Repeated calls share one brush instead of making a new one each time.
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), brush);
}

} // namespace
