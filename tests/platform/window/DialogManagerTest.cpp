// The dialog manager: start-up focus, Tab order, the default button, Enter, Escape, the close
// box and the modal loop.
#include "tests/platform/window/DialogTestSupport.h"

namespace {

class DialogManagerTest : public DialogTest {
protected:
    bool IsDefaultLook(int id) const {
        return (SendMessage(Item(id), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
    }
    void ShiftTab() {
        Key(VK_SHIFT, false);
        Key(VK_TAB);
        KeyUp(VK_SHIFT);
    }
};

TEST_F(DialogManagerTest, FocusStartsOnTheFirstTabStopWhenInitDialogSaysSo) {
    HWND firstTabStop = nullptr;
    onInit = [&](HWND) { return TRUE; };
    Open();
    EXPECT_EQ(GetFocus(), Item(KIdExit));

    ResetWindowSystem();
    onInit = [&](HWND hwnd) {
        firstTabStop = GetNextDlgTabItem(hwnd, nullptr, FALSE);
        SetFocus(GetDlgItem(hwnd, KIdForces));
        return FALSE; // the procedure placed the focus itself
    };
    Open();
    EXPECT_EQ(firstTabStop, Item(KIdExit));
    EXPECT_EQ(GetFocus(), Item(KIdForces));
}

TEST_F(DialogManagerTest, TabAndShiftTabWalkTheTabStopsInTemplateOrder) {
    Open();
    const int forward[] = {KIdCancel, KIdSpeed, KIdMicro, KIdForces, KIdStrength, KIdExit};
    for (int id : forward) {
        Key(VK_TAB);
        EXPECT_EQ(GetFocus(), Item(id)) << "Tab to " << id;
    }
    const int backward[] = {KIdStrength, KIdForces, KIdMicro, KIdSpeed, KIdCancel, KIdExit};
    for (int id : backward) {
        ShiftTab();
        EXPECT_EQ(GetFocus(), Item(id)) << "Shift+Tab to " << id;
    }
    EXPECT_TRUE(notifications.empty());
}

TEST_F(DialogManagerTest, TabSkipsDisabledAndHiddenControls) {
    Open();
    EnableWindow(Item(KIdCancel), FALSE);
    ShowWindow(Item(KIdMicro), SW_HIDE);
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Item(KIdSpeed));
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Item(KIdForces));
}

TEST_F(DialogManagerTest, ArrowsMoveBetweenCheckBoxesOfAGroupButNotOutOfTrackbars) {
    Open();
    SetFocus(Item(KIdMicro));
    Key(VK_DOWN);
    EXPECT_EQ(GetFocus(), Item(KIdForces)); // skips the "Anzeige" frame
    Key(VK_UP);
    EXPECT_EQ(GetFocus(), Item(KIdMicro));
    SetFocus(Item(KIdSpeed));
    Key(VK_DOWN); // the trackbar takes its arrows
    EXPECT_EQ(GetFocus(), Item(KIdSpeed));
}

// Only keyboard messages make the dialog manager ask a control what it wants: a paint, a
// timer or the mouse goes to the control without a WM_GETDLGCODE.
TEST_F(DialogManagerTest, OnlyKeyboardMessagesAskTheControlForItsDialogCode) {
    Open();
    HWND control = Child(dialog, 5, 5, 40, 20, 7, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    const auto asked = [&] {
        int count = 0;
        for (const LoggedMessage& m : Messages(WM_GETDLGCODE))
            count += m.hwnd == control ? 1 : 0;
        return count;
    };
    for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_PAINT, WM_TIMER}) {
        ClearLog();
        MSG msg = {};
        msg.hwnd = control;
        msg.message = message;
        EXPECT_TRUE(IsDialogMessage(dialog, &msg));
        EXPECT_EQ(asked(), 0) << "message " << message;
        const std::vector<UINT> got = MessagesTo(control);
        EXPECT_TRUE(!got.empty() && got.front() == message) << "message " << message;
    }
    ClearLog();
    MSG key = {};
    key.hwnd = control;
    key.message = WM_KEYDOWN;
    key.wParam = 'A';
    IsDialogMessage(dialog, &key);
    EXPECT_EQ(asked(), 1);
}

TEST_F(DialogManagerTest, EnterAndEscapeSendTheirCommands) {
    endOnOkCancel = false;
    Open();
    struct KeyCase {
        int focusId, key, expectedId;
    };
    const KeyCase cases[] = {
        {KIdSpeed, VK_RETURN, KIdExit},    // the default button
        {KIdMicro, VK_RETURN, KIdExit},    // a check box does not take Enter
        {KIdCancel, VK_RETURN, KIdCancel}, // a focused push button is the default
        {KIdSpeed, VK_ESCAPE, IDCANCEL},   {KIdExit, VK_ESCAPE, IDCANCEL},
    };
    for (const KeyCase& c : cases) {
        notifications.clear();
        SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(c.focusId)), TRUE);
        Key(c.key);
        const auto commands = Commands();
        ASSERT_EQ(commands.size(), 1u) << c.focusId << " key " << c.key;
        EXPECT_EQ(commands[0].idOrPos, c.expectedId);
        EXPECT_EQ(commands[0].code, static_cast<int>(BN_CLICKED));
        EXPECT_EQ(commands[0].control, Item(c.expectedId));
    }
    // A disabled default button takes no Enter.
    notifications.clear();
    SetFocus(Item(KIdSpeed));
    EnableWindow(Item(KIdExit), FALSE);
    Key(VK_RETURN);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogManagerTest, AFocusedPushButtonDrawsAsTheDefaultWhileItHasTheFocus) {
    Open();
    EXPECT_TRUE(IsDefaultLook(KIdExit));
    EXPECT_FALSE(IsDefaultLook(KIdCancel));
    Key(VK_TAB); // to "Cancel"
    EXPECT_FALSE(IsDefaultLook(KIdExit));
    EXPECT_TRUE(IsDefaultLook(KIdCancel));
    Key(VK_TAB); // to the speed slider: the default id's button again
    EXPECT_TRUE(IsDefaultLook(KIdExit));
    EXPECT_FALSE(IsDefaultLook(KIdCancel));
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(KIdExit, DC_HASDEFID));
    SendMessage(dialog, DM_SETDEFID, KIdCancel, 0);
    EXPECT_TRUE(IsDefaultLook(KIdCancel));
    EXPECT_FALSE(IsDefaultLook(KIdExit));
}

// The look follows the focus however it moves: a button pressed with the mouse (and left
// before the release, so nothing is clicked) draws as the default, and a click on a check box
// gives the look back to the default id's button, the one that Enter presses.
TEST_F(DialogManagerTest, TheDefaultLookFollowsAFocusGivenByTheMouse) {
    Open();
    const POINT cancel = InDialog(Item(KIdCancel), 3, 3);
    Press(cancel.x, cancel.y);
    Move(-50, -50);
    Release(-50, -50);
    ASSERT_EQ(GetFocus(), Item(KIdCancel));
    EXPECT_TRUE(IsDefaultLook(KIdCancel));
    EXPECT_FALSE(IsDefaultLook(KIdExit));
    ClickControl(Item(KIdMicro), 3, 3);
    ASSERT_EQ(GetFocus(), Item(KIdMicro));
    EXPECT_TRUE(IsDefaultLook(KIdExit));
    EXPECT_FALSE(IsDefaultLook(KIdCancel));
    EXPECT_TRUE(Commands().size() == 1 && Commands()[0].idOrPos == KIdMicro);
}

class ModalLoopTest : public DialogManagerTest {
protected:
    // Runs the test dialog modally; `script` runs inside WM_INITDIALOG to schedule input.
    INT_PTR RunModal(const std::function<void(HWND)>& script) {
        active = this;
        onInit = [&](HWND hwnd) {
            dialog = hwnd;
            script(hwnd);
            return TRUE;
        };
        const DialogTemplate t = TestTemplate();
        return DialogBoxIndirectParam(nullptr, &t, nullptr, RecordingProc, 0);
    }
    enum class Ending { Key, CloseBox, ClickExit };
    // Schedules the input that should end the dialog, 5 ms after it opens.
    void Schedule(Ending ending, int virtualKey, HWND hwnd) {
        InputEvent e;
        e.window = hwnd;
        if (ending == Ending::Key) {
            e.kind = InputKind::KeyDown;
            e.virtualKey = virtualKey;
        } else if (ending == Ending::CloseBox) {
            e.kind = InputKind::Close;
        } else {
            RECT r{};
            GetWindowRect(GetDlgItem(hwnd, KIdExit), &r);
            POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ScreenToClient(hwnd, &p);
            Mouse(InputKind::ButtonDown, hwnd, p.x, p.y, MouseButton::Left, 5);
            Mouse(InputKind::ButtonUp, hwnd, p.x, p.y, MouseButton::Left, 6);
            return;
        }
        source.At(clock.Now() + Ms(5), e);
    }
};

TEST_F(ModalLoopTest, ExitEnterEscapeAndTheCloseBoxEndTheDialogWithTheirResult) {
    struct Case {
        const char* what;
        Ending ending;
        int virtualKey;
        INT_PTR expected;
    };
    const Case cases[] = {
        {"Enter", Ending::Key, VK_RETURN, IDOK},
        {"Escape", Ending::Key, VK_ESCAPE, IDCANCEL},
        {"close box", Ending::CloseBox, 0, IDCANCEL},
        {"Exit clicked", Ending::ClickExit, 0, IDOK},
    };
    for (const Case& c : cases) {
        dialog = nullptr;
        const INT_PTR result = RunModal([&](HWND hwnd) { Schedule(c.ending, c.virtualKey, hwnd); });
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_FALSE(IsWindow(dialog)) << c.what << ": the dialog is destroyed";
        ResetWindowSystem();
    }
}

TEST_F(ModalLoopTest, EndDialogInsideInitDialogReturnsAtOnceAndTheLoopEndsWithoutInput) {
    EXPECT_EQ(RunModal([](HWND hwnd) { EndDialog(hwnd, 42); }), 42);
    // Nothing scheduled: the presenter ends the loop (WM_QUIT), which gives -1.
    EXPECT_EQ(RunModal([](HWND) {}), -1);
}

TEST_F(ModalLoopTest, ADialogDestroyedWhileRunningEndsTheLoopWithMinusOne) {
    // From inside WM_INITDIALOG: the dialog never runs.
    EXPECT_EQ(RunModal([](HWND hwnd) { DestroyWindow(hwnd); }), -1);
    // From a timer while the loop runs.
    EXPECT_EQ(RunModal([](HWND hwnd) {
                  SetTimer(hwnd, 7, 10, [](HWND h, UINT, UINT_PTR, DWORD) { DestroyWindow(h); });
              }),
              -1);
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(DialogManagerTest, TheDialogPassesItsFocusOnToTheControlThatHadItLast) {
    Open();
    Key(VK_TAB);
    Key(VK_TAB); // the speed slider
    SetFocus(nullptr);
    SetFocus(dialog);
    EXPECT_EQ(GetFocus(), Item(KIdSpeed));
    // A modeless dialog that ends is hidden, not destroyed.
    EXPECT_TRUE(EndDialog(dialog, 5));
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(IsWindowVisible(dialog));
}

} // namespace
