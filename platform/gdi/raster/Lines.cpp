#include "platform/gdi/raster/Lines.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {3, 3};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

constexpr LineStyle MakeStyle(const int* runs, int count) {
    int period = 0;
    for (int i = 0; i < count; ++i) {
        period += runs[i];
    }
    return LineStyle{runs, count, period};
}

constexpr LineStyle kStyles[] = {MakeStyle(kDash, 2), MakeStyle(kDot, 2), MakeStyle(kDashDot, 4),
                                 MakeStyle(kDashDotDot, 6)};

// Lines up to this many steps may store a copy ink without reading the pixels.
constexpr long long kStoreOnlySteps = 64;
// Lines whose runs of one minor coordinate are at least this long on average walk them as runs.
constexpr long long kShortestRuns = 4;

// Where the steps of a line fall in its pattern, moved on one step at a time.
class PatternCursor {
public:
    PatternCursor(const LineStyle& style, long long step) : style(style) {
        int position = static_cast<int>(step % style.period);
        while (position >= style.runs[run]) {
            position -= style.runs[run];
            ++run;
        }
        left = style.runs[run] - position;
    }
    bool On() const { return run % 2 == 0; }
    void Next() {
        if (--left == 0) {
            run = run + 1 == style.count ? 0 : run + 1;
            left = style.runs[run];
        }
    }

private:
    const LineStyle& style;
    int run = 0;  // the run the step lies in; even runs are on
    int left = 0; // steps left in it, this one included
};

// Visible steps [first, last] of a line along its major axis. major0/minor0 are the start,
// majorStep +-1, minorDelta the signed minor extent, steps the major extent (> 0).
struct StepRange {
    long long first = 0;
    long long last = -1;
};

StepRange MajorRange(long long start, int direction, long long low, long long high,
                     long long steps) {
    // start + direction * t must lie in [low, high - 1].
    StepRange range{0, steps - 1};
    if (direction > 0) {
        range.first = std::max(range.first, low - start);
        range.last = std::min(range.last, high - 1 - start);
    } else {
        range.first = std::max(range.first, start - (high - 1));
        range.last = std::min(range.last, start - low);
    }
    return range;
}

StepRange MinorRange(long long start, long long delta, long long steps, long long low,
                     long long high) {
    // minor(t) = start + floor((2 * delta * t + steps) / (2 * steps)) must lie in [low, high - 1].
    StepRange range{0, steps - 1};
    if (delta == 0) {
        if (start < low || start >= high) {
            range.last = -1;
        }
        return range;
    }
    const Int128 twoSteps = Int128{2} * steps;
    const Int128 twoDelta = Int128{2} * delta;
    const Int128 toLow = twoSteps * (low - start) - steps;
    const Int128 toHigh = twoSteps * (high - start) - steps;
    if (delta > 0) {
        range.first = std::max<long long>(
            0, static_cast<long long>(std::max<Int128>(CeilDiv(toLow, twoDelta), 0)));
        const Int128 last = CeilDiv(toHigh, twoDelta) - 1;
        range.last = static_cast<long long>(std::min<Int128>(last, steps - 1));
    } else {
        const Int128 last = FloorDiv(toLow, twoDelta);
        range.last = static_cast<long long>(std::min<Int128>(last, steps - 1));
        const Int128 first = FloorDiv(toHigh, twoDelta) + 1;
        range.first = static_cast<long long>(std::max<Int128>(first, 0));
    }
    return range;
}

// Where the walk of a line starts and stops: steps [first, last], and the minor coordinate and
// remainder (2 * minorDelta * first + steps, modulo 2 * steps) at the first one.
struct WalkStart {
    long long first = 0;
    long long last = -1;
    long long minor = 0;
    long long remainder = 0;
};

// The visible part of a line that leaves the clip, exactly (128-bit entry and exit steps).
// False when none of it is visible. Kept out of line: most lines stay inside.
[[gnu::noinline]] bool ClippedWalk(const RECT& clip, DevicePoint a, bool xMajor, int majorDir,
                                   long long steps, long long minorDelta, WalkStart* walk) {
    const StepRange byMajor = xMajor ? MajorRange(a.x, majorDir, clip.left, clip.right, steps)
                                     : MajorRange(a.y, majorDir, clip.top, clip.bottom, steps);
    const StepRange byMinor = xMajor ? MinorRange(a.y, minorDelta, steps, clip.top, clip.bottom)
                                     : MinorRange(a.x, minorDelta, steps, clip.left, clip.right);
    walk->first = std::max(byMajor.first, byMinor.first);
    walk->last = std::min(byMajor.last, byMinor.last);
    if (walk->first > walk->last) {
        return false;
    }
    const Int128 twoSteps = Int128{2} * steps;
    const Int128 numerator = Int128{2} * minorDelta * walk->first + steps;
    const Int128 quotient = FloorDiv<Int128>(numerator, twoSteps);
    walk->minor = (xMajor ? a.y : a.x) + static_cast<long long>(quotient);
    walk->remainder = static_cast<long long>(numerator - quotient * twoSteps);
    return true;
}

// Where the walk of a line's visible steps starts, and how it moves on.
struct Walk {
    long long first = 0; // the visible steps, [first, last]
    long long last = -1;
    std::uint32_t* pixel = nullptr; // at step first
    std::ptrdiff_t majorStride = 0;
    std::ptrdiff_t minorStride = 0;
    // The minor coordinate moves on when the remainder reaches twoSteps; it grows by twoMinor
    // (at most twoSteps) with every step.
    long long remainder = 0;
    long long twoSteps = 0;
    long long twoMinor = 0;
};

// False when the line has no visible step.
[[gnu::always_inline]] inline bool StartWalk(PixelSurface& surface, const RECT& clip, DevicePoint a,
                                             DevicePoint b, Walk* out) {
    const long long dx = b.x - a.x;
    const long long dy = b.y - a.y;
    const long long ax = dx < 0 ? -dx : dx;
    const long long ay = dy < 0 ? -dy : dy;
    const bool xMajor = ax >= ay;
    const long long steps = xMajor ? ax : ay;
    if (steps == 0) {
        return false;
    }
    const int majorDir = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const long long minorDelta = xMajor ? dy : dx;
    // The exact start: step 0, remainder 2 * minorDelta * 0 + steps.
    WalkStart walk{0, steps - 1, xMajor ? a.y : a.x, steps};
    const bool inside = a.x >= clip.left && a.x < clip.right && a.y >= clip.top &&
                        a.y < clip.bottom && b.x >= clip.left && b.x < clip.right &&
                        b.y >= clip.top && b.y < clip.bottom;
    if (!inside && !ClippedWalk(clip, a, xMajor, majorDir, steps, minorDelta, &walk)) {
        return false;
    }
    const long long twoSteps = 2 * steps;
    const int minorDir = minorDelta < 0 ? -1 : 1;
    const long long major = (xMajor ? a.x : a.y) + majorDir * walk.first;
    const long long x = xMajor ? major : walk.minor;
    const long long y = xMajor ? walk.minor : major;
    const std::ptrdiff_t width = surface.width;
    out->first = walk.first;
    out->last = walk.last;
    out->pixel = surface.Row(static_cast<int>(y)) + x;
    out->majorStride = xMajor ? majorDir : majorDir * width;
    out->minorStride = xMajor ? minorDir * width : minorDir;
    // Going down the minor axis the walk steps when the remainder falls below 0; counted from
    // the other end (twoSteps - 1 - remainder) that is the same test as going up: one loop.
    out->remainder = minorDir > 0 ? walk.remainder : twoSteps - 1 - walk.remainder;
    out->twoSteps = twoSteps;
    out->twoMinor = 2 * (minorDelta < 0 ? -minorDelta : minorDelta);
    return true;
}

// Steps pixel by pixel through the walk's visible steps, plot(pixel) for each.
template <class Plot> void StepThrough(const Walk& w, Plot&& plot) {
    std::uint32_t* pixel = w.pixel;
    long long remainder = w.remainder;
    for (long long t = w.first;; ++t) {
        plot(pixel);
        if (t == w.last) {
            break;
        }
        pixel += w.majorStride;
        remainder += w.twoMinor;
        if (remainder >= w.twoSteps) {
            remainder -= w.twoSteps;
            pixel += w.minorStride;
        }
    }
}

// The same pixels for a pen without a pattern, taken as runs along the major axis that keep
// their minor coordinate: apply(pixel) for each, but one test per run instead of two per
// pixel. A line steep or flat enough for runs of a few pixels (the upright and level ones
// above all) walks this way; the others step pixel by pixel, where a run would cost a
// division per pixel or two.
template <class Apply>
void WalkSolidLine(PixelSurface& surface, const RECT& clip, DevicePoint a, DevicePoint b,
                   Apply&& apply) {
    Walk w;
    if (!StartWalk(surface, clip, a, b, &w)) {
        return;
    }
    if (w.twoMinor * kShortestRuns > w.twoSteps) {
        StepThrough(w, [&apply](std::uint32_t* pixel) { apply(*pixel); });
        return;
    }
    std::uint32_t* pixel = w.pixel;
    long long remainder = w.remainder;
    long long left = w.last - w.first + 1; // pixels
    while (true) {
        // The pixels up to the step that moves the minor coordinate: the least k >= 1 with
        // remainder + k * twoMinor >= twoSteps.
        long long run = left;
        if (w.twoMinor > 0) {
            run = std::min(left, (w.twoSteps - remainder + w.twoMinor - 1) / w.twoMinor);
        }
        for (std::uint32_t* const end = pixel + run * w.majorStride; pixel != end;
             pixel += w.majorStride) {
            apply(*pixel);
        }
        left -= run;
        if (left == 0) {
            return;
        }
        pixel += w.minorStride;
        remainder += run * w.twoMinor - w.twoSteps;
    }
}

} // namespace

const LineStyle* StyleForPen(int penStyle) {
    if (penStyle >= PS_DASH && penStyle <= PS_DASHDOTDOT) {
        return &kStyles[penStyle - PS_DASH];
    }
    return nullptr;
}

long long DrawThinLine(PixelSurface& surface, const RECT& clip, DevicePoint a, DevicePoint b,
                       const LinePen& pen, long long phase) {
    const long long ax = b.x > a.x ? b.x - a.x : a.x - b.x;
    const long long ay = b.y > a.y ? b.y - a.y : a.y - b.y;
    const long long steps = std::max(ax, ay);
    if (IsEmpty(clip)) {
        return steps;
    }
    if (pen.style == nullptr) {
        if (pen.ink.IsNop()) {
            return steps;
        }
        const auto walk = [&](auto apply) { WalkSolidLine(surface, clip, a, b, apply); };
        // Short lines may store a copy ink without reading the pixels, and so may lines of
        // long runs (see WalkSolidLine). Other long ones keep the read: on a surface beyond
        // the cache the loads fetch rows ahead where stores wait their turn (random long lines
        // on 1024 x 768 ran 7 % slower store-only, but 15 % faster with the runs stored).
        if (steps <= kStoreOnlySteps || kShortestRuns * std::min(ax, ay) <= steps) {
            WithInk(pen.ink, walk);
        } else {
            const Ink ink = pen.ink;
            walk([ink](std::uint32_t& pixel) { ink.Apply(pixel); });
        }
        return steps;
    }
    const LineStyle& style = *pen.style;
    const long long start = phase < 0 ? 0 : phase % style.period;
    Walk w;
    if (!StartWalk(surface, clip, a, b, &w)) {
        return steps;
    }
    PatternCursor cursor(style, start + w.first);
    StepThrough(w, [&](std::uint32_t* p) {
        if (cursor.On()) {
            pen.ink.Apply(*p);
        } else if (pen.fillGaps) {
            pen.gapInk.Apply(*p);
        }
        cursor.Next();
    });
    return steps;
}

void DrawWideSegment(PixelSurface& surface, const RECT& clip, DevicePoint a, DevicePoint b,
                     int width, const Ink& ink) {
    if (IsEmpty(clip) || width < 1 || ink.IsNop()) {
        return;
    }
    const double radius = width / 2.0;
    // Even widths sample half a pixel further on, so that they cover exactly width rows.
    const double offset = width % 2 == 0 ? 0.5 : 0.0;
    const double x0 = static_cast<double>(a.x), y0 = static_cast<double>(a.y);
    const double x1 = static_cast<double>(b.x), y1 = static_cast<double>(b.y);
    const double top = std::max<double>(clip.top, std::floor(std::min(y0, y1) - radius - offset));
    const double bottom =
        std::min<double>(clip.bottom - 1, std::ceil(std::max(y0, y1) + radius - offset));
    const double ux = x1 - x0, uy = y1 - y0;
    const double length = std::hypot(ux, uy);
    for (long long row = static_cast<long long>(top); row <= static_cast<long long>(bottom);
         ++row) {
        const double yc = static_cast<double>(row) + offset;
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        const auto disc = [&](double cx, double cy) {
            const double h = radius * radius - (yc - cy) * (yc - cy);
            if (h >= 0) {
                const double s = std::sqrt(h);
                lo = std::min(lo, cx - s);
                hi = std::max(hi, cx + s);
            }
        };
        disc(x0, y0);
        disc(x1, y1);
        if (length > 0) {
            // The band: |cross(u, p - a)| <= radius * length and 0 <= dot(u, p - a) <= length^2,
            // each linear in x along the row.
            double bandLo = -HUGE_VAL, bandHi = HUGE_VAL;
            const auto limit = [&](double coefficient, double constant, double low, double high) {
                // low <= coefficient * x + constant <= high
                if (coefficient == 0) {
                    if (constant < low || constant > high) {
                        bandLo = HUGE_VAL;
                    }
                    return;
                }
                double e1 = (low - constant) / coefficient, e2 = (high - constant) / coefficient;
                if (e1 > e2) {
                    std::swap(e1, e2);
                }
                bandLo = std::max(bandLo, e1);
                bandHi = std::min(bandHi, e2);
            };
            const double dyc = yc - y0;
            limit(-uy, ux * dyc + uy * x0, -radius * length, radius * length);
            limit(ux, uy * dyc - ux * x0, 0, length * length);
            if (bandLo <= bandHi) {
                lo = std::min(lo, bandLo);
                hi = std::max(hi, bandHi);
            }
        }
        if (lo > hi) {
            continue;
        }
        const double left = std::max<double>(clip.left, std::ceil(lo - offset));
        const double right = std::min<double>(clip.right - 1, std::floor(hi - offset));
        if (left <= right) {
            FillSpan(surface.Row(static_cast<int>(row)), static_cast<int>(left),
                     static_cast<int>(right) + 1, ink);
        }
    }
}
