#include "platform/framework/CDialog.h"

#include "platform/window/Dialog.h"
#include "platform/window/DialogTemplate.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()
// clang-format on

INT_PTR CDialog::DoModal() {
    if (m_hWnd != nullptr || FindDialogTemplate(static_cast<int>(templateId)) == nullptr)
        return -1;
    const HWND parent = parentWnd != nullptr ? parentWnd->m_hWnd : nullptr;
    return ::DialogBoxParam(nullptr, static_cast<int>(templateId), parent, &DialogProc,
                            reinterpret_cast<LPARAM>(this));
}

// Only WM_INITDIALOG is ours here: from then on the window is subclassed and every other
// message reaches the map before the dialog manager passes it to this procedure.
INT_PTR CDialog::DialogProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    if (dialog == nullptr || !dialog->SubclassWindow(hwnd))
        return TRUE;
    ::SetDialogMessageFilter(hwnd, &FilterMessage, dialog);
    return dialog->OnInitDialog();
}

BOOL CDialog::FilterMessage(HWND, MSG* msg, void* context) {
    return static_cast<CDialog*>(context)->PreTranslateMessage(msg);
}

BOOL CDialog::PreTranslateMessage(MSG*) {
    return FALSE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

// Ends the dialog even when an exchange failed: a missing control must not trap the user.
void CDialog::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
    ::EndDialog(m_hWnd, result);
}
