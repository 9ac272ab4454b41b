// CStepperDlg: the program's one dialog, "Schrittmotor Simulation" (template 102).
//
// Contract. The dialog wires the controls to a MotorRun (motor/MotorRun.h) and shows it:
//   - OnInitDialog starts the run, takes over the "Graphik" group box with the display
//     control, sets the sliders (speed 3..50 at 10, strength 1..5 at 2), records the motor's
//     static picture and starts the 2 ms simulation timer 4720 (kSimulationTimerId).
//   - OnTimer gives the run one tick (none while paused), records the moving parts of the
//     scene, invalidates the display, writes the check boxes back and re-arms the timer, which
//     restarts its interval from the end of the tick. The timer is the only clock: the model
//     counts ticks, so a late timer slows the motor without changing its course.
//   - The slider and check-box handlers change only what the model allows between ticks
//     (SetStepPeriod, magnetStrength, microSteps) and the force lines' group.
//   - PreTranslateMessage takes the dialog's own keys before any control sees them, in the
//     dialog and in the chart window, and sends the wheel to the drawing under the pointer;
//     what each key does is the README's list ("Keys of the dialog"). Each key is a thin call
//     into the run (pause, one tick, start over) or into the view (mouse mode, chart window,
//     saving and printing, the help box).
//   - The chart window's charts are recorded from the run when its figures change (at most
//     20 times a second) and when its view changes, never while it paints.
//   - Ctrl+P makes the page on the user-interface thread and hands its bytes to a print
//     thread (BackgroundPrint), which posts kPrintDoneMessage when the job has ended;
//     OnPrintDone shows the outcome. A second Ctrl+P while a job is on its way only says so.
//   - K opens and closes a third window, "Kennlinie": the characteristic curves of the current
//     mode, computed on worker threads the first time they are asked for (CurveJob). The
//     workers touch nothing of the window system: every timer tick, paused or not, looks at
//     their progress and records the window again when what it shows changed (the progress,
//     the mode, the operating point of the sliders and the load), at most 20 times a second.
//     Ctrl+S and Ctrl+P save and print it (kennlinie-...).
//   - The motor carries `startLoad` from the start and after R (stepper --load, ?load=).
// Everything else runs on the user-interface thread; nothing here blocks. The members are public
// so that tests and the headless runner can look at the state; `motor` is the run's state
// under the name the dialog has always given it.
#pragma once

#include <string>

#include "app/BackgroundPrint.h"
#include "app/CChartWindow.h"
#include "display/control/CDisplayCtrl.h"
#include "motor/MotorCurves.h"
#include "motor/MotorRun.h"
#include "motor/view/CurveChart.h"
#include "motor/view/MotorChart.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CSliderCtrl.h"

// The text of the help box (F1) in the dialog's language: every key and mouse mode, one to a
// line.
std::string StepperHelpText();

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
    BackgroundPrint printing;  // the print job on its way, if any
    HWND printOwner = nullptr; // the window its Ctrl+P came from
    CChartWindow curveWindow;  // "Kennlinie"
    double startLoad = 0.0;    // the motor's load torque at the start and after R

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // What the keys do.
    void TogglePause();
    void SingleTick(); // only while paused
    void Reset();
    void ToggleChart();
    void ToggleCurves();
    // The curves of a mode (false: full steps), started when first shown.
    const CurveJob& Curves(bool micro) const { return curveJobs[micro ? 1 : 0]; }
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
    LRESULT OnPrintDone(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    void StartTimer();
    // Ctrl+S and Ctrl+P (key-down, key-up and their control characters) for the drawing
    // of `control`; true when taken.
    bool OutputKey(const MSG* pMsg, CDisplayCtrl& control, const char* fileName);
    // What follows a tick of the run: scene, display, check boxes and the chart window's
    // charts, recorded at most once per chart frame time unless chartAtOnce.
    void ShowTick(bool chartAtOnce);
    // "– angehalten" in the titles of the dialog, the chart window and the curves' window while
    // paused.
    void ShowPauseInTitles();
    void RecordChart(CDisplayDoc& doc, const ChartFrame& frame);
    void RecordCurves(CDisplayDoc& doc, const ChartFrame& frame);
    // From every timer tick, paused or not: starts the shown mode's curves, moves their
    // work on where there are no threads, and repaints the window when what it shows
    // changed (at most 20 times a second).
    void PollCurves();
    // The accessible descriptions of the drawing and the charts from the readout's figures,
    // at most once per kDescriptionIntervalMs of the window clock (a screen reader would
    // otherwise be told of a change every tick).
    void DescribeDrawings();
    // + and -: one wheel notch in or out about the centre of the drawing.
    static void KeyZoom(CDisplayCtrl& control, bool zoomIn);
    // The dialog's own keys; TRUE when the message was one of them.
    BOOL HandleKey(const MSG* pMsg);
    // Sends a wheel message over one of the drawings to it; TRUE when it did.
    BOOL RouteWheel(const MSG* pMsg, CDisplayCtrl& target);

    MotorChartRecorder chartRecorder; // what the chart window's paints keep of the charts
    CurveJob curveJobs[2];
    std::int64_t curvesRefreshedAt = 0; // window clock, ns
    std::string curvesShown;            // the progress and operating point last recorded
    static constexpr DWORD kDescriptionIntervalMs = 1000;
    bool described = false;
    DWORD describedAtMs = 0;
};
