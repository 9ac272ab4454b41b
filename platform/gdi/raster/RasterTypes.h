// Shared types of the stateless raster routines: device points in 64 bits (mapped logical
// coordinates may exceed int), wide integer helpers, and clipping rectangles in surface pixels
// (half-open RECTs already cut to the surface).
#pragma once

#include "platform/gdi/GdiTypes.h"

struct DevicePoint {
    long long x = 0;
    long long y = 0;
};

__extension__ using Int128 = __int128;

// Division rounding toward minus and plus infinity, for any signs.
template <class T> constexpr T FloorDiv(T a, T b) {
    const T q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
template <class T> constexpr T CeilDiv(T a, T b) {
    const T q = a / b;
    return (a % b != 0 && ((a < 0) == (b < 0))) ? q + 1 : q;
}

inline bool IsEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
inline RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (IsEmpty(r)) {
        r = RECT{};
    }
    return r;
}
