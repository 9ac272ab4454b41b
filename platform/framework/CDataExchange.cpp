/*
 * Copies values between a dialog's controls and its members, one call per member, with the
 * direction and the failure flag shared through the CDataExchange object.
 */
#include "platform/framework/CDataExchange.h"

#include "platform/framework/CWnd.h"
#include "platform/window/Message.h"
#include "platform/window/Window.h"

HWND CDataExchange::PrepareCtrl(int id) {
    const HWND control = m_pDlgWnd != nullptr ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    // The flag is set here and never cleared, so one missing control fails the exchange even if
    // later lookups succeed.
    if (control == nullptr)
        failed = true;
    return control;
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    // A bound control returns before the lookup, so repeating the exchange cannot fail on it.
    if (pDX == nullptr || control.m_hWnd != nullptr)
        return;
    const HWND handle = pDX->PrepareCtrl(id);
    if (handle != nullptr && !control.SubclassWindow(handle))
        pDX->Fail(); // owned by another object already
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    if (pDX == nullptr)
        return;
    const HWND box = pDX->PrepareCtrl(id);
    // A missing box leaves value unchanged in both directions.
    if (box == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(box, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(box, BM_SETCHECK,
                      value == static_cast<int>(BST_INDETERMINATE) ? BST_INDETERMINATE
                      : value != 0                                 ? BST_CHECKED
                                                                   : BST_UNCHECKED,
                      0);
}
