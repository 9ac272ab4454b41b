// Strip charts of the motor over simulated time, recorded into a display document.
//
// What they show is a MotorHistory (motor/MotorHistory.h), usually a MotorRun's.
//
// RecordMotorChart records the picture of a history into a document, replacing whatever
// the document held (MotorChartRecorder does it again and again, keeping what has not
// changed): a readout line on top, then three strips over the same time axis,
// (a) rotor and field angle, (b) speed, (c) torque, each scaled to the values it shows,
// with a frame, grid lines, value labels and a marker on the latest value; time labels
// below in seconds of simulated time. Everything is laid out in world units for a frame of
// width x height centred on the origin (one unit per pixel at the starting view, which
// SetMotorChartView sets), so the display control's zoom works on it as on the motor. The
// curves carry at most two points per device pixel column of the current view. Speed and
// torque swing within every pattern step: their lowest and highest values show as a band in
// a light tint of the curve's colour, and over it their mean over one pattern step as a line
// in the full colour, so that the trend (the run-up, a steady speed, a slip) shows.
// German labels, like the dialog.
#pragma once

#include "motor/MotorHistory.h"

#include <cstdint>
#include <string>
#include <vector>

class CDisplayDoc;

// The line as shown, without "blockiert" (shown apart, in red, when blocked) and "Pause"
// (shown apart at its end, when paused). A load other than 0 ends it ("Last 2,50").
std::string ChartReadoutText(const ChartReadout& readout);
// What a screen reader says of the motor's drawing and of the charts: short sentences in the
// display's language (German by default) from the readout's figures, with "blocked" while
// blocked. The rotor's angle (radians,
// unbounded) is said in whole degrees, 0 to 359.
std::string MotorDescriptionText(double rotorAngle, const ChartReadout& readout);
std::string ChartDescriptionText(const ChartReadout& readout);

struct ChartFrame {
    double width = 640.0;
    double height = 420.0;
};

// Margin 0 and the world window of the frame, centred on the origin.
void SetMotorChartView(CDisplayDoc& doc, const ChartFrame& frame);

// spanTicks: the time the axis covers, ending at the history's last tick (at least 1).
void RecordMotorChart(CDisplayDoc& doc, const ChartFrame& frame, const MotorHistory& history,
                      std::int64_t spanTicks, const ChartReadout& readout);

// A pixel column of the time axis: where it lies, and the first, lowest, highest, last and
// mean value of each series over the buckets it folds.
struct ChartColumn {
    double x = 0.0;
    double first[ChartSeriesCount] = {};
    double low[ChartSeriesCount] = {};
    double high[ChartSeriesCount] = {};
    double last[ChartSeriesCount] = {};
    double mean[ChartSeriesCount] = {};
};

// Records the charts into one document over and over, as the chart window does before each
// paint, leaving the document as RecordMotorChart would. Only the curves and the readout are
// recorded every time: the frames, the value grid and the time grid are kept while what they
// are made of stays the same (the frame and the view's scale for all three, and the value
// ranges or the time axis), and recorded afresh when it changes or their group is gone.
class MotorChartRecorder {
public:
    void Record(CDisplayDoc& doc, const ChartFrame& frame, const MotorHistory& history,
                std::int64_t spanTicks, const ChartReadout& readout);

private:
    // What a kept group was recorded from.
    struct Basis {
        const CDisplayDoc* doc = nullptr;
        double width = 0.0;
        double height = 0.0;
        double scaleX = 0.0;
        double scaleY = 0.0;
        double values[9] = {}; // the value ranges, or the time axis's start and span
        bool operator==(const Basis&) const = default;
    };
    Basis frames;
    Basis valueGrid;
    Basis timeGrid;
    // Kept from one recording to the next, so that a paint allocates nothing for them.
    std::vector<ChartColumn> columns;
    std::vector<double> xs;
    std::vector<double> ys;
};

// The ids of the chart's groups.
inline constexpr int kChartGroupValueGrid = 1;
inline constexpr int kChartGroupFrames = 2;
inline constexpr int kChartGroupCurves = 3;
inline constexpr int kChartGroupReadout = 4;
inline constexpr int kChartGroupTimeGrid = 5;
