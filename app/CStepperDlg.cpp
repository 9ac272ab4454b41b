#include "app/CStepperDlg.h"
#include "app/DrawingOutputs.h"

#include "app/RunStatistics.h"
#include "app/StepperIds.h"
#include "motor/MotorScene.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CScrollBar.h"
#include "platform/window/Message.h"
#include "platform/window/MessageBox.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/Window.h"

namespace {

constexpr int kSpeedMin = 3;
constexpr int kSpeedMax = 50;
constexpr int kSpeedStart = 10;
constexpr int kStrengthMin = 1;
constexpr int kStrengthMax = 5;

} // namespace

CStepperDlg::CStepperDlg(CWnd* pParent)
    : CDialog(IDD_STEPPER_DIALOG, pParent), showForces(FALSE),
      icon(LoadIcon(nullptr, IDR_MAINFRAME)), timerId(0) {
    motor.force = CVector2D(0, 0);
    motor.microSteps = FALSE;
}

void CStepperDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_STRENGTH_SLIDER, strengthSlider);
    DDX_Check(pDX, IDC_MICRO_STEPS, motor.microSteps);
    DDX_Check(pDX, IDC_SHOW_FORCES, showForces);
    DDX_Control(pDX, IDC_SPEED_SLIDER, speedSlider);
}

BEGIN_MESSAGE_MAP(CStepperDlg, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_TIMER()
ON_WM_HSCROLL()
ON_BN_CLICKED(IDC_MICRO_STEPS, OnMicroSteps)
ON_BN_CLICKED(IDC_SHOW_FORCES, OnForces)
END_MESSAGE_MAP()

BOOL CStepperDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    displayCtrl.SubclassDlgItem(IDC_GRAPHIC, this);
    speedSlider.SetRange(kSpeedMin, kSpeedMax, FALSE);
    strengthSlider.SetRange(kStrengthMin, kStrengthMax, FALSE);
    InitMotorState(motor);
    speedSlider.SendMessage(TBM_SETPOS, TRUE, kSpeedStart);
    strengthSlider.SendMessage(TBM_SETPOS, TRUE, motor.magnetStrength);
    BuildMotorScene(displayCtrl.document, motor);
    timerId = 0;
    showForces = TRUE;
    UpdateData(FALSE);
    StartTimer();
    return TRUE;
}

void CStepperDlg::StartTimer() {
    if (timerId == 0)
        timerId = static_cast<UINT>(SetTimer(kSimulationTimerId, kSimulationTimerMs, nullptr));
}

void CStepperDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == timerId) {
        TickResult result = SimulateTick(motor);
        UpdateMotorScene(displayCtrl.document, motor, result, showForces != FALSE);
        displayCtrl.InvalidateView();
        UpdateData(FALSE);
        timerId = static_cast<UINT>(SetTimer(kSimulationTimerId, kSimulationTimerMs, nullptr));
        CountSimulationTick();
    }
    CDialog::OnTimer(nIDEvent);
}

// Keys '0' to '3' (their key-down, key-up and character messages) are the dialog's own, so
// that a focused slider or check box cannot take them. The wheel goes to the window with the
// focus; over the drawing it is meant for the drawing, so it goes there whatever the focus.
BOOL CStepperDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_MOUSEWHEEL && pMsg->hwnd != displayCtrl.m_hWnd) {
        const POINT screen{GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)};
        if (displayCtrl.m_hWnd == nullptr || ::WindowFromPoint(screen) != displayCtrl.m_hWnd)
            return FALSE;
        displayCtrl.SendMessage(WM_MOUSEWHEEL, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    const bool key =
        pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP || pMsg->message == WM_CHAR;
    if (!key || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return FALSE;
    if (OutputKey(pMsg))
        return TRUE;
    if (pMsg->wParam < '0' || pMsg->wParam > '3')
        return FALSE;
    if (pMsg->message == WM_KEYDOWN)
        displayCtrl.document.SetMouseMode(static_cast<int>(pMsg->wParam - '0'));
    return TRUE;
}

bool CStepperDlg::OutputKey(const MSG* pMsg) {
    constexpr WPARAM CTRL_P = 0x10;
    constexpr WPARAM CTRL_S = 0x13;
    if (pMsg->message == WM_CHAR)
        return pMsg->wParam == CTRL_P || pMsg->wParam == CTRL_S;
    if ((pMsg->wParam != 'S' && pMsg->wParam != 'P') || ::GetKeyState(VK_CONTROL) >= 0)
        return false;
    if (pMsg->message != WM_KEYDOWN)
        return true;
    const DrawingOutcome outcome =
        pMsg->wParam == 'S' ? SaveDrawing(displayCtrl, DrawingFileStem(std::time(nullptr)))
                            : PrintDrawingOnPaper(displayCtrl, "");
    MessageBox(outcome.message.c_str(), "Schrittmotor Simulation", MB_OK);
    return true;
}

void CStepperDlg::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
    // The notification code and position are ignored: asking the slider itself makes every
    // notification count, the ones sent while the thumb is dragged included.
    HWND sender = pScrollBar ? pScrollBar->GetSafeHwnd() : nullptr;
    if (sender == nullptr)
        return;
    int position = static_cast<int>(::SendMessage(sender, TBM_GETPOS, 0, 0));
    if (sender == speedSlider.GetSafeHwnd())
        SetStepPeriod(motor, position);
    else if (sender == strengthSlider.GetSafeHwnd())
        motor.magnetStrength = position;
}

void CStepperDlg::OnMicroSteps() {
    UpdateData(TRUE);
}

void CStepperDlg::OnForces() {
    UpdateData(TRUE);
    displayCtrl.document.DeleteGroup(MOTOR_GROUP_FORCES);
}

void CStepperDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    int iconWidth = GetSystemMetrics(SM_CXICON);
    int iconHeight = GetSystemMetrics(SM_CYICON);
    RECT client{};
    GetClientRect(&client);
    int x = (client.right - client.left - iconWidth + 1) / 2;
    int y = (client.bottom - client.top - iconHeight + 1) / 2;
    dc.DrawIcon(x, y, icon);
}

HCURSOR CStepperDlg::OnQueryDragIcon() {
    return icon;
}
