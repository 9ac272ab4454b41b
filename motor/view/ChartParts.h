// Pieces the motor's charts are drawn with: texts in a colour, open lines, axis steps and
// German numbers. World units are those of the chart's frame; colours, styles and alignments
// are the document's own names (display/document/DisplayConstants.h), included here.
#pragma once

#include "display/document/DisplayConstants.h"

#include <cstdint>
#include <string>
#include <vector>

class CDisplayDoc;

inline constexpr double kChartTextHeight = 12.0;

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
