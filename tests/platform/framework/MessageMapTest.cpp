// Message maps: which entry handles a message, what its handler is given, what comes back.
#include "platform/framework/CWnd.h"
#include "platform/window/Message.h"
#include "platform/window/Window.h"
#include "tests/platform/framework/RecorderWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sends window messages to a recorder window that a probe object has subclassed, and checks who
// handled them. Each probe handler appends its name and decoded arguments to a list of strings, so
// one comparison covers the choice of handler, the unpacking and the order. The recorder
// underneath counts what the probe passes on, which shows whether an unmapped message got through.
// Both records accumulate, so a test that sends several messages and judges them one by one has to
// clear them in between.
constexpr UINT kTwice = WM_USER + 1; // mapped twice: the first entry must win
// Only compared and never used as a cursor, so it need not name a real one.
const HCURSOR kDragIcon = reinterpret_cast<HCURSOR>(0x5678);

class ProbeWnd : public CWnd {
public:
    std::vector<std::string> calls;
    HWND other = nullptr; // named "other" in the call strings

protected:
    // Turns a window argument into text that does not depend on handle values. Null is tested
    // first because the last step dereferences the pointer. "self" requires the very same object,
    // whereas the other window has no wrapper of its own in these tests and is recognised by its
    // handle.
    std::string Name(CWnd* wnd) const {
        if (wnd == nullptr)
            return "null";
        if (wnd == this)
            return "self";
        return wnd->m_hWnd == other ? "other" : "unknown";
    }
    void Add(std::string call) { calls.push_back(std::move(call)); }

    // First and Second return different values, so the result of SendMessage alone tells which
    // entry ran.
    LRESULT First(WPARAM, LPARAM) {
        Add("First");
        return 1;
    }
    LRESULT Second(WPARAM, LPARAM) {
        Add("Second");
        return 2;
    }
    void OnSize(UINT type, int cx, int cy) {
        Add("OnSize " + std::to_string(type) + " " + std::to_string(cx) + " " + std::to_string(cy));
    }
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
        // The hit test arrives unsigned; without the cast, HTERROR would be printed as 4294967294
        // instead of -2.
        Add("OnSetCursor " + Name(wnd) + " " + std::to_string(static_cast<int>(hitTest)) + " " +
            std::to_string(message));
        return TRUE;
    }
    void OnLButtonDown(UINT flags, CPoint point) {
        Add("OnLButtonDown " + std::to_string(flags) + " " + std::to_string(point.x) + " " +
            std::to_string(point.y));
    }
    BOOL OnMouseWheel(UINT flags, short zDelta, CPoint pt) {
        Add("OnMouseWheel " + std::to_string(flags) + " " + std::to_string(zDelta) + " " +
            std::to_string(pt.x) + " " + std::to_string(pt.y));
        return TRUE;
    }
    // A window's own scroll bar sends no control handle, so bar is null then; a scroll bar control
    // arrives as an object.
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
        Add("OnHScroll " + std::to_string(code) + " " + std::to_string(pos) + " " + Name(bar));
    }
    void OnKeyDown(UINT key, UINT repeat, UINT flags) {
        Add("OnKeyDown " + std::to_string(key) + " " + std::to_string(repeat) + " " +
            std::to_string(flags));
    }
    void OnActivate(UINT state, CWnd* wnd, BOOL minimized) {
        Add("OnActivate " + std::to_string(state) + " " + Name(wnd) + " " +
            std::to_string(minimized));
    }
    void OnTimer(UINT_PTR id) { Add("OnTimer " + std::to_string(id)); }
    void OnEnable(BOOL enable) { Add("OnEnable " + std::to_string(enable)); }
    void OnSetFocus(CWnd* old) { Add("OnSetFocus " + Name(old)); }
    void OnClicked() { Add("OnClicked"); }
    // The handle has to travel back through the message result without losing bits.
    HCURSOR OnQueryDragIcon() {
        Add("OnQueryDragIcon");
        return kDragIcon;
    }

    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(ProbeWnd, CWnd)
    ON_MESSAGE(kTwice, First)
    ON_MESSAGE(kTwice, Second)
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_HSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_ACTIVATE()
    ON_WM_TIMER()
    ON_WM_ENABLE()
    ON_WM_SETFOCUS()
    ON_BN_CLICKED(1048, OnClicked)
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()
// clang-format on

// Takes over WM_TIMER; everything else falls through to ProbeWnd's map.
class DerivedProbe : public ProbeWnd {
protected:
    // This handler is reached through the derived class's own timer entry, which is searched
    // before ProbeWnd's entries.
    void OnTimer(UINT_PTR id) { Add("Derived OnTimer " + std::to_string(id)); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(DerivedProbe, ProbeWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

struct DispatchCase {
    const char* label;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const char* call; // expected handler call; empty: not handled, the recorder gets it
    // What SendMessage must return: 0 after a void handler, 1 after one that returns TRUE, and the
    // recorder's own answer when nobody handles the message.
    LRESULT result;
};

class MessageMapTest : public RecorderTest {};

TEST_F(MessageMapTest, EntriesUnpackTheirArgumentsAndPackTheirResults) {
    // Only this window gets the probe; the second stays a bare recorder and serves as the window
    // named in message arguments.
    const HWND hwnd = MakeRecorder();
    const HWND other = MakeRecorder();
    ProbeWnd probe;
    ASSERT_TRUE(probe.SubclassWindow(hwnd));
    probe.other = other;
    const auto otherParam = reinterpret_cast<LPARAM>(other);

    // The negative values check that 16-bit halves are sign-extended: -2, -5 and -120 must not
    // turn into large positive numbers. In the key case, 0x014B0003 splits into repeat count 3 and
    // flags 0x014B = 331. MK_LBUTTON | MK_SHIFT is 1 + 4 = 5. The two command cases with an empty
    // call differ from the mapped click in just one part, the notification code or the control id,
    // and must therefore pass through.
    const DispatchCase cases[] = {
        {"size", WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200), "OnSize 0 300 200", 0},
        {"cursor, negative hit test", WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
         MAKELPARAM(static_cast<int>(HTERROR), WM_LBUTTONDOWN), "OnSetCursor self -2 513", 1},
        {"button, negative point", WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, 7),
         "OnLButtonDown 5 -5 7", 0},
        {"wheel towards the user", WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -120),
         MAKELPARAM(-3, 1030), "OnMouseWheel 8 -120 -3 1030", 1},
        {"own scroll bar", WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 37), 0, "OnHScroll 5 37 null", 0},
        {"control's scroll", WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), otherParam,
         "OnHScroll 1 0 other", 0},
        {"key with repeat", WM_KEYDOWN, VK_LEFT, 0x014B0003, "OnKeyDown 37 3 331", 0},
        {"activate", WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), otherParam, "OnActivate 2 other 1",
         0},
        {"timer", WM_TIMER, 4720, 0, "OnTimer 4720", 0},
        {"enable", WM_ENABLE, FALSE, 0, "OnEnable 0", 0},
        {"focus", WM_SETFOCUS, reinterpret_cast<WPARAM>(other), 0, "OnSetFocus other", 0},
        {"click of 1048", WM_COMMAND, MAKEWPARAM(1048, BN_CLICKED), otherParam, "OnClicked", 0},
        {"drag icon", WM_QUERYDRAGICON, 0, 0, "OnQueryDragIcon",
         reinterpret_cast<LRESULT>(kDragIcon)},
        {"double click of 1048", WM_COMMAND, MAKEWPARAM(1048, BN_DOUBLECLICKED), otherParam, "", 0},
        {"click of 1049", WM_COMMAND, MAKEWPARAM(1049, BN_CLICKED), otherParam, "", 0},
        {"unmapped", kRecorderQuestion, 0, 0, "", kRecorderAnswer},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Both records are emptied before each send, so the exact comparisons below see this one
        // message only.
        probe.calls.clear();
        ResetRecorder();
        // SendMessage returns after the handler has finished, so the records can be checked right
        // away.
        EXPECT_EQ(::SendMessage(hwnd, c.message, c.wParam, c.lParam), c.result);
        // An expected call means the message must stop at the probe. An empty string means the
        // opposite: no handler runs and the recorder gets it exactly once.
        if (*c.call != '\0') {
            EXPECT_EQ(probe.calls, std::vector<std::string>{c.call});
            EXPECT_EQ(RecorderCount(c.message), 0) << "a handled message went on";
        } else {
            EXPECT_TRUE(probe.calls.empty());
            EXPECT_EQ(RecorderCount(c.message), 1) << "an unhandled message was lost";
        }
    }
}

TEST_F(MessageMapTest, FirstEntryWinsAndDerivedEntriesComeBeforeTheBaseClassEntries) {
    const HWND hwnd = MakeRecorder();
    DerivedProbe probe;
    ASSERT_TRUE(probe.SubclassWindow(hwnd));

    // Both entries for kTwice sit in the base map, so this also shows that a search failing in the
    // derived map goes on to the base.
    EXPECT_EQ(::SendMessage(hwnd, kTwice, 0, 0), 1);
    ::SendMessage(hwnd, WM_TIMER, 7, 0);
    ::SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(4, 5));
    // One list for three messages: the timer goes to the derived handler alone, and the size
    // message, absent from the derived map, reaches ProbeWnd's.
    EXPECT_EQ(probe.calls,
              (std::vector<std::string>{"First", "Derived OnTimer 7", "OnSize 0 4 5"}));
}

TEST_F(MessageMapTest, TimerFromTheQueueReachesTheHandler) {
    const HWND hwnd = MakeRecorder();
    ProbeWnd probe;
    ASSERT_TRUE(probe.SubclassWindow(hwnd));
    // With no callback given, the timer arrives as a WM_TIMER message for the window and passes
    // through the message map.
    ASSERT_EQ(probe.SetTimer(4720, 2, nullptr), 4720u);

    // A paint of the new window may come first; the timer follows within its 2 ms.
    MSG msg;
    // The limit of ten keeps a stream of other messages from running the loop forever, and WM_QUIT
    // ends it too.
    for (int i = 0; i < 10 && ::GetMessage(&msg, nullptr, 0, 0); ++i) {
        ::DispatchMessage(&msg);
        // Tested after the dispatch, so the handler has already run. Stopping here matters because
        // the timer repeats, and a second tick would add a second call.
        if (msg.message == WM_TIMER)
            break;
    }
    EXPECT_EQ(probe.calls, std::vector<std::string>{"OnTimer 4720"});
}

} // namespace
