// Fixture for dialogs and the standard controls: a test template with every control kind,
// a dialog procedure that records commands and trackbar notifications (and asks the
// trackbar for its position while it notifies), and input helpers that run the messages
// through IsDialogMessage the way the modal loop does.
#pragma once

#include "platform/window/Dialog.h"
#include "platform/window/DialogUnits.h"
#include "platform/window/Trackbar.h"
#include "tests/platform/window/WindowTestSupport.h"

#include <functional>
#include <vector>

// Control ids of the test template.
enum TestControlId : int {
    KIdExit = IDOK,
    KIdCancel = IDCANCEL,
    KIdGroup = 1011,
    KIdSpeed = 1010,
    KIdMicro = 1048,
    KIdForces = 1049,
    KIdStrength = 1050,
};

// Ten controls in the arrangement of the stepper dialog plus a "Cancel" push button:
// tab stops in order Exit, Cancel, speed slider, "Mikroschritte", "Kräfte", strength slider.
DialogTemplate TestTemplate();

struct Notification {
    UINT message;   // WM_COMMAND or WM_HSCROLL
    int code;       // BN_CLICKED / TB_ code
    int idOrPos;    // WM_COMMAND: the id; WM_HSCROLL: HIWORD(wParam)
    HWND control;   // lParam
    int queriedPos; // asked during the notification: WM_HSCROLL TBM_GETPOS,
                    // WM_COMMAND BM_GETCHECK
};

class DialogTest : public WindowTest {
protected:
    void TearDown() override;

    // Modeless dialog from the template; fails the test when it cannot be made.
    HWND Open(const DialogTemplate& dialogTemplate = TestTemplate());
    HWND Item(int id) const { return GetDlgItem(dialog, id); }

    // Input, delivered now and handled through IsDialogMessage.
    void Key(int virtualKey, bool release = true);
    void KeyUp(int virtualKey);
    void Press(int x, int y); // dialog client coordinates
    void Release(int x, int y);
    void Move(int x, int y);
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    // A control's client point in dialog coordinates.
    POINT InDialog(HWND control, int x, int y) const;
    void ClickControl(HWND control, int x, int y) {
        const POINT p = InDialog(control, x, y);
        Click(p.x, p.y);
    }
    void DrainDialog();
    std::vector<Notification> Scrolls() const;
    std::vector<Notification> Commands() const;

public:
    HWND dialog = nullptr;
    std::vector<Notification> notifications;
    // Runs inside WM_INITDIALOG (the dialog's window as argument); its result is the
    // procedure's answer (TRUE: focus to the first tab stop).
    std::function<INT_PTR(HWND)> onInit;
    bool endOnOkCancel = true;
    static INT_PTR RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static DialogTest* active;
};
