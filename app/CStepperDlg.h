// CStepperDlg: the program's one dialog, "Schrittmotor Simulation" (template 102).
//
// It owns the motor model and the display control that shows it. OnInitDialog takes over the
// "Graphik" group box with the display control, sets the sliders (speed 3..50 at 10, strength
// 1..5 at 2), records the motor's static picture and starts the 2 ms simulation timer 4720.
// Every tick advances the model by one step, records the moving parts, invalidates the
// display and re-arms the timer (so a tick never comes sooner than 2 ms after the previous
// one ended). The sliders change the step period (ticks per pattern step) and the coil
// strength at once, also while dragged; "Mikroschritte" switches to half-coil steps from
// the next pattern step on; "Kräfte" shows or hides the two force lines. "Exit", Escape and
// the close box end the dialog. The number keys 0 to 3 choose the display's mouse mode
// (0 the wheel only, 1 click to zoom in, 2 drag a rectangle to zoom to, 3 click to zoom out)
// wherever the focus is; the controls never see those keys. Ctrl+S saves the drawing as
// schrittmotor-YYYYMMDD-HHMMSS.wmf, .pdf and .png in the current folder, Ctrl+P prints it
// through CUPS (DrawingOutputs.h); a message box says what happened while the motor runs on.
// The mouse wheel over the drawing zooms it, whichever control has the focus.
//
// Beside the dialog, with keys of its own that work in the chart window too: P pauses and
// resumes (the timer keeps running, but its ticks do not reach the model); '.' advances one
// tick while paused, as a timer tick would; R starts over as at start-up (model, pattern
// position, sliders, check boxes, picture and zoom); V opens and closes the chart window
// "Verlauf", the last ten seconds of simulated time, repainted at most 20 times a second of
// the window clock; in it Ctrl+S and Ctrl+P save and print the charts as the dialog's keys do
// the drawing (verlauf-YYYYMMDD-HHMMSS.wmf, .pdf, .png); F1 lists the keys and mouse modes in
// a message box. P, '.', R and V act on the characters typed, F1 on its key; with Ctrl held
// they are left alone. Every tick that reaches the model is also watched (MotorWatch: lag,
// lost steps, blocked) and kept for the charts,
// also while the chart window is closed.
//
// The members are public so that tests and the headless runner can look at the state.
#pragma once

#include "app/CChartWindow.h"
#include "display/control/CDisplayCtrl.h"
#include "motor/MotorRun.h"
#include "motor/view/MotorChart.h"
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

    CChartWindow chartWindow;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // What the keys do.
    void TogglePause();
    void SingleTick(); // only while paused
    void Reset();
    void ToggleChart();
    void ShowHelp(); // a message box with every key and mouse mode

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnTimer(UINT_PTR nIDEvent);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnMicroSteps();
    void OnForces();

    DECLARE_MESSAGE_MAP()

private:
    void StartTimer();
    // Ctrl+S and Ctrl+P (key-down, key-up and their control characters) for the drawing
    // of `control`; true when taken.
    bool OutputKey(const MSG* pMsg, CDisplayCtrl& control, const char* fileName);
    // What follows a tick of the run: scene, display, check boxes and (at most once per
    // chart frame time) the chart window.
    void ShowTick();
    // "– angehalten" in the titles of the dialog and the chart window while paused.
    void ShowPauseInTitles();
    void RecordChart(CDisplayDoc& doc, const ChartFrame& frame);
    // The dialog's own keys; TRUE when the message was one of them.
    BOOL HandleKey(const MSG* pMsg);
    // Sends a wheel message over one of the drawings to it; TRUE when it did.
    BOOL RouteWheel(const MSG* pMsg, CDisplayCtrl& target);

    std::int64_t chartRefreshedAt = 0; // window clock, ns
    MotorChartRecorder chartRecorder;  // what the chart window's paints keep of the charts
};
