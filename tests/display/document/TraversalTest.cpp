// The draw traversal: order of layers, groups, items and texts; the pen cache; the records
// that are skipped; group transforms; polygon sets with their brushes and null pen.
#include "display/document/CDisplayDoc.h"
#include "display/document/PenTable.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/DcApi.h"
#include "tests/display/document/DrawTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The expected pixel values follow from the colour indexes the tests record: index 5 is read back
// as green, 8 as red and 3 as blue. Grey is what lines of a disabled control show.
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
// These strings must match the canvas log character for character, because whole call lists are
// compared with them.
const std::string kBlackPenSelected = "SelectObject pen 0 0 000000";
const std::string kGreenPenSelected = "SelectObject pen 0 0 00ff00";

// googletest builds a new fixture for each test, so pen cache, groups and canvas start fresh.
// World y grows upwards while pixel rows grow downwards: on this canvas of 100 pixels a line
// recorded at y = 20 is looked up in pixel row 80.
class Traversal : public ::testing::Test {
protected:
    Traversal() { MapWorldOntoPixels(doc, canvas.width, canvas.height); }

    // Appends an item of the given kind and colour to the open group's current segment.
    DisplayItem& Append(DisplayItemKind kind, ColorIndex color, bool essential = true) {
        // The item is built by hand, so that kinds can be recorded for which the tests use no Add
        // method. A group must be open, since currentGroup and its currentSegment are dereferenced
        // unchecked. The segment takes ownership, and callers may go on changing the item through
        // the returned reference.
        auto item = std::make_unique<DisplayItem>();
        item->flags = DisplayItem::MakeFlags(kind, essential);
        item->color = color;
        return *doc.currentGroup->currentSegment->AppendItem(std::move(item));
    }
    DisplayText& AppendText(ColorIndex color) {
        auto text = std::make_unique<DisplayText>();
        text->color = color;
        text->x = 20;
        text->y = 50;
        text->height = 12;
        text->text = "Text";
        text->faceName = "Arial";
        return *doc.currentGroup->currentSegment->AppendText(std::move(text));
    }
    // The colour is document state that AddLine picks up, so it has to be set first. The line runs
    // from x = 10 to x = 90, which is why the tests can sample it at x = 50.
    void Line(int color, double y, int essential = 1) {
        doc.SetColor(color);
        doc.AddLine(10, y, 90, y, essential);
    }
    void Draw() {
        // The log starts anew for each drawing, so tests that draw in a loop count the calls of
        // the latest pass alone.
        canvas.StartLog();
        doc.DrawDocument(&canvas.dc);
    }

    TestCanvas canvas{100, 100};
    CDisplayDoc doc;
};

TEST_F(Traversal, EmptyDocumentSelectsTheBlackPenAndDrawsNothing) {
    doc.selectedPenColor = 0; // a stale cache from an earlier DC must not count
    doc.selectedPenStyle = 0;
    doc.selectedPenWidth = 0;
    Draw();
    // The cache set above already names colour 0, style 0 and width 0, so a traversal that
    // believed it would log no selection at all.
    EXPECT_EQ(canvas.Calls(), (std::vector<std::string>{kBlackPenSelected}));
}

TEST_F(Traversal, AlikeRecordsSelectThePenOnce) {
    doc.BeginGroup(1);
    Line(5, 20);
    Line(5, 40);
    AppendText(5); // texts select style 0 and level 0 of their colour: the same pen
    doc.EndGroup();
    Draw();
    // DrawDocument selects black on its own, the first line changes that to green, and the second
    // line and the text find their pen already selected.
    EXPECT_EQ(PenSelections(canvas),
              (std::vector<std::string>{kBlackPenSelected, kGreenPenSelected}));
    EXPECT_EQ(canvas.CountCalls("LineTo"), 2);
    EXPECT_EQ(canvas.At(50, 80), kGreen);
}

// Colours 8 and 5 differ although both come out grey. If the cache still compared colours here,
// each line would select the same grey pen again.
TEST_F(Traversal, DisabledControlDrawsEveryLineGreyAndComparesStyleAndLevelOnly) {
    doc.enabled = false;
    doc.BeginGroup(1);
    Line(8, 20);
    Line(5, 40);
    doc.EndGroup();
    Draw();
    // The grey pen of DrawDocument's first selection serves both lines.
    EXPECT_EQ(PenSelections(canvas), (std::vector<std::string>{"SelectObject pen 0 0 808080"}));
    EXPECT_EQ(canvas.At(50, 80), kGrey);
    EXPECT_EQ(canvas.At(50, 60), kGrey);
}

TEST_F(Traversal, InvisibleSegmentDrawsAndSelectsNothing) {
    doc.BeginGroup(1);
    Line(5, 20);
    AppendText(8);
    // Clearing every flag also clears the one that makes the segment visible. Its line and its
    // text are then both passed over before a pen is chosen, so colours 5 and 8 leave no trace in
    // the log.
    doc.currentGroup->currentSegment->flags = 0;
    doc.EndGroup();
    Draw();
    EXPECT_EQ(canvas.Calls(), (std::vector<std::string>{kBlackPenSelected}));
}

TEST_F(Traversal, EssentialOnlySkipsOtherItemsWithoutSelectingTheirPen) {
    struct Case {
        int essentialOnly;
        int essential;
        bool drawn;
    };
    const Case cases[] = {{0, 0, true}, {0, 1, true}, {1, 0, false}, {1, 1, true}};
    for (const Case& c : cases) {
        // Beginning group 1 again replaces what it held. If the lines piled up, the second pass
        // would count two LineTo calls instead of one.
        doc.BeginGroup(1);
        Line(5, 20, c.essential);
        doc.EndGroup();
        // The switch is set after recording, so the filter has to work at drawing time: the line
        // of the third case was recorded while the switch was still 0 and is skipped all the same.
        doc.essentialOnly = c.essentialOnly;
        Draw();
        EXPECT_EQ(canvas.CountCalls("LineTo"), c.drawn ? 1 : 0) << c.essentialOnly << c.essential;
        // Two selections are the opening black pen and the line's green one; a skipped line leaves
        // only the black.
        EXPECT_EQ(PenSelections(canvas).size(), c.drawn ? 2u : 1u)
            << c.essentialOnly << c.essential;
    }
}

TEST_F(Traversal, KindsWithoutADrawingStillSelectTheirPen) {
    for (const DisplayItemKind kind :
         {ItemReserved3, ItemReserved4, ItemReserved10, static_cast<DisplayItemKind>(0),
          static_cast<DisplayItemKind>(20)}) {
        doc.BeginGroup(1);
        DisplayItem& item = Append(kind, 5);
        item.x2 = 50; // the geometry of a visible line, should the kind be mistaken for one
        item.radius = 10;
        doc.EndGroup();
        Draw();
        // The complete log is compared, not just the pens, so a drawing call of any logged sort
        // would show up here.
        EXPECT_EQ(canvas.Calls(), (std::vector<std::string>{kBlackPenSelected, kGreenPenSelected}))
            << int(kind);
    }
}

TEST_F(Traversal, GroupTransformMovesPointsButNotRadii) {
    doc.visibleWindow = {-2.5, -2.5, 2.5, 2.5}; // 20 pixels per world unit
    // Window and scales are assigned directly and must agree with each other: 100 pixels over 5
    // world units give 20.
    doc.scaleX = 20.0;
    doc.scaleY = 20.0;
    doc.BeginGroup(1);
    doc.AddCircle(1.0, 0.0, 0.5, 1);
    doc.EndGroup();
    // A quarter turn about the origin takes the centre from (1, 0) to (0, 1). It is applied to the
    // finished group, after its circle was recorded.
    doc.RotateGroup(1, {0.0, 0.0}, 90.0);
    Draw();
    // At (0, 1) with radius 0.5: device centre (50, 30), radius 10 pixels, from angle 0.
    const std::vector<std::string> lines =
        AsMoveAndLineTo(canvas.Calls({"MoveTo", "LineTo", "Polyline"}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "MoveTo 60 30");
    // One MoveTo opens the outline and the chords follow: PI * 10 * 0.4 is about 12.57, cut to 12.
    EXPECT_EQ(lines.size(), 1u + 12u); // (int)(PI * 10 * 0.4) chords
    EXPECT_EQ(canvas.At(60, 30), kBlack);
    EXPECT_EQ(canvas.At(50, 20), kBlack); // the top, y = 1.5
    EXPECT_EQ(canvas.At(40, 30), kBlack);
    // Unturned, the centre (1, 0) would lie at device (70, 50), and 10 pixels to its right is (80,
    // 50).
    EXPECT_EQ(canvas.At(80, 50), kWhite); // where the unturned circle would start
}

TEST_F(Traversal, LaterGroupsAreDrawnOverEarlierOnesAndAReRecordedGroupComesLast) {
    doc.BeginGroup(1);
    Line(8, 50);
    doc.EndGroup();
    doc.BeginGroup(2);
    Line(5, 50);
    doc.EndGroup();
    Draw();
    EXPECT_EQ(canvas.At(50, 50), kGreen);

    // Recording group 1 again moves it behind group 2 in the drawing order. Had it kept its old
    // place, the green line would still cover the red one.
    doc.BeginGroup(1);
    Line(8, 50);
    doc.EndGroup();
    Draw();
    EXPECT_EQ(canvas.At(50, 50), kRed);
}

TEST_F(Traversal, TextsOfASegmentFollowItsItems) {
    doc.BeginGroup(1);
    // The text is recorded before the line on purpose, so drawing in order of recording would give
    // the opposite result.
    AppendText(0);
    Line(5, 20);
    doc.EndGroup();
    Draw();
    const std::vector<std::string> calls = canvas.Calls();
    const auto line = std::find_if(calls.begin(), calls.end(),
                                   [](const std::string& c) { return c.rfind("LineTo", 0) == 0; });
    const auto text = std::find_if(calls.begin(), calls.end(),
                                   [](const std::string& c) { return c.rfind("TextOut", 0) == 0; });
    // Both calls must exist before their positions are compared. A missing text would leave the
    // end iterator, which lies after the line and would pass the last check.
    ASSERT_NE(line, calls.end());
    ASSERT_NE(text, calls.end());
    EXPECT_LT(line - calls.begin(), text - calls.begin());
}

TEST_F(Traversal, WithoutADcNothingIsDrawnAndNothingBreaks) {
    doc.BeginGroup(1);
    Line(5, 20);
    doc.AddCircle(50, 50, 10, 1);
    doc.EndGroup();
    doc.DrawDocument(nullptr);
    doc.SelectPen(nullptr, 3, 0, 0);
    // The cache may only name a pen that some DC really holds, so the refused request for colour 3
    // leaves it at kNoPen.
    EXPECT_EQ(doc.selectedPenColor, CDisplayDoc::kNoPen); // nothing was selected anywhere
    EXPECT_EQ(doc.DrawLine(nullptr, 10, 10, 90, 90), 0);
    const double xs[] = {10, 90};
    const double ys[] = {10, 90};
    const std::int16_t ring[] = {2};
    doc.DrawPolyline(nullptr, 2, xs, ys);
    doc.FillPolygonSet(nullptr, 2, 1, ring, xs, ys);
    doc.DrawCircle(nullptr, 50, 50, 10);
    doc.DrawArc(nullptr, 50, 50, 10, 0, 1);
    doc.DrawMarker(nullptr, 50, 50, 3, kRed);
    int cx = 2;
    int cy = 2;
    EXPECT_EQ(doc.FractionToPixels(nullptr, &cx, &cy, 1000), 0);
    EXPECT_EQ(cx, 2);
}

// A polygon set of one square ring, device x and y from 20 to 80, on a grey background.
class PolygonSet : public ::testing::Test {
protected:
    // Light grey differs from the fill, from the blue outline and from white, so one pixel tells
    // which of them was painted last.
    static constexpr COLORREF kBackground = RGB(200, 200, 200);
    static constexpr COLORREF kFill = RGB(255, 255, 0);

    PolygonSet() { MapWorldOntoPixels(doc, canvas.width, canvas.height); }

    void Record(ColorIndex color, bool outlineOnly) {
        doc.BeginGroup(1);
        auto item = std::make_unique<DisplayItem>();
        item->flags = DisplayItem::MakeFlags(ItemPolygonSet, true) |
                      (outlineOnly ? DisplayItem::kOutlineOnlyFlag : 0);
        item->color = color;
        item->fillColor = kFill;
        // The ring is closed by repeating its first point, hence five points for four corners.
        // pointCount has to cover the points of all rings, here the single ring of 5.
        const double xs[] = {20, 80, 80, 20, 20};
        const double ys[] = {20, 20, 80, 80, 20};
        item->pointCount = 5;
        item->ringCount = 1;
        item->ringSizes = std::make_unique<std::int16_t[]>(1);
        item->ringSizes[0] = 5;
        // The item owns its coordinate arrays, so the local ones, which end with this function,
        // are copied into it.
        item->xs = std::make_unique<double[]>(5);
        item->ys = std::make_unique<double[]>(5);
        std::copy(xs, xs + 5, item->xs.get());
        std::copy(ys, ys + 5, item->ys.get());
        doc.currentGroup->currentSegment->AppendItem(std::move(item));
        doc.EndGroup();
    }

    TestCanvas canvas{100, 100, kBackground};
    CDisplayDoc doc;
};

TEST_F(PolygonSet, ColourFourteenMeansNoOutlineAndOutlineOnlyDrawsRings) {
    struct Case {
        ColorIndex color;
        bool outlineOnly;
        COLORREF edge, inside, outside;
    };
    const Case cases[] = {
        {3, false, kBlue, kFill, kBackground},
        {14, false, kFill, kFill, kBackground}, // the width-3 white pen would cover (19, 50)
        {3, true, kBlue, kBackground, kBackground},
        {14, true, kBackground, kBackground, kBackground},
    };
    for (const Case& c : cases) {
        // Each case needs a clean canvas: the yellow left by a filled case would otherwise show
        // inside the outline-only ones.
        canvas.dc.FillSolidRect(0, 0, 100, 100, kBackground);
        Record(c.color, c.outlineOnly);
        doc.DrawDocument(&canvas.dc);
        const std::string what = std::to_string(c.color) + (c.outlineOnly ? " outline" : " fill");
        // x = 20 lies on the square's left edge, 50 in its middle and 19 one pixel outside it.
        EXPECT_EQ(canvas.At(20, 50), c.edge) << what;
        EXPECT_EQ(canvas.At(50, 50), c.inside) << what;
        EXPECT_EQ(canvas.At(19, 50), c.outside) << what;
        // The table pen is back in the DC, as the pen cache says.
        EXPECT_EQ(GetCurrentObject(canvas.dc.m_hDC, OBJ_PEN), TablePen(0, 0, c.color)->m_hObject)
            << what;
    }
}

} // namespace
