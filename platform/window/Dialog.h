// Dialogs: windows made from a template, run modally or modelessly, with the dialog manager's
// keyboard interface.
//
// Creation (CreateDialogIndirectParam): the dialog font is made (DS_SETFONT: the template's
// face and size; otherwise "MS Shell Dlg" 8 pt) and measured for the base units; the dialog
// window of class "#32770" (procedure DefDlgProc) gets a client area of the template's size
// converted to pixels; a top-level dialog has no frame, so its window is its client area. The
// dialog procedure is installed before WM_NCCREATE, so it sees every message. Then, in order:
// WM_SETFONT to the dialog; each control created in template order at its converted
// position and given WM_SETFONT; WM_INITDIALOG (wParam = the first tab stop, lParam = the init
// parameter). When the procedure returns TRUE the focus goes to that first tab stop. Last, a
// template with WS_VISIBLE is shown. A control of an unknown class fails the whole dialog
// (the window is destroyed, the result is null).
//
// The dialog procedure returns TRUE for a message it handled, FALSE to leave it to the
// dialog manager. For most messages a handled message's result is DWLP_MSGRESULT; for
// WM_INITDIALOG, WM_CTLCOLOR*, WM_QUERYDRAGICON the procedure's return value is the result.
//
// Defaults of DefDlgProc: WM_CLOSE sends WM_COMMAND IDCANCEL (so the close box cancels);
// DM_GETDEFID / DM_SETDEFID keep the default id (at first the first BS_DEFPUSHBUTTON's id,
// else IDOK); WM_NEXTDLGCTL moves the focus; WM_SETFOCUS passes the focus on to the control
// that last had it (else the first tab stop); WM_GETFONT gives the dialog font;
// WM_CTLCOLOR* give the button-face brush with button-text colour. Everything else goes to
// DefWindowProc. WM_COMMAND does nothing by default: the dialog procedure ends the dialog.
//
// Keyboard (IsDialogMessage), unless the focus control asks for the key by WM_GETDLGCODE:
// Tab / Shift+Tab move over the visible, enabled WS_TABSTOP controls in template order,
// wrapping; arrows move within a group (WS_GROUP starts one); Enter sends WM_COMMAND with the
// focused push button's id, else the default id (nothing when that control is disabled);
// Escape sends WM_COMMAND IDCANCEL. WM_COMMAND is MAKEWPARAM(id, BN_CLICKED) with the control's
// window (or null) in lParam. A push button that takes the focus this way draws as the default
// button while it has it.
#pragma once

#include "platform/window/DialogTemplate.h"
#include "platform/window/WindowTypes.h"

#include <cstdint>

using INT_PTR = std::intptr_t;
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr char kDialogClassName[] = "#32770";

// Registers "#32770", "Button", "Static" and "msctls_trackbar32". Calling it again is
// harmless; dialog creation calls it itself.
BOOL RegisterDialogClasses();
// The name a Windows program calls for its common controls.
inline void InitCommonControls() {
    RegisterDialogClasses();
}

// The size in pixels that a dialog made from the template now would have (its font measured
// at the screen's present resolution); {0, 0} for a null template.
SIZE DialogTemplatePixelSize(const DialogTemplate* dialogTemplate);

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate,
                               HWND parent, DLGPROC dialogProc, LPARAM initParam);
// A registered template (DialogTemplate.h); null when the id is unknown.
HWND CreateDialogParam(HINSTANCE instance, int templateId, HWND parent, DLGPROC dialogProc,
                       LPARAM initParam);

// Modal: creates the dialog, disables the parent, runs the modal loop until EndDialog,
// enables the parent again, makes the parent's top-level window active when the dialog was
// (so that the keys go back where they came from), destroys the dialog and returns
// EndDialog's result. -1 when the
// dialog cannot be created, or when the loop ends without EndDialog (WM_QUIT, which is posted
// again for the outer loop; or the dialog window destroyed).
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate,
                               HWND parent, DLGPROC dialogProc, LPARAM initParam);
INT_PTR DialogBoxParam(HINSTANCE instance, int templateId, HWND parent, DLGPROC dialogProc,
                       LPARAM initParam);
// The loop of DialogBoxIndirectParam for a dialog created by CreateDialogIndirectParam:
// GetMessage, IsDialogMessage, else TranslateMessage and DispatchMessage, until EndDialog.
// Returns the result (-1 as above); does not destroy the dialog.
INT_PTR RunDialogModalLoop(HWND dialog);

// A hook that the modal loop asks first for every message it takes from the queue, before
// IsDialogMessage (what a message filter for dialog boxes does): TRUE means the hook handled
// the message and the loop drops it. One per dialog; a null filter removes it. FALSE for a
// window that is not a dialog.
using DialogMessageFilter = BOOL (*)(HWND dialog, MSG* msg, void* context);
BOOL SetDialogMessageFilter(HWND dialog, DialogMessageFilter filter, void* context);

// Marks the dialog ended with `result`; the modal loop returns after the current message.
// A modeless dialog is hidden. FALSE for a window that is not a dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE when the message was for the dialog or one of its controls and has been handled
// (dispatched, or turned into navigation / a command). FALSE leaves it to the caller.
BOOL IsDialogMessage(HWND dialog, MSG* msg);

// Navigation among the dialog's direct children in template order. Null control: from the
// start. Both skip hidden and disabled controls; null when there is none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Items by id (GetDlgItem is in Window.h). FALSE / 0 when the id is unknown.
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
UINT GetDlgItemText(HWND dialog, int id, char* buffer, int bufferSize);
BOOL CheckDlgButton(HWND dialog, int id, UINT check); // BM_SETCHECK
UINT IsDlgButtonChecked(HWND dialog, int id);         // BM_GETCHECK
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
