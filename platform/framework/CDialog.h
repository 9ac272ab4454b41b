// CDialog: a dialog made from a registered template (DialogTemplate.h) and run modally.
//
// DoModal asks the dialog manager to create dialog `templateId` with this object's dialog
// procedure; when WM_INITDIALOG arrives the object subclasses the new window (so the
// dialog's message map sees every later message, and what it does not handle goes to the
// dialog manager) and calls OnInitDialog. DoModal returns the result given to EndDialog
// (IDOK, IDCANCEL, ...), or -1 when the template is unknown or the dialog cannot be made.
// The window is gone when DoModal returns; the object can run again.
//
// Enter and the default button send IDOK, Escape and the close box IDCANCEL: the map routes
// them to the virtual OnOK and OnCancel.
#pragma once

#include "platform/framework/CWnd.h"
#include "platform/window/Dialog.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT dialogTemplateId, CWnd* parent = nullptr)
        : templateId(dialogTemplateId), parentWnd(parent) {}

    virtual INT_PTR DoModal();
    // Base: UpdateData(FALSE), then TRUE (the dialog manager focuses the first tab stop).
    virtual BOOL OnInitDialog();
    void EndDialog(int result);

    UINT GetTemplateId() const { return templateId; }

    // Sees every message of the modal loop first, before the dialog manager and the controls
    // (keyboard shortcuts of the whole dialog). TRUE: handled, the message goes no further.
    // Base: FALSE.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    // Base: UpdateData(TRUE), then EndDialog(IDOK).
    virtual void OnOK();
    // Base: EndDialog(IDCANCEL).
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static BOOL FilterMessage(HWND hwnd, MSG* msg, void* context);

    UINT templateId;
    CWnd* parentWnd;
};
