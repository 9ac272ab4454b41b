/*
 * Checks the global PenTable of 3 width levels, 4 styles and 16 colours, which documents share.
 * The first document builds it, documentCount tracks how many use it, and the last one to go frees
 * it. Because the table and the count outlive a single test, a test has to leave the table empty
 * for the next. The tests at the end swap in a pen factory that throws at a chosen pen, to see
 * what a half-finished build leaves behind.
 */
#include "display/document/PenTable.h"
#include "display/document/CDisplayDoc.h"

#include "platform/gdi/CPen.h"
#include "platform/gdi/CResourceException.h"
#include "tests/support/TestCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads back the style, width and colour a pen was created with. The pen must not be null.
LOGPEN LogOf(const CPen* pen) {
    LOGPEN log;
    EXPECT_NE(pen->GetLogPen(&log), 0);
    return log;
}

// Counts the filled entries; a complete table gives 3 * 4 * 16 = 192.
int PensPresent() {
    int count = 0;
    for (auto& level : PenTable) {
        for (auto& style : level) {
            for (CPen* pen : style) {
                count += pen != nullptr ? 1 : 0;
            }
        }
    }
    return count;
}

} // namespace

TEST(PenTable, FirstDocumentBuildsEveryPenWithItsStyleWidthAndColour) {
    // Pens left over from an earlier test would make the count after construction meaningless, so
    // stop here.
    ASSERT_EQ(PensPresent(), 0);
    CDisplayDoc doc;
    ASSERT_EQ(PensPresent(), 192);
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT};
    for (int w = 0; w < 3; ++w) {
        for (int s = 0; s < 4; ++s) {
            for (int c = 0; c < 16; ++c) {
                SCOPED_TRACE(testing::Message()
                             << "level " << w << " style " << s << " colour " << c);
                const LOGPEN log = LogOf(PenTable[w][s][c]);
                const bool thick = c >= 12 && c <= 14;
                // Each level adds 2 to the width and colours 12 to 14 add 3 more: level 2 gives 4
                // for colour 0 and 7 for colour 13. Width 0 is valid and draws one pixel wide.
                EXPECT_EQ(log.lopnWidth.x, 2 * w + (thick ? 3 : 0));
                EXPECT_EQ(static_cast<int>(log.lopnStyle), styles[s]);
                EXPECT_EQ(log.lopnColor, PaletteColor(c));
            }
        }
    }
}

// Some colours occur twice on purpose of the checks: 12 repeats the blue of 3 and 13 the green of
// 5, and those pairs differ in pen width, not in colour.
TEST(PenTable, PaletteHoldsTheSixteenColours) {
    struct Case {
        int index;
        COLORREF colour;
    };
    const Case cases[] = {{0, RGB(0, 0, 0)},       {1, RGB(0, 0, 0)},      {2, RGB(128, 0, 0)},
                          {3, RGB(0, 0, 255)},     {4, RGB(128, 0, 128)},  {5, RGB(0, 255, 0)},
                          {6, RGB(128, 128, 128)}, {7, RGB(255, 255, 0)},  {8, RGB(255, 0, 0)},
                          {9, RGB(255, 0, 255)},   {10, RGB(0, 255, 255)}, {11, RGB(192, 192, 192)},
                          {12, RGB(0, 0, 255)},    {13, RGB(0, 255, 0)},   {14, RGB(255, 255, 255)},
                          {15, RGB(220, 220, 220)}};
    for (const Case& c : cases) {
        EXPECT_EQ(PaletteColor(c.index), c.colour) << "colour index " << c.index;
    }
}

// The screen pens as they draw: a horizontal line across a black canvas, looked at in one
// column. Colours 12 to 14 are the thick ones.
TEST(PenTable, ScreenPensDrawTheirColourAtTheirThickness) {
    struct Case {
        int colour;
        COLORREF drawn;
        int thickness;
    };
    for (const Case& c : {Case{14, RGB(255, 255, 255), 3}, Case{12, RGB(0, 0, 255), 3},
                          Case{8, RGB(255, 0, 0), 1}, Case{15, RGB(220, 220, 220), 1}}) {
        SCOPED_TRACE(c.colour);
        // The background is black because colour 14 is white and would not show on a white canvas;
        // the ink counts below therefore pass black as the background.
        TestCanvas canvas(100, 100, RGB(0, 0, 0));
        CDisplayDoc doc; // the default view: world 0..100 on 100 x 100 pixels
        doc.SetColor(c.colour);
        doc.BeginGroup(1);
        doc.AddLine(10, 50, 90, 50, 1);
        doc.EndGroup();
        doc.DrawDocument(&canvas.dc);
        int rows = 0;
        for (int y = 0; y < 100; ++y) {
            // Column 50 is the middle of a line from 10 to 90, clear of the ends of a thick pen.
            rows += canvas.At(50, y) == c.drawn ? 1 : 0;
        }
        EXPECT_EQ(rows, c.thickness);
        // The height of all the ink equals the thickness in one column, so the line is level and
        // nothing is drawn above or below it.
        EXPECT_EQ(canvas.Ink(RGB(0, 0, 0)).Height(), c.thickness);
        EXPECT_EQ(canvas.InkIn(0, 0, 100, 100, RGB(0, 0, 0)), canvas.Count(c.drawn))
            << "nothing of another colour";
    }
}

TEST(PenTable, IsSharedByAllDocumentsAndFreedWithTheLast) {
    auto first = std::make_unique<CDisplayDoc>();
    CPen* const firstPen = PenTable[1][2][3];
    auto second = std::make_unique<CDisplayDoc>();
    EXPECT_EQ(documentCount, 2);
    EXPECT_EQ(PenTable[1][2][3], firstPen) << "the second document must build nothing";

    // The document that built the table goes first. The pens must survive it, since they belong to
    // the count of documents and not to their builder.
    first.reset();
    EXPECT_EQ(documentCount, 1);
    EXPECT_EQ(PensPresent(), 192);
    EXPECT_EQ(PenTable[1][2][3], firstPen);

    second.reset();
    EXPECT_EQ(documentCount, 0);
    EXPECT_EQ(PensPresent(), 0);

    // A document after the last one builds a fresh table with base width 0.
    CDisplayDoc third;
    EXPECT_EQ(documentCount, 1);
    ASSERT_EQ(PensPresent(), 192);
    EXPECT_EQ(LogOf(PenTable[2][0][0]).lopnWidth.x, 4);
    EXPECT_EQ(LogOf(PenTable[2][0][13]).lopnWidth.x, 7);
}

TEST(PenTable, RebuildWithPrintWidthsReplacesThePens) {
    CDisplayDoc doc;
    BuildPenTable(3); // without FreePenTable first: the old pens must not leak
    EXPECT_EQ(PensPresent(), 192);
    EXPECT_EQ(LogOf(PenTable[0][0][0]).lopnWidth.x, 3);
    // The base width is added to every pen: 3 + 2 * 2 + 3 = 10 for level 2 and a thick colour.
    EXPECT_EQ(LogOf(PenTable[2][3][12]).lopnWidth.x, 10);
    FreePenTable();
    BuildPenTable(0);
    EXPECT_EQ(LogOf(PenTable[0][0][0]).lopnWidth.x, 0);
}

// Each index is checked on its own, so a bad one falls back to 0 while the others keep their
// values: style 4 with colour 5 reads style 0, colour 5. The last case is the highest valid entry
// and must pass unchanged.
TEST(PenTable, IndicesOutsideTheTableReadEntryZeroOfThatDimension) {
    CDisplayDoc doc;
    struct Case {
        int level, style, colour;
        int expectLevel, expectStyle, expectColour;
    };
    const Case cases[] = {
        {0, 0, 16, 0, 0, 0}, {0, 0, 255, 0, 0, 0}, {0, 0, -1, 0, 0, 0},      {0, 4, 5, 0, 0, 5},
        {3, 1, 5, 0, 1, 5},  {-1, -1, 9, 0, 0, 9}, {255, 255, 255, 0, 0, 0}, {2, 3, 15, 2, 3, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TablePen(c.level, c.style, c.colour),
                  PenTable[c.expectLevel][c.expectStyle][c.expectColour])
            << c.level << " " << c.style << " " << c.colour;
    }
    EXPECT_EQ(PaletteColor(200), PaletteColor(0));
}

TEST(PenTable, PenRefusedByTheDrawingLayerPropagatesTheResourceException) {
    // A negative width is a pen the drawing layer refuses: the very first pen fails.
    EXPECT_THROW(BuildPenTable(-1), CResourceException);
    // The exception comes before the first pen is stored, so no entry is filled.
    EXPECT_EQ(PensPresent(), 0);
}

namespace {

// Fails the pen with this creation number (0-based), counting every pen made.
int pensMade = 0;
// pensMade counts from 0, so -1 matches no pen and lets all of them through. SetUp does not reset
// this value; each test sets its own.
int failingPen = -1;

CPen* CountingPenFactory(int style, int width, COLORREF color) {
    // The refused pen is counted as well, so the numbering moves past it and a later build does
    // not fail at the same number again.
    if (pensMade++ == failingPen) {
        throw CResourceException("pen refused for the test");
    }
    return new CPen(style, width, color);
}

class FailingPens : public testing::Test {
protected:
    void SetUp() override {
        pensMade = 0;
        previous = SetPenFactory(CountingPenFactory);
    }
    void TearDown() override {
        // The former factory must come back, or later tests would build through this one. The
        // table is freed here because a test that calls BuildPenTable without a document has
        // nothing else to free it.
        SetPenFactory(previous);
        FreePenTable();
    }
    PenFactory previous = nullptr;
};

} // namespace

TEST_F(FailingPens, PensBuiltBeforeTheFailureStayInTableOrder) {
    // Pens are made by level, then style, then colour, so 70 = 1 * 64 + 0 * 16 + 6. Numbers 0 to
    // 69 exist by then, and BuildPenTable leaves them in place when it throws.
    failingPen = 70; // level 1, style 0, colour 6
    EXPECT_THROW(BuildPenTable(0), CResourceException);
    EXPECT_EQ(PensPresent(), 70);
    EXPECT_NE(PenTable[1][0][5], nullptr);
    EXPECT_EQ(PenTable[1][0][6], nullptr);
    EXPECT_EQ(PenTable[2][3][15], nullptr);
}

// A constructor that throws gets no destructor call, so it must itself free the 100 pens already
// made and take back its count. Otherwise the next document would find a count above zero and a
// partial table.
TEST_F(FailingPens, DocumentWhosePenFailsThrowsAndLeavesNoTable) {
    failingPen = 100;
    EXPECT_THROW(CDisplayDoc doc, CResourceException);
    EXPECT_EQ(documentCount, 0);
    EXPECT_EQ(PensPresent(), 0);

    // The next document starts over with a complete table.
    failingPen = -1;
    CDisplayDoc doc;
    EXPECT_EQ(PensPresent(), 192);
    EXPECT_EQ(documentCount, 1);
}
