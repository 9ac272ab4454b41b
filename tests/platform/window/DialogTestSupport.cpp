/*
 * Opens the test dialog, feeds it scripted input and keeps what its controls report. The static
 * active pointer links the plain dialog procedure to the running fixture, so it has to be set
 * before a dialog is created. Key, KeyUp, Press, Release and Move put events into the scripted
 * source and drain the queue before they return, so a test can check notifications right
 * afterwards. Commands and Scrolls are filtered copies of that one list, in order of arrival.
 */
#include "tests/platform/window/DialogTestSupport.h"

DialogTest* DialogTest::active = nullptr;

DialogTemplate TestTemplate() {
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    constexpr DWORD kSlider = kChild | WS_TABSTOP | TBS_HORZ | TBS_BOTH | TBS_NOTICKS;
    DialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 354;
    t.cy = 140;
    t.caption = "Test";
    // The order of the items is the Tab order. WS_GROUP on the two right-aligned labels bounds the
    // arrow keys: "Mikroschritte" and "Kräfte" both lie between them, so they form one group.
    t.items = {
        {"Exit", KIdExit, "Button", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 297, 117, 50, 16},
        {"Cancel", KIdCancel, "Button", kChild | BS_PUSHBUTTON | WS_TABSTOP, 240, 117, 50, 16},
        {"Graphik", KIdGroup, "Button", kChild | BS_GROUPBOX, 7, 3, 340, 20},
        {"Allgemein", -1, "Button", kChild | BS_GROUPBOX, 7, 28, 340, 62},
        {"Geschwindigkeit", -1, "Static", kChild | SS_RIGHT | WS_GROUP, 78, 41, 65, 8},
        {"", KIdSpeed, TRACKBAR_CLASS, kSlider, 151, 36, 189, 15},
        {"Mikroschritte", KIdMicro, "Button", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 16, 40, 68,
         10},
        {"Anzeige", -1, "Button", kChild | BS_GROUPBOX, 7, 93, 220, 40},
        {"Kräfte", KIdForces, "Button", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 16, 107, 35, 10},
        {"Magnetstärke", -1, "Static", kChild | SS_RIGHT | WS_GROUP, 78, 57, 65, 8},
        {"Slider2", KIdStrength, TRACKBAR_CLASS, kSlider, 151, 53, 189, 15},
    };
    return t;
}

INT_PTR DialogTest::RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogTest* t = active;
    // Without an active fixture there is nowhere to record, so messages that arrive after TearDown
    // has cleared the pointer are left unhandled.
    if (t == nullptr)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        return t->onInit ? t->onInit(hwnd) : TRUE;
    case WM_COMMAND: {
        // LOWORD keeps 16 bits, so a control with id -1 would be recorded as 65535.
        const int id = LOWORD(wParam);
        HWND control = reinterpret_cast<HWND>(lParam);
        const LRESULT check = control != nullptr ? SendMessage(control, BM_GETCHECK, 0, 0) : 0;
        t->notifications.push_back({message, HIWORD(wParam), id, control, static_cast<int>(check)});
        // The notification is stored before the dialog ends, so the command that closes it can
        // still be checked.
        if (t->endOnOkCancel && (id == IDOK || id == IDCANCEL))
            EndDialog(hwnd, id);
        return TRUE;
    }
    case WM_HSCROLL: {
        HWND control = reinterpret_cast<HWND>(lParam);
        t->notifications.push_back({message, LOWORD(wParam), HIWORD(wParam), control,
                                    static_cast<int>(SendMessage(control, TBM_GETPOS, 0, 0))});
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void DialogTest::TearDown() {
    active = nullptr;
    WindowTest::TearDown();
}

HWND DialogTest::Open(const DialogTemplate& dialogTemplate) {
    active = this;
    dialog = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, RecordingProc, 0);
    EXPECT_NE(dialog, nullptr);
    DrainDialog();
    // Notifications from start-up are dropped, so tests count only what their own input causes.
    notifications.clear();
    return dialog;
}

void DialogTest::DrainDialog() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessage returns WM_QUIT like any other message, so the loop has to stop on it
        // itself.
        if (msg.message == WM_QUIT)
            break;
        // IsDialogMessage has already dispatched what it accepts; dispatching that again would
        // deliver it twice.
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

// With release false the key stays down for later keys, as Shift must for Shift+Tab, until KeyUp
// is called.
void DialogTest::Key(int virtualKey, bool release) {
    InputEvent e;
    e.kind = InputKind::KeyDown;
    e.virtualKey = virtualKey;
    source.At(clock.Now(), e);
    if (release) {
        e.kind = InputKind::KeyUp;
        source.At(clock.Now(), e);
    }
    DrainDialog();
}

void DialogTest::KeyUp(int virtualKey) {
    InputEvent e;
    e.kind = InputKind::KeyUp;
    e.virtualKey = virtualKey;
    source.At(clock.Now(), e);
    DrainDialog();
}

void DialogTest::Press(int x, int y) {
    Mouse(InputKind::ButtonDown, dialog, x, y);
    DrainDialog();
}

void DialogTest::Release(int x, int y) {
    Mouse(InputKind::ButtonUp, dialog, x, y);
    DrainDialog();
}

void DialogTest::Move(int x, int y) {
    Mouse(InputKind::MouseMove, dialog, x, y);
    DrainDialog();
}

POINT DialogTest::InDialog(HWND control, int x, int y) const {
    POINT p{x, y};
    MapWindowPoints(control, dialog, &p, 1);
    return p;
}

std::vector<Notification> DialogTest::Scrolls() const {
    std::vector<Notification> out;
    for (const Notification& n : notifications)
        if (n.message == WM_HSCROLL)
            out.push_back(n);
    return out;
}

std::vector<Notification> DialogTest::Commands() const {
    std::vector<Notification> out;
    for (const Notification& n : notifications)
        if (n.message == WM_COMMAND)
            out.push_back(n);
    return out;
}
