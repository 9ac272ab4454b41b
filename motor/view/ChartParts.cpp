/*
 * Adds text, lines and boxes to a display document for the charts, and picks axis steps with the
 * decimals their labels need.
 */
#include "motor/view/ChartParts.h"

#include "display/document/CDisplayDoc.h"
#include "display/document/DisplayItem.h"
#include "i18n/Language.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void AddChartText(CDisplayDoc& doc, double x, double y, int color, std::int16_t hAlign,
                  std::int16_t vAlign, const std::string& text, int angleTenths) {
    // Put back afterwards, so that the caller's later items keep their colour.
    const ColorIndex kept = doc.currentColor;
    doc.SetColor(color);
    doc.AddText(x, y, kChartTextHeight, text, angleTenths, hAlign, vAlign);
    doc.currentColor = kept;
}

void AddChartPolyline(CDisplayDoc& doc, const std::vector<double>& xs,
                      const std::vector<double>& ys) {
    // Points beyond the item's limit are dropped from the end; ys must be at least as long as xs.
    const std::size_t n = std::min(xs.size(), static_cast<std::size_t>(DisplayItem::kMaxPoints));
    if (n >= 2) {
        doc.AddPolyline(static_cast<int>(n), xs.data(), ys.data(), 1);
    }
}

void AddChartBox(CDisplayDoc& doc, double x0, double y0, double x1, double y1) {
    doc.BeginPolygon(1);
    doc.AddVertex(x0, y0);
    doc.AddVertex(x1, y0);
    doc.AddVertex(x1, y1);
    doc.AddVertex(x0, y1);
    doc.EndPolygon();
}

// Rounds up to 1, 2, 5 or 10 times a power of ten: range 300 in 4 steps gives 75, then 100. The
// range must be positive.
double NiceChartStep(double range, int steps) {
    const double raw = range / steps;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    const double nice = norm <= 1.0 ? 1.0 : norm <= 2.0 ? 2.0 : norm <= 5.0 ? 5.0 : 10.0;
    return nice * magnitude;
}

std::string FormatChartNumber(double value, int decimals) {
    return i18n::Display().Decimal(value, decimals);
}

int ChartDecimalsFor(double step) {
    // Step 0.05 gives 2 decimals, 20 gives 0; the 1e-9 stops rounding noise in the logarithm from
    // adding one.
    return std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
}
