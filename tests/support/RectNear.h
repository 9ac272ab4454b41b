// Compares two rectangles of doubles (x0, y0, x1, y1) corner by corner within a tolerance and
// names the corner that differs; ExpectRectNear is the EXPECT_ form.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

template <typename Rect>
testing::AssertionResult RectNear(const Rect& actual, const Rect& expected, double tolerance) {
    const double got[] = {actual.x0, actual.y0, actual.x1, actual.y1};
    const double want[] = {expected.x0, expected.y0, expected.x1, expected.y1};
    const char* names[] = {"x0", "y0", "x1", "y1"};
    for (int i = 0; i < 4; ++i) {
        // Written so that a NaN on either side fails.
        if (!(std::abs(got[i] - want[i]) <= tolerance)) {
            return testing::AssertionFailure()
                   << names[i] << " is " << got[i] << ", expected " << want[i] << " within "
                   << tolerance << " (rectangle " << got[0] << ", " << got[1] << " - " << got[2]
                   << ", " << got[3] << ")";
        }
    }
    return testing::AssertionSuccess();
}

inline constexpr double kRectTolerance = 1e-12;

// The expected rectangle takes the actual one's type, so that it may be written in braces.
template <typename Rect>
void ExpectRectNear(const Rect& actual, const std::type_identity_t<Rect>& expected,
                    double tolerance = kRectTolerance) {
    EXPECT_TRUE(RectNear(actual, expected, tolerance));
}
