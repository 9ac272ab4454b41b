#include "display/document/DevicePixels.h"

#include <cmath>

namespace {

bool IsFinite(DevicePointD p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// One edge of the safe square: the points with sign * coordinate <= DeviceLimit.
struct SafeEdge {
    bool alongX; // the edge bounds x (else y)
    double sign; // +1: the upper bound, -1: the lower one
};
constexpr SafeEdge kSafeEdges[] = {{true, -1.0}, {true, 1.0}, {false, -1.0}, {false, 1.0}};

double Coordinate(DevicePointD p, const SafeEdge& edge) {
    return edge.alongX ? p.x : p.y;
}
bool Inside(DevicePointD p, const SafeEdge& edge) {
    return edge.sign * Coordinate(p, edge) <= kDevicePixelLimit;
}
// Where a-b crosses the edge; a and b lie on different sides of it.
DevicePointD Crossing(DevicePointD a, DevicePointD b, const SafeEdge& edge) {
    const double bound = edge.sign * kDevicePixelLimit;
    const double t = (bound - Coordinate(a, edge)) / (Coordinate(b, edge) - Coordinate(a, edge));
    DevicePointD p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    (edge.alongX ? p.x : p.y) = bound; // exactly on the edge, whatever the rounding of t
    return p;
}

} // namespace

bool ClipSegmentToSafeRange(DevicePointD& a, DevicePointD& b) {
    if (!IsFinite(a) || !IsFinite(b)) {
        return false;
    }
    if (IsSafeDevicePoint(a) && IsSafeDevicePoint(b)) {
        return true;
    }
    // Liang-Barsky: the part of a + t (b - a) inside all four edges is t0 <= t <= t1.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x + kDevicePixelLimit, kDevicePixelLimit - a.x, a.y + kDevicePixelLimit,
                         kDevicePixelLimit - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return false; // parallel to this edge and beyond it
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = t > t0 ? t : t0;
        } else {
            t1 = t < t1 ? t : t1;
        }
    }
    if (t0 > t1) {
        return false;
    }
    const DevicePointD start = a;
    if (t1 < 1.0) {
        b = {ClampDevice(start.x + t1 * dx), ClampDevice(start.y + t1 * dy)};
    }
    if (t0 > 0.0) {
        a = {ClampDevice(start.x + t0 * dx), ClampDevice(start.y + t0 * dy)};
    }
    return true;
}

std::vector<DevicePointD> ClipRingToSafeRange(const DevicePointD* ring, int count) {
    std::vector<DevicePointD> out(ring, ring + (count > 0 ? count : 0));
    for (const DevicePointD& p : out) {
        if (!IsFinite(p)) {
            return {};
        }
    }
    std::vector<DevicePointD> in;
    for (const SafeEdge& edge : kSafeEdges) {
        in.swap(out);
        out.clear();
        for (std::size_t i = 0; i < in.size(); ++i) {
            const DevicePointD& from = in[i == 0 ? in.size() - 1 : i - 1];
            const DevicePointD& to = in[i];
            if (Inside(to, edge)) {
                if (!Inside(from, edge)) {
                    out.push_back(Crossing(from, to, edge));
                }
                out.push_back(to);
            } else if (Inside(from, edge)) {
                out.push_back(Crossing(from, to, edge));
            }
        }
    }
    return out;
}
