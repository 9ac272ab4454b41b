// The primitives on a raster DC: the GDI calls they make (call log) and what they look like
// (pixels).
#include "display/document/CDisplayDoc.h"
#include "display/document/DevicePixels.h"
#include "geometry/Pi.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/Screen.h"
#include "tests/display/document/DrawTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

class Primitives : public ::testing::Test {
protected:
    void Use(TestCanvas& canvas) { MapWorldOntoPixels(doc, canvas.width, canvas.height); }

    // A polyline drawn by DrawPolyline and segment by segment by DrawLine, on two 100 x 100
    // canvases with the same red pen and raster operation.
    struct BothWays {
        std::vector<std::string> calls; // DrawPolyline's MoveTo, LineTo and Polyline
        int differing = 0;              // pixels that differ between the two
        int inked = 0;                  // pixels the polyline changed
    };
    BothWays DrawBothWays(const std::vector<double>& xs, const std::vector<double>& ys, int style,
                          int width, int rop) {
        TestCanvas one(100, 100);
        TestCanvas segments(100, 100);
        Use(one);
        CPen pen(style, width, kRed);
        for (TestCanvas* canvas : {&one, &segments}) {
            canvas->dc.SelectObject(&pen);
            canvas->dc.SetROP2(rop);
        }
        one.StartLog();
        doc.DrawPolyline(&one.dc, static_cast<int>(xs.size()), xs.data(), ys.data());
        BothWays result;
        result.calls = one.Calls({"MoveTo", "LineTo", "Polyline"});
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            doc.DrawLine(&segments.dc, xs[i], ys[i], xs[i + 1], ys[i + 1]);
        }
        for (int y = 0; y < one.height; ++y) {
            for (int x = 0; x < one.width; ++x) {
                result.differing += one.At(x, y) != segments.At(x, y);
            }
        }
        result.inked = one.width * one.height - one.Count(kWhite);
        for (TestCanvas* canvas : {&one, &segments}) {
            canvas->dc.SetROP2(R2_COPYPEN);
            canvas->dc.SelectStockObject(BLACK_PEN);
        }
        return result;
    }

    CDisplayDoc doc;
};

// The x and y of a logged "MoveTo x y" or "LineTo x y".
std::pair<long, long> PointOf(const std::string& call) {
    const std::size_t first = call.find(' ');
    const std::size_t second = call.find(' ', first + 1);
    return {std::stol(call.substr(first + 1, second - first - 1)),
            std::stol(call.substr(second + 1))};
}

TEST_F(Primitives, LineInsideIsOneMoveToAndOneLineToAtTheRoundedEnds) {
    TestCanvas canvas(100, 100);
    Use(canvas);
    canvas.StartLog();
    // Device ends (10.4, 79.4) and (60.5, 29.8).
    EXPECT_NE(doc.DrawLine(&canvas.dc, 10.4, 20.6, 60.5, 70.2), 0);
    EXPECT_EQ(canvas.Calls(), (std::vector<std::string>{"MoveTo 10 79", "LineTo 61 30"}));

    canvas.StartLog();
    EXPECT_EQ(doc.DrawLine(&canvas.dc, -50, 10, -10, 90), 0); // left of the window
    EXPECT_TRUE(canvas.Calls().empty());
}

TEST_F(Primitives, PolylineGivesEverySegmentItsOwnMoveTo) {
    TestCanvas canvas(100, 100);
    Use(canvas);
    const double xs[] = {10, 50, 50, 150};
    const double ys[] = {90, 90, 50, 50};
    canvas.StartLog();
    doc.DrawPolyline(&canvas.dc, 4, xs, ys);
    EXPECT_EQ(canvas.Calls(),
              (std::vector<std::string>{"MoveTo 10 10", "LineTo 50 10", "MoveTo 50 10",
                                        "LineTo 50 50", "MoveTo 50 50", "LineTo 100 50"}));
    canvas.StartLog();
    doc.DrawPolyline(&canvas.dc, 1, xs, ys);
    EXPECT_TRUE(canvas.Calls().empty());
}

// A polyline that no clipping touches goes out as one Polyline under a solid pen, its points
// rounded, and those that add no pixel (onto the one before, inside a level or upright run)
// left out where a pixel drawn twice looks the same; its pixels are those of its segments
// drawn one by one. A styled pen (its pattern starts anew at every segment) or a point
// outside the window keeps the segments apart.
TEST_F(Primitives, UnclippedPolylineUnderASolidPenIsOnePolylineWithTheSegmentsPixels) {
    struct Points {
        std::vector<double> xs;
        std::vector<double> ys;
    };
    const Points corner{{10, 50, 50.4, 90}, {90, 90, 50, 50}};     // 50.4 rounds to 50
    const Points repeated{{10, 10.2, 50, 50}, {90, 89.9, 90, 50}}; // the second onto the first
    const Points onePixel{{30, 30.2, 29.9}, {30, 30, 30}};
    const Points runs{{10, 30, 50, 50, 50, 40, 45}, {90, 90, 90, 70, 50, 50, 50}}; // turns back

    const Points outside{{10, 50, 50, 150}, {90, 90, 50, 50}};
    struct Case {
        const char* what;
        int style;
        int width;
        int rop;
        const Points& points;
        std::vector<std::string> calls; // MoveTo, LineTo and Polyline
    };
    const std::vector<std::string> apart = {"MoveTo 10 10", "LineTo 50 10", "MoveTo 50 10",
                                            "LineTo 50 50", "MoveTo 50 50", "LineTo 90 50"};
    std::vector<std::string> cut = apart;
    cut.back() = "LineTo 100 50"; // at the window's edge
    const std::string everyRunPoint = "Polyline 7 10 10 30 10 50 10 50 30 50 50 40 50 45 50";
    const Case cases[] = {
        {"thin", PS_SOLID, 1, R2_COPYPEN, corner, {"Polyline 4 10 10 50 10 50 50 90 50"}},
        {"wide", PS_SOLID, 5, R2_COPYPEN, repeated, {"Polyline 3 10 10 50 10 50 50"}},
        {"wide, on one pixel", PS_SOLID, 5, R2_COPYPEN, onePixel, {"Polyline 2 30 70 30 70"}},
        {"runs", PS_SOLID, 3, R2_COPYPEN, runs, {"Polyline 5 10 10 50 10 50 50 40 50 45 50"}},
        {"runs, XOR", PS_SOLID, 3, R2_XORPEN, runs, {everyRunPoint}},
        {"XOR", PS_SOLID, 5, R2_XORPEN, repeated, {"Polyline 4 10 10 10 10 50 10 50 50"}},
        {"dotted", PS_DOT, 1, R2_COPYPEN, corner, apart},
        {"a point outside", PS_SOLID, 1, R2_COPYPEN, outside, cut},
    };
    for (const Case& c : cases) {
        const BothWays drawn = DrawBothWays(c.points.xs, c.points.ys, c.style, c.width, c.rop);
        EXPECT_EQ(drawn.calls, c.calls) << c.what;
        EXPECT_EQ(drawn.differing, 0) << c.what;
        EXPECT_GT(drawn.inked, 0) << c.what;
    }
}

// The same for random polylines that wander over a few pixels, so that points repeat, runs
// line up and turn back: thin and wide pens, copied and inverted.
TEST_F(Primitives, UnclippedPolylinesOfRandomRunsKeepTheSegmentsPixels) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> cell(0, 6);
    std::uniform_int_distribution<int> jitter(-3, 3);
    for (int i = 0; i < 300; ++i) {
        std::vector<double> xs, ys;
        for (int k = 0; k < 12; ++k) {
            // Cells 10 pixels apart, a few tenths off: many rounds onto the same pixel.
            xs.push_back(20 + 10 * cell(random) + jitter(random) / 10.0);
            ys.push_back(20 + 10 * cell(random) + jitter(random) / 10.0);
            if (k % 3 == 1) { // a level or an upright step from the point before
                (k % 2 ? xs.back() : ys.back()) = k % 2 ? xs[xs.size() - 2] : ys[ys.size() - 2];
            }
        }
        const int width = 1 + i % 6;
        const int rop = i % 5 == 0 ? R2_XORPEN : R2_COPYPEN;
        ASSERT_EQ(DrawBothWays(xs, ys, PS_SOLID, width, rop).differing, 0)
            << "polyline " << i << ", width " << width << ", rop " << rop;
    }
}

TEST_F(Primitives, CircleChordsFollowTheDeviceRadiusWithinTenToSeventy) {
    struct Case {
        double radiusPx;
        int chords;  // (int)(PI * R * 0.4), within 10..70
        int lineTos; // chords, or one more (below)
    };
    // The angle is accumulated by repeated addition, as the drawing has always done: for some
    // counts (15 of them at 12.5 pixels) the sum stays just below 2 PI + step and one more
    // chord is drawn, over the first one again.
    const Case cases[] = {{10, 12, 12},   {5, 10, 10},   {100, 70, 70}, {25, 31, 31},
                          {55.8, 70, 70}, {8.7, 10, 10}, {12.5, 15, 16}};
    for (const Case& c : cases) {
        TestCanvas canvas(300, 300);
        Use(canvas);
        canvas.StartLog();
        doc.DrawCircle(&canvas.dc, 150, 150, c.radiusPx);
        const std::vector<std::string> calls = AsMoveAndLineTo(canvas.Calls());
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::string& s) { return s.rfind("MoveTo", 0) == 0; }),
                  1)
            << c.radiusPx;
        ASSERT_EQ(calls.size(), 1u + c.lineTos) << c.radiusPx;
        // From angle 0, counter-clockwise in the world: upwards on the device, and back to
        // angle 0 after the full turn.
        const std::string start = std::to_string(int(150 + c.radiusPx + 0.5)) + " 150";
        EXPECT_EQ(calls.front(), "MoveTo " + start);
        EXPECT_LT(PointOf(calls[1]).second, 150) << c.radiusPx;
        EXPECT_EQ(calls[c.chords], "LineTo " + start) << c.radiusPx;
        EXPECT_EQ(calls.back(), calls[c.lineTos - c.chords == 1 ? 1 : c.chords]) << c.radiusPx;
    }
}

TEST_F(Primitives, ArcChordsFollowItsSweep) {
    TestCanvas canvas(300, 300);
    Use(canvas);
    canvas.StartLog();
    doc.DrawArc(&canvas.dc, 150, 150, 100, 0.0, PI / 2);
    const std::vector<std::string> calls = AsMoveAndLineTo(canvas.Calls());
    ASSERT_EQ(calls.size(), 1u + 31u);
    EXPECT_EQ(calls.front(), "MoveTo 250 150");
    EXPECT_EQ(calls.back(), "LineTo 150 50");

    // An empty or backward sweep moves to the start and draws nothing.
    for (const double end : {0.0, -1.0}) {
        canvas.StartLog();
        doc.DrawArc(&canvas.dc, 150, 150, 100, 0.0, end);
        EXPECT_EQ(canvas.Calls(), (std::vector<std::string>{"MoveTo 250 150"}));
    }
}

// A circle inside the window under a solid pen is one Polyline (one metafile record); its
// pixels are those of the chain of LineTo calls through the same points, for thin and wide
// pens, copied and inverted. A styled pen keeps the chain, whose pattern a reader restarts
// as the raster does.
TEST_F(Primitives, CircleInsideIsOnePolylineWithTheChainsPixels) {
    const struct {
        int style;
        int width;
        int rop;
        int polylines;
    } cases[] = {{PS_SOLID, 1, R2_COPYPEN, 1},
                 {PS_SOLID, 4, R2_COPYPEN, 1},
                 {PS_SOLID, 1, R2_XORPEN, 1},
                 {PS_SOLID, 3, R2_NOTXORPEN, 1},
                 {PS_DASH, 1, R2_COPYPEN, 0}};
    for (const auto& c : cases) {
        TestCanvas one(100, 100);
        TestCanvas chain(100, 100);
        Use(one);
        CPen pen(c.style, c.width, kRed);
        for (TestCanvas* canvas : {&one, &chain}) {
            canvas->dc.SelectObject(&pen);
            canvas->dc.SetROP2(c.rop);
        }
        one.StartLog();
        doc.DrawCircle(&one.dc, 50, 50, 30.3);
        EXPECT_EQ(one.CountCalls("Polyline"), c.polylines) << c.style << " " << c.width;
        const std::vector<std::string> calls = AsMoveAndLineTo(one.Calls());
        for (const std::string& call : calls) {
            const auto [x, y] = PointOf(call);
            if (call.rfind("MoveTo", 0) == 0) {
                chain.dc.MoveTo(x, y);
            } else {
                chain.dc.LineTo(x, y);
            }
        }
        int differing = 0;
        for (int y = 0; y < one.height; ++y) {
            for (int x = 0; x < one.width; ++x) {
                differing += one.At(x, y) != chain.At(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << c.style << " " << c.width << " " << c.rop;
        EXPECT_LT(one.Count(kWhite), one.width * one.height);
        for (TestCanvas* canvas : {&one, &chain}) {
            canvas->dc.SetROP2(R2_COPYPEN);
            canvas->dc.SelectStockObject(BLACK_PEN);
        }
    }
}

TEST_F(Primitives, CircleCutByTheWindowEdgeMovesWhereAVisiblePartStartsAnew) {
    TestCanvas canvas(100, 100);
    Use(canvas);
    canvas.StartLog();
    // Centred on the left edge: the right half is visible, its upper part from angle 0, then
    // the lower part once the circle comes back across the edge.
    doc.DrawCircle(&canvas.dc, 0, 50, 20);
    const std::vector<std::string> calls = canvas.Calls();
    ASSERT_EQ(canvas.CountCalls("MoveTo"), 2);
    EXPECT_EQ(calls.front(), "MoveTo 20 50");
    EXPECT_EQ(calls.back(), "LineTo 20 50");
    std::size_t second = 1;
    while (calls[second].rfind("MoveTo", 0) != 0) {
        ++second;
    }
    EXPECT_EQ(PointOf(calls[second]).first, 0); // the lower part starts on the edge
    EXPECT_GT(PointOf(calls[second]).second, 50);
    EXPECT_EQ(PointOf(calls[second - 1]).first, 0); // the upper part ended on it
    EXPECT_LT(PointOf(calls[second - 1]).second, 50);
    EXPECT_LT(canvas.CountCalls("LineTo"), 25); // (int)(PI * 20 * 0.4) chords, some dropped
}

TEST_F(Primitives, PolygonSetUsesPolygonForOneRingAndPolyPolygonForSeveral) {
    TestCanvas canvas(100, 100);
    Use(canvas);
    CBrush brush(kRed);
    CPen noPen(PS_NULL, 1, 0);
    canvas.dc.SelectObject(&brush);
    canvas.dc.SelectObject(&noPen);
    // Two squares of the same orientation, one inside the other: one area under WINDING.
    const double xs[] = {20, 80, 80, 20, 40, 60, 60, 40};
    const double ys[] = {20, 20, 80, 80, 40, 40, 60, 60};
    const std::int16_t twoRings[] = {4, 4};
    canvas.StartLog();
    doc.FillPolygonSet(&canvas.dc, 8, 2, twoRings, xs, ys);
    EXPECT_EQ(canvas.CountCalls("PolyPolygon"), 1);
    EXPECT_EQ(canvas.CountCalls("Polygon"), 0);
    EXPECT_EQ(canvas.Calls({"SetPolyFillMode"}), (std::vector<std::string>{"SetPolyFillMode 2"}));
    EXPECT_EQ(canvas.At(50, 50), kRed); // inside the inner square
    EXPECT_EQ(canvas.At(30, 30), kRed);
    EXPECT_EQ(canvas.At(85, 50), kWhite);

    const std::int16_t oneRing[] = {4};
    canvas.StartLog();
    doc.FillPolygonSet(&canvas.dc, 4, 1, oneRing, xs, ys);
    EXPECT_EQ(canvas.CountCalls("Polygon"), 1);
    EXPECT_EQ(canvas.CountCalls("PolyPolygon"), 0);

    // Ring sizes that do not add up to the points draw nothing rather than read past them.
    const std::int16_t badRings[] = {4, 7};
    canvas.StartLog();
    doc.FillPolygonSet(&canvas.dc, 8, 2, badRings, xs, ys);
    EXPECT_EQ(canvas.CountCalls("PolyPolygon"), 0);
    canvas.dc.SelectStockObject(WHITE_BRUSH);
    canvas.dc.SelectStockObject(BLACK_PEN);
}

TEST_F(Primitives, SquareMarkerCoversSevenBySevenPixelsAroundTheTruncatedCentre) {
    TestCanvas canvas(200, 100);
    Use(canvas);
    // Device (100.7, 50.9): truncated to (100, 50), where rounding would give (101, 51).
    const WorldAt at(canvas, 100.7, 50.9);
    doc.DrawMarker(&canvas.dc, at.x, at.y, 3, kRed);
    for (int y = 45; y <= 55; ++y) {
        for (int x = 95; x <= 105; ++x) {
            const bool inSquare = x >= 97 && x <= 103 && y >= 47 && y <= 53;
            EXPECT_EQ(canvas.At(x, y) != kWhite, inSquare) << x << ", " << y;
        }
    }
    EXPECT_EQ(canvas.At(97, 47), kBlack); // outlined with the selected pen
    EXPECT_EQ(canvas.At(100, 50), kRed);  // filled with the marker's colour
}

TEST_F(Primitives, StylesTwoSevenAndAboveDrawThePlus) {
    for (const int style : {2, 7, 200, 0x100 + 2}) {
        TestCanvas canvas(200, 100);
        Use(canvas);
        const WorldAt at(canvas, 100.7, 50.2);
        doc.DrawMarker(&canvas.dc, at.x, at.y, style, kRed);
        for (int y = 41; y <= 59; ++y) {
            for (int x = 91; x <= 109; ++x) {
                const bool onPlus =
                    (y == 50 && x >= 97 && x <= 103) || (x == 100 && y >= 47 && y <= 53);
                EXPECT_EQ(canvas.At(x, y), onPlus ? kBlack : kWhite)
                    << "style " << style << " at " << x << ", " << y;
            }
        }
    }
}

TEST_F(Primitives, StyleZeroShowsTheDocumentsPictureFromThreePixelsUpAndLeft) {
    TestCanvas canvas(200, 100);
    Use(canvas);
    const WorldAt at(canvas, 100.6, 50.6);
    canvas.StartLog();
    doc.DrawMarker(&canvas.dc, at.x, at.y, 0, kRed); // no picture yet: nothing to show
    EXPECT_EQ(canvas.CountCalls("BitBlt"), 0);
    EXPECT_EQ(canvas.At(97, 47), kWhite);

    // Its top-left pixel gives the transparent colour.
    constexpr COLORREF kMagenta = RGB(255, 0, 255);
    constexpr COLORREF kBlue = RGB(0, 0, 255);
    PixelSurface picture(3, 3, 32, PixelOf(kBlue));
    picture.Row(0)[0] = PixelOf(kMagenta);
    doc.markerBitmap.SetPicture(picture);
    doc.DrawMarker(&canvas.dc, at.x, at.y, 0, kRed);
    EXPECT_EQ(canvas.At(97, 47), kWhite); // transparent
    EXPECT_EQ(canvas.At(98, 47), kBlue);
    EXPECT_EQ(canvas.At(99, 49), kBlue);
    EXPECT_EQ(canvas.At(100, 50), kWhite); // beyond the 3 x 3 picture
    EXPECT_EQ(canvas.At(96, 47), kWhite);
}

TEST_F(Primitives, MarkerOnTheWindowEdgeIsDrawnAndBeyondItIsNot) {
    TestCanvas canvas(200, 100);
    Use(canvas);
    struct Case {
        double x, y;
        bool drawn;
    };
    const Case cases[] = {{200, 50, true},      {200.0001, 50, false}, {0, 0, true},
                          {-0.0001, 50, false}, {50, 100.0001, false}, {std::nan(""), 5, false}};
    for (const Case& c : cases) {
        canvas.StartLog();
        doc.DrawMarker(&canvas.dc, c.x, c.y, 3, kRed);
        EXPECT_EQ(canvas.CountCalls("Rectangle"), c.drawn ? 1 : 0) << c.x << ", " << c.y;
    }
}

// Puts the screen's figures back however the test ends.
class ScreenRestorer {
public:
    ScreenRestorer() : saved(GetScreenInfo()) {}
    ~ScreenRestorer() { SetScreenInfo(saved); }
    ScreenRestorer(const ScreenRestorer&) = delete;
    ScreenRestorer& operator=(const ScreenRestorer&) = delete;
    const ScreenInfo saved;
};

TEST_F(Primitives, DotMarkerIsScaledToTheDevice) {
    const ScreenRestorer restorer;
    const ScreenInfo& saved = restorer.saved;
    struct Case {
        int widthPx, heightPx;
        int rx, ry;
    };
    const Case cases[] = {{1024, 768, 2, 2}, {4800, 6600, 10, 13}};
    for (const Case& c : cases) {
        ScreenInfo screen = saved;
        screen.widthPx = c.widthPx;
        screen.heightPx = c.heightPx;
        ASSERT_TRUE(SetScreenInfo(screen));
        TestCanvas canvas(200, 100);
        Use(canvas);
        int rx = 2;
        int ry = 2;
        EXPECT_EQ(doc.FractionToPixels(&canvas.dc, &rx, &ry, 1000), 1);
        EXPECT_EQ(rx, c.rx);
        EXPECT_EQ(ry, c.ry);

        canvas.StartLog();
        const WorldAt at(canvas, 100, 50);
        doc.DrawMarker(&canvas.dc, at.x, at.y, 1, kRed);
        const std::string box = "Ellipse " + std::to_string(int(100 - c.rx - 0.5)) + " " +
                                std::to_string(int(50 - c.ry - 0.5)) + " " +
                                std::to_string(int(100 + c.rx + 1.5)) + " " +
                                std::to_string(int(50 + c.ry + 1.5));
        EXPECT_EQ(canvas.Calls({"Ellipse"}), (std::vector<std::string>{box}));
    }
    TestCanvas canvas(10, 10);
    int cx = 7;
    int cy = 9;
    EXPECT_EQ(doc.FractionToPixels(&canvas.dc, &cx, &cy, 0), 0);
    EXPECT_EQ(cx, 7);
    EXPECT_EQ(cy, 9);
}

TEST_F(Primitives, RingMarkersPointTheirArrowsAlongWorldXAndY) {
    TestCanvas canvas(200, 100);
    Use(canvas);
    const WorldAt at(canvas, 100, 50);
    canvas.StartLog();
    doc.DrawMarker(&canvas.dc, at.x, at.y, 5, kRed);
    doc.DrawMarker(&canvas.dc, at.x, at.y, 6, kRed);
    EXPECT_EQ(canvas.Calls({"Ellipse", "MoveTo", "LineTo"}),
              (std::vector<std::string>{
                  "Ellipse 97 47 104 54", "MoveTo 100 50", "LineTo 112 50", "MoveTo 112 50",
                  "LineTo 108 54", "MoveTo 112 50", "LineTo 108 46", // style 5
                  "Ellipse 97 47 104 54", "MoveTo 100 50", "LineTo 100 38", "MoveTo 100 38",
                  "LineTo 96 42", "MoveTo 100 38", "LineTo 104 42"})); // style 6
}

// At a scale of 1e12 pixels per world unit, 0.001 world units of clipping tolerance are 1e9
// pixels: the ends of a clipped line and the points of a polygon lie far outside the int
// range. What lands on the surface must still be right.
class ExtremeZoom : public Primitives {
protected:
    void SetUp() override {
        doc.visibleWindow = {0.0, 0.0, 1e-10, 1e-10};
        doc.deviceRect = {0.0, 0.0, 100.0, 100.0};
        doc.scaleX = 1e12;
        doc.scaleY = 1e12;
    }
};

TEST_F(ExtremeZoom, LineEndsBeyondTheIntRangeKeepTheLineWhereItIs) {
    TestCanvas canvas(100, 100);
    canvas.StartLog();
    // Slope 1/2 through the world origin: on the device from (0, 100) to (100, 50). Both ends
    // are within the tolerance, so the world clipping leaves them where they are.
    doc.DrawLine(&canvas.dc, -0.0005, -0.00025, 0.0005, 0.00025);
    for (const std::string& call : canvas.Calls({"MoveTo", "LineTo"})) {
        const auto [x, y] = PointOf(call);
        EXPECT_LE(std::labs(x), 1L << 24) << call;
        EXPECT_LE(std::labs(y), 1L << 24) << call;
    }
    for (const int x : {10, 50, 90}) {
        const int y = 100 - x / 2;
        const bool inked = canvas.At(x, y) == kBlack || canvas.At(x, y - 1) == kBlack ||
                           canvas.At(x, y + 1) == kBlack;
        EXPECT_TRUE(inked) << x << ", " << y;
        EXPECT_EQ(canvas.At(x, y - 10), kWhite);
        EXPECT_EQ(canvas.At(x, y + 10 < 100 ? y + 10 : 99), kWhite);
    }
}

TEST_F(ExtremeZoom, HugePolygonFillsTheRightSideOfItsEdge) {
    TestCanvas canvas(100, 100);
    CBrush brush(kRed);
    CPen noPen(PS_NULL, 1, 0);
    canvas.dc.SelectObject(&brush);
    canvas.dc.SelectObject(&noPen);
    // Everything above the world diagonal y = x; on the device, above the line from (0, 100)
    // to (100, 0).
    const double xs[] = {-1, 1, -1};
    const double ys[] = {-1, 1, 1};
    const std::int16_t ring[] = {3};
    doc.FillPolygonSet(&canvas.dc, 3, 1, ring, xs, ys);
    EXPECT_EQ(canvas.At(20, 20), kRed);
    EXPECT_EQ(canvas.At(60, 30), kRed);
    EXPECT_EQ(canvas.At(80, 80), kWhite);
    EXPECT_EQ(canvas.At(40, 70), kWhite);
    canvas.dc.SelectStockObject(WHITE_BRUSH);
    canvas.dc.SelectStockObject(BLACK_PEN);
}

TEST_F(ExtremeZoom, CircleFarLargerThanTheIntRangeDrawsOnlyInRangeCalls) {
    TestCanvas canvas(100, 100);
    canvas.StartLog();
    // Radius 1 at 1e12 pixels per unit, its top near the window: the start point at angle 0
    // lies 1e12 pixels away.
    doc.DrawCircle(&canvas.dc, 5e-11, 5e-11 - 1.0, 1.0);
    EXPECT_EQ(canvas.Calls().front(), "MoveTo 16777216 16777216");
    for (const std::string& call : canvas.Calls({"MoveTo", "LineTo"})) {
        const auto [x, y] = PointOf(call);
        EXPECT_LE(std::labs(x), 1L << 24) << call;
        EXPECT_LE(std::labs(y), 1L << 24) << call;
    }
}

} // namespace
