// A draw takes its view and the texts it leaves out as arguments: drawing one document at
// several views reads it and changes none of it, and draws what the document's own view
// would draw at each.
#include "display/document/CDisplayDoc.h"
#include "tests/display/document/DocumentSnapshot.h"
#include "tests/display/document/DrawTestHelpers.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSide = 240;

// A record of every kind in two layers, one group turned, and texts.
void RecordEveryKind(CDisplayDoc& doc) {
    doc.SetWorldWindow(-1.0, -1.0, 1.0, 1.0);
    doc.viewMargin = 0.05;
    doc.BeginGroup(1);
    doc.SetColor(0);
    doc.AddCircle(0.0, 0.0, 0.9, 1);
    doc.AddArc(0.2, 0.1, 0.5, 0.3, 2.5, 1);
    doc.SetColor(8);
    doc.AddLine(-0.9, -0.8, 0.95, 0.7, 1);
    const double xs[] = {-0.7, -0.2, 0.3, 0.6};
    const double ys[] = {0.6, 0.2, 0.5, -0.4};
    doc.AddPolyline(4, xs, ys, 0);
    doc.AddText(-0.6, -0.5, 0.12, "Läufer", 0, 0, 8);
    doc.AddText(0.4, 0.3, 0.1, "Feld", 450, 6, 6);
    doc.EndGroup();
    doc.currentLayer = 3;
    doc.BeginGroup(2);
    doc.SetColor(5);
    const int rings[] = {3, 4};
    const double px[] = {-0.3, 0.0, 0.3, -0.5, 0.5, 0.5, -0.5};
    const double py[] = {-0.3, 0.3, -0.3, -0.6, -0.6, -0.2, -0.2};
    doc.AddPolygonSet(2, rings, px, py, RGB(0, 0, 255), 0, 1);
    doc.AddMarker(0.5, 0.5, 3, RGB(255, 0, 0), 1);
    doc.BeginPolygon(1);
    doc.AddVertex(0.1, -0.8);
    doc.AddVertex(0.7, -0.8);
    doc.AddVertex(0.4, -0.4);
    doc.EndPolygon();
    doc.EndGroup();
    doc.RotateGroup(2, CVector2D(0.0, 0.0), 20.0);
    doc.SetDeviceRect(0, 0, kSide, kSide);
}

// The view of a document moved to `window` on a device of `width` x `height`.
ViewMapping ViewOf(const RectD& window, int width, int height) {
    CDisplayDoc other;
    other.SetDeviceRect(0, 0, width, height);
    other.SetWorldWindow(window);
    return other.View();
}

Rows Drawn(CDisplayDoc& doc, const DrawPass* pass) {
    TestCanvas canvas(kSide, kSide);
    doc.SelectPen(&canvas.dc, 0, 0, 0);
    if (pass != nullptr)
        doc.DrawDocument(&canvas.dc, *pass);
    else
        doc.DrawDocument(&canvas.dc);
    return canvas.Picture();
}

TEST(DrawPass, OneDocumentDrawnAtTwoViewsStaysAsItWas) {
    CDisplayDoc doc;
    RecordEveryKind(doc);
    const std::string before = DocumentSnapshot(doc);
    const ViewMapping whole = doc.View();
    const ViewMapping zoomed = ViewOf({-0.3, -0.2, 0.6, 0.5}, kSide / 2, kSide);
    ASSERT_FALSE(whole == zoomed);

    const DrawPass wholePass{whole, {}};
    const Rows atWhole = Drawn(doc, &wholePass);
    EXPECT_EQ(DocumentSnapshot(doc), before) << "after the first view";
    const DrawPass zoomedPass{zoomed, {}};
    const Rows atZoomed = Drawn(doc, &zoomedPass);
    EXPECT_EQ(DocumentSnapshot(doc), before) << "after the second view";
    EXPECT_NE(atWhole, atZoomed);

    // Each is what the document draws when its own view is that one.
    EXPECT_EQ(atWhole, Drawn(doc, nullptr));
    doc.visibleWindow = zoomed.visibleWindow;
    doc.deviceRect = zoomed.deviceRect;
    doc.scaleX = zoomed.scaleX;
    doc.scaleY = zoomed.scaleY;
    EXPECT_EQ(atZoomed, Drawn(doc, nullptr));
}

TEST(DrawPass, TextsLeftOutAreNotDrawnAndStayInTheDocument) {
    CDisplayDoc doc;
    RecordEveryKind(doc);
    const DisplayText* first = doc.FindGroup(1)->firstSegment->firstText.get();
    ASSERT_NE(first, nullptr);
    const std::string before = DocumentSnapshot(doc);
    const DisplayText* const leaveOut[] = {first};
    TestCanvas canvas(kSide, kSide);
    canvas.StartLog();
    doc.DrawDocument(&canvas.dc, DrawPass{doc.View(), leaveOut});
    EXPECT_EQ(canvas.CountCalls("TextOut"), 1);
    EXPECT_EQ(DocumentSnapshot(doc), before);
    TestCanvas again(kSide, kSide);
    again.StartLog();
    doc.DrawDocument(&again.dc);
    EXPECT_EQ(again.CountCalls("TextOut"), 2) << "left out of that draw only";
}

// ViewForDevice is what SetDeviceRect would make of the view, and makes nothing.
TEST(DrawPass, ViewForDeviceIsTheViewSetDeviceRectWouldMake) {
    struct Case {
        RECT device;
        bool changes;
    };
    const Case cases[] = {
        {{0, 0, 510, 382}, true}, {{10, 20, 110, 320}, true}, {{0, 0, kSide, kSide}, false},
        {{5, 5, 5, 80}, false},   {{0, 7, 300, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.right);
        CDisplayDoc doc;
        RecordEveryKind(doc);
        const std::string before = DocumentSnapshot(doc);
        const ViewMapping asked =
            doc.ViewForDevice(c.device.left, c.device.top, c.device.right, c.device.bottom);
        EXPECT_EQ(DocumentSnapshot(doc), before);
        EXPECT_EQ(!(asked == doc.View()), c.changes);
        doc.SetDeviceRect(c.device.left, c.device.top, c.device.right, c.device.bottom);
        EXPECT_TRUE(asked == doc.View());
    }
}

} // namespace
