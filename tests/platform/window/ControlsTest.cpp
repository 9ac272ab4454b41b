// Push buttons, check boxes, group boxes and statics: mouse, Space, messages, disabled state.
#include "tests/platform/window/DialogTestSupport.h"

#include "platform/window/Button.h"

namespace {

// Works the dialog's buttons, check boxes and labels by mouse, keyboard and message, then checks
// their state, the focus, the capture and the notifications the parent recorded. The fixture
// clears endOnOkCancel before Open, so a test can press Cancel and go on using the dialog.
// Recorded notifications pile up during a test, so loops over several controls clear them at the
// start of each round.
class ControlsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        endOnOkCancel = false;
        Open();
    }
    UINT Checked(int id) const { return IsDlgButtonChecked(dialog, id); }
    // A point on the check box's text: a click anywhere in the control counts.
    void ClickItem(int id) { ClickControl(Item(id), 20, 5); }
    std::vector<int> ClickedIds() const {
        std::vector<int> ids;
        // Each command is checked on the way: it must be a BN_CLICKED that names the control its
        // id belongs to. A wrong one fails the test, yet its id is still returned.
        for (const Notification& n : Commands()) {
            EXPECT_EQ(n.code, static_cast<int>(BN_CLICKED));
            EXPECT_EQ(n.control, Item(n.idOrPos));
            ids.push_back(n.idOrPos);
        }
        return ids;
    }
};

TEST_F(ControlsTest, CheckBoxesToggleByClickAndSpaceAndNotifyTheParent) {
    for (int id : {KIdMicro, KIdForces}) {
        notifications.clear();
        ASSERT_EQ(Checked(id), BST_UNCHECKED);
        ClickItem(id);
        EXPECT_EQ(Checked(id), BST_CHECKED) << id;
        EXPECT_EQ(GetFocus(), Item(id)) << "a click takes the focus";
        Key(VK_SPACE);
        EXPECT_EQ(Checked(id), BST_UNCHECKED) << id;
        Key(VK_SPACE);
        EXPECT_EQ(Checked(id), BST_CHECKED) << id;
        // One click and two Spaces make three notifications. The parentheses matter: vector(3, id)
        // is three copies of id, while braces would make a list of two numbers.
        EXPECT_EQ(ClickedIds(), std::vector<int>(3, id));
        // The parent that asks during the notification sees the new state.
        const auto commands = Commands();
        ASSERT_EQ(commands.size(), 3u);
        EXPECT_EQ(commands[0].queriedPos, static_cast<int>(BST_CHECKED));
        EXPECT_EQ(commands[1].queriedPos, static_cast<int>(BST_UNCHECKED));
    }
}

TEST_F(ControlsTest, APressCancelledByLeavingTheButtonDoesNotClick) {
    HWND box = Item(KIdMicro);
    const POINT inside = InDialog(box, 20, 5);
    const POINT outside = InDialog(box, 20, 40);
    Press(inside.x, inside.y);
    EXPECT_NE(SendMessage(box, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // The button is still held, but the box no longer looks pushed once the pointer has left it,
    // so the release out there must not toggle it.
    Move(outside.x, outside.y);
    EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    Release(outside.x, outside.y);
    EXPECT_EQ(Checked(KIdMicro), BST_UNCHECKED);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(GetCapture(), nullptr);

    // Space pressed, then the focus moves away before the release: no click either.
    Key(VK_SPACE, false);
    // Tab moves the focus while Space is still down, so the release reaches a control that never
    // saw the press. Neither of the two may report a click.
    Key(VK_TAB);
    KeyUp(VK_SPACE);
    EXPECT_EQ(Checked(KIdMicro), BST_UNCHECKED);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ControlsTest, SetCheckChangesTheStateSilentlyAndClickNotifies) {
    EXPECT_TRUE(CheckDlgButton(dialog, KIdForces, BST_CHECKED));
    EXPECT_EQ(Checked(KIdForces), BST_CHECKED);
    SendDlgItemMessage(dialog, KIdForces, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(Checked(KIdForces), BST_CHECKED) << "a two-state box has no third state";
    CheckDlgButton(dialog, KIdForces, BST_UNCHECKED);
    EXPECT_TRUE(Commands().empty());
    // Unlike the calls that set the state, BM_CLICK acts as a user's click does: it toggles the
    // box and notifies the parent.
    SendDlgItemMessage(dialog, KIdForces, BM_CLICK, 0, 0);
    EXPECT_EQ(Checked(KIdForces), BST_CHECKED);
    EXPECT_EQ(ClickedIds(), std::vector<int>{KIdForces});
    // Push buttons and group boxes have no check state.
    CheckDlgButton(dialog, KIdExit, BST_CHECKED);
    EXPECT_EQ(Checked(KIdExit), BST_UNCHECKED);
}

TEST_F(ControlsTest, PushButtonsClickByMouseAndSpace) {
    ClickControl(Item(KIdCancel), 10, 5);
    EXPECT_EQ(GetFocus(), Item(KIdCancel));
    // Space goes to the focused control, which is Cancel after the click, so Cancel appears twice
    // in the list.
    Key(VK_SPACE);
    ClickControl(Item(KIdExit), 10, 5);
    EXPECT_EQ(ClickedIds(), (std::vector<int>{KIdCancel, KIdCancel, KIdExit}));
}

TEST_F(ControlsTest, DisabledControlsIgnoreInput) {
    for (int id : {KIdMicro, KIdExit}) {
        notifications.clear();
        // The control gets the focus before it is disabled, so the test covers one that is
        // switched off while focused.
        SetFocus(Item(id));
        EnableWindow(Item(id), FALSE);
        ClickItem(id);
        Key(VK_SPACE);
        SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0);
        // Even a Space sent straight to it is ignored.
        SendDlgItemMessage(dialog, id, WM_KEYDOWN, VK_SPACE, 0);
        SendDlgItemMessage(dialog, id, WM_KEYUP, VK_SPACE, 0);
        // A push button has no check state, so for Exit the proof is the empty command list below.
        EXPECT_EQ(Checked(id), BST_UNCHECKED) << id;
        EXPECT_TRUE(Commands().empty()) << id;
        EnableWindow(Item(id), TRUE);
        // The same click now works, which shows that the silence before came from the disabled
        // state and not from a missed point.
        ClickItem(id);
        EXPECT_EQ(ClickedIds(), std::vector<int>{id}) << "enabled again, " << id;
    }
}

TEST_F(ControlsTest, FramesAndLabelsTakeNoFocusAndLetClicksThrough) {
    HWND label = nullptr;
    for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        if (GetWindowTextString(c) == "Geschwindigkeit")
            label = c;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    EXPECT_EQ(SendDlgItemMessage(dialog, KIdGroup, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    // HTTRANSPARENT passes the mouse on to the window beneath, so a label lying over another
    // control does not swallow its clicks.
    EXPECT_EQ(SendMessage(label, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    HWND focus = GetFocus();
    ClickControl(Item(KIdGroup), 30, 10);
    ClickControl(label, 40, 3); // right of the "Mikroschritte" box, which overlaps the label
    EXPECT_EQ(GetFocus(), focus);
    EXPECT_TRUE(notifications.empty());
}

} // namespace
