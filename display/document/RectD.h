// A rectangle of four doubles, the unit of the view mapping.
//
// A world rectangle holds left, bottom, right, top (x0 <= x1, y0 <= y1, y growing
// upwards); the device rectangle holds left, top, right, bottom in pixels (y growing
// downwards). The type itself does not know which of the two it carries.
#pragma once

struct RectD {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;

    double Width() const { return x1 - x0; }
    double Height() const { return y1 - y0; }

    friend constexpr bool operator==(const RectD&, const RectD&) = default;
};
