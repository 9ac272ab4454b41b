// Registration of the dialog class and the standard controls.
#include "platform/window/Button.h"
#include "platform/window/Dialog.h"
#include "platform/window/DialogControlState.h"
#include "platform/window/Static.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/Trackbar.h"
#include "platform/window/Window.h"

namespace {

BOOL RegisterDialogClass() {
    WNDCLASS wc;
    wc.lpfnWndProc = DefDlgProc;
    // The extra bytes hold the DWLP_ slots, including the dialog procedure and the message result
    // that DefDlgProc reads.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kDialogClassName;
    return RegisterStandardClass(wc);
}

} // namespace

BOOL RegisterDialogClasses() {
    // Each registration is stored before the results are combined, so a failure of one class does
    // not stop the others from being registered.
    const BOOL dialog = RegisterDialogClass();
    const BOOL button = RegisterButtonClass();
    const BOOL label = RegisterStaticClass();
    const BOOL trackbar = RegisterTrackbarClass();
    return dialog && button && label && trackbar ? TRUE : FALSE;
}
