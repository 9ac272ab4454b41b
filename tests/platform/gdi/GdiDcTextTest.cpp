// Text on DCs: extents, where the ink goes, the background cell, escapement and clip.
// Text pixels depend on the font build, so these check measures, not exact pixels.
#include "platform/gdi/GdiObjects.h"
#include "tests/support/TestCanvas.h"

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Screen.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Draws or measures short strings on small canvases and holds the ink box and the pixel counts
// against the cell that GetTextExtent reports. Expected positions come from that measured cell
// rather than from fixed numbers, so a different font build moves both sides together. Each test
// selects its font through a guard object bound to the DC, and then sets modes and colours before
// TextOut, because drawing takes them from the DC's current state.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Selects the font for the life of the object. The destructor body runs before the members are
// destroyed, so the DC gets its old font back while this one still exists. Only a reference to the
// DC is kept, so the CDC object must outlive the guard.
struct ArialFont {
    ArialFont(CDC& dc, int escapement = 0) : dc(dc) {
        // A negative height asks for an em height of 15 pixels rather than a cell height of 15.
        // Escapement is in tenths of a degree and is passed as the orientation too, so that glyphs
        // turn with their line.
        font.CreateFontA(-15, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                         OUT_TT_PRECIS, CLIP_TT_ALWAYS, DRAFT_QUALITY, 0x34, "Arial");
        old = dc.SelectObject(&font);
    }
    ~ArialFont() { dc.SelectObject(old); }
    CDC& dc;
    CFont font;
    CFont* old = nullptr;
};

// The literal is split because a hex escape swallows every hex digit after it: without the break,
// the "f" would become part of \xA4.
const char kText[] = "Kr\xC3\xA4"
                     "fte"; // "Kräfte"

} // namespace

TEST(GdiDcText, ExtentIsTheSumOfAdvancesAndTheCellHeight) {
    TestCanvas canvas(10, 10);
    ArialFont arial(canvas.dc);
    const SIZE whole = canvas.dc.GetTextExtent(kText);
    // The cut falls after both UTF-8 bytes of the umlaut, so neither half holds a broken
    // character.
    const SIZE left = canvas.dc.GetTextExtent("Kr\xC3\xA4");
    const SIZE right = canvas.dc.GetTextExtent("fte");
    EXPECT_GT(whole.cx, 30);
    EXPECT_EQ(whole.cx, left.cx + right.cx); // no kerning across the cut
    EXPECT_GE(whole.cy, 15);                 // em height 15 plus leading
    EXPECT_EQ(canvas.dc.GetTextExtent("").cx, 0);
    SIZE size;
    EXPECT_FALSE(canvas.dc.GetTextExtentPoint32(nullptr, 3, &size));
    EXPECT_FALSE(canvas.dc.GetTextExtentPoint32(kText, -1, &size));
}

TEST(GdiDcText, MeasuringWorksOnTheScreenDcWithoutAnyDisplay) {
    CDC screen;
    ASSERT_TRUE(screen.Attach(GetDC(nullptr)));
    // No font has been selected yet, so this measures with the font a new DC starts with.
    const SIZE defaultFont = screen.GetTextExtent("Exit");
    EXPECT_GT(defaultFont.cx, 0);
    EXPECT_GT(defaultFont.cy, 0);
    ArialFont arial(screen);
    // The canvas is far smaller than the text: an extent must not depend on the surface behind the
    // DC.
    TestCanvas canvas(4, 4);
    ArialFont same(canvas.dc);
    EXPECT_EQ(screen.GetTextExtent(kText).cx, canvas.dc.GetTextExtent(kText).cx);
    ReleaseDC(nullptr, screen.Detach());
}

TEST(GdiDcText, InkStartsAtTheTopLeftOfTheCellAndStaysInIt) {
    TestCanvas canvas(120, 40);
    ArialFont arial(canvas.dc);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetTextColor(RGB(0, 0, 0));
    ASSERT_TRUE(canvas.dc.TextOut(20, 10, kText));
    const SIZE cell = canvas.dc.GetTextExtent(kText);
    const InkBox ink = canvas.Ink();
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.left, 22); // "K" has a small left bearing
    EXPECT_GE(ink.top, 10);
    EXPECT_LT(ink.right, 20 + cell.cx);
    EXPECT_LT(ink.bottom, 10 + cell.cy);
    // A lower bound as well, so that a single drawn glyph does not pass: a cell 40 wide needs ink
    // spanning more than 30.
    EXPECT_GT(ink.right - ink.left, cell.cx * 3 / 4);
}

TEST(GdiDcText, OpaqueModeFillsTheCellInTheBackgroundColour) {
    TestCanvas canvas(120, 40);
    ArialFont arial(canvas.dc);
    const COLORREF red = RGB(255, 0, 0);
    canvas.dc.SetBkColor(red);
    canvas.dc.SetTextColor(red);
    canvas.dc.TextOut(5, 7, kText);
    const SIZE cell = canvas.dc.GetTextExtent(kText);
    // Text and background share one colour, so glyph shapes vanish and the count must be exactly
    // width times height. The mode is not set here: a DC starts out opaque.
    EXPECT_EQ(canvas.Count(red), cell.cx * cell.cy);
    EXPECT_EQ(canvas.At(5, 7), red);
    EXPECT_EQ(canvas.At(5 + cell.cx - 1, 7 + cell.cy - 1), red);
    EXPECT_EQ(canvas.At(5 + cell.cx, 7), kWhite);

    canvas.Fill(kWhite);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetTextColor(RGB(0, 0, 255));
    canvas.dc.TextOut(5, 7, kText);
    // The background colour is still red, so a single red pixel would mean that transparent mode
    // had painted the cell.
    EXPECT_EQ(canvas.Count(red), 0);
    EXPECT_GT(canvas.Count(RGB(0, 0, 255)), 10);
}

TEST(GdiDcText, EscapementNineHundredRunsUpwards) {
    TestCanvas canvas(60, 120);
    ArialFont arial(canvas.dc, 900);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.TextOut(20, 100, kText);
    const SIZE cell = canvas.dc.GetTextExtent(kText);
    const InkBox ink = canvas.Ink();
    ASSERT_FALSE(ink.Empty());
    // The baseline runs up from (20, 100); the cell's height extends to the right.
    EXPECT_LE(ink.bottom, 100);
    // The extent is measured along the text, not turned with it: cx now bounds the rows and cy the
    // columns. With cx 40 the ink lies between rows 60 and 100.
    EXPECT_GE(ink.top, 100 - cell.cx);
    EXPECT_GT(ink.bottom - ink.top, cell.cx * 3 / 4);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 20 + cell.cy);
}

TEST(GdiDcText, ClipCutsText) {
    TestCanvas canvas(120, 40);
    ArialFont arial(canvas.dc);
    // The text starts at column 20 and is more than 30 wide, so without the clip it would run past
    // column 30.
    canvas.dc.IntersectClipRect(0, 0, 30, 40);
    canvas.dc.TextOut(20, 10, kText);
    const InkBox ink = canvas.Ink();
    ASSERT_FALSE(ink.Empty());
    EXPECT_LT(ink.right, 30);
    // A position outside the surface still counts as success. Repeating the ink check shows that
    // the huge coordinates did not wrap round into view.
    EXPECT_TRUE(canvas.dc.TextOut(-2000000000, 2000000000, kText)); // far away: nothing
    EXPECT_LT(canvas.Ink().right, 30);
    EXPECT_FALSE(canvas.dc.TextOut(0, 0, nullptr, 5));
}

TEST(GdiDcText, PictureOfShapesAndGermanTextRoundTripsThroughPng) {
    // Written for a person to look at: build-*/gdi_picture.png.
    TestCanvas canvas(240, 120);
    canvas.dc.FillSolidRect(0, 0, 240, 120, RGB(236, 233, 216));
    CBrush yellow(RGB(255, 220, 0));
    CPen blue(PS_SOLID, 3, RGB(0, 0, 200)), dashed(PS_DASH, 1, RGB(200, 0, 0));
    CBrush* oldBrush = canvas.dc.SelectObject(&yellow);
    CPen* oldPen = canvas.dc.SelectObject(&blue);
    canvas.dc.Ellipse(10, 10, 80, 80);
    canvas.dc.SelectObject(&dashed);
    canvas.dc.Rectangle(90, 10, 150, 60);
    const POINT star[] = {{190, 10}, {205, 60}, {160, 28}, {220, 28}, {175, 60}};
    // The star's edges cross each other. WINDING also fills the pentagon in the middle, which the
    // alternate mode would leave empty.
    canvas.dc.SetPolyFillMode(WINDING);
    canvas.dc.Polygon(star, 5);
    // The old pen and brush go back before the local ones are destroyed at the end of the test.
    canvas.dc.SelectObject(oldPen);
    canvas.dc.SelectObject(oldBrush);
    {
        ArialFont arial(canvas.dc);
        canvas.dc.SetBkMode(TRANSPARENT);
        canvas.dc.TextOut(10, 90,
                          "Kr\xC3\xA4"
                          "fte, Schrittmotor \xC3\xBC"
                          "ber Gr\xC3\xB6\xC3\x9F"
                          "e");
    }
    const char* dir = std::getenv("STEPPER_BINARY_DIR");
    const std::string path = std::string(dir != nullptr ? dir : ".") + "/gdi_picture.png";
    std::string error;
    ASSERT_TRUE(WritePng(*canvas.surface, path, error)) << error;
    PixelSurface back;
    ASSERT_TRUE(ReadPng(path, back, error)) << error;
    // PNG is lossless, so each pixel must come back equal, text and dashed edges included.
    EXPECT_EQ(back.pixels, canvas.surface->pixels);
}
