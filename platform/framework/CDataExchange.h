// Data exchange between a dialog's members and its controls, run by CWnd::UpdateData.
//
// m_bSaveAndValidate TRUE copies from the controls into the members, FALSE the other way.
// A control id that the window does not have makes the exchange a no-op for that member and
// marks the whole exchange failed, so UpdateData returns FALSE instead of reading garbage.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/window/WindowTypes.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(dialog) {}

    const BOOL m_bSaveAndValidate;
    CWnd* const m_pDlgWnd;

    // The control's handle, or null (and the exchange marked failed) when there is none.
    HWND PrepareCtrl(int id);
    void Fail() { failed = true; }
    bool Failed() const { return failed; }

private:
    bool failed = false;
};

// Binds control `id` to `control` by subclassing it, once: later exchanges leave a bound
// control as it is. Fails when the control is missing or already owned by another object.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// A check box's state (BM_GETCHECK / BM_SETCHECK) and an int member. Writing: 2 shows the
// indeterminate state, any other non-zero value checks the box. Reading gives BST_UNCHECKED
// 0, BST_CHECKED 1 or BST_INDETERMINATE 2.
void DDX_Check(CDataExchange* pDX, int id, int& value);
