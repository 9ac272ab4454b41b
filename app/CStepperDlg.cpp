/*
 * Wires the sliders, check boxes and timer to one motor run and redraws the scene from it.
 * Initialisation starts the run first, then fills the controls and the scene from its state and
 * arms the timer. From then on each timer message ticks the run, shows the result and sets the
 * timer again, while the control handlers change motor values between ticks for the next one to
 * use. Keys, charts and printing are passed on to the keys object.
 */
#include "app/CStepperDlg.h"

#include "app/StepperIds.h"
#include "motor/view/MotorScene.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CScrollBar.h"
#include "platform/window/Message.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/Window.h"

CStepperDlg::CStepperDlg(CWnd* pParent)
    : CDialog(IDD_STEPPER_DIALOG, pParent), showForces(FALSE),
      icon(LoadIcon(nullptr, IDR_MAINFRAME)), timerId(0) {
    motor.force = CVector2D(0, 0);
    motor.microSteps = FALSE;
}

// UpdateData runs this both ways: TRUE copies the check boxes into the members, FALSE copies the
// members out. The micro-step box is bound straight to the motor's own field, so reading the boxes
// already changes the model.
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
    displayCtrl.offScreen = false; // the window's back buffer is shown only after the paint
    speedSlider.SetRange(kSpeedMin, kSpeedMax, FALSE);
    strengthSlider.SetRange(kStrengthMin, kStrengthMax, FALSE);
    run.Start(); // InitMotorState(motor), and the watch and history begin
    speedSlider.SendMessage(TBM_SETPOS, TRUE, kSpeedStart);
    // Needs the run started: the strength comes from the motor's state, as does the scene built
    // next.
    strengthSlider.SendMessage(TBM_SETPOS, TRUE, motor.magnetStrength);
    BuildMotorScene(displayCtrl.document, motor);
    timerId = 0;
    showForces = TRUE;
    UpdateData(FALSE);
    StartTimer();
    keys.Start();
    return TRUE;
}

void CStepperDlg::StartTimer() {
    // A nonzero id means the timer is already set.
    if (timerId == 0)
        timerId = static_cast<UINT>(SetTimer(kSimulationTimerId, kSimulationTimerMs, nullptr));
}

void CStepperDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == timerId) {
        const bool ticked = run.Tick(); // none while paused
        if (ticked)
            ShowTick();
        keys.AfterTimer(ticked);
        // Set again even when no tick ran, so the timer outlives a pause and resuming needs no
        // restart.
        timerId = static_cast<UINT>(SetTimer(kSimulationTimerId, kSimulationTimerMs, nullptr));
    }
    CDialog::OnTimer(nIDEvent);
}

void CStepperDlg::ShowTick() {
    UpdateMotorScene(displayCtrl.document, motor, run.LastResult(), showForces != FALSE);
    displayCtrl.InvalidateView();
    UpdateData(FALSE);
}

BOOL CStepperDlg::PreTranslateMessage(MSG* pMsg) {
    return keys.PreTranslateMessage(pMsg);
}

BOOL CStepperDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // The keys object sees a message only if the dialog left it unhandled; whichever handles it
    // fills the result.
    return CDialog::OnWndMsg(message, wParam, lParam, result) ||
           keys.OnMessage(message, wParam, lParam, result);
}

void CStepperDlg::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
    // The notification code and position are ignored: asking the slider itself makes every
    // notification count, the ones sent while the thumb is dragged included.
    HWND sender = pScrollBar ? pScrollBar->GetSafeHwnd() : nullptr;
    // A null sender would compare equal to a slider that has no window yet.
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
    // Removed whichever way the box went; the next ShowTick passes the new setting to the scene.
    displayCtrl.document.DeleteGroup(kMotorGroupForces);
    // Shown at once, not only with the next tick: the timer may be stopped (the browser
    // page's ?ticks=N).
    displayCtrl.InvalidateView();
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
    // The added 1 rounds an odd gap up: a 37 pixel client and a 32 pixel icon give (5 + 1) / 2 =
    // 3.
    int x = (client.right - client.left - iconWidth + 1) / 2;
    int y = (client.bottom - client.top - iconHeight + 1) / 2;
    dc.DrawIcon(x, y, icon);
}

HCURSOR CStepperDlg::OnQueryDragIcon() {
    return icon;
}
