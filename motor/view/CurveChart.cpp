/*
 * Draws load torque over step rate into a display document, one panel per motor mode.
 * RecordCurveChart clears the document, derives one load axis for the panels, lays out their boxes
 * and records grid, frame and curves panel by panel in one group, then the operating point in a
 * second. CurvePanel's X and Y turn rates and loads into world units for every helper that plots.
 * The helpers share the document's current layer, colour, line style and width, so each sets what
 * it needs and leaves solid, thin and black behind. CurveOperatingText stands apart and only
 * builds a text.
 */
#include "motor/view/CurveChart.h"

#include "display/document/CDisplayDoc.h"
#include "display/document/PenTable.h"
#include "i18n/Language.h"
#include "motor/view/ChartParts.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLayerGrid = 4;
constexpr int kLayerFrames = 6;
constexpr int kLayerCurves = 8;
constexpr int kLayerOperating = 10;

// Layout in world units.
constexpr double kMarginLeft = 58.0; // value labels and the load axis's title
constexpr double kMarginRight = 14.0;
constexpr double kMarginTop = 40.0;    // the title and the status line
constexpr double kMarginBottom = 36.0; // rate labels and the axis title
constexpr double kPanelTitle = 22.0;   // above each panel
constexpr double kLabelGap = 4.0;
constexpr double kLegendSpacing = 64.0;
// Divides kCurveChartRateTop evenly (180 / 20 = 9), so the last grid line falls on the panel's
// right edge.
constexpr double kRateStep = 20.0;
// CurveChartLoadTop rounds to this same step, which puts the topmost grid line on the panel's
// upper edge.
constexpr double kLoadStep = 5.0;

// Indexed by the strength itself, hence one entry more than the highest strength.
constexpr int kStrengthColors[kCurveMaxStrength + 1] = {ColorBlack,  ColorBlue, ColorGreen,
                                                        ColorPurple, ColorRed,  ColorBlack};

int StrengthColor(int strength) {
    // The clamp keeps the index inside the table; a strength out of range takes the colour of the
    // nearest valid one.
    return kStrengthColors[std::clamp(strength, kCurveMinStrength, kCurveMaxStrength)];
}

// The panels share the rate axis, so RecordCurveChart asks for rate labels under the lowest one
// only.
void RecordGrid(CDisplayDoc& doc, const CurvePanel& panel, bool rateLabels) {
    doc.currentLayer = kLayerGrid;
    doc.SetColor(ColorLightGrey);
    doc.currentLineStyle = LineDot;
    // The small tolerance keeps the line at the top even if the summed steps end a rounding error
    // above it.
    for (double rate = 0.0; rate <= kCurveChartRateTop + 1e-9; rate += kRateStep) {
        doc.AddLine(panel.X(rate), panel.y0, panel.X(rate), panel.y1, 1);
        if (rateLabels) {
            AddChartText(doc, panel.X(rate), panel.y0 - kLabelGap, ColorBlack, TextCentre, TextTop,
                         FormatChartNumber(rate, 0));
        }
    }
    const double top = panel.loadTop;
    for (double load = 0.0; load <= top + 1e-9; load += kLoadStep) {
        doc.AddLine(panel.x0, panel.Y(load), panel.x1, panel.Y(load), 1);
        // The lowest label stands on its line and the highest hangs from it, so neither reaches
        // past the box. With a top of 15, 0 gets TextBottom, 5 and 10 get TextMiddle, and 15 gets
        // TextTop because 15 + 5 exceeds the top.
        AddChartText(doc, panel.x0 - kLabelGap, panel.Y(load), ColorBlack, TextRight,
                     load == 0.0                     ? TextBottom
                     : load + kLoadStep > top + 1e-9 ? TextTop
                                                     : TextMiddle,
                     FormatChartNumber(load, 0));
    }
    doc.currentLineStyle = LineSolid;
    doc.SetColor(ColorBlack);
}

void RecordFrame(CDisplayDoc& doc, const CurvePanel& panel, bool micro) {
    doc.currentLayer = kLayerFrames;
    doc.SetColor(ColorBlack);
    AddChartBox(doc, panel.x0, panel.y0, panel.x1, panel.y1);
    AddChartText(doc, panel.x0, panel.y1 + kLabelGap, ColorBlack, TextLeft, TextBottom,
                 micro ? i18n::Display().Tr("Micro steps") : i18n::Display().Tr("Full steps"));
    // The legend is placed from the right edge leftwards, so counting the strengths down makes
    // them read upwards from left to right.
    double x = panel.x1;
    for (int strength = kCurveMaxStrength; strength >= kCurveMinStrength; --strength) {
        AddChartText(doc, x, panel.y1 + kLabelGap, StrengthColor(strength), TextRight, TextBottom,
                     i18n::Display().TrF("Strength %s", {std::to_string(strength)}));
        x -= kLegendSpacing;
    }
    // The load axis's title runs up its side.
    AddChartText(doc, panel.x0 - kMarginLeft + kLabelGap, (panel.y0 + panel.y1) / 2, ColorBlack,
                 TextCentre, TextTop, i18n::Display().Tr("Load torque"), 900);
}

// One strength's curve of one kind through the mode's points, by rising step rate.
void RecordCurve(CDisplayDoc& doc, const CurvePanel& panel, std::vector<const CurvePoint*> points,
                 bool pullIn) {
    // The line joins points in list order, so unsorted ones would zigzag. The list is the
    // function's own copy; the caller's order stays as it was.
    std::sort(points.begin(), points.end(),
              [](const CurvePoint* a, const CurvePoint* b) { return a->stepRate < b->stepRate; });
    std::vector<double> xs;
    std::vector<double> ys;
    for (const CurvePoint* point : points) {
        xs.push_back(panel.X(point->stepRate));
        // Needs no clamp in RecordCurveChart, whose load axis covers both loads of every point.
        ys.push_back(panel.Y(pullIn ? point->pullInLoad : point->pullOutLoad));
    }
    // Broad pens draw solid lines only: the start limit stays thin to keep its dashes.
    doc.currentLineStyle = pullIn ? LineDash : LineSolid;
    doc.currentWidthIndex = pullIn ? 0 : 1;
    AddChartPolyline(doc, xs, ys);
    doc.currentWidthIndex = 0;
    doc.currentLineStyle = LineSolid;
}

void RecordCurves(CDisplayDoc& doc, const CurvePanel& panel, const CurveChartContent& content,
                  bool micro) {
    doc.currentLayer = kLayerCurves;
    for (int strength = kCurveMinStrength; strength <= kCurveMaxStrength; ++strength) {
        std::vector<const CurvePoint*> points;
        for (const CurvePoint& point : content.points) {
            if (point.micro == micro && point.strength == strength) {
                // Points into content.points, which must not change until both curves are
                // recorded.
                points.push_back(&point);
            }
        }
        doc.SetColor(StrengthColor(strength));
        RecordCurve(doc, panel, points, false);
        RecordCurve(doc, panel, points, true);
    }
    doc.SetColor(ColorBlack);
}

void RecordOperatingPoint(CDisplayDoc& doc, const CurvePanel& panel,
                          const CurveOperatingPoint& operating) {
    doc.currentLayer = kLayerOperating;
    doc.BeginGroup(kCurveGroupOperating);
    // The rate is the reciprocal of the period; a period of 0 or less counts as 1, which avoids
    // dividing by zero.
    const double x = panel.X(kCurveTicksPerSecond / std::max(operating.period, 1));
    // A negative load is marked on the rate axis, one above the scale on the upper edge.
    const double y = panel.Y(std::clamp(operating.load, 0.0, panel.loadTop));
    const int color = StrengthColor(operating.strength);
    doc.AddMarker(x, y, MarkerSquare, PaletteColor(color), 1);
    // Lines to both axes read off the point's rate and load.
    doc.SetColor(ColorBlack);
    doc.currentLineStyle = LineDot;
    doc.AddLine(x, panel.y0, x, y, 1);
    doc.AddLine(panel.x0, y, x, y, 1);
    doc.currentLineStyle = LineSolid;
    AddChartText(doc, x + 2 * kLabelGap, y + kLabelGap, ColorBlack, TextLeft, TextBottom,
                 i18n::Display().Tr("Operating point"));
    doc.EndGroup();
}

} // namespace

std::string CurveOperatingText(const std::vector<CurvePoint>& points,
                               const CurveOperatingPoint& operating) {
    const i18n::Language& language = i18n::Display();
    std::string text =
        language.TrF("Operating point %s steps/s, strength %s, load %s",
                     {FormatChartNumber(kCurveTicksPerSecond / std::max(operating.period, 1), 1),
                      std::to_string(operating.strength), FormatChartNumber(operating.load, 2)});
    // The period must match exactly, nothing is interpolated. Without a matching point, as while
    // the curves are still being computed, the text ends after the load.
    for (const CurvePoint& point : points) {
        if (point.micro != operating.micro || point.strength != operating.strength ||
            point.period != operating.period) {
            continue;
        }
        text += ": " + language.TrF("carries up to %s", {FormatChartNumber(point.pullOutLoad, 2)}) +
                ", " +
                (point.started
                     ? language.TrF("starts up to %s", {FormatChartNumber(point.pullInLoad, 2)})
                     : language.Tr("does not start"));
        // A load equal to the limit still counts as carried.
        const bool carried = point.runs && operating.load <= point.pullOutLoad;
        // Appended piecewise: GCC 12 warns falsely (-Wrestrict) on `" " + std::string&&`.
        text += ' ';
        text += carried ? language.Tr("(runs)") : language.Tr("(loses steps)");
    }
    return text;
}

// Linear and unclamped: rate 0 lies at x0, 90 halfway, 180 at x1.
double CurvePanel::X(double stepRate) const {
    return x0 + (x1 - x0) * stepRate / kCurveChartRateTop;
}

// loadTop must not be zero; CurveChartLoadTop returns at least 5.
double CurvePanel::Y(double load) const {
    return y0 + (y1 - y0) * load / loadTop;
}

double CurveChartLoadTop(const CurveChartContent& content) {
    double highest = content.operatingShown ? content.operating.load : 0.0;
    for (const CurvePoint& point : content.points) {
        highest = std::max({highest, point.pullInLoad, point.pullOutLoad});
    }
    // A highest load of 12.3 gives ceil(2.46) = 3 steps, so 15; exactly 15 stays 15, and no load
    // at all gives 5.
    return std::max(1.0, std::ceil(highest / kLoadStep)) * kLoadStep;
}

std::vector<CurvePanel> CurvePanels(const ChartFrame& frame, std::size_t panelCount,
                                    double loadTop) {
    std::vector<CurvePanel> panels;
    const double top = frame.height / 2 - kMarginTop;
    const double bottom = -frame.height / 2 + kMarginBottom;
    // At least 1, so that the division below holds for no panels; the loop then adds none.
    const double count = static_cast<double>(std::max<std::size_t>(panelCount, 1));
    // Each share includes its title. A frame 400 high has top 160 and bottom -164, so two panels
    // get 324 / 2 - 22 = 140 each: the first spans 138 to -2, the second -24 to -164.
    const double panelHeight = (top - bottom) / count - kPanelTitle;
    // A frame too small for a plot yields an empty list, which callers must expect.
    if (panelHeight < 1.0 || frame.width - kMarginLeft - kMarginRight < 1.0) {
        return panels;
    }
    for (std::size_t i = 0; i < panelCount; ++i) {
        CurvePanel panel;
        panel.x0 = -frame.width / 2 + kMarginLeft;
        panel.x1 = frame.width / 2 - kMarginRight;
        panel.y1 = top - kPanelTitle - static_cast<double>(i) * (panelHeight + kPanelTitle);
        panel.y0 = panel.y1 - panelHeight;
        panel.loadTop = loadTop;
        panels.push_back(panel);
    }
    return panels;
}

void RecordCurveChart(CDisplayDoc& doc, const ChartFrame& frame, const CurveChartContent& content) {
    doc.ClearLayers();
    const int savedLayer = doc.currentLayer;
    doc.currentLayer = kLayerFrames;
    doc.BeginGroup(kCurveGroupCurves);
    const double left = -frame.width / 2 + kLabelGap;
    const double titleY = frame.height / 2 - kLabelGap;
    AddChartText(
        doc, left, titleY, ColorBlack, TextLeft, TextTop,
        i18n::Display().Tr("Characteristic curves: load torque over the step rate   —— pull-out "
                           "limit   - - - start limit"));
    if (!content.status.empty()) {
        // Gap, title, gap and status take 4 + 12 + 4 + 12 = 32 units, which fits in the top margin
        // of 40.
        AddChartText(doc, left, titleY - kChartTextHeight - kLabelGap, ColorDarkRed, TextLeft,
                     TextTop, content.status);
    }
    const std::vector<CurvePanel> panels =
        CurvePanels(frame, content.modes.size(), CurveChartLoadTop(content));
    // Runs over the panels, not the modes, because the list is empty for a tiny frame; otherwise
    // panel i belongs to mode i.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const bool last = i + 1 == panels.size();
        RecordGrid(doc, panels[i], last);
        RecordFrame(doc, panels[i], content.modes[i]);
        RecordCurves(doc, panels[i], content, content.modes[i]);
    }
    if (!panels.empty()) {
        AddChartText(doc, panels.back().x1, -frame.height / 2 + kLabelGap, ColorBlack, TextRight,
                     TextBottom, i18n::Display().Tr("Step rate (steps/s)"));
    }
    // Closed here because RecordOperatingPoint opens a group of its own.
    doc.EndGroup();
    for (std::size_t i = 0; i < panels.size() && content.operatingShown; ++i) {
        // The operating point appears only where its mode has a panel.
        if (content.modes[i] == content.operating.micro) {
            RecordOperatingPoint(doc, panels[i], content.operating);
        }
    }
    doc.currentLayer = savedLayer;
}
