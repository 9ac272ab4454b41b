// CWinApp: the one application object of the process, and the entry function main calls.
//
// The program defines one global object of a class derived from CWinApp; its constructor
// registers it (a second one is refused and reported on stderr; the first stays). main calls
// AfxWinMain, which calls InitInstance: FALSE ends the program at once with ExitInstance's
// code (a dialog-based program runs its dialog inside InitInstance); TRUE runs the message
// loop (Run) until WM_QUIT. The application's command map gets the commands that no window
// handles; ID_HELP may be routed to OnHelp there.
#pragma once

#include "platform/framework/CCmdTarget.h"

class CWnd;

// The framework's Help command.
inline constexpr UINT ID_HELP = 0xE146;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // The main window; the program's dialog while it runs.
    CWnd* m_pMainWnd = nullptr;
    const char* m_pszAppName = nullptr;

    virtual BOOL InitInstance();
    // The message loop: GetMessage / TranslateMessage / DispatchMessage until WM_QUIT; then
    // ExitInstance.
    virtual int Run();
    // The process's exit code; 0 here.
    virtual int ExitInstance();

    // The controls of this framework always have the three-dimensional look; kept so that a
    // program can ask for it as it always did. Returns TRUE.
    BOOL Enable3dControlsStatic();

    // The Help command. This program has no help file; it does nothing.
    void OnHelp();

protected:
    DECLARE_MESSAGE_MAP()
};

// The registered application object, or null.
CWinApp* AfxGetApp();

// The program's entry: InitInstance, then Run or ExitInstance. -1 without an application.
int AfxWinMain();
