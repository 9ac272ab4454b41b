// Text through a device context, the way the program draws it: fonts made with CreateFont,
// drawn with TextOut beside a few shapes. Writes the picture as text-sample.png into the build
// folder for a person to look at (it has been looked at: straight, upright and opaque texts,
// umlauts, shapes); the checks are measures, not pixels of glyphs.
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/Png.h"
#include "tests/support/TestCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr const char* kGerman = "Schrittmotor Kräfte Mikroschritte";

void MakeFont(CFont& font, int height, int escapement, int weight, const char* face) {
    ASSERT_TRUE(font.CreateFont(height, 0, escapement, escapement, weight, 0, 0, 0, 1, 4, 0x20, 1,
                                0x34, face));
}

// The build folder when the test runner names it, else the working directory (ctest runs
// each test in its build folder).
std::string SamplePath() {
    const char* folder = std::getenv("STEPPER_BINARY_DIR");
    return (folder != nullptr ? std::string(folder) + "/" : std::string()) + "text-sample.png";
}

TEST(TextSample, GermanTextBesideShapes) {
    TestCanvas canvas(640, 240, kPaper);
    CDC& dc = canvas.dc;

    CPen bluePen(PS_SOLID, 2, RGB(0, 0, 200));
    CBrush yellow(RGB(255, 230, 80));
    CPen* oldPen = dc.SelectObject(&bluePen);
    CBrush* oldBrush = dc.SelectObject(&yellow);
    dc.Rectangle(560, 20, 630, 70);
    dc.Ellipse(560, 90, 630, 160);
    dc.MoveTo(560, 200);
    dc.LineTo(630, 180);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);

    dc.SetBkMode(TRANSPARENT);
    const struct {
        int height, weight, y;
        COLORREF colour;
    } lines[] = {
        {-11, 400, 10, RGB(0, 0, 0)},
        {-15, 400, 30, RGB(0, 0, 0)},
        {-20, 400, 55, RGB(200, 0, 0)},
        {-32, 700, 85, RGB(0, 0, 0)},
    };
    for (const auto& line : lines) {
        CFont font;
        MakeFont(font, line.height, 0, line.weight, "Arial");
        CFont* oldFont = dc.SelectObject(&font);
        dc.SetTextColor(line.colour);
        dc.TextOut(50, line.y, kGerman);
        const SIZE extent = dc.GetTextExtent(kGerman);
        dc.SelectObject(oldFont);
        EXPECT_GT(canvas.InkIn(50, line.y, 50 + extent.cx, line.y + extent.cy, kPaper), extent.cx)
            << line.height;
        EXPECT_EQ(canvas.InkIn(50, line.y - 3, 50 + extent.cx, line.y, kPaper), 0)
            << "no ink above the cell of the text at height " << line.height;
    }

    CFont measuring;
    MakeFont(measuring, -15, 0, 400, "Arial");
    CFont* oldFont = dc.SelectObject(&measuring);
    EXPECT_EQ(dc.GetTextExtent("Kräfte").cx, 39) << "Arial's advances at 15 pixels per em";
    EXPECT_EQ(dc.GetTextExtent("Kräfte").cy, 17);
    dc.SelectObject(oldFont);

    // Upwards from (20, 230): the ink lies above the reference point, right of it.
    CFont upright;
    MakeFont(upright, -15, 900, 400, "Arial");
    oldFont = dc.SelectObject(&upright);
    dc.SetTextColor(RGB(0, 0, 200));
    dc.TextOut(20, 230, kGerman);
    const SIZE uprightExtent = dc.GetTextExtent(kGerman);
    dc.SelectObject(oldFont);
    EXPECT_GT(canvas.InkIn(20, 230 - uprightExtent.cx, 20 + uprightExtent.cy, 230),
              uprightExtent.cx);
    EXPECT_EQ(canvas.InkIn(0, 230, 50, 240, kPaper), 0) << "nothing below the reference point";

    // An opaque cell in the dialog face.
    CFont dialog;
    MakeFont(dialog, -11, 0, 400, "MS Shell Dlg");
    oldFont = dc.SelectObject(&dialog);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(200, 230, 255));
    dc.SetTextColor(RGB(0, 100, 0));
    dc.TextOut(50, 150, "Mikroschritte (MS Shell Dlg, 8 pt)");
    dc.SelectObject(oldFont);
    EXPECT_EQ(dc.GetPixel(50, 150), RGB(200, 230, 255)) << "the cell's top-left is filled";

    const std::shared_ptr<PixelSurface> pixels = canvas.surface;
    ASSERT_NE(pixels, nullptr);
    std::string error;
    ASSERT_TRUE(WritePng(*pixels, SamplePath(), error)) << error;
    PixelSurface reread;
    ASSERT_TRUE(ReadPng(SamplePath(), reread, error)) << error;
    EXPECT_EQ(reread.pixels, pixels->pixels);
}

} // namespace
