// Where the screen's resolution comes from: the override's text, the X resource database's
// text, and the order of the sources; and the largest resolution at which a window fits.
#include "platform/screen/ScreenDpi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Checks how a screen resolution is read from two kinds of text and how one is chosen among
// several sources. Both parsers return an empty optional when they find no usable value. The
// chooser takes such optionals and tries the forced value, then the xft value, then the display's
// pair, and falls back to 96 by 96.
TEST(ScreenDpi, OverrideIsAWholeNumberInRange) {
    struct Case {
        const char* text;
        std::optional<int> dpi;
        bool warns;
    };
    for (const Case& c : {
             // Null and empty text both mean that no override is set, so they give no value and no
             // warning. The limits 48 and 480 are themselves accepted, while 47 and 481 are
             // refused. The whole text must be the number: a leading blank, a unit or a fraction
             // is refused, and so is a number too large for an int.
             Case{nullptr, std::nullopt, false},
             Case{"", std::nullopt, false},
             Case{"192", 192, false},
             Case{"48", 48, false},
             Case{"480", 480, false},
             Case{"47", std::nullopt, true},
             Case{"481", std::nullopt, true},
             Case{"0", std::nullopt, true},
             Case{"-96", std::nullopt, true},
             Case{"96.5", std::nullopt, true},
             Case{"192dpi", std::nullopt, true},
             Case{" 192", std::nullopt, true},
             Case{"abc", std::nullopt, true},
             Case{"99999999999999999999", std::nullopt, true},
         }) {
        const DpiOverride parsed = ParseDpiOverride(c.text);
        const char* shown = c.text ? c.text : "(unset)";
        EXPECT_EQ(parsed.dpi, c.dpi) << shown;
        EXPECT_EQ(!parsed.warning.empty(), c.warns) << shown;
        if (c.warns) {
            // Rows that warn have non-null text, so it can be joined here. The warning must repeat
            // the refused text in quotes.
            EXPECT_NE(parsed.warning.find(std::string("\"") + c.text + "\""), std::string::npos)
                << parsed.warning;
            // The warning has to stay on a single line.
            EXPECT_EQ(parsed.warning.find('\n'), std::string::npos) << parsed.warning;
        }
    }
}

TEST(ScreenDpi, XftDpiIsReadFromItsOwnLineOfTheDatabase) {
    struct Case {
        const char* resources;
        std::optional<int> dpi;
    };
    for (const Case& c : {
             // The name must match in full from the start of its line and be followed by a colon.
             // Fractions round to the nearest whole number, so 120.6 becomes 121. A value of 0 or
             // 4000 counts as none, and here there is no warning to report it.
             Case{"Xft.dpi:\t192\n", 192},
             Case{"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
             Case{"Xft.dpi:\t120", 120},                   // no newline at the end
             Case{"Xft.dpi : 96.0\r\n", 96},               // blanks around the colon, CR LF
             Case{"Xft.dpi:\t120.6\n", 121},               // as some desktops write a scale
             Case{"Xft.dpix:\t200\nXft.dpi:\t150\n", 150}, // a longer name is not it
             Case{"xterm*Xft.dpi:\t200\n", std::nullopt},  // for one client only
             Case{"Xft.dpi:\t0\n", std::nullopt},
             Case{"Xft.dpi:\t4000\n", std::nullopt},
             Case{"Xft.dpi:\tlarge\n", std::nullopt},
             Case{"Xft.dpi:\n", std::nullopt},
             Case{"Xft.dpi\t192\n", std::nullopt},
             Case{"", std::nullopt},
         }) {
        EXPECT_EQ(XftDpiFromResources(c.resources), c.dpi) << c.resources;
    }
}

TEST(ScreenDpi, TheFirstSourceWithAResolutionDecides) {
    struct Case {
        std::optional<int> forced, xft;
        std::optional<float> displayX, displayY;
        int x, y;
    };
    for (const Case& c : {
             // The display's axes are rounded separately: 109.6 and 108.2 give 110 and 108. They
             // are accepted only as a pair, so 110 with 2000 gives 96 by 96 and not 110 by 96. A
             // forced 1000 is passed over and the next source, 144, decides.
             Case{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 96, 96},
             Case{192, 144, 110.0f, 110.0f, 192, 192},
             Case{std::nullopt, 144, 110.0f, 110.0f, 144, 144},
             Case{std::nullopt, std::nullopt, 109.6f, 108.2f, 110, 108},
             // a server that knows nothing of its size
             Case{std::nullopt, std::nullopt, 0.0f, 0.0f, 96, 96},
             Case{std::nullopt, std::nullopt, 110.0f, 2000.0f, 96, 96},
             Case{std::nullopt, std::nullopt, 110.0f, std::nullopt, 96, 96},
             // out of range counts as none, whichever source it comes from
             Case{1000, 144, std::nullopt, std::nullopt, 144, 144},
             Case{std::nullopt, 10, 120.0f, 120.0f, 120, 120},
         }) {
        const ScreenDpi dpi = ChooseScreenDpi(c.forced, c.xft, c.displayX, c.displayY);
        // A missing value is printed as 0 in the failure text.
        EXPECT_EQ(dpi.x, c.x) << c.forced.value_or(0) << " " << c.xft.value_or(0);
        EXPECT_EQ(dpi.y, c.y) << c.forced.value_or(0) << " " << c.xft.value_or(0);
    }
}

// Sizes that grow with the resolution as a dialog's do, by whole steps of its font's metrics
// (not quite in proportion, and in steps), against every resolution tried one by one.
TEST(ScreenDpi, LargestFittingDpiIsTheLargestThatFits) {
    const auto dialogAt = [](int dpi) {
        const int baseX = static_cast<int>(std::lround(dpi / 16.0));
        const int baseY = static_cast<int>(std::lround(dpi * 13.0 / 96.0));
        return std::pair<int, int>(354 * baseX / 4 + 2, 354 * baseY / 8 + 21);
    };
    const auto linear = [](int dpi) { return std::pair<int, int>(dpi * 5, dpi * 6); };
    struct Case {
        const char* what;
        int requested;
        int width;
        int height;
        std::function<std::pair<int, int>(int)> sizeAt;
    };
    const Case cases[] = {
        {"fits as asked", 96, 1280, 1024, dialogAt},
        {"192 on 1280 x 1024", 192, 1280, 1024, dialogAt},
        {"144 on 800 x 600", 144, 800, 600, dialogAt},
        {"the width decides", 200, 500, 5000, linear},
        {"just fits", 100, 500, 600, linear},
        {"one pixel short", 100, 499, 600, linear},
        {"nothing fits", 192, 100, 100, dialogAt},
    };
    for (const Case& c : cases) {
        int expected = kMinScreenDpi;
        for (int dpi = kMinScreenDpi; dpi <= c.requested; ++dpi) {
            const auto [w, h] = c.sizeAt(dpi);
            if (w <= c.width && h <= c.height)
                expected = dpi;
        }
        EXPECT_EQ(LargestFittingDpi(c.requested, c.width, c.height, c.sizeAt), expected) << c.what;
    }
    EXPECT_EQ(LargestFittingDpi(96, 1280, 1024, dialogAt), 96);
    EXPECT_LT(LargestFittingDpi(192, 1280, 1024 - 40, dialogAt), 192);
}

} // namespace
