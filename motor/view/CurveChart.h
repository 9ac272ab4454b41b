// The characteristic curves drawn as a data sheet draws them: load torque over the step
// rate, one colour per strength, the pull-out load solid and the start limit dashed, one
// panel per mode (full steps, micro steps) stacked from the top, German labels. Laid out in
// world units for a frame of width x height centred on the origin, one unit per pixel at
// the view SetMotorChartView sets, like the strip charts.
#pragma once

#include "motor/MotorCurves.h"
#include "motor/view/MotorChart.h"

#include <string>
#include <vector>

class CDisplayDoc;

// Where the motor runs: the dialog's period, strength and load, marked in its mode's panel.
struct CurveOperatingPoint {
    bool micro = false;
    int period = 10;
    int strength = 2;
    double load = 0.0;
};

struct CurveChartContent {
    std::vector<bool> modes;        // the panels, top first: false full steps, true micro
    std::vector<CurvePoint> points; // any order; empty while they are computed
    std::string status;             // a line under the title ("berechnet ... 40 %"); "": none
    bool operatingShown = false;
    CurveOperatingPoint operating;
};

// The status line for the operating point among the points: where it lies and what the
// motor carries and starts with there ("Betriebspunkt 50,0 Schritte/s, Stärke 2, Last 0,00:
// hält bis 3,04, startet bis 0,52").
std::string CurveOperatingText(const std::vector<CurvePoint>& points,
                               const CurveOperatingPoint& operating);

// The highest load on the axis: the highest of the points' loads and the operating point's,
// rounded up to a grid line (5), at least one grid line.
double CurveChartLoadTop(const CurveChartContent& content);

// Replaces what the document holds with the curves.
void RecordCurveChart(CDisplayDoc& doc, const ChartFrame& frame, const CurveChartContent& content);

// The ids of the groups: everything but the operating point, and the operating point.
inline constexpr int kCurveGroupCurves = 1;
inline constexpr int kCurveGroupOperating = 2;

// Where a load at a step rate lies in a panel: exposed so that a test can find the marker.
struct CurvePanel {
    double x0 = 0.0; // the plot box, world units
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    double loadTop = 5.0; // the load at y1
    double X(double stepRate) const;
    double Y(double load) const;
};
std::vector<CurvePanel> CurvePanels(const ChartFrame& frame, std::size_t panelCount,
                                    double loadTop);
// The highest step rate on the axis, steps per second.
inline constexpr double kCurveChartRateTop = 180.0;
