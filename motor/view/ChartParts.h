// Pieces the motor's charts are drawn with: texts in a colour, open lines, axis steps and
// German numbers. World units are those of the chart's frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDisplayDoc;

// Palette indices.
inline constexpr int CHART_BLACK = 0;
inline constexpr int CHART_DARK_RED = 2;
inline constexpr int CHART_BLUE = 3;
inline constexpr int CHART_PURPLE = 4;
inline constexpr int CHART_RED = 8;
inline constexpr int CHART_LIGHT_GREY = 15;

inline constexpr std::uint8_t CHART_LINE_SOLID = 0;
inline constexpr std::uint8_t CHART_LINE_DASH = 1;
inline constexpr std::uint8_t CHART_LINE_DOT = 2;
inline constexpr int CHART_MARKER_SQUARE = 3;

// Text alignment codes of the display's texts.
inline constexpr std::int16_t CHART_ALIGN_START = 0;
inline constexpr std::int16_t CHART_ALIGN_END = 2;
inline constexpr std::int16_t CHART_ALIGN_MIDDLE = 6;
inline constexpr std::int16_t CHART_ALIGN_TOP = 0;
inline constexpr std::int16_t CHART_ALIGN_BOTTOM = 8;

inline constexpr double CHART_TEXT_HEIGHT = 12.0;

// A text in `color`, leaving the colour of later records as it was; angleTenths turns it.
void AddChartText(CDisplayDoc& doc, double x, double y, int color, std::int16_t hAlign,
                  std::int16_t vAlign, const std::string& text, int angleTenths = 0);

// An open line through the points (the document's outlines are always closed); a longer
// run than an item holds is cut at its end.
void AddChartPolyline(CDisplayDoc& doc, const std::vector<double>& xs,
                      const std::vector<double>& ys);

// A closed outline of the box.
void AddChartBox(CDisplayDoc& doc, double x0, double y0, double x1, double y1);

// 1, 2 or 5 times a power of ten, at least range / steps.
double NiceChartStep(double range, int steps);

// German notation: a decimal comma, no minus sign on zero.
std::string FormatChartNumber(double value, int decimals);

// The decimals a label of a grid with this step needs.
int ChartDecimalsFor(double step);
