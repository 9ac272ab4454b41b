// CChartWindow: a top-level window beside the dialog showing charts of the motor: "Verlauf",
// the strip charts, and "Kennlinie", the characteristic curves.
//
// Its client area is one display control (CChartCtrl) that paints the charts like the motor's
// drawing, zoomed by the wheel about the chart's centre, but straight into the window's back
// buffer (offScreen false), which is shown only after the paint. The charts are recorded,
// through the function the owner gives, when their figures change (Refresh, as the owner
// decides) and when the wheel changes the view (the curves are folded to its pixels), never
// inside a paint: a paint only reads. It opens without taking the keyboard focus. The window
// is owned by the dialog, so it goes when the dialog goes; its close box destroys it, after
// which IsOpen is false.
#pragma once

#include "display/control/CDisplayCtrl.h"
#include "i18n/Language.h"
#include "motor/view/MotorChart.h"
#include "platform/framework/CWnd.h"

#include <functional>

class CChartCtrl : public CDisplayCtrl {
public:
    using Recorder = std::function<void(CDisplayDoc& doc, const ChartFrame& frame)>;

    Recorder record;
    ChartFrame frame;

    // Records the charts from the owner's present figures and asks for a repaint.
    void Record();
    void ViewChanged() override;
};

class CChartWindow : public CWnd {
public:
    // The client size of the window, pixels.
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 420;
    static constexpr const char* kTitle = i18n::TrNoop("History"); // the English id

    // Opens the window, owned by `owner` and titled `title`, shows it and paints the first
    // picture (the screen puts it beside its owner). With keepTexts the strip charts' frame
    // and grid labels are painted from a picture kept of them. False (nothing left open) when
    // a window cannot be made or this one is open already.
    bool Open(CWnd* owner, CChartCtrl::Recorder recorder, const char* title = kTitle,
              bool keepTexts = true);
    bool IsOpen() const { return IsWindow() != FALSE; }
    void Close();
    // Records the charts from the recorder's present figures; the next paint shows them.
    void Refresh();
    // After a tick: Refresh, at most once per kChartFrameNs of the window clock.
    void AfterTick();

    // The charts are recorded at most 20 times a second, every third frame of a 60 Hz screen:
    // their curves move on by about 3 pixels a time, smooth enough for a strip chart, at a
    // third of the cost of every frame.
    static constexpr std::int64_t kChartFrameNs = 1000000000 / 20;

    CChartCtrl chart;

private:
    std::int64_t refreshedAt = 0; // window clock, ns
};
