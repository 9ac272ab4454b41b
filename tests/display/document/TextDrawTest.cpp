// DrawTextAt on a raster DC: culling, font height, alignment, colour and the DC left as
// found, checked on the call log and on measures of the ink.
#include "tests/display/document/DrawTestHelpers.h"

#include "display/document/CDisplayDoc.h"
#include "geometry/Pi.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/DcApi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kFace = "Arial";
const std::string kSample = "Schrittmotor";

// The TextOut calls of the log as (x, y).
std::vector<POINT> TextOuts(const TestCanvas& canvas) {
    std::vector<POINT> out;
    for (const DcCall& call : canvas.log) {
        if (call.op == "TextOut") {
            out.push_back({static_cast<LONG>(call.args.at(0)), static_cast<LONG>(call.args.at(1))});
        }
    }
    return out;
}

// The font selections of the log ("SelectObject font -15 Arial").
std::vector<std::string> FontSelections(const TestCanvas& canvas) {
    std::vector<std::string> out;
    for (const std::string& call : canvas.Calls({"SelectObject"})) {
        if (call.rfind("SelectObject font", 0) == 0) {
            out.push_back(call);
        }
    }
    return out;
}

// The unturned size of the sample in a twin of the drawing font, measured on its own.
SIZE MeasuredSize(CDC& dc, int heightPx, const std::string& text) {
    CFont font;
    font.CreateFont(-heightPx, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                    CLIP_TT_ALWAYS, DRAFT_QUALITY, FF_MODERN | 4, kFace.c_str());
    CFont* previous = dc.SelectObject(&font);
    const SIZE size = dc.GetTextExtent(text.data(), static_cast<int>(text.size()));
    dc.SelectObject(previous);
    return size;
}

// Shows the world from (0, 0) to (size, size) on a square device of devicePx pixels; the
// limits keep the view there instead of centring it on the origin.
void ShowSquare(CDisplayDoc& doc, int devicePx, double size) {
    doc.limits = {0, 0, size, size};
    doc.SetDeviceRect(0, 0, devicePx, devicePx);
    doc.SetWorldWindow(0, 0, size, size);
}

// A 200 x 200 canvas showing the world from (0, 0) to (10, 10): 20 pixels per unit.
class TextDraw : public testing::Test {
protected:
    explicit TextDraw(COLORREF background = kWhite) : canvas(200, 200, background) {
        ShowSquare(doc, 200, 10);
    }
    void Draw(double x, double y, double height, int color, int angle, int hAlign, int vAlign,
              const std::string& text = kSample) {
        doc.DrawTextAt(&canvas.dc, x, y, height, static_cast<ColorIndex>(color),
                       static_cast<std::int16_t>(angle), static_cast<std::int16_t>(hAlign),
                       static_cast<std::int16_t>(vAlign), text, kFace, false, false);
    }
    CDisplayDoc doc;
    TestCanvas canvas;
};

class TextDrawOnBlack : public TextDraw {
protected:
    TextDrawOnBlack() : TextDraw(kBlack) {}
};

} // namespace

TEST_F(TextDraw, AnchorsFarOutsideTheViewAreCulledBeforeAnyFontIsMade) {
    struct Case {
        double x, y;
        bool drawn;
    };
    const Case cases[] = {
        {-999, 5, true},  {-1001, 5, false}, {1009, 5, true},
        {1011, 5, false}, {5, -999, true},   {5, -1001, false},
        {5, 1009, true},  {5, 1011, false},  {std::nan(""), 5, false},
    };
    for (const Case& c : cases) {
        canvas.StartLog();
        Draw(c.x, c.y, 1, 0, 0, 0, 0);
        EXPECT_EQ(canvas.CountCalls("TextOut"), c.drawn ? 1 : 0) << c.x << ", " << c.y;
        if (!c.drawn) {
            EXPECT_TRUE(canvas.log.empty()) << c.x << ", " << c.y;
        }
    }
}

TEST(TextDrawHeight, PixelHeightFollowsTheVerticalScale) {
    struct Case {
        int devicePx;     // square device, world 0..10
        double height;    // world units
        const char* font; // the drawing font as the log shows it
    };
    const Case cases[] = {
        {300, 0.5, "SelectObject font -15 Arial"},  // scale 30
        {10, 0.5, "SelectObject font -1 Arial"},    // scale 1: 0 pixels become 1
        {200, -0.5, "SelectObject font -10 Arial"}, // negative heights count by their size
    };
    for (const Case& c : cases) {
        CDisplayDoc doc;
        TestCanvas canvas(c.devicePx, c.devicePx);
        ShowSquare(doc, c.devicePx, 10);
        canvas.StartLog();
        doc.DrawTextAt(&canvas.dc, 5, 5, c.height, 0, 0, 0, 0, kSample, kFace, false, false);
        const auto fonts = FontSelections(canvas);
        ASSERT_FALSE(fonts.empty());
        EXPECT_EQ(fonts.front(), c.font);
    }
}

TEST_F(TextDraw, TopLeftTextStartsAtTheTruncatedAnchorWithOneFont) {
    canvas.StartLog();
    Draw(2.57, 7.31, 1, 0, 0, 0, 0); // device (51.4, 53.8)
    const auto outs = TextOuts(canvas);
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_EQ(outs[0].x, 51);
    EXPECT_EQ(outs[0].y, 53);
    // The drawing font in, the previous font back: no measuring font.
    EXPECT_EQ(FontSelections(canvas).size(), 2u);
    const InkBox ink = canvas.Ink(kWhite);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, 51);
    EXPECT_LE(ink.left, 54);
    EXPECT_GE(ink.top, 53);
}

TEST_F(TextDraw, AlignmentMovesTheReferencePointByTheMeasuredSize) {
    const SIZE size = MeasuredSize(canvas.dc, 20, kSample);
    ASSERT_GT(size.cx, 40);
    struct Case {
        int hAlign, vAlign;
        double dx, dy; // in units of the measured width and height
        std::size_t fonts;
    };
    const Case cases[] = {
        {6, 0, -0.5, 0, 4},  {2, 0, -1, 0, 4}, {0, 8, 0, -1, 4}, {0, 6, 0, -0.5, 4},
        {6, 8, -0.5, -1, 4}, {0, 24, 0, 0, 4}, // measured, but drawn as top-aligned
        {5, 0, 0, 0, 4},                       // likewise for an unknown horizontal code
    };
    for (const Case& c : cases) {
        canvas.StartLog();
        Draw(5, 5, 1, 0, 0, c.hAlign, c.vAlign); // anchor on device (100, 100)
        SCOPED_TRACE(testing::Message() << "hAlign " << c.hAlign << " vAlign " << c.vAlign);
        const auto outs = TextOuts(canvas);
        ASSERT_EQ(outs.size(), 1u);
        EXPECT_EQ(outs[0].x, static_cast<int>(100 + c.dx * size.cx));
        EXPECT_EQ(outs[0].y, static_cast<int>(100 + c.dy * size.cy));
        // Drawing font, measuring font, drawing font again, the previous one back.
        EXPECT_EQ(FontSelections(canvas).size(), c.fonts);
    }
}

TEST_F(TextDraw, TurnedAlignmentMovesAlongTheBaselineThenUpTheHeight) {
    // The reference point moves back along the turned baseline first, then up the turned
    // height, each move subtracted on its own. These anchors bring it within a rounding step
    // of pixel 100, where summing the two moves first lands on the other side of the edge.
    const SIZE size = MeasuredSize(canvas.dc, 20, kSample);
    struct Case {
        int angle, hAlign, vAlign;
        double x, y;
    };
    const Case cases[] = {
        {600, 6, 8, 7.3584292143521042, 5},
        {1200, 2, 8, 3.2709292143521052, 5},
        {-300, 2, 8, 5, 1.279070785647896},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " hAlign " << c.hAlign);
        canvas.StartLog();
        Draw(c.x, c.y, 1, 0, c.angle, c.hAlign, c.vAlign);
        double x = c.x;
        double y = c.y;
        doc.WorldToDevice(&x, &y);
        const double theta = c.angle * PI / 1800.0;
        const double along = c.hAlign == 6 ? 0.5 * size.cx : size.cx;
        x = x - along * std::cos(theta);
        y = y + along * std::sin(theta);
        x = x - size.cy * std::sin(theta);
        y = y - size.cy * std::cos(theta);
        const auto outs = TextOuts(canvas);
        ASSERT_EQ(outs.size(), 1u);
        EXPECT_EQ(outs[0].x, static_cast<int>(x));
        EXPECT_EQ(outs[0].y, static_cast<int>(y));
    }
}

TEST_F(TextDraw, CentredAndRightAlignedInkSitsOnTheAnchor) {
    Draw(5, 5, 1, 0, 0, 6, 6);
    const InkBox centred = canvas.Ink(kWhite);
    EXPECT_NEAR(centred.CentreX(), 100, 3);
    EXPECT_NEAR(centred.CentreY(), 100, 4);

    canvas.dc.FillSolidRect(0, 0, 200, 200, kWhite);
    Draw(5, 5, 1, 0, 0, 2, 8, "HHHH"); // no descenders: the baseline is above the anchor
    const InkBox rightBottom = canvas.Ink(kWhite);
    EXPECT_LE(rightBottom.right, 100);
    EXPECT_GE(rightBottom.right, 96);
    EXPECT_LT(rightBottom.bottom, 100);
    EXPECT_GE(rightBottom.bottom, 90);
}

TEST_F(TextDraw, TextTurnedBy900RunsUpwardsWithItsMiddleOnTheAnchor) {
    const SIZE size = MeasuredSize(canvas.dc, 20, kSample);
    canvas.StartLog();
    Draw(5, 5, 1, 0, 900, 6, 0);
    const auto outs = TextOuts(canvas);
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_EQ(outs[0].x, 100);
    EXPECT_EQ(outs[0].y, static_cast<int>(100 + 0.5 * size.cx));
    const InkBox ink = canvas.Ink(kWhite);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left); // taller than wide
    EXPECT_NEAR(ink.CentreY(), 100, 3);
    EXPECT_GE(ink.left, 100); // the cell's top edge faces left, its glyphs lie to the right
    EXPECT_LE(ink.right, 100 + size.cy);
}

TEST_F(TextDrawOnBlack, TextTakesTheColourOfItsPaletteEntryEvenWhenDisabled) {
    struct Case {
        int color;
        COLORREF expected;
        bool enabled;
    };
    const Case cases[] = {
        {14, RGB(255, 255, 255), true}, {8, RGB(255, 0, 0), true},
        {8, RGB(255, 0, 0), false}, // a disabled control greys lines, not texts
        {3, RGB(0, 0, 255), true},      {200, RGB(0, 0, 0), true}, // outside the palette: colour 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "colour " << c.color);
        canvas.dc.FillSolidRect(0, 0, 200, 200, kBlack);
        doc.enabled = c.enabled;
        Draw(1, 5, 1.5, c.color, 0, 0, 0, "WWW");
        bool full = false;
        bool onlyBlends = true;
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                const COLORREF p = canvas.At(x, y);
                full = full || p == c.expected;
                onlyBlends = onlyBlends && GetRValue(p) <= GetRValue(c.expected) &&
                             GetGValue(p) <= GetGValue(c.expected) &&
                             GetBValue(p) <= GetBValue(c.expected);
            }
        }
        EXPECT_TRUE(full || c.expected == kBlack);
        EXPECT_TRUE(onlyBlends);
    }
}

TEST_F(TextDraw, DrawsOnATransparentBackgroundAndLeavesTheDcAsItFoundIt) {
    CFont own;
    own.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    canvas.dc.SelectObject(&own);
    canvas.dc.SetTextColor(RGB(1, 2, 3));
    canvas.dc.SetBkMode(OPAQUE);
    canvas.dc.SetBkColor(RGB(0, 255, 0));
    canvas.StartLog();

    Draw(1, 5, 1, 8, 300, 6, 8);

    EXPECT_EQ(canvas.dc.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(canvas.dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(GetCurrentObject(canvas.dc.m_hDC, OBJ_FONT), own.m_hObject);
    // No green cell behind the glyphs.
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            ASSERT_NE(canvas.At(x, y), RGB(0, 255, 0)) << x << ", " << y;
        }
    }
    // Both fonts made for the call are gone again.
    int madeFonts = 0;
    for (const DcCall& call : canvas.log) {
        if (call.op == "SelectObject" && call.object != own.m_hObject &&
            FormatDcCall(call).rfind("SelectObject font", 0) == 0) {
            ++madeFonts;
            EXPECT_FALSE(IsGdiObject(call.object));
        }
    }
    EXPECT_EQ(madeFonts, 3); // drawing font, measuring font, drawing font again
}

TEST_F(TextDraw, AnchorBeyondTheIntegerRangeDrawsNothingAndRestoresTheDc) {
    doc.limits = {};
    doc.SetWorldWindow(0, 0, 1e-6, 1e-6); // 2e8 pixels per unit, centred on the origin
    canvas.dc.SetBkMode(OPAQUE);
    canvas.StartLog();
    Draw(900, 0, 1e-7, 0, 0, 0, 0);
    EXPECT_EQ(canvas.CountCalls("TextOut"), 0);
    EXPECT_EQ(canvas.dc.GetBkMode(), OPAQUE);
}

TEST(TextPage, PageOfAlignmentsAndAnglesIsWrittenAsPng) {
    // A page for people to look at: a cross marks each anchor.
    constexpr int kSize = 480;
    CDisplayDoc doc;
    TestCanvas canvas(kSize, kSize);
    ShowSquare(doc, kSize, 24);
    struct PageText {
        double x, y;
        int angle, hAlign, vAlign, color;
        const char* text;
    };
    const PageText samples[] = {
        {2, 21, 0, 0, 0, 0, "links oben"},    {22, 21, 0, 2, 0, 8, "rechts oben"},
        {12, 18, 0, 6, 6, 3, "Mitte, Mitte"}, {2, 15, 0, 0, 8, 2, "links unten"},
        {22, 15, 0, 2, 8, 4, "rechts unten"}, {6, 8, 900, 6, 0, 5, "90 Grad"},
        {12, 8, 450, 0, 0, 8, "45 Grad"},     {18, 8, -300, 0, 6, 6, "-30 Grad"},
        {12, 3, 1800, 6, 6, 9, "180 Grad"},
    };
    for (const PageText& s : samples) {
        double px = s.x;
        double py = s.y;
        doc.WorldToDevice(&px, &py);
        const int ax = static_cast<int>(px);
        const int ay = static_cast<int>(py);
        canvas.dc.FillSolidRect(ax - 4, ay, 9, 1, RGB(255, 0, 0));
        canvas.dc.FillSolidRect(ax, ay - 4, 1, 9, RGB(255, 0, 0));
        doc.DrawTextAt(&canvas.dc, s.x, s.y, 1.2, static_cast<ColorIndex>(s.color),
                       static_cast<std::int16_t>(s.angle), static_cast<std::int16_t>(s.hAlign),
                       static_cast<std::int16_t>(s.vAlign), s.text, kFace, s.color == 2,
                       s.color == 4);
    }
    const InkBox ink = canvas.Ink(kWhite);
    ASSERT_FALSE(ink.Empty());

    const std::shared_ptr<PixelSurface> surface =
        GetBitmapSurface(static_cast<HBITMAP>(GetCurrentObject(canvas.dc.m_hDC, OBJ_BITMAP)));
    ASSERT_NE(surface, nullptr);
    const char* dir = std::getenv("STEPPER_BINARY_DIR");
    const std::string path = std::string(dir != nullptr ? dir : ".") + "/texts-page.png";
    std::string error;
    EXPECT_TRUE(WritePng(*surface, path, error)) << error;
}
