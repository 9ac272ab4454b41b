// CStepperKeys: what the program adds beside its dialog (CStepperDlg), reached through the
// keys: the windows "Verlauf" and "Kennlinie", the pause, saving and printing the drawings,
// zooming by key, the help box and every message box they show.
//
// Contract. The dialog owns one of these and hands it four things, each a single call:
//   - Start, at the end of OnInitDialog: the motor's start load and the drawing's accessible
//     role and name.
//   - AfterTimer, from every tick of the simulation timer, paused or not: the chart window's
//     charts (at most 20 times a second), the accessible descriptions, the curves' progress
//     and the tick count of `stepper --stats`.
//   - PreTranslateMessage, from the dialog's: the keys of the README's list ("Keys of the
//     dialog"), taken before any control sees them, in the dialog and in both chart windows,
//     and the wheel, sent to the drawing under the pointer. TRUE when taken.
//   - OnMessage, for a message the dialog's own map does not know: kPrintDoneMessage, posted by
//     the print thread when a job has ended. TRUE when taken.
// Ctrl+P makes the page on the user-interface thread and hands its bytes to a print thread
// (BackgroundPrint); a second Ctrl+P while a job is on its way only says so. K opens and closes
// "Kennlinie": the characteristic curves of the current mode, computed on worker threads the
// first time they are asked for (CurveJob), which touch nothing of the window system; every
// timer tick looks at their progress and records the window again when what it shows changed.
// Everything else runs on the user-interface thread; nothing here blocks. The windows are
// public so that tests and the headless runner can look at them.
#pragma once

#include "app/BackgroundPrint.h"
#include "app/CChartWindow.h"
#include "motor/MotorCurves.h"
#include "motor/view/MotorChart.h"
#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <string>

class CDisplayCtrl;
class CStepperDlg;

// The text of the help box (F1) in the dialog's language: every key and mouse mode, one to a
// line.
std::string StepperHelpText();

class CStepperKeys {
public:
    explicit CStepperKeys(CStepperDlg& dialog) : dialog(dialog) {}
    CStepperKeys(const CStepperKeys&) = delete;
    CStepperKeys& operator=(const CStepperKeys&) = delete;

    void Start();
    // ticked: the run took a tick (false while paused).
    void AfterTimer(bool ticked);
    BOOL PreTranslateMessage(MSG* pMsg);
    BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // What the keys do.
    void TogglePause();
    void SingleTick(); // only while paused
    void Reset();
    void ToggleChart();
    void ToggleCurves();
    // The curves of a mode (false: full steps), started when first shown.
    const CurveJob& Curves(bool micro) const { return curveJobs[micro ? 1 : 0]; }
    void ShowHelp(); // a message box with every key and mouse mode

    CChartWindow chartWindow;  // "Verlauf"
    BackgroundPrint printing;  // the print job on its way, if any
    HWND printOwner = nullptr; // the window its Ctrl+P came from
    CChartWindow curveWindow;  // "Kennlinie"
    double startLoad = 0.0;    // the motor's load torque at the start and after R

private:
    // After a tick: the chart window's charts, recorded at once with atOnce, else at most
    // once per chart frame time, and the accessible descriptions.
    void ShowChartTick(bool atOnce);
    // "– angehalten" in the titles of the dialog, the chart window and the curves' window while
    // paused.
    void ShowPauseInTitles();
    void RecordChart(CDisplayDoc& doc, const ChartFrame& frame);
    void RecordCurves(CDisplayDoc& doc, const ChartFrame& frame);
    // Starts the shown mode's curves, moves their work on where there are no threads, and
    // repaints the window when what it shows changed (at most 20 times a second).
    void PollCurves();
    // The accessible descriptions of the drawing and the charts from the readout's figures,
    // at most once per kDescriptionIntervalMs of the window clock (a screen reader would
    // otherwise be told of a change every tick).
    void DescribeDrawings();
    // + and -: one wheel notch in or out about the centre of the drawing.
    static void KeyZoom(CDisplayCtrl& control, bool zoomIn);
    // The keys; TRUE when the message was one of them.
    BOOL HandleKey(const MSG* pMsg);
    // Ctrl+S and Ctrl+P (key-down, key-up and their control characters) for the drawing
    // of `control`; true when taken.
    bool OutputKey(const MSG* pMsg, CDisplayCtrl& control, const char* fileName);
    void OnPrintDone();
    // Sends a wheel message over one of the drawings to it; TRUE when it did.
    static BOOL RouteWheel(const MSG* pMsg, CDisplayCtrl& target);

    CStepperDlg& dialog;
    MotorChartRecorder chartRecorder; // what the chart window's paints keep of the charts
    CurveJob curveJobs[2];
    std::int64_t curvesRefreshedAt = 0; // window clock, ns
    std::string curvesShown;            // the progress and operating point last recorded
    static constexpr DWORD kDescriptionIntervalMs = 1000;
    bool described = false;
    DWORD describedAtMs = 0;
};
