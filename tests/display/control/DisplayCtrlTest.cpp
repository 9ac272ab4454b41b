// CDisplayCtrl on a subclassed recorder window: what it keeps, what it passes on, how it
// paints.
#include "display/control/CDisplayCtrl.h"
#include "display/document/CDisplayGroup.h"
#include "display/document/PrintOutput.h"
#include "platform/framework/CClientDC.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/DcApi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"
#include "tests/display/document/DocumentSnapshot.h"
#include "tests/platform/framework/RecorderWindow.h"
#include "tests/support/TestCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// Subclasses a child window whose own procedure records messages, then sends it messages and
// paints it directly. The recorder shows which messages the control passes on, and a derived
// control notes the device context its drawing went to. Paints go either through the real window
// or through DrawView onto a black canvas that logs its calls, so both the pixels and the way they
// were drawn can be checked. The fixture must attach the host and subclass the child before a test
// starts, and it clears the recorder last.
constexpr int kGraphicId = 1011;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);      // palette index 8
constexpr COLORREF kGrey = RGB(128, 128, 128); // palette index 6, the disabled pen

// Remembers what DrawView drew on, as AfterDraw sees it.
class SpyCtrl : public CDisplayCtrl {
public:
    // The tests compare this pointer with the address of their own context and do not follow it
    // after the paint.
    CDC* target = nullptr;
    SIZE bitmapSize{};
    RECT clipBox{};

    void AfterDraw(CDC* pDC) override {
        target = pDC;
        BITMAP bm;
        const HGDIOBJ bitmap = ::GetCurrentObject(pDC->m_hDC, OBJ_BITMAP);
        // GetObject returns 0 on failure, and the size is then empty instead of being read from an
        // unfilled structure.
        bitmapSize =
            ::GetObject(bitmap, sizeof bm, &bm) > 0 ? SIZE{bm.bmWidth, bm.bmHeight} : SIZE{};
        pDC->GetClipBox(&clipBox);
    }
};

// A 200 x 100 black canvas whose calls are logged, standing in for a paint DC.
struct Canvas : TestCanvas {
    // Black differs from the white that a paint fills with, so pixels the paint did not touch can
    // be told apart.
    Canvas() : TestCanvas(200, 100, kBlack) { StartLog(); }
};

class DisplayCtrlTest : public RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        host = MakeRecorder(nullptr, 0, 300, 200);
        // The child carries the identifier by which SubclassDlgItem then finds it under the host,
        // so both windows must exist and the host must be attached first.
        child = MakeRecorder(host, kGraphicId, 200, 100);
        ASSERT_TRUE(hostWnd.Attach(host));
        ASSERT_TRUE(ctrl.SubclassDlgItem(kGraphicId, &hostWnd));
        // Creating and subclassing the windows may already have sent messages. Clearing the
        // recorder here lets the tests count from zero.
        ResetRecorder();
    }

    // A red horizontal line through the middle of the control.
    void RecordRedLine() {
        // The world runs from -1 to 1 both ways, so a line at y = 0 from edge to edge lands at
        // half the height and crosses the middle column that the paint helper reads.
        ctrl.document.SetWorldWindow(-1.0, -1.0, 1.0, 1.0);
        ctrl.document.BeginGroup(1);
        ctrl.document.SetColor(8);
        ctrl.document.AddLine(-1.0, 0.0, 1.0, 0.0, 1);
        ctrl.document.EndGroup();
    }

    // The colours other than the background down the middle column, after a real paint.
    std::set<COLORREF> PaintAndReadMiddleColumn() {
        // UpdateWindow paints at once, but only if some part of the window is invalid, so the view
        // is invalidated first. Without that the pixels read below could come from an earlier
        // paint.
        ctrl.InvalidateView();
        ::UpdateWindow(child);
        CClientDC dc(&ctrl);
        std::set<COLORREF> colours;
        for (int y = 0; y < 100; ++y)
            if (const COLORREF c = dc.GetPixel(100, y); c != kWhite)
                colours.insert(c);
        return colours;
    }

    HWND host = nullptr;
    HWND child = nullptr;
    CWnd hostWnd;
    SpyCtrl ctrl;
};

TEST_F(DisplayCtrlTest, KnowsItsClassAndKeepsThePreviousProcedureInItsOwnSlot) {
    EXPECT_STREQ(ctrl.GetRuntimeClass()->m_lpszClassName, "CDisplayCtrl");
    EXPECT_EQ(ctrl.GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CWnd));
    EXPECT_EQ(ctrl.GetSuperWndProcAddr(), &ctrl.superWndProc);
    // The slot holds the procedure that was in place before subclassing, which is the recorder's.
    // Messages that are passed on arrive there.
    EXPECT_EQ(ctrl.superWndProc, &RecorderProc);

    CDisplayCtrl fresh;
    EXPECT_EQ(fresh.superWndProc, nullptr);
    EXPECT_FALSE(fresh.rubberBanding);
    EXPECT_FALSE(fresh.vScrollShown);
    EXPECT_FALSE(fresh.hScrollShown);
    fresh.InvalidateView(); // no window: nothing happens
}

TEST_F(DisplayCtrlTest, ConsumedMessagesNeverReachThePreviousProcedure) {
    // With passedOn the recorder must see the message exactly once. Without it the control handles
    // the message itself and the recorder must not see it.
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool passedOn;
    };
    // The cases share one control and run in order, so the left button press, the move and the
    // release form a complete drag.
    const Case cases[] = {
        {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5), false},
        {WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(5, 5), false},
        {WM_KEYDOWN, 'A', 1, false},
        {WM_KEYUP, 'A', 1, false},
        {WM_CHAR, 'a', 1, false},
        {WM_SETFOCUS, 0, 0, false},
        {WM_KILLFOCUS, 0, 0, false},
        {WM_SETCURSOR, reinterpret_cast<WPARAM>(child), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), false},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), false},
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 6), false},
        {WM_LBUTTONUP, 0, MAKELPARAM(6, 6), false},
        {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5), false},
        {WM_RBUTTONUP, 0, MAKELPARAM(5, 5), false},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(110, 60), false},
        {WM_HSCROLL, SB_LINERIGHT, 0, false},
        {WM_VSCROLL, SB_LINEDOWN, 0, false},
        {WM_PAINT, 0, 0, false},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100), true},
        {WM_ACTIVATE, WA_ACTIVE, 0, true},
        {WM_NCPAINT, 1, 0, true},
        {WM_NCCALCSIZE, FALSE, 0, true},
        {WM_ENABLE, TRUE, 0, true},
        {kRecorderQuestion, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ResetRecorder();
        ::SendMessage(child, c.message, c.wParam, c.lParam);
        // The count is for this window and this message alone, so other messages set off by
        // handling it, such as a focus change after a button press, do not disturb it.
        EXPECT_EQ(RecorderCountFor(child, c.message), c.passedOn ? 1 : 0);
    }
}

TEST_F(DisplayCtrlTest, CursorAndWheelReportHandled) {
    ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    EXPECT_EQ(::SendMessage(child, WM_SETCURSOR, reinterpret_cast<WPARAM>(child),
                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    // The cursor was set to a cross before the message, so finding the arrow shows that handling
    // the message changed it.
    EXPECT_EQ(GetStandardCursorId(::GetCursor()), IDC_ARROW);
    EXPECT_EQ(::SendMessage(child, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0), TRUE);
}

TEST_F(DisplayCtrlTest, SizeKeepsTheDeviceRectangleInStepWithTheClient) {
    // The move also changes the size from 200 x 100 to 240 x 120, which sends WM_SIZE. The control
    // must both take over the new size and pass the message on.
    ASSERT_TRUE(::MoveWindow(child, 10, 10, 240, 120, TRUE));
    EXPECT_EQ(RecorderCountFor(child, WM_SIZE), 1);
    const RectD moved = ctrl.document.deviceRect;
    EXPECT_EQ(moved.x1, 240.0);
    EXPECT_EQ(moved.y1, 120.0);

    ::SendMessage(child, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    // Minimizing reports a client size of 0 x 0. Taking that over would leave the view a device
    // rectangle without extent, so the last real size stays.
    EXPECT_EQ(ctrl.document.deviceRect.x1, 240.0) << "an empty size leaves the view";
    EXPECT_EQ(ctrl.document.deviceRect.y1, 120.0);
}

TEST_F(DisplayCtrlTest, EnabledStateFollowsTheWindow) {
    ::EnableWindow(child, FALSE);
    // Nothing is set on the document here: the flag follows from WM_ENABLE, which the control
    // reads and still hands to the previous procedure.
    EXPECT_FALSE(ctrl.document.enabled);
    EXPECT_EQ(RecorderCountFor(child, WM_ENABLE), 1);
    ::EnableWindow(child, TRUE);
    EXPECT_TRUE(ctrl.document.enabled);
}

TEST_F(DisplayCtrlTest, ButtonPressTakesFocusAndCaptureAndTheReleaseGivesCaptureBack) {
    struct Case {
        const char* label;
        UINT down;
        UINT up;
    };
    // Both buttons must act alike, so the same steps run for each. The focus is put on the host at
    // the start of a round, so the press has to move it again.
    for (const Case& c : {Case{"left", WM_LBUTTONDOWN, WM_LBUTTONUP},
                          Case{"right", WM_RBUTTONDOWN, WM_RBUTTONUP}}) {
        SCOPED_TRACE(c.label);
        ::SetFocus(host);
        ::SendMessage(child, c.down, 0, MAKELPARAM(20, 30));
        EXPECT_EQ(::GetFocus(), child);
        EXPECT_EQ(::GetCapture(), child);
        ::SendMessage(child, c.up, 0, MAKELPARAM(20, 30));
        EXPECT_EQ(::GetCapture(), nullptr);

        // A release while another window holds the capture leaves that capture alone.
        ::SetCapture(host);
        ::SendMessage(child, c.up, 0, MAKELPARAM(20, 30));
        // Releasing the capture without first checking who holds it would take it away from the
        // host here.
        EXPECT_EQ(::GetCapture(), host);
        ::ReleaseCapture();
    }
}

TEST_F(DisplayCtrlTest, PaintUsesABitmapUpToTheFarCornerAndCopiesOnlyTheRectangle) {
    struct Case {
        RECT rect;
        SIZE bitmap;
    };
    // The bitmap reaches from the origin to the far corner of the rectangle: {10, 20, 110, 70}
    // needs 110 x 70, not 100 x 50. Drawing can then use the same coordinates as the target, at
    // the price of an unused strip at the left and top.
    const Case cases[] = {{{0, 0, 200, 100}, {200, 100}}, {{10, 20, 110, 70}, {110, 70}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.left);
        Canvas canvas;
        CDC& dc = canvas.dc;
        ctrl.DrawView(&dc, &c.rect);

        EXPECT_NE(ctrl.target, &dc) << "drawn off screen";
        EXPECT_EQ(ctrl.bitmapSize.cx, c.bitmap.cx);
        EXPECT_EQ(ctrl.bitmapSize.cy, c.bitmap.cy);
        // The clip keeps the drawing within the painted rectangle, although the bitmap is larger
        // in the second case.
        EXPECT_EQ(ctrl.clipBox.left, c.rect.left);
        EXPECT_EQ(ctrl.clipBox.bottom, c.rect.bottom);
        const RectD& device = ctrl.document.deviceRect;
        // The paint has set the document's device rectangle to the rectangle painted, not to the
        // size of the window.
        EXPECT_EQ(device.x0, c.rect.left);
        EXPECT_EQ(device.y1, c.rect.bottom);

        std::vector<std::vector<long long>> blits;
        for (const DcCall& call : canvas.log)
            if (call.op == "BitBlt")
                blits.push_back(call.args);
        const long long w = c.rect.right - c.rect.left;
        const long long h = c.rect.bottom - c.rect.top;
        // Stops the test before the first entry is read if nothing was copied.
        ASSERT_EQ(blits.size(), 1u);
        // The arguments are target position, size, source position and raster operation. Source
        // and target position are equal because the bitmap shares the coordinates of the target.
        EXPECT_EQ(blits[0], (std::vector<long long>{c.rect.left, c.rect.top, w, h, c.rect.left,
                                                    c.rect.top, SRCCOPY}));

        // The window colour lands inside the rectangle and nowhere else.
        EXPECT_EQ(dc.GetPixel(c.rect.left, c.rect.top), kWhite);
        EXPECT_EQ(dc.GetPixel(c.rect.right - 1, c.rect.bottom - 1), kWhite);
        // The first rectangle starts at the origin and fills the canvas, so only the second has
        // pixels outside it. The four points lie one pixel beyond its left, top, right and bottom
        // edges.
        if (c.rect.left > 0) {
            EXPECT_EQ(dc.GetPixel(c.rect.left - 1, c.rect.top), kBlack);
            EXPECT_EQ(dc.GetPixel(c.rect.left, c.rect.top - 1), kBlack);
            EXPECT_EQ(dc.GetPixel(c.rect.right, c.rect.bottom - 1), kBlack);
            EXPECT_EQ(dc.GetPixel(c.rect.right - 1, c.rect.bottom), kBlack);
        }
    }
}

TEST_F(DisplayCtrlTest, WithoutAnOffscreenBitmapItDrawsStraightIntoTheTarget) {
    Canvas canvas;
    const RECT huge{0, 0, 20000, 100}; // wider than any bitmap may be
    // The bitmap cannot be made at this width, so the control has to fall back to the target. A
    // pixel on the canvas must still turn white and nothing may be copied.
    ctrl.DrawView(&canvas.dc, &huge);

    EXPECT_EQ(ctrl.target, &canvas.dc);
    EXPECT_EQ(canvas.dc.GetPixel(150, 50), kWhite);
    EXPECT_EQ(canvas.CountCalls("BitBlt"), 0);

    // Straight by choice: the picture of the paint through the bitmap.
    RecordRedLine();
    const RECT client{0, 0, 200, 100};
    Canvas through;
    ctrl.DrawView(&through.dc, &client);
    // The picture through the bitmap has to be taken before this switch, since both paints use the
    // same control and document.
    ctrl.offScreen = false;
    Canvas straight;
    ctrl.DrawView(&straight.dc, &client);
    EXPECT_EQ(ctrl.target, &straight.dc);
    EXPECT_EQ(straight.CountCalls("BitBlt"), 0);
    const std::map<COLORREF, char> legend{{kRed, 'r'}};
    EXPECT_EQ(straight.Picture(legend), through.Picture(legend));
    // Two pictures without the line would also be equal, so this makes sure that the line was
    // drawn at all.
    EXPECT_GT(straight.Count(kRed), 0);
}

// Kept texts come from their picture at their window (the paint draws no text of its own)
// and are drawn with the rest at any other; either way the pixels are the document's
// drawing, and the texts stay in the document for later paints and outputs.
TEST_F(DisplayCtrlTest, KeptTextsComeFromTheirPictureAtTheirWindowOnly) {
    RecordRedLine();
    const auto recordText = [this](const char* text) {
        ctrl.document.BeginGroup(7);
        ctrl.document.SetColor(0);
        ctrl.document.AddText(-0.5, 0.5, 0.3, text, 0, 0, 0);
        ctrl.document.EndGroup();
    };
    recordText("Kept");
    ctrl.offScreen = false; // so that the canvas logs the drawing itself
    ctrl.keptTextGroups = {7};
    // The picture of the texts holds for the requested world window as it is now. Zooming later
    // changes that window, and the texts must then be drawn directly.
    ctrl.keptTextsWindow = ctrl.document.requestedWindow;
    const RECT client{0, 0, 200, 100};
    struct Step {
        const char* what;
        std::function<void()> change;
        int textOuts; // drawn on the canvas itself
    };
    // The steps build on one another and must stay in this order. After the text changes, the
    // canvas still logs no text call, so the new text has to come from a renewed picture; an
    // outdated one would fail the pixel comparison.
    const Step steps[] = {
        {"the first paint", [] {}, 0},
        {"the picture again", [] {}, 0},
        {"another text", [&] { recordText("Other"); }, 0},
        {"zoomed in", [this] { ctrl.document.ZoomIn(0.0, 0.0); }, 1},
    };
    for (const Step& step : steps) {
        step.change();
        Canvas canvas;
        ctrl.DrawView(&canvas.dc, &client);
        EXPECT_EQ(canvas.CountCalls("TextOut"), step.textOuts) << step.what;
        // The reference is rendered from the document by itself, at the size of the canvas, so it
        // does not depend on the kept picture.
        const auto drawn = RenderDrawing(ctrl.document, 200, 100);
        ASSERT_TRUE(drawn);
        int differing = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                differing += canvas.At(x, y) != (ColorOf(drawn->Row(y)[x]) & 0xFFFFFF);
        EXPECT_EQ(differing, 0) << step.what;
        // Without this, a text missing from both pictures would pass the comparison.
        EXPECT_GT(canvas.Count(kBlack), 0) << step.what << ": the text shows";
        EXPECT_TRUE(ctrl.document.FindGroup(7)->firstSegment->firstText->IsVisible());
    }
}

TEST_F(DisplayCtrlTest, DisabledControlPaintsLinesGreyUntilEnabledAgain) {
    // The line is recorded once, in red. Grey is a matter of painting, so enabling the control
    // again brings the red back without recording anew.
    RecordRedLine();
    EXPECT_EQ(PaintAndReadMiddleColumn(), std::set<COLORREF>{kRed});
    ::EnableWindow(child, FALSE);
    EXPECT_EQ(PaintAndReadMiddleColumn(), std::set<COLORREF>{kGrey});
    ::EnableWindow(child, TRUE);
    EXPECT_EQ(PaintAndReadMiddleColumn(), std::set<COLORREF>{kRed});
}

TEST_F(DisplayCtrlTest, InvalidateViewAsksForAWholePaint) {
    ::UpdateWindow(child);
    RECT pending{};
    // The update just before has cleared what was pending, so the rectangle found after
    // InvalidateView comes from that call alone.
    EXPECT_FALSE(::GetUpdateRect(child, &pending, FALSE));
    ctrl.InvalidateView();
    ASSERT_TRUE(::GetUpdateRect(child, &pending, FALSE));
    EXPECT_EQ(pending.right, 200);
    EXPECT_EQ(pending.bottom, 100);
}

// A paint reads the document: it sets the view to the painted rectangle, as it always has,
// and changes no record, also when it takes texts from the picture kept of them; two paints at
// different sizes leave the records as they found them.
TEST_F(DisplayCtrlTest, APaintSetsTheViewToItsRectangleAndChangesNoRecord) {
    RecordRedLine();
    ctrl.document.BeginGroup(7);
    ctrl.document.SetColor(0);
    ctrl.document.AddText(-0.5, 0.5, 0.3, "Kept", 0, 0, 0);
    ctrl.document.AddText(0.2, -0.5, 0.2, "Also", 0, 0, 0);
    ctrl.document.EndGroup();
    ctrl.keptTextGroups = {7};
    ctrl.keptTextsWindow = ctrl.document.requestedWindow;
    // The snapshot is taken before the first paint and compared after each one, so a change that
    // builds up over several paints is found too.
    const std::string records = RecordsSnapshot(ctrl.document);
    // The third rectangle repeats the first, so the control also has to return from a smaller,
    // shifted view to the full one.
    const RECT rects[] = {{0, 0, 200, 100}, {10, 20, 110, 70}, {0, 0, 200, 100}};
    for (const RECT& rect : rects) {
        SCOPED_TRACE(rect.left);
        // The expected view is worked out before the paint, because the paint itself changes the
        // view that the document holds.
        const ViewMapping expected =
            ctrl.document.ViewForDevice(rect.left, rect.top, rect.right, rect.bottom);
        Canvas canvas;
        ctrl.DrawView(&canvas.dc, &rect);
        EXPECT_TRUE(ctrl.document.View() == expected);
        EXPECT_EQ(RecordsSnapshot(ctrl.document), records);
    }
}

} // namespace
