#include "motor/view/CurveChart.h"

#include "display/document/CDisplayDoc.h"
#include "display/document/PenTable.h"
#include "motor/view/ChartParts.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int LAYER_GRID = 4;
constexpr int LAYER_FRAMES = 6;
constexpr int LAYER_CURVES = 8;
constexpr int LAYER_OPERATING = 10;

// Layout in world units.
constexpr double MARGIN_LEFT = 58.0; // value labels and the load axis's title
constexpr double MARGIN_RIGHT = 14.0;
constexpr double MARGIN_TOP = 40.0;    // the title and the status line
constexpr double MARGIN_BOTTOM = 36.0; // rate labels and the axis title
constexpr double PANEL_TITLE = 22.0;   // above each panel
constexpr double LABEL_GAP = 4.0;
constexpr double LEGEND_SPACING = 64.0;
constexpr double RATE_STEP = 20.0;
constexpr double LOAD_STEP = 5.0;

constexpr int STRENGTH_COLORS[CURVE_MAX_STRENGTH + 1] = {ColorBlack,  ColorBlue, ColorGreen,
                                                         ColorPurple, ColorRed,  ColorBlack};

int StrengthColor(int strength) {
    return STRENGTH_COLORS[std::clamp(strength, CURVE_MIN_STRENGTH, CURVE_MAX_STRENGTH)];
}

void RecordGrid(CDisplayDoc& doc, const CurvePanel& panel, bool rateLabels) {
    doc.currentLayer = LAYER_GRID;
    doc.SetColor(ColorLightGrey);
    doc.currentLineStyle = LineDot;
    for (double rate = 0.0; rate <= CURVE_CHART_RATE_TOP + 1e-9; rate += RATE_STEP) {
        doc.AddLine(panel.X(rate), panel.y0, panel.X(rate), panel.y1, 1);
        if (rateLabels) {
            AddChartText(doc, panel.X(rate), panel.y0 - LABEL_GAP, ColorBlack, TextCentre, TextTop,
                         FormatChartNumber(rate, 0));
        }
    }
    const double top = panel.loadTop;
    for (double load = 0.0; load <= top + 1e-9; load += LOAD_STEP) {
        doc.AddLine(panel.x0, panel.Y(load), panel.x1, panel.Y(load), 1);
        AddChartText(doc, panel.x0 - LABEL_GAP, panel.Y(load), ColorBlack, TextRight,
                     load == 0.0                     ? TextBottom
                     : load + LOAD_STEP > top + 1e-9 ? TextTop
                                                     : TextMiddle,
                     FormatChartNumber(load, 0));
    }
    doc.currentLineStyle = LineSolid;
    doc.SetColor(ColorBlack);
}

void RecordFrame(CDisplayDoc& doc, const CurvePanel& panel, bool micro) {
    doc.currentLayer = LAYER_FRAMES;
    doc.SetColor(ColorBlack);
    AddChartBox(doc, panel.x0, panel.y0, panel.x1, panel.y1);
    AddChartText(doc, panel.x0, panel.y1 + LABEL_GAP, ColorBlack, TextLeft, TextBottom,
                 micro ? "Mikroschritte" : "Vollschritte");
    double x = panel.x1;
    for (int strength = CURVE_MAX_STRENGTH; strength >= CURVE_MIN_STRENGTH; --strength) {
        AddChartText(doc, x, panel.y1 + LABEL_GAP, StrengthColor(strength), TextRight, TextBottom,
                     "Stärke " + std::to_string(strength));
        x -= LEGEND_SPACING;
    }
    // The load axis's title runs up its side.
    AddChartText(doc, panel.x0 - MARGIN_LEFT + LABEL_GAP, (panel.y0 + panel.y1) / 2, ColorBlack,
                 TextCentre, TextTop, "Lastmoment", 900);
}

// One strength's curve of one kind through the mode's points, by rising step rate.
void RecordCurve(CDisplayDoc& doc, const CurvePanel& panel, std::vector<const CurvePoint*> points,
                 bool pullIn) {
    std::sort(points.begin(), points.end(),
              [](const CurvePoint* a, const CurvePoint* b) { return a->stepRate < b->stepRate; });
    std::vector<double> xs;
    std::vector<double> ys;
    for (const CurvePoint* point : points) {
        xs.push_back(panel.X(point->stepRate));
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
    doc.currentLayer = LAYER_CURVES;
    for (int strength = CURVE_MIN_STRENGTH; strength <= CURVE_MAX_STRENGTH; ++strength) {
        std::vector<const CurvePoint*> points;
        for (const CurvePoint& point : content.points) {
            if (point.micro == micro && point.strength == strength) {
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
    doc.currentLayer = LAYER_OPERATING;
    doc.BeginGroup(CURVE_GROUP_OPERATING);
    const double x = panel.X(CURVE_TICKS_PER_SECOND / std::max(operating.period, 1));
    const double y = panel.Y(std::clamp(operating.load, 0.0, panel.loadTop));
    const int color = StrengthColor(operating.strength);
    doc.AddMarker(x, y, MarkerSquare, PaletteColor(color), 1);
    // Lines to both axes read off the point's rate and load.
    doc.SetColor(ColorBlack);
    doc.currentLineStyle = LineDot;
    doc.AddLine(x, panel.y0, x, y, 1);
    doc.AddLine(panel.x0, y, x, y, 1);
    doc.currentLineStyle = LineSolid;
    AddChartText(doc, x + 2 * LABEL_GAP, y + LABEL_GAP, ColorBlack, TextLeft, TextBottom,
                 "Betriebspunkt");
    doc.EndGroup();
}

} // namespace

std::string CurveOperatingText(const std::vector<CurvePoint>& points,
                               const CurveOperatingPoint& operating) {
    std::string text =
        "Betriebspunkt " +
        FormatChartNumber(CURVE_TICKS_PER_SECOND / std::max(operating.period, 1), 1) +
        " Schritte/s, Stärke " + std::to_string(operating.strength) + ", Last " +
        FormatChartNumber(operating.load, 2);
    for (const CurvePoint& point : points) {
        if (point.micro != operating.micro || point.strength != operating.strength ||
            point.period != operating.period) {
            continue;
        }
        text += ": hält bis " + FormatChartNumber(point.pullOutLoad, 2) + ", " +
                (point.started ? "startet bis " + FormatChartNumber(point.pullInLoad, 2)
                               : std::string("startet nicht"));
        const bool carried = point.runs && operating.load <= point.pullOutLoad;
        text += carried ? " (läuft)" : " (Schrittverluste)";
    }
    return text;
}

double CurvePanel::X(double stepRate) const {
    return x0 + (x1 - x0) * stepRate / CURVE_CHART_RATE_TOP;
}

double CurvePanel::Y(double load) const {
    return y0 + (y1 - y0) * load / loadTop;
}

double CurveChartLoadTop(const CurveChartContent& content) {
    double highest = content.operatingShown ? content.operating.load : 0.0;
    for (const CurvePoint& point : content.points) {
        highest = std::max({highest, point.pullInLoad, point.pullOutLoad});
    }
    return std::max(1.0, std::ceil(highest / LOAD_STEP)) * LOAD_STEP;
}

std::vector<CurvePanel> CurvePanels(const ChartFrame& frame, std::size_t panelCount,
                                    double loadTop) {
    std::vector<CurvePanel> panels;
    const double top = frame.height / 2 - MARGIN_TOP;
    const double bottom = -frame.height / 2 + MARGIN_BOTTOM;
    const double count = static_cast<double>(std::max<std::size_t>(panelCount, 1));
    const double panelHeight = (top - bottom) / count - PANEL_TITLE;
    if (panelHeight < 1.0 || frame.width - MARGIN_LEFT - MARGIN_RIGHT < 1.0) {
        return panels;
    }
    for (std::size_t i = 0; i < panelCount; ++i) {
        CurvePanel panel;
        panel.x0 = -frame.width / 2 + MARGIN_LEFT;
        panel.x1 = frame.width / 2 - MARGIN_RIGHT;
        panel.y1 = top - PANEL_TITLE - static_cast<double>(i) * (panelHeight + PANEL_TITLE);
        panel.y0 = panel.y1 - panelHeight;
        panel.loadTop = loadTop;
        panels.push_back(panel);
    }
    return panels;
}

void RecordCurveChart(CDisplayDoc& doc, const ChartFrame& frame, const CurveChartContent& content) {
    doc.ClearLayers();
    const int savedLayer = doc.currentLayer;
    doc.currentLayer = LAYER_FRAMES;
    doc.BeginGroup(CURVE_GROUP_CURVES);
    const double left = -frame.width / 2 + LABEL_GAP;
    const double titleY = frame.height / 2 - LABEL_GAP;
    AddChartText(
        doc, left, titleY, ColorBlack, TextLeft, TextTop,
        "Kennlinien: Lastmoment über der Schrittfrequenz   —— Betriebsgrenze (Kippmoment)   "
        "- - - Startgrenze");
    if (!content.status.empty()) {
        AddChartText(doc, left, titleY - CHART_TEXT_HEIGHT - LABEL_GAP, ColorDarkRed, TextLeft,
                     TextTop, content.status);
    }
    const std::vector<CurvePanel> panels =
        CurvePanels(frame, content.modes.size(), CurveChartLoadTop(content));
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const bool last = i + 1 == panels.size();
        RecordGrid(doc, panels[i], last);
        RecordFrame(doc, panels[i], content.modes[i]);
        RecordCurves(doc, panels[i], content, content.modes[i]);
    }
    if (!panels.empty()) {
        AddChartText(doc, panels.back().x1, -frame.height / 2 + LABEL_GAP, ColorBlack, TextRight,
                     TextBottom, "Schrittfrequenz (Schritte/s)");
    }
    doc.EndGroup();
    for (std::size_t i = 0; i < panels.size() && content.operatingShown; ++i) {
        if (content.modes[i] == content.operating.micro) {
            RecordOperatingPoint(doc, panels[i], content.operating);
        }
    }
    doc.currentLayer = savedLayer;
}
