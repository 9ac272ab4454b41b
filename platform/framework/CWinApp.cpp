/*
 * Registers the one application object and runs it: AfxWinMain needs that object constructed
 * beforehand, then calls InitInstance, and Run pumps messages until GetMessage returns zero.
 */
#include "platform/framework/CWinApp.h"

#include "platform/window/Message.h"

#include <cstdio>

namespace {
CWinApp* theApp = nullptr;
}

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
    if (theApp != nullptr) {
        std::fputs("framework: a second application object was ignored\n", stderr);
        return;
    }
    theApp = this;
}

CWinApp::~CWinApp() {
    // An ignored second object must not clear the pointer to the first.
    if (theApp == this)
        theApp = nullptr;
}

CWinApp* AfxGetApp() {
    return theApp;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    MSG msg;
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    ExitInstance();
    // The exit code is WM_QUIT's wParam; the result of ExitInstance is dropped here.
    return static_cast<int>(msg.message == WM_QUIT ? msg.wParam : 0);
}

int CWinApp::ExitInstance() {
    return 0;
}

BOOL CWinApp::Enable3dControlsStatic() {
    return TRUE;
}

void CWinApp::OnHelp() {}

int AfxWinMain() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        std::fputs("framework: no application object\n", stderr);
        return -1;
    }
    // When InitInstance fails the loop is skipped, and ExitInstance supplies the exit code
    // instead.
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}
