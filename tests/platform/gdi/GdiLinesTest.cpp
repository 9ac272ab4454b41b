// Lines: the left-out end pixel, symmetry, exact clipping, styles, wide pens, raster ops.
#include "platform/gdi/GdiObjects.h"
#include "tests/support/TestCanvas.h"

#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Gathers the positions of the black pixels as a set, so comparisons ignore the order of drawing.
// Pixels of any other colour are left out.
PixelSet Black(const TestCanvas& canvas) {
    PixelSet set;
    for (int y = 0; y < canvas.surface->height; ++y) {
        for (int x = 0; x < canvas.surface->width; ++x) {
            if (canvas.At(x, y) == RGB(0, 0, 0)) {
                set.insert({x, y});
            }
        }
    }
    return set;
}

// MoveTo also starts a styled pen's pattern afresh, so a line drawn this way does not depend on
// what was drawn before it. Tests that need the pattern to carry on call LineTo themselves.
void Line(CDC& dc, int x0, int y0, int x1, int y1) {
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

// The pixels of a thin line by the rule, step by step: from (x0, y0), one pixel per step
// along the major axis with the exact line's minor coordinate rounded half up, leaving out
// the end.
std::vector<std::pair<long long, long long>> RulePixels(int x0, int y0, int x1, int y1) {
    // C++ division cuts towards zero, so a negative quotient with a remainder needs one less to be
    // a floor: -3 / 2 gives -1 and becomes -2. Without this, lines running towards smaller
    // coordinates would round the other way.
    const auto floorDiv = [](long long n, long long d) {
        return n / d - ((n % d != 0) && ((n < 0) != (d < 0)));
    };
    // The subtraction is done in int before it is widened, so callers must pass coordinates whose
    // differences fit in an int.
    const long long dx = x1 - x0, dy = y1 - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const long long steps = xMajor ? std::abs(dx) : std::abs(dy);
    std::vector<std::pair<long long, long long>> pixels;
    // A line of no length has zero steps and gives no pixels, so the division by 2 * steps below
    // is never reached with zero.
    for (long long t = 0; t < steps; ++t) {
        const long long along = (xMajor ? dx : dy) < 0 ? -t : t;
        // This is floor(t * minor / steps + 1/2) in whole numbers. For (0, 0) to (4, 2), t = 1
        // gives (4 + 4) / 8 = 1 and t = 2 gives (8 + 4) / 8, floored to 1. Backwards from (4, 2),
        // t = 2 gives (-8 + 4) / 8, floored to -1, so column 2 gets row 1 again.
        const long long across = floorDiv(2 * t * (xMajor ? dy : dx) + steps, 2 * steps);
        pixels.push_back(xMajor ? std::pair{x0 + along, y0 + across}
                                : std::pair{x0 + across, y0 + along});
    }
    return pixels;
}

// Left and top belong to the rectangle, right and bottom do not, as with GDI regions. The
// coordinates are long long to take what RulePixels returns.
bool Inside(const RECT& r, long long x, long long y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

TEST(GdiLines, LeaveOutTheirLastPixel) {
    struct Case {
        int x0, y0, x1, y1;
        Rows expected;
    };
    // The first two cases show the gap changing ends: 1 to 5 paints columns 1 to 4, while 5 to 1
    // paints columns 5 to 2. In the last case start and end coincide, and not even a dot is drawn.
    const Case cases[] = {
        {1, 1, 5, 1, {".......", ".####..", "......."}},
        {5, 1, 1, 1, {".......", "..####.", "......."}},
        {1, 0, 1, 3, {".#.....", ".#.....", ".#.....", "......."}},
        {0, 0, 3, 3, {"#......", ".#.....", "..#....", "......."}},
        // Exact halves round towards +y: the same pixels both ways apart from the ends.
        {0, 0, 4, 2, {"#......", ".##....", "...#...", "......."}},
        {4, 2, 0, 0, {".......", ".##....", "...##..", "......."}},
        {2, 2, 2, 2, {".......", ".......", ".......", "......."}},
    };
    for (const Case& k : cases) {
        TestCanvas canvas(7, static_cast<int>(k.expected.size()));
        Line(canvas.dc, k.x0, k.y0, k.x1, k.y1);
        EXPECT_EQ(canvas.Picture(), k.expected)
            << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1;
    }
}

TEST(GdiLines, MoveToAndLineToKeepThePosition) {
    TestCanvas canvas(4, 4);
    EXPECT_EQ(canvas.dc.MoveTo(2, 3).x, 0); // a new DC starts at (0, 0)
    // The position moves to the end point although that pixel is not painted. The next LineTo then
    // starts by painting it, so a chain has neither a hole nor a doubled pixel at its joints.
    canvas.dc.LineTo(3, 1);
    const POINT now = canvas.dc.GetCurrentPosition();
    EXPECT_EQ(now.x, 3);
    EXPECT_EQ(now.y, 1);
    const POINT previous = canvas.dc.MoveTo(0, 0);
    EXPECT_EQ(previous.x, 3);
    EXPECT_EQ(previous.y, 1);
}

TEST(GdiLines, ReverseCoversTheSamePixelsApartFromTheEnds) {
    // The fixed seed makes every run draw the same lines, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 39);
    for (int i = 0; i < 300; ++i) {
        const int x0 = coordinate(random), y0 = coordinate(random);
        const int x1 = coordinate(random), y1 = coordinate(random);
        TestCanvas forward(40, 40), backward(40, 40);
        Line(forward.dc, x0, y0, x1, y1);
        Line(backward.dc, x1, y1, x0, y0);
        PixelSet a = Black(forward), b = Black(backward);
        // Each direction paints its own start and leaves out its end. Once the starts are removed,
        // both sets hold just the pixels in between and must be equal.
        a.erase({x0, y0});
        b.erase({x1, y1});
        ASSERT_EQ(a, b) << x0 << "," << y0 << " -> " << x1 << "," << y1;
        const std::size_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        // One pixel is painted per step along the longer axis, so a line from (2, 3) to (9, 5) has
        // 7. The set is gathered again because the start was erased from the first one.
        ASSERT_EQ(Black(forward).size(), steps);
    }
}

TEST(GdiLines, ClippedLineKeepsTheUnclippedPixels) {
    std::mt19937 random(11);
    // The ends may lie well outside the 40 by 40 canvas, so the line called whole is itself cut at
    // the surface. The clip lies entirely inside the surface, so every pixel it admits is still
    // there to compare.
    std::uniform_int_distribution<int> coordinate(-30, 70);
    const RECT clip{7, 5, 31, 29};
    for (int i = 0; i < 300; ++i) {
        const int x0 = coordinate(random), y0 = coordinate(random);
        const int x1 = coordinate(random), y1 = coordinate(random);
        TestCanvas whole(40, 40), clipped(40, 40);
        Line(whole.dc, x0, y0, x1, y1);
        CRgn region;
        region.CreateRectRgnIndirect(&clip);
        clipped.dc.SelectClipRgn(&region);
        Line(clipped.dc, x0, y0, x1, y1);
        PixelSet expected;
        for (const auto& [x, y] : Black(whole)) {
            if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) {
                expected.insert({x, y});
            }
        }
        // Clipping may only hide pixels. Moving an end to the clip's edge and working out the
        // slope anew from there would shift the rounding and fail here.
        ASSERT_EQ(Black(clipped), expected) << x0 << "," << y0 << " -> " << x1 << "," << y1;
    }
}

// Every thin solid line, clipped or not, short (copied) or long (mixed with what is there),
// covers the pixels of the rule (RulePixels).
TEST(GdiLines, ThinSolidLinesFollowTheRoundedExactLine) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> coordinate(-60, 100);
    std::uniform_int_distribution<int> nudge(-2, 2);
    const RECT clip{3, 2, 37, 35};
    for (int i = 0; i < 2000; ++i) {
        const int x0 = coordinate(random), y0 = coordinate(random);
        int x1 = coordinate(random), y1 = coordinate(random);
        // A quarter upright, a quarter level or nearly so: long runs of one coordinate.
        if (i % 4 == 1) {
            x1 = x0 + nudge(random);
        } else if (i % 4 == 2) {
            y1 = y0 + nudge(random);
        }
        // Three and four share no factor, so over twelve rounds each of the line shapes above
        // meets both raster operations. XOR also catches a pixel painted twice, as the second pass
        // would turn it white again.
        const int rop = i % 3 == 0 ? R2_XORPEN : R2_COPYPEN;
        TestCanvas canvas(40, 40);
        CRgn region;
        region.CreateRectRgnIndirect(&clip);
        canvas.dc.SelectClipRgn(&region);
        canvas.dc.SetROP2(rop);
        // Inverting white with white leaves black, as the copied black pen does.
        CPen pen(PS_SOLID, 1, rop == R2_XORPEN ? RGB(255, 255, 255) : RGB(0, 0, 0));
        CPen* old = canvas.dc.SelectObject(&pen);
        Line(canvas.dc, x0, y0, x1, y1);
        canvas.dc.SelectObject(old);
        canvas.dc.SetROP2(R2_COPYPEN);
        PixelSet expected;
        // The rule is worked out for the whole line and filtered afterwards, so the drawn pixels
        // must keep the rounding of the unclipped line.
        for (const auto& [x, y] : RulePixels(x0, y0, x1, y1)) {
            if (Inside(clip, x, y)) {
                expected.insert({static_cast<int>(x), static_cast<int>(y)});
            }
        }
        ASSERT_EQ(Black(canvas), expected)
            << x0 << "," << y0 << " -> " << x1 << "," << y1 << " rop " << rop;
    }
}

// A styled line's steps take the pattern on from where the last LineTo left it, whatever
// the slope and the clip: pen colour on the pattern's runs, the background colour in its
// gaps (OPAQUE).
TEST(GdiLines, StyledLinesTakeThePatternStepByStep) {
    struct Style {
        int penStyle;
        // Even places hold lengths in the pen colour and odd places hold gaps. The lengths sum to
        // one period: 24 steps for three of the styles and 6 for PS_DOT.
        std::vector<int> runs; // on, off, on, ...
    };
    const Style styles[] = {{PS_DASH, {18, 6}},
                            {PS_DOT, {3, 3}},
                            {PS_DASHDOT, {9, 6, 3, 6}},
                            {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}}};
    std::mt19937 random(9);
    std::uniform_int_distribution<int> coordinate(-40, 80);
    const RECT clip{2, 3, 38, 36};
    constexpr COLORREF kGap = RGB(255, 0, 0);
    for (int i = 0; i < 400; ++i) {
        const Style& style = styles[i % 4];
        int period = 0;
        for (int run : style.runs) {
            period += run;
        }
        // Brings the step into one period and then walks through the runs. For PS_DASHDOT, step 39
        // is position 15; taking off 9 and 6 leaves 0, which falls in the third run, so the pen
        // colour applies.
        const auto on = [&](long long step) {
            long long position = step % period;
            for (std::size_t r = 0; r < style.runs.size(); ++r) {
                if (position < style.runs[r]) {
                    return r % 2 == 0;
                }
                position -= style.runs[r];
            }
            // Not reached, since a position below the period always falls in one of the runs.
            return false;
        };
        // Three points make two joined lines, so the second one starts wherever in the pattern the
        // first one ended.
        const int xs[] = {coordinate(random), coordinate(random), coordinate(random)};
        const int ys[] = {coordinate(random), coordinate(random), coordinate(random)};
        TestCanvas canvas(40, 40);
        CRgn region;
        region.CreateRectRgnIndirect(&clip);
        canvas.dc.SelectClipRgn(&region);
        CPen pen(style.penStyle, 1, RGB(0, 0, 0));
        CPen* old = canvas.dc.SelectObject(&pen);
        canvas.dc.SetBkColor(kGap);
        canvas.dc.MoveTo(xs[0], ys[0]);
        canvas.dc.LineTo(xs[1], ys[1]);
        canvas.dc.LineTo(xs[2], ys[2]);
        canvas.dc.SelectObject(old);
        std::map<std::pair<int, int>, COLORREF> expected;
        long long step = 0;
        for (int piece = 0; piece < 2; ++piece) {
            for (const auto& [x, y] :
                 RulePixels(xs[piece], ys[piece], xs[piece + 1], ys[piece + 1])) {
                if (Inside(clip, x, y)) {
                    // Where the two lines cross, the later colour replaces the earlier one, as it
                    // does on the surface when they are drawn in this order.
                    expected[{static_cast<int>(x), static_cast<int>(y)}] =
                        on(step) ? RGB(0, 0, 0) : kGap;
                }
                // Counted for pixels outside the clip too: hidden steps still use up the pattern.
                // Counting only visible ones would shift every dash after a line enters the clip.
                ++step;
            }
        }
        std::map<std::pair<int, int>, COLORREF> drawn;
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                // Takes in everything that is not white, so stray pixels of an unexpected colour
                // fail the comparison as well.
                if (canvas.At(x, y) != RGB(255, 255, 255)) {
                    drawn[{x, y}] = canvas.At(x, y);
                }
            }
        }
        ASSERT_EQ(drawn, expected) << style.penStyle << ": " << xs[0] << "," << ys[0] << " -> "
                                   << xs[1] << "," << ys[1] << " -> " << xs[2] << "," << ys[2];
    }
}

TEST(GdiLines, FarOutsideCoordinatesDrawOnlyWhatCrossesTheSurface) {
    TestCanvas canvas(20, 10);
    // Both ends fit in an int but the distance of 4,000,000,000 does not, so length arithmetic in
    // int would overflow. RulePixels is no help at this scale: it subtracts in int and would have
    // to walk all those steps.
    Line(canvas.dc, -2000000000, 5, 2000000000, 5);
    // An upright line at column 2,000,000,000 never meets the surface and must add nothing.
    Line(canvas.dc, 2000000000, -2000000000, 2000000000, 2000000000);
    // The line falls 4 rows short over 4e9 columns, one row for each 1e9. Near column 0 it has run
    // 2e9 columns and so lies 2 rows above the true diagonal. With rows 0 to 9 on the surface,
    // only columns 2 to 11 are hit.
    Line(canvas.dc, -2000000000, -2000000000, 2000000000, 2000000000 - 4);
    PixelSet expected;
    for (int x = 0; x < 20; ++x) {
        expected.insert({x, 5});
    }
    // The diagonal from far away passes the surface exactly where the exact line does:
    // y = x - 2 (2e9 - 4 vs 4e9 run rounds to the same pixels within 20 columns).
    for (int x = 2; x < 12; ++x) {
        expected.insert({x, x - 2});
    }
    EXPECT_EQ(Black(canvas), expected);
}

TEST(GdiLines, StyledPatternsRunOnAcrossLineToCalls) {
    struct Case {
        int style;
        std::string pattern; // 40 pixels of a horizontal line; o: gap in the background
    };
    const Case cases[] = {
        {PS_DASH, "##################oooooo################"},
        {PS_DOT, "###ooo###ooo###ooo###ooo###ooo###ooo###o"},
        {PS_DASHDOT, "#########oooooo###oooooo#########oooooo#"},
        {PS_DASHDOTDOT, "#########ooo###ooo###ooo#########ooo###o"},
    };
    for (const Case& k : cases) {
        TestCanvas canvas(40, 1);
        CPen pen(k.style, 1, RGB(0, 0, 0));
        CPen* old = canvas.dc.SelectObject(&pen);
        canvas.dc.SetBkColor(RGB(255, 0, 0));
        canvas.dc.MoveTo(0, 0);
        canvas.dc.LineTo(13, 0); // the pattern goes on where the first piece stopped
        // With PS_DOT the first piece ends after step 12, the first pixel of a dot, and this one
        // goes on with the second at column 13. A pattern that started again here would paint
        // column 15, where a gap belongs.
        canvas.dc.LineTo(40, 0);
        EXPECT_EQ(canvas.Picture({{RGB(255, 0, 0), 'o'}})[0], k.pattern) << k.style;

        canvas.Fill(RGB(255, 255, 255));
        canvas.dc.SetBkMode(TRANSPARENT);
        // The pattern has to begin anew at the left edge. After the 40 steps above, a dash carried
        // on would start 16 steps into its period and not match.
        Line(canvas.dc, 0, 0, 40, 0);
        std::string transparent = k.pattern;
        // In TRANSPARENT mode the gaps are not painted at all, so the white background shows where
        // the opaque line had its gap colour.
        std::replace(transparent.begin(), transparent.end(), 'o', '.');
        EXPECT_EQ(canvas.Picture()[0], transparent) << k.style;
        canvas.dc.SelectObject(old);
    }
}

TEST(GdiLines, WidthZeroAndOneAreOnePixelAndNullDrawsNothing) {
    for (int width : {0, 1}) {
        TestCanvas canvas(6, 3);
        CPen pen(PS_SOLID, width, RGB(0, 0, 0));
        CPen* old = canvas.dc.SelectObject(&pen);
        Line(canvas.dc, 0, 1, 6, 1);
        EXPECT_EQ(canvas.Picture(), (Rows{"......", "######", "......"})) << width;
        canvas.dc.SelectObject(old);
    }
    TestCanvas canvas(6, 3);
    // A stock pen is not owned by the test, so nothing has to be selected back before the canvas
    // goes.
    canvas.dc.SelectStockObject(NULL_PEN);
    Line(canvas.dc, 0, 1, 6, 1);
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 0);
}

TEST(GdiLines, WidePensAreSolidWithRoundEnds) {
    TestCanvas canvas(13, 9);
    CPen pen(PS_DASH, 5, RGB(0, 0, 0)); // wide styled pens draw solid
    CPen* old = canvas.dc.SelectObject(&pen);
    // The pen reaches 2 pixels around the line's middle, so the shape spans columns 2 to 10 and
    // rows 2 to 6. Unlike a thin line, it covers its end point at column 8, and the round ends
    // trim the corners of the outer rows.
    Line(canvas.dc, 4, 4, 8, 4);
    canvas.dc.SelectObject(old);
    EXPECT_EQ(canvas.Picture(), (Rows{
                                    ".............",
                                    ".............",
                                    "...#######...",
                                    "..#########..",
                                    "..#########..",
                                    "..#########..",
                                    "...#######...",
                                    ".............",
                                    ".............",
                                }));
}

TEST(GdiLines, EvenWidePensCoverExactlyTheirWidth) {
    TestCanvas canvas(20, 12);
    CPen pen(PS_SOLID, 4, RGB(0, 0, 0));
    CPen* old = canvas.dc.SelectObject(&pen);
    Line(canvas.dc, 5, 6, 15, 6);
    canvas.dc.SelectObject(old);
    int rows = 0;
    for (int y = 0; y < 12; ++y) {
        // An even width cannot be centred on a pixel row, so rounding could easily give 3 or 5
        // rows. Column 10 lies midway between the ends, where their rounding has no influence.
        rows += canvas.At(10, y) == RGB(0, 0, 0) ? 1 : 0;
    }
    EXPECT_EQ(rows, 4);
}

TEST(GdiLines, InvertingRasterOpsUndoThemselves) {
    for (int rop : {R2_NOT, R2_XORPEN}) {
        TestCanvas canvas(16, 16, RGB(10, 200, 30));
        // The line crosses this square as well as the plain background, so the operation is tried
        // on two colours.
        canvas.dc.FillSolidRect(4, 4, 6, 6, RGB(250, 5, 99));
        const std::vector<std::uint32_t> before = canvas.surface->pixels;
        CPen pen(PS_SOLID, 1, RGB(0x55, 0xAA, 0x0F));
        CPen* old = canvas.dc.SelectObject(&pen);
        canvas.dc.SetROP2(rop);
        Line(canvas.dc, 0, 2, 15, 13);
        // Makes sure the first line changed something; otherwise the comparison after the second
        // would hold even if nothing were drawn.
        EXPECT_NE(canvas.surface->pixels, before);
        Line(canvas.dc, 0, 2, 15, 13);
        // Inverting twice or applying XOR twice with the same pen gives the old value back, but
        // only if both lines touch the same pixels and each pixel once per line.
        EXPECT_EQ(canvas.surface->pixels, before) << rop;
        canvas.dc.SelectObject(old);
    }
    TestCanvas canvas(3, 1, RGB(0x12, 0x34, 0x56));
    canvas.dc.SetROP2(R2_NOT);
    Line(canvas.dc, 0, 0, 3, 0);
    // R2_NOT ignores the pen and flips each channel: 0xFF - 0x12 = 0xED, 0xFF - 0x34 = 0xCB and
    // 0xFF - 0x56 = 0xA9.
    EXPECT_EQ(canvas.At(1, 0), RGB(0xED, 0xCB, 0xA9));
}
