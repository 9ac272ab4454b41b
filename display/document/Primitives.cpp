// Lines, polylines, polygon sets, circles and arcs: clipped in world coordinates (except the
// polygon sets, which GDI clips), mapped with WorldToDevice and rounded to pixels.
#include "display/document/CDisplayDoc.h"
#include "display/document/DevicePixels.h"
#include "geometry/Pi.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Chords of a circle or arc: about one per 5 device pixels of length, 10 to 70 of them.
// `exact` is the unbounded count before truncation; a value that is not a number gets the
// upper bound rather than an undefined conversion.
constexpr int kMinChords = 10;
constexpr int kMaxChords = 70;

int ChordCount(double exact) {
    if (!(exact < kMaxChords)) {
        return kMaxChords;
    }
    if (exact < kMinChords + 1) { // (int)exact <= 10
        return kMinChords;
    }
    return static_cast<int>(exact);
}

// The connected chain of chords of a circle or arc. A chord whose start is where the last
// one ended (within 0.001 pixels) continues with LineTo alone; any other gets a MoveTo first.
// Ends moved by the safe-range cut (DevicePixels.h) never count as continuing.
class ChordChain {
public:
    ChordChain(const ViewMapping& view, CDC* dc) : view(view), dc(dc) {}

    void Start(CVector2D world) {
        last = ToDevice(world);
        dc->MoveTo(RoundDevicePoint(last));
        penAtLast = IsSafeDevicePoint(last);
    }

    // The world segment p-q: clipped to the window, then drawn.
    void Chord(CVector2D p, CVector2D q) {
        if (view.ClipLine(&p.x, &p.y, &q.x, &q.y) == 0) {
            return;
        }
        const DevicePointD s = ToDevice(p);
        const DevicePointD e = ToDevice(q);
        const bool continues =
            penAtLast && std::fabs(s.x - last.x) <= 0.001 && std::fabs(s.y - last.y) <= 0.001;
        last = e;
        DevicePointD a = s;
        DevicePointD b = e;
        if (!ClipSegmentToSafeRange(a, b)) {
            penAtLast = false;
            return;
        }
        if (!continues || a.x != s.x || a.y != s.y) {
            dc->MoveTo(RoundDevicePoint(a));
        }
        dc->LineTo(RoundDevicePoint(b));
        penAtLast = b.x == e.x && b.y == e.y;
    }

    // The same for a chord of a figure that lies wholly inside the window and the safe range:
    // clipping would change nothing and every chord starts where the last one ended, so it is
    // one LineTo, with each vertex mapped once. The calls are those of Chord.
    void InsideChord(CVector2D q) {
        last = ToDevice(q);
        dc->LineTo(RoundDevicePoint(last));
    }

private:
    DevicePointD ToDevice(CVector2D world) const {
        view.WorldToDevice(&world.x, &world.y);
        return {world.x, world.y};
    }

    const ViewMapping& view;
    CDC* dc;
    DevicePointD last; // unrounded device end of the last chord drawn
    bool penAtLast = false;
};

// True when the circle's box lies inside the window (so no chord is clipped) and maps into
// the safe device range (so no end is cut). Chord vertices never leave that box: |cos| and
// |sin| are at most 1 and the sums round monotonically.
bool WhollyInside(const ViewMapping& view, double cx, double cy, double r) {
    const double reach = std::fabs(r);
    DevicePointD low{cx - reach, cy - reach};
    DevicePointD high{cx + reach, cy + reach};
    if (view.OutCode(low.x, low.y) != 0 || view.OutCode(high.x, high.y) != 0) {
        return false;
    }
    view.WorldToDevice(&low.x, &low.y);
    view.WorldToDevice(&high.x, &high.y);
    return IsSafeDevicePoint(low) && IsSafeDevicePoint(high);
}

// The points (cos a, sin a) of the chord ends after the start, for angles a from start + step,
// accumulated by repeated addition while they stay below limit, as the drawing has always
// done. The count bound (n + 1 at most) only stops an angle too large for its step to change.
std::vector<CVector2D> UnitChordEnds(double start, double step, double limit, int n) {
    std::vector<CVector2D> ends;
    double a = start + step;
    for (int chord = 0; a < limit && chord <= n; ++chord) {
        ends.push_back({std::cos(a), std::sin(a)});
        a += step;
    }
    return ends;
}

// A full turn of n chords from angle 0 depends on n alone, so its chord ends are worked out
// once per count: every circle then gets the very cos and sin values it would compute itself.
const std::vector<CVector2D>& FullTurn(int n) {
    static const std::array<std::vector<CVector2D>, kMaxChords + 1> kTurns = [] {
        std::array<std::vector<CVector2D>, kMaxChords + 1> all;
        for (int count = kMinChords; count <= kMaxChords; ++count) {
            const double step = 2.0 * PI / count;
            all[count] = UnitChordEnds(0.0, step, 2.0 * PI + step, count);
        }
        return all;
    }();
    return kTurns[n];
}

bool PenIsSolid(CDC* dc);

// A figure wholly inside the window and the safe range under a solid pen, as one Polyline of
// its rounded chord ends: the raster draws it as the chain of LineTo calls would, segment by
// segment with the pattern running on, and a metafile gets one record instead of one a chord.
// The DC's position ends at the last point, as after the chain. At most kMaxChords + 1 ends
// (UnitChordEnds makes no more).
constexpr std::size_t kMaxChordPoints = kMaxChords + 2;
void DrawChordPolyline(const ViewMapping& view, CDC* dc, double cx, double cy, double r,
                       CVector2D start, const std::vector<CVector2D>& unitEnds) {
    // On the stack, and a union so that the points are not zeroed before they are assigned:
    // a heap block, or zeroing the whole array, per circle was a measurable part of a frame.
    union ChordPoints {
        ChordPoints() {}
        POINT at[kMaxChordPoints];
    } points;
    int count = 0;
    const auto add = [&](CVector2D world) {
        view.WorldToDevice(&world.x, &world.y);
        points.at[count++] = RoundDevicePoint(DevicePointD{world.x, world.y});
    };
    add(start);
    for (const CVector2D& unit : unitEnds) {
        add({cx + r * unit.x, cy + r * unit.y});
    }
    dc->Polyline(points.at, count);
    dc->MoveTo(points.at[count - 1]);
}

void DrawChords(const ViewMapping& view, CDC* dc, double cx, double cy, double r, CVector2D start,
                const std::vector<CVector2D>& unitEnds) {
    if (!unitEnds.empty() && unitEnds.size() < kMaxChordPoints && WhollyInside(view, cx, cy, r) &&
        PenIsSolid(dc)) {
        DrawChordPolyline(view, dc, cx, cy, r, start, unitEnds);
        return;
    }
    ChordChain chain(view, dc);
    CVector2D p = start;
    chain.Start(p);
    const bool inside = WhollyInside(view, cx, cy, r);
    for (const CVector2D& unit : unitEnds) {
        const CVector2D q{cx + r * unit.x, cy + r * unit.y};
        if (inside) {
            chain.InsideChord(q);
        } else {
            chain.Chord(p, q);
        }
        p = q;
    }
}

// The device radius along x: the distance from the centre to the device x of (cx + r, cy + r).
double DeviceRadius(const ViewMapping& view, double cx, double cy, double r) {
    double centreX = cx;
    double centreY = cy;
    view.WorldToDevice(&centreX, &centreY);
    double edgeX = cx + r;
    double edgeY = cy + r;
    view.WorldToDevice(&edgeX, &edgeY);
    return edgeX - centreX;
}

// True when the DC's pen draws every segment the same whether it starts a line of its own or
// continues the last: a solid pen. A styled thin pen starts its pattern afresh at a MoveTo.
bool PenIsSolid(CDC* dc) {
    LOGPEN pen{};
    const HGDIOBJ handle = ::GetCurrentObject(dc->GetSafeHdc(), OBJ_PEN);
    return handle != nullptr && ::GetObject(handle, sizeof pen, &pen) == sizeof pen &&
           pen.lopnStyle == PS_SOLID;
}

// True when b lies on the level or upright line from a to c, strictly between them: a and b
// then b and c cover the pixels of a to c, under a thin pen (the end left out of one is the
// start of the other) as under a wide one (b's round end lies inside the band).
bool Between(POINT a, POINT b, POINT c) {
    const auto inside = [](LONG p, LONG q, LONG r) { return (p < q && q < r) || (p > q && q > r); };
    return (a.y == b.y && b.y == c.y && inside(a.x, b.x, c.x)) ||
           (a.x == b.x && b.x == c.x && inside(a.y, b.y, c.y));
}

// A polyline wholly inside the window that maps into the safe range, under a solid pen, as
// one Polyline of its rounded device points: no segment is clipped, so each would start where
// the last one ended, and drawing them apart (DrawLine by DrawLine) makes the same pixels at
// the cost of a MoveTo, a LineTo, two clips and two mappings per segment. Where drawing a
// pixel twice changes nothing, points that add no pixel are left out: one that rounds onto
// the one before (a segment of no length, which a thin pen does not draw and a wide one draws
// inside its neighbours' round ends), and one inside a level or upright run (Between). False,
// having drawn nothing, for any other polyline.
bool DrawUnclippedPolyline(const ViewMapping& view, CDC* dc, int n, const double* xs,
                           const double* ys) {
    if (n < 2 || !PenIsSolid(dc)) {
        return false;
    }
    // Inside the window when the points' box is (a value that is not a number fails the
    // safe range below).
    double left = xs[0], right = xs[0], bottom = ys[0], top = ys[0];
    for (int i = 1; i < n; ++i) {
        left = std::min(left, xs[i]);
        right = std::max(right, xs[i]);
        bottom = std::min(bottom, ys[i]);
        top = std::max(top, ys[i]);
    }
    if (view.OutCode(left, bottom) != 0 || view.OutCode(right, top) != 0) {
        return false;
    }
    const bool repaintable = dc->GetROP2() == R2_COPYPEN;
    std::vector<POINT> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        DevicePointD p{xs[i], ys[i]};
        view.WorldToDevice(&p.x, &p.y);
        if (!IsSafeDevicePoint(p)) {
            return false;
        }
        const POINT q = RoundDevicePoint(p);
        if (!repaintable || points.empty()) {
            points.push_back(q);
        } else if (q.x == points.back().x && q.y == points.back().y) {
            continue;
        } else if (points.size() >= 2 && Between(points[points.size() - 2], points.back(), q)) {
            points.back() = q;
        } else {
            points.push_back(q);
        }
    }
    if (points.size() == 1) {
        points.push_back(points.front()); // a polyline on one pixel: one segment of no length
    }
    dc->Polyline(points.data(), static_cast<int>(points.size()));
    return true;
}

} // namespace

int CDisplayDoc::DrawLine(CDC* dc, double x1, double y1, double x2, double y2) const {
    return DrawLine(View(), dc, x1, y1, x2, y2);
}

int CDisplayDoc::DrawLine(const ViewMapping& view, CDC* dc, double x1, double y1, double x2,
                          double y2) const {
    if (dc == nullptr) {
        return 0;
    }
    if (view.ClipLine(&x1, &y1, &x2, &y2) == 0) {
        return 0;
    }
    DevicePointD a{x1, y1};
    DevicePointD b{x2, y2};
    view.WorldToDevice(&a.x, &a.y);
    view.WorldToDevice(&b.x, &b.y);
    if (!ClipSegmentToSafeRange(a, b)) {
        return 0;
    }
    dc->MoveTo(RoundDevicePoint(a));
    return dc->LineTo(RoundDevicePoint(b));
}

void CDisplayDoc::DrawPolyline(CDC* dc, int n, const double* xs, const double* ys) const {
    DrawPolyline(View(), dc, n, xs, ys);
}

void CDisplayDoc::DrawPolyline(const ViewMapping& view, CDC* dc, int n, const double* xs,
                               const double* ys) const {
    if (dc == nullptr || xs == nullptr || ys == nullptr) {
        return;
    }
    if (DrawUnclippedPolyline(view, dc, n, xs, ys)) {
        return;
    }
    // Every segment on its own, with its own MoveTo: a clipped segment must not join the next.
    for (int i = 0; i + 1 < n; ++i) {
        DrawLine(view, dc, xs[i], ys[i], xs[i + 1], ys[i + 1]);
    }
}

void CDisplayDoc::FillPolygonSet(CDC* dc, int n, int ringCount, const std::int16_t* ringSizes,
                                 const double* xs, const double* ys) const {
    FillPolygonSet(View(), dc, n, ringCount, ringSizes, xs, ys);
}

void CDisplayDoc::FillPolygonSet(const ViewMapping& view, CDC* dc, int n, int ringCount,
                                 const std::int16_t* ringSizes, const double* xs,
                                 const double* ys) const {
    if (dc == nullptr || n < 1 || ringCount < 1 || xs == nullptr || ys == nullptr) {
        return;
    }
    // The sizes of a set of several rings must add up to the points: GDI reads by them.
    std::vector<int> sizes;
    if (ringCount > 1) {
        if (ringSizes == nullptr) {
            return;
        }
        long long total = 0;
        for (int r = 0; r < ringCount; ++r) {
            if (ringSizes[r] < 0) {
                return;
            }
            total += ringSizes[r];
            sizes.push_back(ringSizes[r]);
        }
        if (total != n) {
            return;
        }
    } else {
        sizes.push_back(n);
    }

    std::vector<DevicePointD> device(static_cast<std::size_t>(n));
    bool allSafe = true;
    for (int i = 0; i < n; ++i) {
        device[i] = {xs[i], ys[i]};
        view.WorldToDevice(&device[i].x, &device[i].y);
        allSafe = allSafe && IsSafeDevicePoint(device[i]);
    }
    if (!allSafe) {
        // Extreme zoom: cut each ring to the safe range; the fill on the surface is the same.
        std::vector<DevicePointD> cut;
        std::vector<int> cutSizes;
        int start = 0;
        for (const int size : sizes) {
            const std::vector<DevicePointD> ring = ClipRingToSafeRange(device.data() + start, size);
            start += size;
            if (!ring.empty()) {
                cut.insert(cut.end(), ring.begin(), ring.end());
                cutSizes.push_back(static_cast<int>(ring.size()));
            }
        }
        if (cut.empty()) {
            return;
        }
        device.swap(cut);
        if (ringCount > 1) {
            sizes.swap(cutSizes);
        }
    }

    std::vector<POINT> points(device.size());
    for (std::size_t i = 0; i < device.size(); ++i) {
        points[i] = RoundDevicePoint(device[i]);
    }
    // Overlapping rings of one orientation fill as one area. Left set on purpose.
    dc->SetPolyFillMode(WINDING);
    if (ringCount == 1) {
        ::Polygon(dc->m_hDC, points.data(), static_cast<int>(points.size()));
    } else {
        ::PolyPolygon(dc->m_hDC, points.data(), sizes.data(), static_cast<int>(sizes.size()));
    }
}

void CDisplayDoc::DrawCircle(CDC* dc, double cx, double cy, double r) const {
    DrawCircle(View(), dc, cx, cy, r);
}

void CDisplayDoc::DrawCircle(const ViewMapping& view, CDC* dc, double cx, double cy,
                             double r) const {
    if (dc == nullptr) {
        return;
    }
    const int n = ChordCount(PI * DeviceRadius(view, cx, cy, r) * 0.4);
    DrawChords(view, dc, cx, cy, r, {cx + r, cy}, FullTurn(n));
}

void CDisplayDoc::DrawArc(CDC* dc, double cx, double cy, double r, double startAngle,
                          double endAngle) const {
    DrawArc(View(), dc, cx, cy, r, startAngle, endAngle);
}

void CDisplayDoc::DrawArc(const ViewMapping& view, CDC* dc, double cx, double cy, double r,
                          double startAngle, double endAngle) const {
    if (dc == nullptr) {
        return;
    }
    const double sweep = endAngle - startAngle;
    const int n = ChordCount(sweep * DeviceRadius(view, cx, cy, r) * 0.2);
    // When endAngle <= startAngle no chord passes the limit: only the MoveTo is made.
    const double step = sweep / n;
    DrawChords(view, dc, cx, cy, r, {cx + r * std::cos(startAngle), cy + r * std::sin(startAngle)},
               UnitChordEnds(startAngle, step, endAngle + step / 2.0, n));
}
