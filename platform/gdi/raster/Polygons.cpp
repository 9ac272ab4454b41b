#include "platform/gdi/raster/Polygons.h"

#include <algorithm>
#include <vector>

namespace {

// One non-horizontal edge, walked scanline by scanline. Its crossing on row y is the first
// pixel whose centre is at or right of the edge: ceil(c - 0.5) for the edge's x = c at
// y + 0.5, kept exactly as floor(N / 2D) plus a remainder.
struct Edge {
    long long firstRow = 0; // first scanline whose centre the edge spans
    long long lastRow = 0;  // last one
    int winding = 0;        // +1 downwards, -1 upwards
    long long twoD = 0;     // 2 * (bottom y - top y), > 0
    long long stepQuotient = 0;
    long long stepRemainder = 0;
    long long quotient = 0;
    long long remainder = 0; // 0 <= remainder < twoD

    long long Crossing() const { return quotient + (remainder > 0 ? 1 : 0); }
    void Step() {
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= twoD) {
            remainder -= twoD;
            ++quotient;
        }
    }
};

bool MakeEdge(DevicePoint a, DevicePoint b, long long clipTop, Edge* edge) {
    if (a.y == b.y) {
        return false;
    }
    edge->winding = b.y > a.y ? 1 : -1;
    if (b.y < a.y) {
        std::swap(a, b);
    }
    // Row y is spanned when a.y <= y + 0.5 < b.y, i.e. a.y <= y <= b.y - 1.
    edge->firstRow = std::max(a.y, clipTop);
    edge->lastRow = b.y - 1;
    const long long d = b.y - a.y;
    const long long dx = b.x - a.x;
    edge->twoD = 2 * d;
    edge->stepQuotient = FloorDiv(2 * dx, edge->twoD);
    edge->stepRemainder = 2 * dx - edge->stepQuotient * edge->twoD;
    // N(y) = (2 a.x - 1) d + (2 (y - a.y) + 1) dx: the crossing's c - 0.5 times 2D.
    const Int128 n = Int128{2 * a.x - 1} * d + Int128{2 * (edge->firstRow - a.y) + 1} * dx;
    const Int128 q = FloorDiv<Int128>(n, edge->twoD);
    edge->quotient = static_cast<long long>(q);
    edge->remainder = static_cast<long long>(n - q * edge->twoD);
    return edge->firstRow <= edge->lastRow;
}

struct Crossing {
    long long x;
    int winding;
};

} // namespace

void FillPolygons(PixelSurface& surface, const RECT& clip, const DevicePoint* points,
                  const int* counts, int rings, FillRule rule, const Ink& ink) {
    if (IsEmpty(clip) || ink.IsNop() || points == nullptr || counts == nullptr) {
        return;
    }
    std::vector<Edge> edges;
    int start = 0;
    for (int r = 0; r < rings; ++r) {
        const int n = counts[r];
        for (int i = 0; i < n && n >= 3; ++i) {
            Edge edge;
            const DevicePoint a = points[start + i];
            const DevicePoint b = points[start + (i + 1) % n];
            if (MakeEdge(a, b, clip.top, &edge) && edge.firstRow < clip.bottom) {
                edges.push_back(edge);
            }
        }
        start += n > 0 ? n : 0;
    }
    if (edges.empty()) {
        return;
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& l, const Edge& r) { return l.firstRow < r.firstRow; });
    std::vector<Edge> active;
    std::vector<Crossing> crossings;
    std::size_t next = 0;
    long long row = edges.front().firstRow;
    while (row < clip.bottom && (next < edges.size() || !active.empty())) {
        if (active.empty() && edges[next].firstRow > row) {
            row = edges[next].firstRow;
            if (row >= clip.bottom) {
                break;
            }
        }
        while (next < edges.size() && edges[next].firstRow == row) {
            active.push_back(edges[next++]);
        }
        crossings.clear();
        for (const Edge& edge : active) {
            crossings.push_back(Crossing{edge.Crossing(), edge.winding});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        std::uint32_t* pixels = surface.Row(static_cast<int>(row));
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += rule == FillRule::Winding ? crossings[i].winding : 1;
            const bool inside = rule == FillRule::Winding ? winding != 0 : (winding & 1) != 0;
            if (!inside) {
                continue;
            }
            const long long x0 = std::max<long long>(crossings[i].x, clip.left);
            const long long x1 = std::min<long long>(crossings[i + 1].x, clip.right);
            if (x0 < x1) {
                FillSpan(pixels, static_cast<int>(x0), static_cast<int>(x1), ink);
            }
        }
        // Advance to the next row; drop the edges that end here.
        std::size_t kept = 0;
        for (Edge& edge : active) {
            if (edge.lastRow > row) {
                edge.Step();
                active[kept++] = edge;
            }
        }
        active.resize(kept);
        ++row;
    }
}
