#include "app/CStepperKeys.h"

#include "app/CStepperDlg.h"
#include "app/DrawingOutputs.h"
#include "app/RunStatistics.h"
#include "app/StepperIds.h"
#include "app/StepperResources.h"
#include "i18n/Language.h"
#include "motor/view/CurveChart.h"
#include "motor/view/MotorScene.h"
#include "platform/window/Accessible.h"
#include "platform/window/Message.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Presenter.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/Window.h"

#include <string>

namespace {

#ifdef __EMSCRIPTEN__
// The page has no threads: the timer computes the curves, one point every 50 ms.
constexpr int kCurveThreads = 0;
#else
const int kCurveThreads = MachineThreads();
#endif

// The help box: every key of the dialog and every mouse mode, one per line; the README's
// table of keys says the same, word for word. This program sets no world limits, so every
// zoom keeps the view centred on the motor, wherever the click was.
constexpr const char* kHelpText =
    i18n::TrNoop("Keys in the dialog, in the history and in the curves:\n"
                 "P   pause and resume the simulation\n"
                 ".   paused: one tick on\n"
                 "R   start again, as at the start\n"
                 "V   show and close the history\n"
                 "K   show and close the characteristic curves\n"
                 "Ctrl+S   save the drawing (in the history and the curves the charts)\n"
                 "Ctrl+P   print the drawing (in the history and the curves the charts)\n"
                 "+ / -   zoom the drawing in / out (in the history and the curves the charts)\n"
                 "F1   this help\n"
                 "Esc   exit\n"
                 "\n"
                 "Left mouse button in the graphics, chosen with the keys:\n"
                 "0   nothing (at the start)\n"
                 "1   a click zooms in\n"
                 "2   a dragged rectangle is zoomed into\n"
                 "3   releasing zooms out\n"
                 "Mouse wheel   zoom in and out\n"
                 "\n"
                 "In this simulation every zoom keeps the motor's centre,\n"
                 "as it sets no world limits.");

// The curves' window's title (the English id).
constexpr const char* kCurveTitle = i18n::TrNoop("Characteristic curves");

// A window's title, with the state said while the motor is paused.
std::string PausedTitle(const char* title, bool paused) {
    const i18n::Language& text = i18n::Display();
    return paused ? text.Tr(title) + " \u2013 " + text.Tr("paused") : text.Tr(title);
}

} // namespace

std::string StepperHelpText() {
    return i18n::Display().Tr(kHelpText);
}

void CStepperKeys::Start() {
    dialog.motor.loadTorque = startLoad;
    const HWND drawing = dialog.displayCtrl.GetSafeHwnd();
    SetAccessibleRole(drawing, AccessibleRole::Drawing);
    SetAccessibleName(drawing, i18n::Display().Tr("Stepper motor"));
}

void CStepperKeys::AfterTimer(bool ticked) {
    if (ticked)
        ShowChartTick(false);
    PollCurves();
    CountSimulationTick();
}

void CStepperKeys::ShowChartTick(bool atOnce) {
    if (atOnce)
        chartWindow.Refresh();
    else
        chartWindow.AfterTick();
    DescribeDrawings();
}

void CStepperKeys::DescribeDrawings() {
    const DWORD nowMs = ::GetTickCount();
    if (described && nowMs - describedAtMs < kDescriptionIntervalMs)
        return;
    described = true;
    describedAtMs = nowMs;
    const ChartReadout readout = dialog.run.Readout();
    SetAccessibleDescription(dialog.displayCtrl.GetSafeHwnd(),
                             MotorDescriptionText(dialog.motor.rotorAngle, readout));
    if (chartWindow.IsOpen())
        SetAccessibleDescription(chartWindow.chart.GetSafeHwnd(), ChartDescriptionText(readout));
}

void CStepperKeys::KeyZoom(CDisplayCtrl& control, bool zoomIn) {
    RECT client{};
    ::GetClientRect(control.GetSafeHwnd(), &client);
    POINT centre{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
    control.document.WheelZoom(static_cast<short>(zoomIn ? WHEEL_DELTA : -WHEEL_DELTA), &centre);
    control.UpdateScrollBars();
    control.ViewChanged();
    control.InvalidateView();
}

void CStepperKeys::RecordChart(CDisplayDoc& doc, const ChartFrame& frame) {
    chartRecorder.Record(doc, frame, dialog.run.History(), kChartWindowTicks, dialog.run.Readout());
}

void CStepperKeys::RecordCurves(CDisplayDoc& doc, const ChartFrame& frame) {
    const MotorState& motor = dialog.motor;
    const bool micro = motor.microSteps != 0;
    const CurveJob& job = Curves(micro);
    CurveChartContent content;
    content.modes = {micro};
    content.operatingShown = true;
    content.operating =
        CurveOperatingPoint{micro, motor.stepPeriod, motor.magnetStrength, motor.loadTorque};
    if (job.Done()) {
        content.points = job.Points();
        content.status = CurveOperatingText(content.points, content.operating);
    } else {
        content.status =
            i18n::Display().TrF("Computing the curves: %s of %s points",
                                {std::to_string(job.Finished()), std::to_string(job.Total())});
    }
    RecordCurveChart(doc, frame, content);
}

void CStepperKeys::PollCurves() {
    if (!curveWindow.IsOpen())
        return;
    const MotorState& motor = dialog.motor;
    const bool micro = motor.microSteps != 0;
    CurveJob& job = curveJobs[micro ? 1 : 0];
    if (!job.Started())
        job.Start(CurveTasks(!micro, micro), kCurveThreads);
    const std::int64_t now = GetWindowClock().Now();
    if (now - curvesRefreshedAt < CChartWindow::kChartFrameNs)
        return;
    if (kCurveThreads == 0 && !job.Done())
        job.Advance(1);
    // What the window shows: a repaint only when it changed.
    const std::string shown = std::to_string(micro) + " " + std::to_string(job.Finished()) + " " +
                              std::to_string(motor.stepPeriod) + " " +
                              std::to_string(motor.magnetStrength) + " " +
                              std::to_string(motor.loadTorque);
    if (shown == curvesShown)
        return;
    curvesShown = shown;
    curvesRefreshedAt = now;
    curveWindow.Refresh();
}

void CStepperKeys::ToggleCurves() {
    if (curveWindow.IsOpen()) {
        curveWindow.Close();
        return;
    }
    curveWindow.Open(
        &dialog, [this](CDisplayDoc& doc, const ChartFrame& frame) { RecordCurves(doc, frame); },
        kCurveTitle, false);
    ShowPauseInTitles();
    curvesShown.clear();
    PollCurves();
}

void CStepperKeys::ShowHelp() {
    const i18n::Language& text = i18n::Display();
    dialog.MessageBox(text.Tr(kHelpText).c_str(), text.Tr("Help").c_str(), MB_OK);
}

void CStepperKeys::TogglePause() {
    dialog.run.Pause(!dialog.run.Paused());
    ShowPauseInTitles();
    chartWindow.Refresh(); // its readout says "Pause"
}

void CStepperKeys::ShowPauseInTitles() {
    const bool paused = dialog.run.Paused();
    dialog.SetWindowText(PausedTitle(kStepperTitle, paused).c_str());
    if (chartWindow.IsOpen())
        chartWindow.SetWindowText(PausedTitle(CChartWindow::kTitle, paused).c_str());
    if (curveWindow.IsOpen())
        curveWindow.SetWindowText(PausedTitle(kCurveTitle, paused).c_str());
}

void CStepperKeys::SingleTick() {
    if (!dialog.run.SingleTick())
        return;
    // A tick asked for by hand shows at once, the charts included.
    dialog.ShowTick();
    ShowChartTick(true);
}

void CStepperKeys::Reset() {
    dialog.run.Reset();
    dialog.motor.loadTorque = startLoad;
    dialog.speedSlider.SendMessage(TBM_SETPOS, TRUE, kSpeedStart);
    dialog.strengthSlider.SendMessage(TBM_SETPOS, TRUE, dialog.motor.magnetStrength);
    // The scene afresh; its view is the start window, which undoes any zoom.
    CDisplayCtrl& display = dialog.displayCtrl;
    display.document.ClearLayers();
    BuildMotorScene(display.document, dialog.motor);
    display.UpdateScrollBars();
    dialog.showForces = TRUE;
    dialog.UpdateData(FALSE);
    display.InvalidateView();
    chartWindow.Refresh();
}

void CStepperKeys::ToggleChart() {
    if (chartWindow.IsOpen()) {
        chartWindow.Close();
        return;
    }
    chartWindow.Open(
        &dialog, [this](CDisplayDoc& doc, const ChartFrame& frame) { RecordChart(doc, frame); });
    ShowPauseInTitles();
}

// The keys (their key-down, key-up and character messages) are taken here, so that a focused
// slider or check box cannot take them: '0' to '3' in the dialog, P, '.', R, V, K and F1 in
// the chart and curve windows as well. The wheel goes to the window with the focus; over a
// drawing it is meant for that drawing, so it goes there whatever the focus.
BOOL CStepperKeys::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_MOUSEWHEEL)
        return RouteWheel(pMsg, dialog.displayCtrl) || RouteWheel(pMsg, chartWindow.chart) ||
               RouteWheel(pMsg, curveWindow.chart);
    return HandleKey(pMsg);
}

BOOL CStepperKeys::OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != kPrintDoneMessage)
        return FALSE;
    OnPrintDone();
    *result = 0;
    return TRUE;
}

BOOL CStepperKeys::RouteWheel(const MSG* pMsg, CDisplayCtrl& target) {
    if (target.m_hWnd == nullptr || pMsg->hwnd == target.m_hWnd)
        return FALSE;
    const POINT screen{GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)};
    if (::WindowFromPoint(screen) != target.m_hWnd)
        return FALSE;
    target.SendMessage(WM_MOUSEWHEEL, pMsg->wParam, pMsg->lParam);
    return TRUE;
}

BOOL CStepperKeys::HandleKey(const MSG* pMsg) {
    const UINT message = pMsg->message;
    if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_CHAR)
        return FALSE;
    const auto within = [pMsg](HWND top) {
        return top != nullptr && (pMsg->hwnd == top || ::IsChild(top, pMsg->hwnd));
    };
    const bool inDialog = within(dialog.m_hWnd);
    const bool inCurves = within(curveWindow.GetSafeHwnd());
    if (!inDialog && !inCurves && !within(chartWindow.GetSafeHwnd()))
        return FALSE;
    CDisplayCtrl& drawing = inDialog   ? dialog.displayCtrl
                            : inCurves ? curveWindow.chart
                                       : chartWindow.chart;
    const WPARAM key = pMsg->wParam;
    if (inDialog && key >= '0' && key <= '3') {
        if (message == WM_KEYDOWN)
            drawing.document.SetMouseMode(static_cast<MouseMode>(key - '0'));
        return TRUE;
    }
    if (OutputKey(pMsg, drawing, inDialog ? "schrittmotor" : inCurves ? "kennlinie" : "verlauf"))
        return TRUE;
    if (::GetKeyState(VK_CONTROL) < 0)
        return FALSE;
    // P, '.', R, V and K act on their characters: a window that opens under a held key may be
    // told of the key going down once more, never of a character typed twice. Their key
    // messages are swallowed all the same.
    if (message == WM_CHAR) {
        switch (key) {
        case '.':
            SingleTick();
            return TRUE;
        case 'p':
        case 'P':
            TogglePause();
            return TRUE;
        case 'r':
        case 'R':
            Reset();
            return TRUE;
        case 'v':
        case 'V':
            ToggleChart();
            return TRUE;
        case 'k':
        case 'K':
            ToggleCurves();
            return TRUE;
        case '+':
        case '-':
            KeyZoom(drawing, key == '+');
            return TRUE;
        default:
            return FALSE;
        }
    }
    switch (key) {
    case 'P':
    case 'R':
    case 'V':
    case 'K':
    case VK_ADD:
    case VK_SUBTRACT:
        return TRUE;
    case VK_F1:
        if (message == WM_KEYDOWN && (pMsg->lParam & (1 << 30)) == 0)
            ShowHelp();
        return TRUE;
    default:
        return FALSE;
    }
}

bool CStepperKeys::OutputKey(const MSG* pMsg, CDisplayCtrl& control, const char* fileName) {
    constexpr WPARAM kCtrlP = 0x10;
    constexpr WPARAM kCtrlS = 0x13;
    if (pMsg->message == WM_CHAR)
        return pMsg->wParam == kCtrlP || pMsg->wParam == kCtrlS;
    if ((pMsg->wParam != 'S' && pMsg->wParam != 'P') || ::GetKeyState(VK_CONTROL) >= 0)
        return false;
    if (pMsg->message != WM_KEYDOWN)
        return true;
    // Owned by the window the key came from, which gets the keys back when the box closes.
    const HWND owner = ::GetTopLevel(control.GetSafeHwnd());
    const std::string title = i18n::Display().Tr(kStepperTitle);
    if (pMsg->wParam == 'S') {
        const DrawingOutcome saved =
            SaveDrawing(control, DrawingFileStem(std::time(nullptr), fileName));
        ::MessageBox(owner, saved.message.c_str(), title.c_str(), MB_OK);
        return true;
    }
    if (printing.Busy()) {
        ::MessageBox(owner, i18n::Display().Tr(kPrintStillRunning).c_str(), title.c_str(), MB_OK);
        return true;
    }
    // The page is made here, on the window's thread; only its bytes go to the print thread.
    PrintJob job;
    const DrawingOutcome prepared = PreparePrint(control, "", job);
    if (!prepared.ok) {
        ::MessageBox(owner, prepared.message.c_str(), title.c_str(), MB_OK);
        return true;
    }
    printOwner = owner;
    printing.Start(dialog.m_hWnd, kPrintDoneMessage, std::move(job));
    return true;
}

void CStepperKeys::OnPrintDone() {
    // The window Ctrl+P came from owns the box, if it is still open (the chart window may
    // have been closed meanwhile).
    if (const std::optional<PrintOutcome> outcome = printing.Finish())
        ::MessageBox(::IsWindow(printOwner) ? printOwner : dialog.m_hWnd,
                     PrintMessage(*outcome).c_str(), i18n::Display().Tr(kStepperTitle).c_str(),
                     MB_OK);
}
