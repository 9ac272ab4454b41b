// CChartWindow: the top-level window "Verlauf" beside the dialog, showing the motor's strip
// charts.
//
// Its client area is one display control (CChartCtrl) that records the charts afresh just
// before every paint, through the function the owner gives, and paints them like the
// motor's drawing, zoomed by the wheel about the chart's centre, but straight into the
// window's back buffer (offScreen false), which is shown only after the paint. The owner
// decides when to repaint (Refresh). It opens without taking the keyboard focus. The window
// is owned by the dialog, so it goes when the dialog goes; its close box destroys it, after
// which IsOpen is false.
#pragma once

#include "display/control/CDisplayCtrl.h"
#include "motor/view/MotorChart.h"
#include "platform/framework/CWnd.h"

#include <functional>

class CChartCtrl : public CDisplayCtrl {
public:
    using Recorder = std::function<void(CDisplayDoc& doc, const ChartFrame& frame)>;

    Recorder record;
    ChartFrame frame;

    void BeforeDraw() override;
};

class CChartWindow : public CWnd {
public:
    // The client size of the window, pixels.
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 420;
    static constexpr const char* TITLE = "Verlauf";

    // Opens the window, owned by `owner`, shows it and paints the first picture. False
    // (nothing left open) when a window cannot be made or this one is open already.
    bool Open(CWnd* owner, CChartCtrl::Recorder recorder);
    bool IsOpen() const { return IsWindow() != FALSE; }
    void Close();
    // Repaints the charts from the recorder's present figures at the next paint.
    void Refresh();

    CChartCtrl chart;
};
