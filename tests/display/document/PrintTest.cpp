// Printing at scale and the metafile export: the scale arithmetic on a page of known size, the
// pen table for the print, the frame and extents of the export, and the screen state after
// either (same view, same pens, same pixels).
#include "display/document/CDisplayDoc.h"
#include "display/document/PenTable.h"
#include "display/document/PrintOutput.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/DcApi.h"
#include "platform/gdi/DcData.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/MetaFile.h"
#include "platform/gdi/Screen.h"
#include "tests/display/document/DrawTestHelpers.h"
#include "tests/display/document/ExternalTools.h"
#include "tests/platform/gdi/MetaRecords.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr int kSetmapmode = 0x0103;
constexpr int kSetwindoworg = 0x020B;
constexpr int kSetwindowext = 0x020C;
constexpr int kSetviewportorg = 0x020D;
constexpr int kSetviewportext = 0x020E;
constexpr int kMoveto = 0x0214;
constexpr int kLineto = 0x0213;

// A page that answers GetDeviceCaps with a printable area of horzMm x vertMm at 10 pixels
// per millimetre.
class Page {
public:
    // With 10 pixels per millimetre, a page of 200 x 280 mm has 2000 x 2800 pixels, which keeps
    // the expected scales simple: 10 / s pixels per world unit at 1 : s.
    Page(int horzMm, int vertMm) {
        DeviceCaps caps;
        caps.horzRes = horzMm * 10;
        caps.vertRes = vertMm * 10;
        caps.horzSize = horzMm;
        caps.vertSize = vertMm;
        caps.technology = DT_RASPRINTER;
        dc.Attach(CreateInfoDC(caps));
    }
    CDC dc;
};

// The width is read from the pen that is in the table at the moment of the call, so the same
// arguments give different results during a print and outside it.
int PenWidth(int level, int colour) {
    LOGPEN log{};
    TablePen(level, 0, colour)->GetLogPen(&log);
    return log.lopnWidth.x;
}

// The requested window, as a client sets it, on a control of 510 x 382 pixels.
void ShowOnScreen(CDisplayDoc& doc, const RectD& requested) {
    doc.SetDeviceRect(0, 0, 510, 382);
    doc.SetWorldWindow(requested);
}

// Keeps the centre of the window and replaces its size: 0..300 x 0..200 with 400 x 560 becomes
// -50..350 x -180..380.
RectD Around(const RectD& window, double width, double height) {
    const double cx = (window.x0 + window.x1) / 2;
    const double cy = (window.y0 + window.y1) / 2;
    return RectD{cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2};
}

// The first call has no buffer and only returns the size in bytes; the second one fills the vector
// made from it.
std::vector<std::uint8_t> BitsOf(HMETAFILE metafile) {
    std::vector<std::uint8_t> bits(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data());
    return bits;
}

// Only the first record with this function number counts. A metafile without one gives an empty
// vector, so the comparison fails instead of reading a missing record. The parameters stay in
// recorded order, y before x.
std::vector<int> ParamsOf(const ParsedMeta& meta, int function) {
    const std::vector<MetaRecord> records = RecordsOf(meta, function);
    return records.empty() ? std::vector<int>{} : records.front().params;
}

// The pixels of the document as the control paints it, on a canvas of 120 x 90.
std::vector<std::uint32_t> Paint(CDisplayDoc& doc) {
    TestCanvas canvas(120, 90);
    // This replaces the caller's device rectangle and does not put it back, so a test that
    // compares deviceRect has to call ShowOnScreen again after painting.
    doc.SetDeviceRect(0, 0, 120, 90);
    canvas.dc.SaveDC();
    doc.SelectPen(&canvas.dc, 0, 0, 0);
    doc.DrawDocument(&canvas.dc);
    // Takes the table's pen out of the canvas again, so the canvas does not go away with a shared
    // pen still selected.
    canvas.dc.RestoreDC(-1);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            pixels.push_back(canvas.At(x, y));
        }
    }
    return pixels;
}

} // namespace

TEST(PrintAtScale, ScaleOfEachModeOnAPageOfKnownSize) {
    struct Case {
        const char* name;
        int pageHorzMm, pageVertMm;
        int mode, fixedScale;
        RectD requested;
        int index, used;       // printScaleIndex and printScaleUsed afterwards
        double shownW, shownH; // world units the page shows
    };
    // The automatic mode takes the first scale at which the page shows the whole request. For a
    // width of 4100 on 200 mm, 1 : 20 shows only 4000, while 1 : 25 shows 5000 x 7000 and also
    // holds the height of 5000. On the 150 mm page, 1 : 2 shows exactly the 300 asked for, and
    // that is enough.
    const Case cases[] = {
        {"auto: 1 : 1 too large, 1 : 2 fits", 200, 280, 1, 1, {0, 0, 300, 200}, 1, 2, 400, 560},
        {"auto: nothing fits, the largest scale",
         200,
         280,
         1,
         1,
         {0, 0, 5000000, 100},
         13,
         10000,
         2000000,
         2800000},
        {"auto: an exact fit counts as fitting", 150, 280, 1, 1, {0, 0, 300, 200}, 1, 2, 300, 560},
        {"auto: 1 : 25 between 20 and 50", 200, 280, 1, 1, {0, 0, 4100, 5000}, 5, 25, 5000, 7000},
        {"fixed 1 : 50", 200, 280, 2, 50, {0, 0, 300, 200}, 0, 50, 10000, 14000},
        {"fixed with another mode number", 200, 280, 7, 10, {0, 0, 300, 200}, 0, 10, 2000, 2800},
        {"fixed 0 prints at 1 : 1", 200, 280, 2, 0, {0, 0, 300, 200}, 0, 1, 200, 280},
        {"fixed below 0 prints at 1 : 1", 200, 280, 2, -4, {0, 0, 300, 200}, 0, 1, 200, 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDisplayDoc doc;
        // The shift moves the centre away from the plain request, so a page centred on fixed
        // coordinates instead of the current view would fail.
        ShowOnScreen(doc, RectD{c.requested.x0 + 7, c.requested.y0 - 3, c.requested.x1 + 7,
                                c.requested.y1 - 3});
        const RectD screenVisible = doc.visibleWindow;
        const RectD screenDevice = doc.deviceRect;
        doc.printScaleMode = c.mode;
        doc.printScale = c.fixedScale;
        doc.printScaleIndex = 9; // reset by every print
        Page page(c.pageHorzMm, c.pageVertMm);

        doc.BeginPrintAtScale(&page.dc);
        // No case expects index 9, so a value left over from before the print cannot pass.
        EXPECT_EQ(doc.printScaleIndex, c.index);
        EXPECT_EQ(doc.printScaleUsed, c.used);
        EXPECT_EQ(doc.deviceRect, (RectD{0, 0, c.pageHorzMm * 10.0, c.pageVertMm * 10.0}));
        const RectD expected = Around(screenVisible, c.shownW, c.shownH);
        // The tolerance grows with the window, because rounding does: about 4e-7 for a width of
        // 400 and 0.002 for 2000000.
        EXPECT_NEAR(doc.visibleWindow.x0, expected.x0, 1e-9 * c.shownW);
        EXPECT_NEAR(doc.visibleWindow.x1, expected.x1, 1e-9 * c.shownW);
        EXPECT_NEAR(doc.visibleWindow.y0, expected.y0, 1e-9 * c.shownH);
        EXPECT_NEAR(doc.visibleWindow.y1, expected.y1, 1e-9 * c.shownH);
        // One world unit is 1/s mm: 10 / s pixels of this page.
        EXPECT_NEAR(doc.scaleX, 10.0 / c.used, 1e-12);
        // Both axes share one scale, so shapes are not distorted. At 1 : 2 it is 5 pixels per
        // unit, and 400 units fill the 2000 pixels of a 200 mm page.
        EXPECT_NEAR(doc.scaleY, 10.0 / c.used, 1e-12);
        doc.EndPrintAtScale();

        // Compared without a tolerance: a window recalculated with even a small rounding error
        // would fail here.
        EXPECT_EQ(doc.visibleWindow, screenVisible);
        EXPECT_EQ(doc.deviceRect, screenDevice);
    }
}

TEST(PrintAtScale, FitModeFitsTheRequestedWindowToThePageAndKeepsTheLastScale) {
    CDisplayDoc doc;
    doc.viewMargin = 0.05;
    ShowOnScreen(doc, RectD{-1, -1, 1, 1});
    doc.printScaleMode = 0;
    // No scale is chosen in mode 0, so this arbitrary value must survive the print, although the
    // index is expected to be 0.
    doc.printScaleUsed = 77;
    CDisplayDoc onPage; // the same request fitted straight onto a device of the page's size
    onPage.viewMargin = 0.05;
    onPage.SetDeviceRect(0, 0, 2000, 2800);
    onPage.SetWorldWindow(RectD{-1, -1, 1, 1});

    Page page(200, 280);
    doc.BeginPrintAtScale(&page.dc);
    // The reference document received the original request, not the view already fitted to the 510
    // x 382 control, so the print has to start from that request as well.
    EXPECT_EQ(doc.visibleWindow, onPage.visibleWindow);
    EXPECT_EQ(doc.printScaleUsed, 77);
    EXPECT_EQ(doc.printScaleIndex, 0);
    doc.EndPrintAtScale();
}

TEST(PrintAtScale, PenTableHasPrintWidthsOnlyBetweenBeginAndEnd) {
    CDisplayDoc doc;
    ShowOnScreen(doc, RectD{0, 0, 100, 100});
    Page page(200, 280);
    doc.printPenWidth = 9; // used for the first build only, which the second replaces
    doc.BeginPrintAtScale(&page.dc);
    EXPECT_EQ(PenWidth(0, 0), 3);
    EXPECT_EQ(PenWidth(2, 0), 7);
    EXPECT_EQ(PenWidth(0, 12), 6); // the thick colours get 3 more
    EXPECT_EQ(PenWidth(2, 14), 10);
    doc.selectedPenColor = 0; // as a drawing would leave the cache
    doc.EndPrintAtScale();
    EXPECT_EQ(PenWidth(0, 0), 0);
    EXPECT_EQ(PenWidth(2, 14), 7);
    EXPECT_EQ(doc.selectedPenColor, CDisplayDoc::kNoPen); // names no freed pen
}

TEST(PrintAtScale, ControlPaintsAsBeforeAndThePrinterDcHoldsNoFreedPen) {
    CDisplayDoc doc;
    doc.BeginGroup(1);
    doc.SetColor(8);
    doc.AddLine(-0.5, -0.5, 0.5, 0.5, 1);
    // Level 2 is 4 wide on the screen and 7 in print, so a table left at print widths would show
    // in the pixels.
    doc.currentWidthIndex = 2;
    doc.AddCircle(0, 0, 0.8, 1);
    doc.EndGroup();
    ShowOnScreen(doc, RectD{-1, -1, 1, 1});
    const std::vector<std::uint32_t> before = Paint(doc);
    // Without this check two blank pictures would compare equal and the test would prove nothing.
    ASSERT_NE(std::count(before.begin(), before.end(), PaletteColor(8)), 0);

    using Output = std::function<void()>;
    // The outputs work on the same document and their print settings carry over from one to the
    // next, so an entry that depends on a mode sets it itself.
    const std::pair<const char*, Output> outputs[] = {
        {"a PDF page",
         [&] {
             std::vector<std::uint8_t> pdf;
             std::string error;
             doc.printScaleMode = 1;
             EXPECT_TRUE(MakeDrawingPdf(doc, PageSetup{}, pdf, error)) << error;
         }},
        {"a page DC directly",
         [&] {
             CDC dc;
             dc.Attach(CreatePdfPageDC(PageSetup{}));
             // The print replaces the table's pens, so the DC must end up with the pen it had
             // before; a table pen left selected would be a freed handle by then.
             const HGDIOBJ penBefore = GetCurrentObject(dc.m_hDC, OBJ_PEN);
             doc.printScaleMode = 2;
             doc.printScale = 2;
             PrintDocumentAtScale(doc, &dc);
             const HGDIOBJ penAfter = GetCurrentObject(dc.m_hDC, OBJ_PEN);
             EXPECT_EQ(penAfter, penBefore);
             EXPECT_TRUE(IsGdiObject(penAfter));
             std::vector<std::uint8_t> pdf;
             std::string error;
             // Detach gives up the handle first, so that the CDC's destructor does not delete a DC
             // that has already been closed.
             EXPECT_TRUE(ClosePdfPageDC(dc.Detach(), pdf, error)) << error;
         }},
        {"a metafile through the print path",
         [&] {
             doc.printScaleMode = 0;
             std::string error;
             // The folder does not exist, so writing fails; the checks after the output show that
             // the document is restored on this path too.
             EXPECT_FALSE(WriteDrawingMetafile(doc, PageSetup{}, "/nonexistent/m.wmf", error));
             EXPECT_NE(error.find("/nonexistent/m.wmf"), std::string::npos) << error;
         }},
        {"the metafile export",
         [&] {
             double units = 0;
             RectD frame;
             DeleteMetaFile(doc.ExportMetafile(nullptr, &units, &frame));
         }},
    };
    for (const auto& [name, output] : outputs) {
        SCOPED_TRACE(name);
        ShowOnScreen(doc, RectD{-1, -1, 1, 1});
        const RectD visible = doc.visibleWindow;
        const RectD device = doc.deviceRect;
        output();
        EXPECT_EQ(doc.visibleWindow, visible);
        EXPECT_EQ(doc.deviceRect, device);
        // This is the screen width of level 2 in a normal colour; during a print it would be 7.
        EXPECT_EQ(PenWidth(2, 8), 4);
        EXPECT_EQ(Paint(doc), before);
    }
}

TEST(ExportMetafile, FrameAndExtentsOfTheLimits) {
    struct Case {
        const char* name;
        RectD limits;
        double units;
        RectD frame;
        std::vector<int> extents; // y, x as recorded
    };
    const Case cases[] = {
        {"no halving", {0, 0, 100, 50}, 1.0, {0, 0, 100, 50}, {70, 120}},
        {"two halvings", {0, 0, 100000, 50000}, 4.0, {0, 0, 25000, 12500}, {12520, 25020}},
        {"limits away from the origin",
         {-300, 1000, 700, 1400},
         1.0,
         {0, 0, 1000, 400},
         {420, 1020}},
        {"no limits: the visible window", {0, 0, 0, 0}, 1.0, {0, 0, 300, 200}, {220, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDisplayDoc doc;
        doc.limits = c.limits;
        doc.SetDeviceRect(0, 0, 300, 200);
        doc.SetWorldWindow(RectD{0, 0, 300, 200});
        // A line across the whole area, from its bottom-left to its top-right corner.
        const RectD area = c.limits.Width() != 0 ? c.limits : doc.visibleWindow;
        doc.BeginGroup(1);
        doc.AddLine(area.x0, area.y0, area.x1, area.y1, 1);
        doc.EndGroup();
        const RectD visible = doc.visibleWindow;
        const RectD device = doc.deviceRect;
        const double scale = doc.scaleX;

        double units = 0;
        RectD frame;
        HMETAFILE metafile = doc.ExportMetafile(nullptr, &units, &frame);
        ASSERT_NE(metafile, nullptr);
        EXPECT_EQ(units, c.units);
        EXPECT_EQ(frame, c.frame);
        const ParsedMeta parsed = ParseMeta(BitsOf(metafile));
        DeleteMetaFile(metafile);
        EXPECT_EQ(ParamsOf(parsed, kSetmapmode), std::vector<int>{MM_ANISOTROPIC});
        EXPECT_EQ(ParamsOf(parsed, kSetwindoworg), (std::vector<int>{0, 0}));
        EXPECT_EQ(ParamsOf(parsed, kSetviewportorg), (std::vector<int>{0, 0}));
        EXPECT_EQ(ParamsOf(parsed, kSetwindowext), c.extents);
        EXPECT_EQ(ParamsOf(parsed, kSetviewportext), c.extents);
        // The line runs from the frame's bottom-left to its top-right, y growing downwards.
        const int w = static_cast<int>(c.frame.x1), h = static_cast<int>(c.frame.y1);
        EXPECT_EQ(ParamsOf(parsed, kMoveto), (std::vector<int>{h, 0}));
        EXPECT_EQ(ParamsOf(parsed, kLineto), (std::vector<int>{0, w}));

        EXPECT_EQ(doc.visibleWindow, visible);
        EXPECT_EQ(doc.deviceRect, device);
        EXPECT_EQ(doc.scaleX, scale);
    }
}

// Limits of no finite size, as a client may write them into the member, get the stand-in of
// empty limits (the visible window), never a frame cast to int from infinity.
TEST(ExportMetafile, LimitsOfNoFiniteSizeAreTreatedAsEmpty) {
    const RectD limitsCases[] = {{0, 0, 0, 0},
                                 {0, 0, std::numeric_limits<double>::infinity(), 50},
                                 {-1e308, 0, 1e308, 1},
                                 {0, std::numeric_limits<double>::quiet_NaN(), 100, 50}};
    for (const RectD& limits : limitsCases) {
        CDisplayDoc doc;
        doc.SetDeviceRect(0, 0, 300, 200);
        doc.SetWorldWindow(RectD{0, 0, 300, 200});
        doc.limits = limits;
        double units = 0;
        RectD frame;
        HMETAFILE metafile = doc.ExportMetafile(nullptr, &units, &frame);
        ASSERT_NE(metafile, nullptr);
        const ParsedMeta parsed = ParseMeta(BitsOf(metafile));
        DeleteMetaFile(metafile);
        EXPECT_EQ(units, 1.0);
        EXPECT_EQ(frame, (RectD{0, 0, 300, 200}));
        EXPECT_EQ(ParamsOf(parsed, kSetwindowext), (std::vector<int>{220, 320}));
    }
}

// With no usable area at all (empty or unbounded limits and a visible window of either kind)
// no metafile is made, the same failure for both.
TEST(ExportMetafile, NoFrameGivesNoMetafile) {
    const RectD unusable[] = {
        {0, 0, 0, 0}, {0, 0, std::numeric_limits<double>::infinity(), 10}, {-1e308, 0, 1e308, 10}};
    for (const RectD& limits : unusable) {
        for (const RectD& window : unusable) {
            CDisplayDoc doc;
            doc.limits = limits;
            doc.visibleWindow = window;
            const RectD device = doc.deviceRect;
            double units = 0;
            RectD frame{1, 2, 3, 4};
            EXPECT_EQ(doc.ExportMetafile(nullptr, &units, &frame), nullptr);
            EXPECT_EQ(units, 1.0);
            EXPECT_EQ(frame, RectD{});
            EXPECT_EQ(doc.deviceRect, device);
            EXPECT_EQ(doc.visibleWindow, window);
        }
    }
}

// Markers are as large on paper as on the screen: as many device pixels as cover their screen
// length at the page's resolution (1200 dpi in the metafile, 600 in the PDF), the masked
// bitmap stretched likewise. The screen keeps its pixels (the drawing tests' pictures).
TEST(PrintAtScale, MarkersAndTheMarkerBitmapKeepTheirScreenSizeOnPaper) {
    CDisplayDoc doc;
    ShowOnScreen(doc, RectD{-50, -50, 50, 50});
    PixelSurface picture(7, 7, 32, RGB(255, 0, 0));
    picture.pixels[0] = RGB(0, 0, 0); // the key colour
    doc.markerBitmap.SetPicture(picture);
    doc.BeginGroup(1);
    doc.AddMarker(0, 0, 3, RGB(0, 0, 255), 1);   // a square of 7 screen pixels
    doc.AddMarker(20, 0, 0, RGB(0, 0, 255), 1);  // the bitmap, 7 x 7
    doc.AddMarker(-20, 0, 5, RGB(0, 0, 255), 1); // a ring with a 12-pixel arrow
    doc.EndGroup();
    HDC screen = GetDC(nullptr);
    const double screenDpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);

    std::vector<std::uint8_t> wmf;
    std::string error;
    ASSERT_TRUE(MakeDrawingMetafile(doc, PageSetup{}, wmf, error)) << error;
    const ParsedMeta parsed = ParseMeta(wmf, 22);
    ASSERT_TRUE(parsed.ok);
    const double perScreenPixel = kMetafileDpi / screenDpi;
    const std::vector<int> square = ParamsOf(parsed, 0x041B); // bottom, right, top, left
    ASSERT_EQ(square.size(), 4u);
    EXPECT_NEAR(square[1] - square[3], 7 * perScreenPixel, 1.0);
    EXPECT_NEAR(square[0] - square[2], 7 * perScreenPixel, 1.0);
    const std::vector<int> ring = ParamsOf(parsed, 0x0418);
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_NEAR(ring[1] - ring[3], 7 * perScreenPixel, 1.0);
    const std::vector<MetaRecord> dibs = RecordsOf(parsed, 0x0F43);
    ASSERT_EQ(dibs.size(), 3u); // the transparent copy's three blocks
    for (const MetaRecord& dib : dibs) {
        const std::vector<std::uint16_t> w = dib.Words();
        EXPECT_EQ(w[3], 7);
        EXPECT_EQ(w[4], 7); // the picture's own pixels
        EXPECT_NEAR(w[7], 7 * perScreenPixel, 1.0);
        EXPECT_NEAR(w[8], 7 * perScreenPixel, 1.0); // drawn that large
    }

    // On the PDF page: the square's ink, outline included, about 7 screen pixels across.
    TempFolder folder;
    const std::string pdf = folder.File("m.pdf");
    ASSERT_TRUE(WriteDrawingPdf(doc, PageSetup{}, pdf, error)) << error;
    const CommandResult render =
        RunCommand({"pdftoppm", "-gray", "-r", "300", "-singlefile", pdf, folder.File("page")});
    ASSERT_EQ(render.exitCode, 0) << render.output;
    const GreyPicture page = ReadPgm(folder.File("page.pgm"));
    ASSERT_GT(page.width, 0);
    // The square is the ink in the middle column band of the page.
    int top = page.height, bottom = -1, left = page.width, right = -1;
    for (int y = 0; y < page.height; ++y) {
        for (int x = page.width / 2 - 60; x < page.width / 2 + 60; ++x) {
            if (page.At(x, y) < 200) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    const double screenMm = 7 * 25.4 / screenDpi;
    EXPECT_NEAR((bottom - top + 1) * 25.4 / 300, screenMm, 0.25);
    EXPECT_NEAR((right - left + 1) * 25.4 / 300, screenMm, 0.25);
}
