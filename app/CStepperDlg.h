// CStepperDlg: the program's one dialog, "Schrittmotor Simulation" (template 102).
//
// Contract. The dialog wires the controls to a MotorRun (motor/MotorRun.h) and shows it:
//   - OnInitDialog starts the run, takes over the "Graphik" group box with the display
//     control, sets the sliders (speed 3..50 at 10, strength 1..5 at 2), records the motor's
//     static picture and starts the 2 ms simulation timer 4720 (kSimulationTimerId).
//   - OnTimer gives the run one tick (none while paused), shows it (ShowTick: the moving parts
//     of the scene, the display invalidated, the check boxes written back) and re-arms the
//     timer, which restarts its interval from the end of the tick. The timer is the only
//     clock: the model counts ticks, so a late timer slows the motor without changing its
//     course.
//   - The slider and check-box handlers change only what the model allows between ticks
//     (SetStepPeriod, magnetStrength, microSteps) and the force lines' group.
// What the program adds beside the dialog (the keys of the README's list "Keys of the dialog",
// the chart windows, saving and printing, the help box) is `keys` (CStepperKeys), which the
// dialog hands the end of OnInitDialog, every timer tick, every message before the controls
// see it, and every message its own map does not know, each with one call.
// Everything runs on the user-interface thread; nothing here blocks. The members are public
// so that tests and the headless runner can look at the state; `motor` is the run's state
// under the name the dialog has always given it.
#pragma once

#include "app/CStepperKeys.h"
#include "display/control/CDisplayCtrl.h"
#include "motor/MotorRun.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CSliderCtrl.h"

class CStepperDlg : public CDialog {
public:
    explicit CStepperDlg(CWnd* pParent = nullptr);

    CSliderCtrl speedSlider;         // control 1010: ticks per pattern step
    CSliderCtrl strengthSlider;      // control 1050: coil force factor
    BOOL showForces;                 // check box 1049 "Kräfte"
    CDisplayCtrl displayCtrl;        // takes over group box 1011 "Graphik"
    HICON icon;                      // icon 128
    UINT timerId;                    // what SetTimer gave for the simulation timer; 0: none
    MotorRun run;                    // the model, its watch, history and pause
    MotorState& motor = run.State(); // motor.microSteps is check box 1048 "Mikroschritte"
    CStepperKeys keys{*this};        // what the program adds beside the dialog

    // What follows a tick of the run: the scene's moving parts, the display invalidated, the
    // check boxes written back.
    void ShowTick();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnTimer(UINT_PTR nIDEvent);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnMicroSteps();
    void OnForces();

    DECLARE_MESSAGE_MAP()

private:
    void StartTimer();
};
