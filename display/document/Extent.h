// The axis-aligned box of a record or group: smallest x, largest x, smallest y,
// largest y, in this order (the order every box operation of the display list uses).
// Coordinates are the records' own (recorded) coordinates; no transform is applied.
#pragma once

#include <algorithm>

struct Extent {
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;

    // Grows this box to cover `other` as well.
    void Unite(const Extent& other) {
        xMin = std::min(xMin, other.xMin);
        xMax = std::max(xMax, other.xMax);
        yMin = std::min(yMin, other.yMin);
        yMax = std::max(yMax, other.yMax);
    }

    friend constexpr bool operator==(const Extent&, const Extent&) = default;
};
