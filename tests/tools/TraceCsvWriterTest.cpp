// The trace's number format: the fast formatter writes exactly what printf's "%.17g" does.
#include "tools/TraceCsvWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The text is taken up to the returned end pointer, so it needs no terminating zero.
std::string Formatted(double value) {
    char text[40];
    char* end = TraceCsvWriter::FormatDouble(text, value);
    return std::string(text, end);
}

std::string Printed(double value) {
    // The longest finite result has 24 characters, as in -1.7976931348623157e+308: sign, 17
    // digits, point and a five-character exponent.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

TEST(TraceNumberFormat, MatchesPrintfOnEdgeValues) {
    // %g turns to an exponent below 1e-4 and from 1e17 on at this precision: 1e-4 prints as 0.0001
    // and 1e16 in full, but 1e17 as 1e+17. Comparing text also tells -0 from 0, which compare
    // equal as numbers.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             1.0 / 3.0,
                             0.0104300093650818,
                             1e-5,
                             1e-4,
                             9.9999999999999995e-5,
                             1e16,
                             1e17,
                             123456789012345678.0,
                             1e21,
                             DBL_MAX,
                             DBL_MIN,
                             std::numeric_limits<double>::denorm_min(),
                             -2.5e-310,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const double value : values) {
        EXPECT_EQ(Formatted(value), Printed(value));
    }
}

TEST(TraceNumberFormat, MatchesPrintfOnRandomBitPatterns) {
    // A fixed seed repeats the same bit patterns on each run, so a failure can be reproduced.
    std::mt19937_64 random(20240601);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = random();
        double value = 0.0;
        // Copying raw bits spreads the values over the whole exponent range, subnormals and
        // infinities included.
        std::memcpy(&value, &bits, sizeof value);
        if (std::isnan(value)) {
            continue;
        }
        ASSERT_EQ(Formatted(value), Printed(value)) << "bits " << std::hex << bits;
        ++compared;
    }
    // Values of the size the motor produces, where most digits are significant.
    std::uniform_real_distribution<double> motorSized(-50.0, 50.0);
    for (int i = 0; i < 200000; ++i) {
        const double value = motorSized(random);
        ASSERT_EQ(Formatted(value), Printed(value));
        ++compared;
    }
    // Only NaNs are skipped, about one pattern in 2048, so roughly 399,900 of the 400,000 values
    // should be compared. The bound catches a loop that skips far more.
    EXPECT_GT(compared, 390000);
}

} // namespace
