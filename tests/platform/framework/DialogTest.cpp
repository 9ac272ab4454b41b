// CDialog on the headless path, and data exchange with real check boxes and trackbars.
#include "platform/window/Dialog.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CSliderCtrl.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/Message.h"
#include "platform/window/Presenter.h"
#include "platform/window/Window.h"
#include "tests/platform/framework/RecorderWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr int kTemplateId = 9102;
constexpr int kBoxId = 1048;
constexpr int kSliderId = 1010;

// Runs in SetUp before each DialogTest case. The ASSERT returns from this helper only, but
// googletest skips the test body after a fatal failure in SetUp.
void RegisterProbeTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 160;
    t.cy = 80;
    t.caption = "Probe";
    t.items = {
        {"OK", IDOK, "Button", WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 60, 50, 14},
        {"Box", kBoxId, "Button", WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 8, 8, 60, 10},
        {"", kSliderId, "msctls_trackbar32", WS_VISIBLE | WS_TABSTOP, 8, 24, 140, 15},
    };
    ASSERT_TRUE(RegisterDialogTemplate(kTemplateId, t));
}

// A dialog that drives itself: DoModal does not return until the dialog ends, so a test puts its
// user actions in onInit, which runs as the last step of OnInitDialog. The other members keep what
// was seen, for checking after the window is gone.
class ProbeDlg : public CDialog {
public:
    ProbeDlg() : CDialog(kTemplateId) {}

    int checked = 0;
    CSliderCtrl slider;
    std::function<void(ProbeDlg&)> onInit; // what the "user" does once the dialog is up
    // -1 is no button state, so it would show that OnInitDialog never ran.
    int boxShownAtInit = -1;
    int initCount = 0;

    // Looked up afresh on each call, so it is of use only while the dialog window exists.
    HWND Box() const { return ::GetDlgItem(m_hWnd, kBoxId); }

protected:
    // One routine serves both directions: the check box value is copied to or from the member,
    // while the trackbar is bound to the slider object.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Check(pDX, kBoxId, checked);
        DDX_Control(pDX, kSliderId, slider);
    }
    BOOL OnInitDialog() override {
        // Has to come first: it runs the exchange that fills the box and binds the slider. Before
        // it, slider has no window for SetRange and SetPos to act on.
        CDialog::OnInitDialog();
        ++initCount;
        // Read before onInit gets its chance to click, so it holds what the exchange wrote.
        boxShownAtInit = static_cast<int>(::SendMessage(Box(), BM_GETCHECK, 0, 0));
        // The range goes before the position, because a position is held inside the current range.
        slider.SetRange(3, 50, FALSE);
        slider.SetPos(10);
        if (onInit)
            onInit(*this);
        // By the Win32 convention, TRUE leaves the choice of the initial focus to the dialog.
        return TRUE;
    }
};

class DialogTest : public RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        RegisterProbeTemplate();
    }
};

TEST_F(DialogTest, OkReadsTheControlsBackAndEndsTheModalLoop) {
    ProbeDlg dlg;
    // Starts at 1 so both directions show: the box must appear checked, the click clears it, and
    // OK must bring back 0.
    dlg.checked = 1;
    int sliderMin = 0, sliderMax = 0, sliderPos = 0;
    dlg.onInit = [&](ProbeDlg& d) {
        d.slider.GetRange(sliderMin, sliderMax);
        sliderPos = d.slider.GetPos();
        ::SendMessage(d.Box(), BM_CLICK, 0, 0); // the user clears the box
        // Posted, not sent, so the command waits in the queue until OnInitDialog has returned and
        // the modal loop takes it.
        d.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.initCount, 1);
    EXPECT_EQ(dlg.boxShownAtInit, 1) << "OnInitDialog writes the members to the controls";
    EXPECT_EQ(sliderMin, 3);
    EXPECT_EQ(sliderMax, 50);
    EXPECT_EQ(sliderPos, 10);
    EXPECT_EQ(dlg.checked, 0) << "OnOK reads the controls";
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.slider.m_hWnd, nullptr) << "the bound control went with the dialog";
}

// Both ways out must give IDCANCEL. The member starts at 0 and the click checks the box, so a read
// on cancelling would show up as 1.
TEST_F(DialogTest, CloseBoxAndEscapeCancelWithoutReading) {
    struct Case {
        const char* label;
        std::function<void(ProbeDlg&)> cancel;
    };
    const Case cases[] = {
        {"close box", [](ProbeDlg& d) { d.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"escape",
         [](ProbeDlg& d) {
             // Escape enters as a keyboard event aimed at the dialog, not as a ready-made cancel
             // command, so turning the key into IDCANCEL is tested too.
             InputEvent key;
             key.kind = InputKind::KeyDown;
             key.window = d.m_hWnd;
             key.virtualKey = VK_ESCAPE;
             PostInput(key);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProbeDlg dlg;
        dlg.onInit = [&](ProbeDlg& d) {
            ::SendMessage(d.Box(), BM_CLICK, 0, 0);
            c.cancel(d);
        };
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.checked, 0) << "a cancelled dialog leaves the members alone";
    }
}

TEST_F(DialogTest, TheSameObjectRunsAgainAndAnUnknownTemplateFails) {
    ProbeDlg dlg;
    // Ends the dialog while it is still being initialised; DoModal must still return the given
    // result.
    dlg.onInit = [](ProbeDlg& d) { d.EndDialog(IDOK); };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Two initialisations prove that the second DoModal built a new window for the same object.
    EXPECT_EQ(dlg.initCount, 2);

    CDialog unknown(9999);
    // No template has this id. The -1 differs from both IDOK and IDCANCEL, so a caller can tell a
    // failed start from a user's answer.
    EXPECT_EQ(unknown.DoModal(), -1);
    EXPECT_EQ(unknown.m_hWnd, nullptr);
}

// ---- Data exchange on hand-made controls ------------------------------------------------

class DataExchangeTest : public RecorderTest {
protected:
    // Sets up the exchange without a dialog: host wraps the parent window, and the box is a child
    // found by its id. The base SetUp goes first because it empties the window system.
    void SetUp() override {
        RecorderTest::SetUp();
        ASSERT_TRUE(RegisterDialogClasses());
        parent = MakeRecorder(nullptr, 0, 300, 200);
        ASSERT_TRUE(host.Attach(parent));
        // A three-state box, since the cases also write and read BST_INDETERMINATE.
        box = ::CreateWindowEx(0, "Button", "Box", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, 5, 5, 80,
                               14, parent, kBoxId);
        ASSERT_NE(box, nullptr);
    }
    HWND parent = nullptr;
    HWND box = nullptr;
    CWnd host;
};

TEST_F(DataExchangeTest, CheckWritesAndReadsTheBoxState) {
    struct Case {
        int member;
        WPARAM shown;
    };
    // 0, 1 and 2 map to the three button states; 7 is outside them and shows as checked, while the
    // member keeps its 7.
    const Case writes[] = {
        {0, BST_UNCHECKED}, {1, BST_CHECKED}, {2, BST_INDETERMINATE}, {7, BST_CHECKED}};
    for (const Case& c : writes) {
        SCOPED_TRACE(c.member);
        int member = c.member;
        CDataExchange dx(&host, FALSE);
        DDX_Check(&dx, kBoxId, member);
        EXPECT_FALSE(dx.Failed());
        EXPECT_EQ(static_cast<WPARAM>(::SendMessage(box, BM_GETCHECK, 0, 0)), c.shown);
        EXPECT_EQ(member, c.member) << "writing leaves the member alone";
    }
    for (const WPARAM state : {BST_CHECKED, BST_UNCHECKED, BST_INDETERMINATE}) {
        SCOPED_TRACE(state);
        ::SendMessage(box, BM_SETCHECK, state, 0);
        // -1 matches none of the three states, so a read that stored nothing would fail.
        int member = -1;
        CDataExchange dx(&host, TRUE);
        DDX_Check(&dx, kBoxId, member);
        EXPECT_EQ(member, static_cast<int>(state));
    }
}

// No control has id 4711. In both kinds of exchange the failure is reported through Failed(), and
// the target stays as it was: the number at 5, the window object unbound.
TEST_F(DataExchangeTest, MissingControlFailsTheExchangeAndLeavesTheMember) {
    int member = 5;
    CDataExchange dx(&host, TRUE);
    DDX_Check(&dx, 4711, member);
    EXPECT_TRUE(dx.Failed());
    EXPECT_EQ(member, 5);

    CWnd control;
    CDataExchange bind(&host, TRUE);
    DDX_Control(&bind, 4711, control);
    EXPECT_TRUE(bind.Failed());
    EXPECT_EQ(control.m_hWnd, nullptr);
}

TEST_F(DataExchangeTest, ControlIsBoundOnceAndNotStolen) {
    CWnd first;
    CWnd second;
    // The first round binds the control, the second meets the same object already bound, in the
    // other direction. That must pass, because a dialog runs its exchange again on every
    // UpdateData.
    for (int round = 0; round < 2; ++round) {
        CDataExchange dx(&host, round == 0 ? FALSE : TRUE);
        DDX_Control(&dx, kBoxId, first);
        EXPECT_FALSE(dx.Failed()) << "round " << round;
    }
    EXPECT_EQ(first.m_hWnd, box);
    // The box already belongs to first, so binding it to second must fail and leave second empty.
    CDataExchange dx(&host, TRUE);
    DDX_Control(&dx, kBoxId, second);
    EXPECT_TRUE(dx.Failed());
    EXPECT_EQ(second.m_hWnd, nullptr);
}

// CSliderCtrl takes int ends: a range wider than 16 bits arrives whole, and the position is
// held inside it. Ends given backwards are turned round.
TEST_F(DataExchangeTest, SliderRangesAreWholeIntsNotSixteenBitHalves) {
    HWND trackbar = ::CreateWindowEx(0, "msctls_trackbar32", "", WS_CHILD | WS_VISIBLE, 5, 30, 200,
                                     20, parent, kSliderId);
    ASSERT_NE(trackbar, nullptr);
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Attach(trackbar));
    struct Case {
        int minPos, maxPos;
    };
    // 100000 cut to 16 bits would come back as 34464, and the negative ends would suffer likewise.
    // The last case, 50 to 3, must read back as 3 to 50.
    for (const Case c :
         {Case{3, 50}, Case{0, 100000}, Case{-40000, 40000}, Case{-70000, -5}, Case{50, 3}}) {
        slider.SetRange(c.minPos, c.maxPos, FALSE);
        int minPos = 0, maxPos = 0;
        slider.GetRange(minPos, maxPos);
        EXPECT_EQ(minPos, std::min(c.minPos, c.maxPos));
        EXPECT_EQ(maxPos, std::max(c.minPos, c.maxPos));
        // One past the end, so a range of 3 to 50 is asked for 51 and must answer 50.
        slider.SetPos(maxPos + 1);
        EXPECT_EQ(slider.GetPos(), maxPos);
    }
}

// UpdateData runs the window's own DoDataExchange in the direction asked.
class BoxWnd : public CWnd {
public:
    int checked = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, kBoxId, checked); }
};

TEST_F(DataExchangeTest, UpdateDataRunsTheExchangeBothWays) {
    // The parent is bound to host by SetUp and has to be released before wnd can take it.
    host.Detach();
    BoxWnd wnd;
    ASSERT_TRUE(wnd.Attach(parent));
    wnd.checked = 1;
    EXPECT_TRUE(wnd.UpdateData(FALSE));
    EXPECT_EQ(::SendMessage(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    ::SendMessage(box, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_TRUE(wnd.UpdateData(TRUE));
    EXPECT_EQ(wnd.checked, 0);
    ::DestroyWindow(box);
    // With the box destroyed, the exchange finds no control, and UpdateData passes that failure
    // on.
    EXPECT_FALSE(wnd.UpdateData(TRUE));
}

} // namespace
