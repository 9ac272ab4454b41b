#include "motor/view/MotorChart.h"
#include "i18n/Language.h"
#include "motor/view/ChartParts.h"

#include "display/document/CDisplayDoc.h"
#include "display/document/DisplayItem.h"
#include "display/document/PenTable.h"
#include "geometry/Pi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

// Palette indices.
constexpr int kBlack = 0;
constexpr int kDarkRed = 2;
constexpr int kBlue = 3;
constexpr int kPurple = 4;
constexpr int kRed = 8;
constexpr int kNoOutline = 14; // a filled polygon set in this colour gets no outline
constexpr int kLightGrey = 15;

constexpr int kLayerTimeGrid = 4;
constexpr int kLayerValueGrid = 5;
constexpr int kLayerFrames = 6;
constexpr int kLayerCurves = 8;
constexpr int kLayerReadout = 10;

constexpr std::uint8_t kLineSolid = 0;
constexpr std::uint8_t kLineDot = 2;
constexpr int kMarkerSquare = 3;

// Text alignment codes of the display's texts.
constexpr std::int16_t kAlignStart = 0;
constexpr std::int16_t kAlignEnd = 2;
constexpr std::int16_t kAlignMiddle = 6;
constexpr std::int16_t kAlignTop = 0;
constexpr std::int16_t kAlignBottom = 8;

// Layout in world units (pixels at the starting view).
constexpr double kTextHeight = 12.0;
constexpr double kMarginLeft = 64.0; // value labels
constexpr double kMarginRight = 14.0;
constexpr double kMarginTop = 26.0;    // the readout line
constexpr double kMarginBottom = 34.0; // time labels and the axis title
constexpr double kStripTitle = 22.0;   // above each strip
constexpr double kLabelGap = 4.0;
constexpr int kMaxValueSteps = 4;
constexpr int kMaxTimeSteps = 10;
constexpr double kMaxColumns = 4096.0;

// A text in `color`, leaving the colour of later records as it was.
void AddText(CDisplayDoc& doc, double x, double y, int color, std::int16_t hAlign,
             std::int16_t vAlign, const std::string& text) {
    const ColorIndex kept = doc.currentColor;
    doc.SetColor(color);
    doc.AddText(x, y, kTextHeight, text, 0, hAlign, vAlign);
    doc.currentColor = kept;
}

struct Strip {
    std::string title;
    double y0 = 0.0; // bottom and top of the plot, world units
    double y1 = 0.0;
    std::vector<int> series;
    int band = -1; // a series shown as a band under the lines, by its lowest and highest values
};

struct SeriesStyle {
    int color;
    std::uint8_t widthLevel;
    const char* name; // legend; null: the strip's title says it all
    bool byMean;      // one point a column, at its mean (a mean line stays a line)
};

// The field is drawn first and broad, so that a rotor that follows shows as a thin line
// inside it.
constexpr SeriesStyle kSeriesStyles[ChartSeriesCount] = {{kBlue, 0, i18n::TrNoop("Rotor"), false},
                                                         {kRed, 2, i18n::TrNoop("Field"), false},
                                                         {kPurple, 0, nullptr, false},
                                                         {kDarkRed, 0, nullptr, false},
                                                         {kPurple, 1, nullptr, true},
                                                         {kDarkRed, 1, nullptr, true}};

// How far a band's colour goes from its curve's colour towards white.
constexpr int kBandTintPercent = 70;

COLORREF Tint(int colorIndex) {
    const COLORREF c = PaletteColor(colorIndex);
    const auto lighter = [](unsigned v) { return v + (255 - v) * kBandTintPercent / 100; };
    return RGB(lighter(c & 0xFF), lighter((c >> 8) & 0xFF), lighter((c >> 16) & 0xFF));
}

// Maps simulated time onto the plot's x range.
struct TimeAxis {
    double x0;
    double x1;
    std::int64_t start; // tick at x0
    std::int64_t span;

    double X(std::int64_t tick) const {
        return x0 + (x1 - x0) * static_cast<double>(tick - start) / static_cast<double>(span);
    }
};

// The lowest and highest value of the strip's series over the buckets in view, widened to
// whole steps; an empty or flat range becomes one around its value.
struct ValueRange {
    double low = 0.0;
    double high = 1.0;
    double step = 0.5;
};

// Folds the buckets in view into at most `columns` columns across the plot, in one pass over
// the history: each column keeps its lowest and highest value, so no peak is lost.
void FoldColumns(const MotorHistory& history, const TimeAxis& axis, int columns,
                 std::vector<ChartColumn>& out) {
    out.clear();
    // The column of a bucket by its first tick. It never falls as the ticks grow, so it is
    // worked out again only from the first tick of the next column on.
    const auto columnOf = [&](std::int64_t tick) {
        const double where =
            static_cast<double>(tick - axis.start) / static_cast<double>(axis.span);
        return std::clamp(static_cast<int>(where * columns), 0, columns - 1);
    };
    const auto nextColumnStart = [&](std::int64_t tick, int column) {
        if (column == columns - 1) {
            return std::numeric_limits<std::int64_t>::max();
        }
        // The exact tick by the same arithmetic as columnOf, from an estimate that is off by
        // rounding at most.
        std::int64_t next = std::max(tick + 1, axis.start + (column + 1) * axis.span / columns);
        while (next > tick + 1 && columnOf(next - 1) > column) {
            --next;
        }
        while (columnOf(next) <= column) {
            ++next;
        }
        return next;
    };
    ChartColumn current;
    double sums[ChartSeriesCount] = {};
    int ticks = 0;
    int column = -1;
    std::int64_t columnEnd = std::numeric_limits<std::int64_t>::min(); // first tick past it
    int folded = 0;                                                    // buckets in the column
    // The column's last bucket so far: its tick and values.
    std::int64_t newestTick = 0;
    const double* newestLast = nullptr; // ChartSeriesCount values, in the history's storage
    const auto flush = [&] {
        if (column < 0) {
            return;
        }
        // A column of several buckets sits in its middle, so columns lie evenly a pixel
        // apart; a single bucket where its tick is.
        current.x = folded > 1 ? axis.x0 + (axis.x1 - axis.x0) * (column + 0.5) / columns
                               : axis.X(newestTick);
        std::copy(newestLast, newestLast + ChartSeriesCount, std::begin(current.last));
        for (int s = 0; s < ChartSeriesCount; ++s) {
            current.mean[s] = ticks > 0 ? sums[s] / ticks : current.last[s];
        }
        out.push_back(current);
    };
    history.ForEach([&](const auto& b) {
        if (b.LastTick() < axis.start) {
            return;
        }
        if (b.FirstTick() >= columnEnd) {
            const int c = columnOf(b.FirstTick());
            columnEnd = nextColumnStart(b.FirstTick(), c);
            if (c != column) {
                flush();
                column = c;
                folded = 0;
                ticks = 0;
                for (int s = 0; s < ChartSeriesCount; ++s) {
                    current.first[s] = b.First(s);
                    current.low[s] = b.Low(s);
                    current.high[s] = b.High(s);
                    sums[s] = 0.0;
                }
            }
        }
        if (folded > 0) {
            for (int s = 0; s < ChartSeriesCount; ++s) {
                current.low[s] = std::min(current.low[s], b.Low(s));
                current.high[s] = std::max(current.high[s], b.High(s));
            }
        }
        for (int s = 0; s < ChartSeriesCount; ++s) {
            sums[s] += b.Sum(s);
        }
        ticks += b.Ticks();
        newestTick = b.LastTick();
        newestLast = b.LastValues();
        ++folded;
    });
    flush();
}

// The ranges of the strips over the folded columns. The lowest of the columns' lowest values
// is the lowest value of their buckets; a column whose range is not finite is left out.
std::vector<ValueRange> RangesOf(const std::vector<ChartColumn>& columns,
                                 const std::vector<Strip>& strips) {
    std::vector<ValueRange> ranges;
    for (const Strip& strip : strips) {
        double low = INFINITY;
        double high = -INFINITY;
        std::vector<int> shown = strip.series;
        if (strip.band >= 0) {
            shown.push_back(strip.band);
        }
        for (const ChartColumn& column : columns) {
            for (int s : shown) {
                if (std::isfinite(column.low[s]) && std::isfinite(column.high[s])) {
                    low = std::min(low, column.low[s]);
                    high = std::max(high, column.high[s]);
                }
            }
        }
        if (!(low <= high)) {
            low = 0.0;
            high = 0.0;
        }
        if (high - low < 1e-9 * std::max(1.0, std::fabs(high))) {
            const double pad = std::max(0.5, std::fabs(high) * 0.1);
            low -= pad;
            high += pad;
        }
        ValueRange range;
        range.step = NiceChartStep(high - low, kMaxValueSteps);
        range.low = std::floor(low / range.step) * range.step;
        range.high = std::ceil(high / range.step) * range.step;
        ranges.push_back(range);
    }
    return ranges;
}

// Where a value lies in its strip.
double StripY(const Strip& strip, const ValueRange& range, double v) {
    return strip.y0 + (strip.y1 - strip.y0) * (v - range.low) / (range.high - range.low);
}

// The pixel columns across the plot at the view's scale.
int ColumnCount(const CDisplayDoc& doc, const TimeAxis& axis) {
    const double pixels = (axis.x1 - axis.x0) * std::fabs(doc.scaleX);
    return static_cast<int>(std::clamp(std::isfinite(pixels) ? pixels : 1.0, 1.0, kMaxColumns));
}

// One series' curve through its columns: each column's lowest and highest value (one point
// when they are the same), in the order the values took from its first to its last; or, for
// a mean, the column's mean.
void AddCurve(CDisplayDoc& doc, const std::vector<ChartColumn>& columns, int series,
              const Strip& strip, const ValueRange& range, std::vector<double>& xs,
              std::vector<double>& ys) {
    const auto y = [&](double v) { return StripY(strip, range, v); };
    xs.clear();
    ys.clear();
    for (const ChartColumn& column : columns) {
        if (kSeriesStyles[series].byMean) {
            xs.push_back(column.x);
            ys.push_back(y(column.mean[series]));
            continue;
        }
        const double min = column.low[series];
        const double max = column.high[series];
        const bool rising = column.first[series] <= column.last[series];
        xs.push_back(column.x);
        ys.push_back(y(rising ? min : max));
        if (max > min) {
            xs.push_back(column.x);
            ys.push_back(y(rising ? max : min));
        }
    }
    if (xs.size() == 1) {
        xs.push_back(xs.front() + 0.5); // a single column still shows as a dot
        ys.push_back(ys.front());
    }
    doc.SetColor(kSeriesStyles[series].color);
    doc.currentWidthIndex = kSeriesStyles[series].widthLevel;
    AddChartPolyline(doc, xs, ys);
    doc.currentWidthIndex = 0;
}

// A series' band: one ring along the columns' highest values and back along their lowest,
// filled in the tint of the series' colour, without an outline.
void AddBand(CDisplayDoc& doc, const std::vector<ChartColumn>& columns, int series,
             const Strip& strip, const ValueRange& range, std::vector<double>& xs,
             std::vector<double>& ys) {
    const std::size_t n = columns.size();
    xs.resize(2 * n);
    ys.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        xs[i] = xs[2 * n - 1 - i] = columns[i].x;
        ys[i] = StripY(strip, range, columns[i].high[series]);
        ys[2 * n - 1 - i] = StripY(strip, range, columns[i].low[series]);
    }
    const int points = static_cast<int>(std::min(xs.size(), std::size_t{32767}));
    if (points < 3) {
        return;
    }
    doc.SetColor(kNoOutline);
    doc.AddPolygonSet(1, &points, xs.data(), ys.data(), Tint(kSeriesStyles[series].color), 0, 1);
}

void RecordTimeGrid(CDisplayDoc& doc, const std::vector<Strip>& strips, const TimeAxis& axis) {
    doc.currentLayer = kLayerTimeGrid;
    doc.BeginGroup(kChartGroupTimeGrid);
    doc.SetColor(kLightGrey);
    doc.currentLineStyle = kLineDot;
    const double seconds = static_cast<double>(axis.span) / kChartTicksPerSecond;
    const double timeStep = NiceChartStep(seconds, kMaxTimeSteps);
    const double startSeconds = static_cast<double>(axis.start) / kChartTicksPerSecond;
    const double endSeconds = startSeconds + seconds;
    const double firstLine = std::max(0.0, std::ceil(startSeconds / timeStep) * timeStep);
    const int timeDecimals = ChartDecimalsFor(timeStep);
    for (double t = firstLine; t <= endSeconds + 1e-9; t += timeStep) {
        const double x = axis.X(static_cast<std::int64_t>(std::llround(t * kChartTicksPerSecond)));
        for (const Strip& strip : strips) {
            doc.AddLine(x, strip.y0, x, strip.y1, 1);
        }
        AddText(doc, x, strips.back().y0 - kLabelGap, kBlack, kAlignMiddle, kAlignTop,
                FormatChartNumber(t, timeDecimals));
    }
    doc.currentLineStyle = kLineSolid;
    doc.SetColor(kBlack);
    doc.EndGroup();
}

// Drawn after the time grid, as one grid with it: where dotted lines cross, the value line's
// dot is the one that shows.
void RecordValueGrid(CDisplayDoc& doc, const std::vector<Strip>& strips,
                     const std::vector<ValueRange>& ranges, const TimeAxis& axis) {
    doc.currentLayer = kLayerValueGrid;
    doc.BeginGroup(kChartGroupValueGrid);
    doc.SetColor(kLightGrey);
    doc.currentLineStyle = kLineDot;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const Strip& strip = strips[i];
        const ValueRange& range = ranges[i];
        const int decimals = ChartDecimalsFor(range.step);
        const int steps = static_cast<int>(std::llround((range.high - range.low) / range.step));
        for (int k = 0; k <= steps; ++k) {
            const double v = range.low + k * range.step;
            const double yv =
                strip.y0 + (strip.y1 - strip.y0) * (v - range.low) / (range.high - range.low);
            doc.AddLine(axis.x0, yv, axis.x1, yv, 1);
            // Only the ends and zero are labelled: a text costs a paint much more than a line.
            if (k != 0 && k != steps && std::fabs(v) >= 0.5 * range.step) {
                continue;
            }
            const std::int16_t vAlign = k == 0       ? kAlignBottom
                                        : k == steps ? kAlignTop
                                                     : kAlignMiddle;
            AddText(doc, axis.x0 - kLabelGap, yv, kBlack, kAlignEnd, vAlign,
                    FormatChartNumber(v, decimals));
        }
    }
    doc.currentLineStyle = kLineSolid;
    doc.SetColor(kBlack);
    doc.EndGroup();
}

void RecordFrames(CDisplayDoc& doc, const ChartFrame& frame, const std::vector<Strip>& strips,
                  const TimeAxis& axis) {
    doc.currentLayer = kLayerFrames;
    doc.BeginGroup(kChartGroupFrames);
    doc.SetColor(kBlack);
    for (const Strip& strip : strips) {
        AddChartBox(doc, axis.x0, strip.y0, axis.x1, strip.y1);
        AddText(doc, axis.x0, strip.y1 + kLabelGap, kBlack, kAlignStart, kAlignBottom, strip.title);
        // The legend, right-aligned, in the order of the curves.
        double x = axis.x1;
        for (auto s = strip.series.rbegin(); s != strip.series.rend(); ++s) {
            const SeriesStyle& style = kSeriesStyles[*s];
            if (style.name == nullptr) {
                continue;
            }
            AddText(doc, x, strip.y1 + kLabelGap, style.color, kAlignEnd, kAlignBottom,
                    i18n::Display().Tr(style.name));
            x -= 64.0;
        }
    }
    AddText(doc, axis.x1, -frame.height / 2 + kLabelGap, kBlack, kAlignEnd, kAlignBottom,
            i18n::Display().Tr("Time (s)"));
    doc.EndGroup();
}

void RecordCurves(CDisplayDoc& doc, const MotorHistory& history, const std::vector<Strip>& strips,
                  const std::vector<ValueRange>& ranges, const TimeAxis& axis,
                  const std::vector<ChartColumn>& columns, std::vector<double>& xs,
                  std::vector<double>& ys) {
    doc.currentLayer = kLayerCurves;
    doc.BeginGroup(kChartGroupCurves);
    if (!columns.empty()) {
        for (std::size_t i = 0; i < strips.size(); ++i) {
            if (strips[i].band >= 0) {
                AddBand(doc, columns, strips[i].band, strips[i], ranges[i], xs, ys);
            }
            for (int s : strips[i].series) {
                AddCurve(doc, columns, s, strips[i], ranges[i], xs, ys);
            }
        }
    }
    // The latest values.
    if (history.Size() > 0) {
        const MotorHistory::Bucket newest = history.At(history.Size() - 1);
        for (std::size_t i = 0; i < strips.size(); ++i) {
            const Strip& strip = strips[i];
            const ValueRange& range = ranges[i];
            for (int s : strip.series) {
                const double yv = StripY(strip, range, newest.last[s]);
                doc.AddMarker(axis.X(newest.lastTick), yv, kMarkerSquare,
                              PaletteColor(kSeriesStyles[s].color), 1);
            }
        }
    }
    doc.SetColor(kBlack);
    doc.EndGroup();
}

void RecordReadout(CDisplayDoc& doc, const ChartFrame& frame, const ChartReadout& readout,
                   const TimeAxis& axis) {
    doc.currentLayer = kLayerReadout;
    doc.BeginGroup(kChartGroupReadout);
    const double y = frame.height / 2 - kLabelGap;
    AddText(doc, -frame.width / 2 + kLabelGap, y, kBlack, kAlignStart, kAlignTop,
            ChartReadoutText(readout));
    double right = axis.x1;
    if (readout.blocked) {
        AddText(doc, right, y, kRed, kAlignEnd, kAlignTop, i18n::Display().Tr("blocked"));
        right -= 64.0;
    }
    if (readout.paused) {
        AddText(doc, right, y, kBlue, kAlignEnd, kAlignTop, i18n::Display().Tr("Paused"));
    }
    doc.EndGroup();
}

} // namespace

std::string ChartReadoutText(const ChartReadout& r) {
    const double stepsPerSecond =
        r.stepPeriod > 0 ? static_cast<double>(kChartTicksPerSecond) / r.stepPeriod : 0.0;
    const i18n::Language& text = i18n::Display();
    return text.TrF("Period %s ticks (%s steps/s)   Strength %s   %s   %s rpm   Steps %s, lost %s",
                    {std::to_string(r.stepPeriod), FormatChartNumber(stepsPerSecond, 1),
                     std::to_string(r.strength),
                     r.microSteps ? text.Tr("Micro steps") : text.Tr("Full steps"),
                     FormatChartNumber(r.rpm, 1), std::to_string(r.stepsCommanded),
                     std::to_string(r.lostSteps)}) +
           (r.load != 0.0 ? "   " + text.TrF("Load %s", {FormatChartNumber(r.load, 2)})
                          : std::string());
}

std::string MotorDescriptionText(double rotorAngle, const ChartReadout& r) {
    const double turnDeg = 360.0;
    double angleDeg = std::fmod(std::round(rotorAngle * 180.0 / PI), turnDeg);
    if (angleDeg < 0.0)
        angleDeg += turnDeg;
    if (!std::isfinite(angleDeg))
        angleDeg = 0.0;
    const i18n::Language& language = i18n::Display();
    std::string text =
        language.TrF("Rotor at %s degrees, %s rpm, %s, %s steps lost",
                     {FormatChartNumber(angleDeg, 0), FormatChartNumber(r.rpm, 1),
                      r.microSteps ? language.Tr("Micro steps") : language.Tr("Full steps"),
                      std::to_string(r.lostSteps)});
    if (r.blocked)
        text += ", " + language.Tr("blocked");
    return text;
}

std::string ChartDescriptionText(const ChartReadout& r) {
    const i18n::Language& language = i18n::Display();
    std::string text = language.TrF("History: %s", {ChartReadoutText(r)});
    if (r.blocked)
        text += ", " + language.Tr("blocked");
    return text;
}

void SetMotorChartView(CDisplayDoc& doc, const ChartFrame& frame) {
    doc.viewMargin = 0.0;
    doc.SetWorldWindow(-frame.width / 2, -frame.height / 2, frame.width / 2, frame.height / 2);
}

void RecordMotorChart(CDisplayDoc& doc, const ChartFrame& frame, const MotorHistory& history,
                      std::int64_t spanTicks, const ChartReadout& readout) {
    doc.ClearLayers();
    MotorChartRecorder().Record(doc, frame, history, spanTicks, readout);
}

void MotorChartRecorder::Record(CDisplayDoc& doc, const ChartFrame& frame,
                                const MotorHistory& history, std::int64_t spanTicks,
                                const ChartReadout& readout) {
    const int savedLayer = doc.currentLayer;
    TimeAxis axis;
    axis.x0 = -frame.width / 2 + kMarginLeft;
    axis.x1 = frame.width / 2 - kMarginRight;
    axis.span = std::max<std::int64_t>(spanTicks, 1);
    axis.start = history.LastTick() - axis.span;

    const double top = frame.height / 2 - kMarginTop;
    const double bottom = -frame.height / 2 + kMarginBottom;
    const double stripHeight = (top - bottom) / 3 - kStripTitle;
    std::vector<Strip> strips;
    if (stripHeight >= 1.0 && axis.x1 - axis.x0 >= 1.0) {
        const i18n::Language& text = i18n::Display();
        strips = {{text.Tr("Angle (revolutions)"), 0, 0, {ChartField, ChartRotor}},
                  {text.Tr("Speed (rpm)"), 0, 0, {ChartSpeedMean}, ChartSpeed},
                  {text.Tr("Torque"), 0, 0, {ChartTorqueMean}, ChartTorque}};
        for (std::size_t i = 0; i < strips.size(); ++i) {
            strips[i].y1 = top - kStripTitle - static_cast<double>(i) * (stripHeight + kStripTitle);
            strips[i].y0 = strips[i].y1 - stripHeight;
        }
    }
    if (strips.empty()) {
        for (int id :
             {kChartGroupTimeGrid, kChartGroupValueGrid, kChartGroupFrames, kChartGroupCurves}) {
            doc.DeleteGroup(id);
        }
        frames = valueGrid = timeGrid = Basis{};
    } else {
        FoldColumns(history, axis, ColumnCount(doc, axis), columns);
        const std::vector<ValueRange> ranges = RangesOf(columns, strips);
        Basis basis;
        basis.doc = &doc;
        basis.width = frame.width;
        basis.height = frame.height;
        basis.scaleX = doc.scaleX;
        basis.scaleY = doc.scaleY;
        // A group is kept only when it exists and was recorded from the same figures.
        const auto stale = [&doc](Basis& kept, const Basis& now, int id) {
            if (kept == now && doc.FindGroup(id) != nullptr) {
                return false;
            }
            kept = now;
            return true;
        };
        Basis timeBasis = basis;
        timeBasis.values[0] = static_cast<double>(axis.start);
        timeBasis.values[1] = static_cast<double>(axis.span);
        if (stale(timeGrid, timeBasis, kChartGroupTimeGrid)) {
            RecordTimeGrid(doc, strips, axis);
        }
        Basis valueBasis = basis;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            valueBasis.values[3 * i] = ranges[i].low;
            valueBasis.values[3 * i + 1] = ranges[i].high;
            valueBasis.values[3 * i + 2] = ranges[i].step;
        }
        if (stale(valueGrid, valueBasis, kChartGroupValueGrid)) {
            RecordValueGrid(doc, strips, ranges, axis);
        }
        if (stale(frames, basis, kChartGroupFrames)) {
            RecordFrames(doc, frame, strips, axis);
        }
        RecordCurves(doc, history, strips, ranges, axis, columns, xs, ys);
    }
    RecordReadout(doc, frame, readout, axis);
    doc.currentLayer = savedLayer;
}
