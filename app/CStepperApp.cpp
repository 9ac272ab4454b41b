#include "app/CStepperApp.h"

#include "app/CStepperDlg.h"

BEGIN_MESSAGE_MAP(CStepperApp, CWinApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

BOOL CStepperApp::InitInstance() {
    Enable3dControlsStatic();
    CStepperDlg dlg;
    dlg.keys.startLoad = startLoad;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog is gone with this scope; nothing must point at it afterwards.
    m_pMainWnd = nullptr;
    return FALSE;
}
