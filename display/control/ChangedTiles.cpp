/*
 * Keeps a row-major grid of flags, one for each 16-pixel tile of the area, and turns shapes into
 * marked tiles and marked tiles into rectangles. Boxes and paths go through Mark, which has SpanOf
 * cut a pixel box to the area and find its tiles; AddArea marks its outline through AddPath and
 * then sets the inner tiles itself. Flags are set and not cleared again, so shapes may overlap and
 * come in any order. Rectangles reads the grid without changing it and reflects the shapes added
 * up to that call.
 */
#include "display/control/ChangedTiles.h"

#include <algorithm>
#include <cmath>

namespace {

bool Finite(const TilePoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

ChangedTiles::ChangedTiles(const RECT& r) : area(r) {
    // Rounds up, so that a partly covered last tile counts: a width of 33 gives (33 + 15) / 16 = 3
    // columns. An empty or inverted rectangle gives 0, and SpanOf then refuses every box.
    columns = std::max(0, static_cast<int>((r.right - r.left + kTilePx - 1) / kTilePx));
    rows = std::max(0, static_cast<int>((r.bottom - r.top + kTilePx - 1) / kTilePx));
    marked.assign(static_cast<std::size_t>(columns) * rows, 0);
}

void ChangedTiles::AddAll() {
    std::fill(marked.begin(), marked.end(), 1);
}

// Both ends are inclusive pixels, hence the - 1 at the right and bottom limits. With an area from
// 0 to 100 across, x from -5 to 40.5 is cut to 0..40.5 and gives columns 0 to 2. NaN has to be
// kept out by the callers.
bool ChangedTiles::SpanOf(double x0, double y0, double x1, double y1, Span& span) const {
    const double left = std::max<double>(std::min(x0, x1), area.left);
    const double right = std::min<double>(std::max(x0, x1), area.right - 1);
    const double top = std::max<double>(std::min(y0, y1), area.top);
    const double bottom = std::min<double>(std::max(y0, y1), area.bottom - 1);
    if (left > right || top > bottom)
        return false;
    span.firstColumn = std::max(static_cast<int>((std::floor(left) - area.left) / kTilePx), 0);
    span.lastColumn =
        std::min(static_cast<int>((std::floor(right) - area.left) / kTilePx), columns - 1);
    span.firstRow = std::max(static_cast<int>((std::floor(top) - area.top) / kTilePx), 0);
    span.lastRow = std::min(static_cast<int>((std::floor(bottom) - area.top) / kTilePx), rows - 1);
    return span.firstColumn <= span.lastColumn && span.firstRow <= span.lastRow;
}

void ChangedTiles::Mark(double x0, double y0, double x1, double y1) {
    // Tested before SpanOf, since a NaN can be neither ordered nor converted to a tile number.
    // Marking everything costs a larger paint but misses no change.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
        AddAll();
        return;
    }
    Span span;
    if (!SpanOf(x0, y0, x1, y1, span))
        return;
    // The tiles of a row lie side by side in the grid, so one fill from the first column sets the
    // row's whole span.
    for (int row = span.firstRow; row <= span.lastRow; ++row)
        std::fill_n(&At(row, span.firstColumn), span.lastColumn - span.firstColumn + 1, 1);
}

bool ChangedTiles::AllMarked(double x0, double y0, double x1, double y1) const {
    Span span;
    // A box that covers no tile counts as marked: AddPath then skips a segment that could mark
    // nothing.
    if (!SpanOf(x0, y0, x1, y1, span))
        return true;
    for (int row = span.firstRow; row <= span.lastRow; ++row)
        for (int column = span.firstColumn; column <= span.lastColumn; ++column)
            if (!At(row, column))
                return false;
    return true;
}

void ChangedTiles::AddBox(double x0, double y0, double x1, double y1, int marginPx) {
    const double m = marginPx;
    // Sorting the corners first makes the margin widen the box whichever way they come: x from 40
    // to 10 with a margin of 6 becomes 4 to 46.
    Mark(std::min(x0, x1) - m, std::min(y0, y1) - m, std::max(x0, x1) + m, std::max(y0, y1) + m);
}

void ChangedTiles::AddPath(const std::vector<TilePoint>& points, bool closed, int marginPx) {
    const double m = marginPx + 1;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // All points are checked before any is used, because the cuts and int conversions below
        // need finite numbers.
        if (!Finite(points[i])) {
            AddAll();
            return;
        }
    }
    if (n == 1)
        AddBox(points[0].x, points[0].y, points[0].x, points[0].y, static_cast<int>(std::ceil(m)));
    // The n > 0 test keeps the unsigned n - 1 from wrapping on an empty path. Four points give
    // three segments, or four when closed, the last one returning to point 0 through % n.
    const std::size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
    for (std::size_t i = 0; i < segments; ++i) {
        TilePoint a = points[i];
        TilePoint b = points[(i + 1) % n];
        // Cut to the area grown by the margin (Liang-Barsky), so that a segment far out of
        // a zoomed view costs no samples.
        double t0 = 0.0;
        double t1 = 1.0;
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        // Sides in the order left, right, top, bottom; t is 0 at a and 1 at b. A negative p means
        // the segment enters across that side and may raise t0, a positive one that it leaves and
        // may lower t1; at p = 0 it runs parallel and q alone decides. Area 0 to 100, m 7, x from
        // -50 to 150: t0 = -43 / -200 = 0.215 and t1 = 157 / 200 = 0.785, so x is cut to -7..107.
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x - (area.left - m), (area.right + m) - a.x, a.y - (area.top - m),
                             (area.bottom + m) - a.y};
        bool inside = true;
        for (int k = 0; k < 4 && inside; ++k) {
            if (p[k] == 0.0) {
                inside = q[k] >= 0.0;
            } else {
                const double t = q[k] / p[k];
                if (p[k] < 0.0)
                    t0 = std::max(t0, t);
                else
                    t1 = std::min(t1, t);
                inside = t0 <= t1;
            }
        }
        if (!inside)
            continue;
        const TilePoint from{a.x + t0 * dx, a.y + t0 * dy};
        const TilePoint to{a.x + t1 * dx, a.y + t1 * dy};
        // The rows below mark tiles of this box only: a curve of many short segments mostly
        // runs through tiles it marked already (a long one seldom does: not worth looking).
        const bool shortSegment =
            std::fabs(to.x - from.x) < kTilePx && std::fabs(to.y - from.y) < kTilePx;
        if (shortSegment && AllMarked(std::min(from.x, to.x) - m, std::min(from.y, to.y) - m,
                                      std::max(from.x, to.x) + m, std::max(from.y, to.y) + m))
            continue;
        // Row by row: the part of the segment within the margin of the row's band, grown
        // by the margin across. A pixel within the margin of the segment has a point of it
        // within the margin both ways, so it lies in its tile's row.
        const double yLow = std::min(from.y, to.y) - m;
        const double yHigh = std::max(from.y, to.y) + m;
        // After the cut, these values lie within twice the margin of the area, which keeps the
        // conversion to int in range. The clamps drop rows above and below the grid that only the
        // margin reaches.
        const int firstRow = std::max(0, static_cast<int>(std::floor((yLow - area.top) / kTilePx)));
        const int lastRow =
            std::min(rows - 1, static_cast<int>(std::floor((yHigh - area.top) / kTilePx)));
        for (int row = firstRow; row <= lastRow; ++row) {
            const double bandLow = area.top + row * kTilePx - m;
            const double bandHigh = area.top + (row + 1) * kTilePx - 1 + m;
            double xLow = 0.0;
            double xHigh = 0.0;
            const double sy = to.y - from.y;
            // A level segment would divide by zero below; it lies in the band as a whole or not at
            // all.
            if (sy == 0.0) {
                if (from.y < bandLow || from.y > bandHigh)
                    continue;
                xLow = std::min(from.x, to.x);
                xHigh = std::max(from.x, to.x);
            } else {
                // The fractions of the segment at the band's two edges, swapped when it runs
                // upwards and held to 0..1; u0 beyond u1 means it misses the band. With the area
                // at the origin, m 7 and a segment from (0, 0) to (100, 100), row 2 has the band
                // 25..54, so x is 25..54 and, grown by m, marks columns 1 to 3.
                double u0 = (bandLow - from.y) / sy;
                double u1 = (bandHigh - from.y) / sy;
                if (u0 > u1)
                    std::swap(u0, u1);
                u0 = std::max(u0, 0.0);
                u1 = std::min(u1, 1.0);
                if (u0 > u1)
                    continue;
                const double xa = from.x + u0 * (to.x - from.x);
                const double xb = from.x + u1 * (to.x - from.x);
                xLow = std::min(xa, xb);
                xHigh = std::max(xa, xb);
            }
            const double rowTop = area.top + row * kTilePx;
            // The box ends on the row's last pixel; one pixel more would mark the row beneath too.
            Mark(xLow - m, rowTop, xHigh + m, rowTop + kTilePx - 1);
        }
    }
}

void ChangedTiles::AddArea(const std::vector<TilePoint>& points, int marginPx) {
    // The outline catches tiles the ring only clips, whose centre may lie outside; the fill below
    // adds the inner ones.
    AddPath(points, true, marginPx);
    const std::size_t n = points.size();
    // Fewer than three points enclose nothing, and the clamp in tileOf needs at least one row and
    // column.
    if (n < 3 || rows == 0 || columns == 0)
        return;
    for (const TilePoint& p : points)
        if (!Finite(p))
            return; // AddPath marked everything
    const auto [leftmost, rightmost] =
        std::minmax_element(points.begin(), points.end(),
                            [](const TilePoint& a, const TilePoint& b) { return a.x < b.x; });
    const auto [topmost, bottommost] =
        std::minmax_element(points.begin(), points.end(),
                            [](const TilePoint& a, const TilePoint& b) { return a.y < b.y; });
    const double left = leftmost->x, right = rightmost->x, top = topmost->y, bottom = bottommost->y;
    const auto tileOf = [](double v, LONG origin, int count) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / kTilePx)), 0, count - 1);
    };
    // Clamping would pull a ring wholly outside the area onto its edge tiles, so it is turned away
    // first.
    if (right < area.left || left >= area.right || bottom < area.top || top >= area.bottom)
        return;
    const int firstRow = tileOf(top, area.top, rows), lastRow = tileOf(bottom, area.top, rows);
    const int firstColumn = tileOf(left, area.left, columns);
    const int lastColumn = tileOf(right, area.left, columns);
    // Row by row at the tiles' centre line: where the ring's edges cross it, in order; a
    // tile's centre is inside when an odd number of crossings lie to its right.
    std::vector<double> crossings;
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = area.top + row * kTilePx + kTilePx / 2.0;
        crossings.clear();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const TilePoint& a = points[i];
            const TilePoint& b = points[j];
            // A point exactly on the line counts as not above it, so a corner there keeps the
            // parity right. Level edges fail the test, which keeps b.y - a.y from being zero.
            if ((a.y > y) != (b.y > y))
                crossings.push_back((b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x);
        }
        std::sort(crossings.begin(), crossings.end());
        std::size_t passed = 0; // the crossings at or left of the centre
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const double x = area.left + column * kTilePx + kTilePx / 2.0;
            // Centres and crossings both rise, so passed carries on from column to column. With
            // crossings at 20 and 70 and the area at 0, centre 8 has two to its right (outside),
            // 24 to 56 have one (inside) and 72 has none: columns 1 to 3 are set.
            while (passed < crossings.size() && crossings[passed] <= x)
                ++passed;
            if ((crossings.size() - passed) % 2 == 1)
                At(row, column) = 1;
        }
    }
}

std::vector<RECT> ChangedTiles::Rectangles() const {
    std::vector<RECT> out;
    std::vector<RECT> previousRow;
    for (int row = 0; row < rows; ++row) {
        std::vector<RECT> thisRow;
        for (int column = 0; column < columns;) {
            if (!At(row, column)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && At(row, column))
                ++column;
            // The last column and row may reach past the area: when it is 100 wide, columns 5 and
            // 6 give 80..100, not 80..112.
            const RECT run{area.left + first * kTilePx, area.top + row * kTilePx,
                           std::min<LONG>(area.left + column * kTilePx, area.right),
                           std::min<LONG>(area.top + (row + 1) * kTilePx, area.bottom)};
            thisRow.push_back(run);
        }
        // A run under one of the same columns in the row above continues it.
        for (RECT& run : thisRow) {
            for (const RECT& above : previousRow) {
                if (above.left == run.left && above.right == run.right && above.bottom == run.top) {
                    run.top = above.top;
                    // The grown run replaces the one above, found in out by its exact corners.
                    // Runs {16, 0, 48, 16} and {16, 16, 48, 32} become {16, 0, 48, 32}.
                    std::erase_if(out, [&above](const RECT& r) {
                        return r.left == above.left && r.top == above.top &&
                               r.right == above.right && r.bottom == above.bottom;
                    });
                    break;
                }
            }
            out.push_back(run);
        }
        // Kept with the raised tops, so that a third row can extend the merged rectangle and still
        // find its entry in out.
        previousRow = std::move(thisRow);
    }
    return out;
}
