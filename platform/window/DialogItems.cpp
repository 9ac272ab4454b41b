// Dialog items addressed by id.
#include "platform/window/Dialog.h"

#include "platform/window/Message.h"
#include "platform/window/Window.h"

// Null text is passed on as an empty string, which clears the item's text.
BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? SetWindowText(item, text != nullptr ? text : "") : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, char* buffer, int bufferSize) {
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) {
        // A missing item still leaves a terminated empty string, so the caller can read the buffer
        // without checking the result.
        if (buffer != nullptr && bufferSize > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(item, buffer, bufferSize));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr)
        return FALSE;
    // TRUE says only that the item exists; the button's own answer is dropped.
    SendMessage(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? static_cast<UINT>(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

// A missing item gives 0, which a caller cannot tell from a control that answered 0.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? SendMessage(item, message, wParam, lParam) : 0;
}
