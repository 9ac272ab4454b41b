#include "tests/display/document/DocTestHelpers.h"
#include "tests/support/TestCanvas.h"

#include <gtest/gtest.h>

// What a document shows before anyone sets it up: the window 0..100 both ways on a device
// of 100 x 100 pixels, y upwards, one world unit per pixel, nothing around it.
TEST(Document, AFreshDocumentShowsItsDefaultWindowOnePixelPerUnit) {
    const CDisplayDoc doc;
    struct Case {
        double x, y, deviceX, deviceY;
    };
    for (const Case& c : {Case{0, 0, 0, 100}, Case{100, 100, 100, 0}, Case{25, 75, 25, 25}}) {
        double x = c.x, y = c.y;
        doc.WorldToDevice(&x, &y);
        EXPECT_DOUBLE_EQ(x, c.deviceX) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(y, c.deviceY) << c.x << ", " << c.y;
    }
    RectD visible{}, requested{};
    doc.GetVisibleWindow(&visible);
    doc.GetWorldWindow(&requested);
    EXPECT_EQ(visible, (RectD{0, 0, 100, 100}));
    EXPECT_EQ(requested, visible) << "no margin and no limits widen the view";
}

// Records made without choosing colour, style, width or layer: one-pixel solid black lines,
// drawn whether or not they are essential, with nothing else on the picture.
TEST(Document, AFreshDocumentDrawsThinBlackLinesOfEveryRecord) {
    TestCanvas canvas(100, 100);
    CDisplayDoc doc;
    doc.BeginGroup(1);
    doc.AddLine(10, 50, 90, 50, 1);
    doc.AddLine(10, 70, 90, 70, 0);
    doc.EndGroup();
    doc.DrawDocument(&canvas.dc);
    for (const int row : {50, 30}) {
        EXPECT_EQ(canvas.InkIn(0, row, 100, row + 1), canvas.InkIn(0, row - 1, 100, row + 2))
            << "one pixel thick at device row " << row;
        EXPECT_GE(canvas.InkIn(10, row, 90, row + 1), 79) << "row " << row;
    }
    const int ink = canvas.InkIn(0, 0, 100, 100);
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), ink) << "every drawn pixel is black";
    EXPECT_EQ(canvas.InkIn(0, 30, 100, 31) + canvas.InkIn(0, 50, 100, 51), ink);
}

TEST(Document, SetColorAffectsOnlyLaterItems) {
    CDisplayDoc doc;
    doc.BeginGroup(1);
    doc.AddLine(0, 0, 1, 1, 1);
    doc.SetColor(5);
    doc.AddLine(0, 0, 2, 2, 1);
    doc.AddCircle(0, 0, 1, 1);
    doc.EndGroup();
    const auto items = ItemsOf(doc.FindGroup(1));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->color, 0);
    EXPECT_EQ(items[1]->color, 5);
    EXPECT_EQ(items[2]->color, 5);
}

TEST(Document, SetColorKeepsTheLowEightBits) {
    CDisplayDoc doc;
    doc.SetColor(0x10E);
    EXPECT_EQ(doc.currentColor, 14);
    doc.SetColor(-1);
    EXPECT_EQ(doc.currentColor, 255);
}

TEST(Document, RecordsTakeStyleAndWidthLevelOfTheirMoment) {
    CDisplayDoc doc;
    doc.currentLineStyle = 2;
    doc.currentWidthIndex = 1;
    doc.BeginGroup(1);
    doc.AddLine(0, 0, 1, 0, 1);
    doc.currentLineStyle = 3;
    doc.AddCircle(0, 0, 1, 1);
    const auto items = ItemsOf(doc.FindGroup(1));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->lineStyle, 2);
    EXPECT_EQ(items[0]->widthIndex, 1);
    EXPECT_EQ(items[1]->lineStyle, 3);
}
