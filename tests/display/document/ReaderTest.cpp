// What other programs read from our files: libwmf's parse of a metafile holding every kind of
// item, and poppler's view of PDF pages printed at scale (page size, the length of a known
// line, texts as text, lines as lines, pictures as images).
#include "display/document/CDisplayDoc.h"
#include "display/document/DisplayItem.h"
#include "display/document/DisplayText.h"
#include "display/document/PrintOutput.h"
#include "geometry/Pi.h"
#include "platform/gdi/MetaFile.h"
#include "platform/gdi/PixelSurface.h"
#include "tests/display/document/ExternalTools.h"
#include "tests/platform/gdi/MetaRecords.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kBlackIndex = 0;
constexpr int kBlueIndex = 3;
constexpr int kLimeIndex = 5;
constexpr int kRedIndex = 8;
constexpr int kWhiteIndex = 14; // a thick colour: polygon sets of it have no outline
constexpr COLORREF kGrey = RGB(128, 128, 128);

DisplayItem& Append(CDisplayDoc& doc, DisplayItemKind kind, int color) {
    auto item = std::make_unique<DisplayItem>();
    item->flags = DisplayItem::MakeFlags(kind, true);
    item->color = static_cast<ColorIndex>(color);
    return *doc.currentGroup->currentSegment->AppendItem(std::move(item));
}

void SetPoints(DisplayItem& item, std::initializer_list<std::pair<double, double>> points,
               std::initializer_list<int> rings = {}) {
    item.pointCount = static_cast<std::int16_t>(points.size());
    item.xs = std::make_unique<double[]>(points.size());
    item.ys = std::make_unique<double[]>(points.size());
    std::size_t i = 0;
    for (const auto& [x, y] : points) {
        item.xs[i] = x;
        item.ys[i++] = y;
    }
    if (rings.size() > 0) {
        item.ringCount = static_cast<std::int16_t>(rings.size());
        item.ringSizes = std::make_unique<std::int16_t[]>(rings.size());
        std::size_t r = 0;
        for (int size : rings) {
            item.ringSizes[r++] = static_cast<std::int16_t>(size);
        }
    }
}

void AddText(CDisplayDoc& doc, double x, double y, const char* text, int angle) {
    auto t = std::make_unique<DisplayText>();
    t->x = x;
    t->y = y;
    t->height = 10;
    t->text = text;
    t->angle = static_cast<std::int16_t>(angle);
    t->faceName = "Arial";
    doc.currentGroup->currentSegment->AppendText(std::move(t));
}

// World 0..400 x 0..200 (limits, and the view of a 400 x 200 control), first covered by a
// white polygon set so that a reader's box of what is drawn is the whole frame.
void RecordEveryKind(CDisplayDoc& doc) {
    doc.limits = RectD{0, 0, 400, 200};
    doc.SetDeviceRect(0, 0, 400, 200);
    doc.SetWorldWindow(doc.limits);
    PixelSurface picture(7, 7, 32, PixelOf(RGB(255, 0, 0)));
    picture.pixels[0] = RGB(0, 0, 0); // the key colour, sampled at (0, 0)
    doc.markerBitmap.SetPicture(picture);

    doc.BeginGroup(1);
    DisplayItem& paper = Append(doc, ItemPolygonSet, kWhiteIndex);
    paper.fillColor = RGB(255, 255, 255);
    SetPoints(paper, {{0, 0}, {400, 0}, {400, 200}, {0, 200}, {0, 0}}, {5});
    DisplayItem& line = Append(doc, ItemLine, kRedIndex);
    line.x = 20;
    line.y = 20;
    line.x2 = 380;
    line.y2 = 20;
    SetPoints(Append(doc, ItemPolyline, kBlueIndex), {{20, 40}, {60, 60}, {100, 40}});
    SetPoints(Append(doc, ItemRing, kBlackIndex), {{120, 40}, {160, 40}, {140, 70}, {120, 40}});
    DisplayItem& set = Append(doc, ItemPolygonSet, kBlackIndex);
    set.fillColor = RGB(0, 0, 255);
    SetPoints(
        set,
        {{200, 40}, {240, 40}, {240, 80}, {200, 40}, {250, 40}, {290, 40}, {290, 80}, {250, 40}},
        {4, 4});
    DisplayItem& circle = Append(doc, ItemCircle, kBlackIndex);
    circle.x = 340;
    circle.y = 60;
    circle.radius = 25;
    DisplayItem& arc = Append(doc, ItemArc, kLimeIndex);
    arc.x = 60;
    arc.y = 110;
    arc.radius = 30;
    arc.startAngle = 0;
    arc.endAngle = PI;
    for (int style = 0; style <= 6; ++style) {
        DisplayItem& marker = Append(doc, ItemMarker, kBlackIndex);
        marker.x = 40 + 40 * style;
        marker.y = 170;
        marker.markerStyle = static_cast<std::uint8_t>(style);
        marker.fillColor = kGrey;
    }
    AddText(doc, 150, 110, "Null", 0);
    AddText(doc, 220, 110, "F\xC3\xBCnfundvierzig", 450);
    AddText(doc, 380, 110, "Neunzig", 900);
    doc.EndGroup();
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(MetafileReaders, LibwmfParsesEveryItemKindAsDrawn) {
    TempFolder folder;
    CDisplayDoc doc;
    RecordEveryKind(doc);
    const std::string wmf = folder.File("kinds.wmf");
    double units = 0;
    RectD frame;
    HMETAFILE metafile = doc.ExportMetafile(wmf.c_str(), &units, &frame);
    ASSERT_NE(metafile, nullptr);
    DeleteMetaFile(metafile);
    const ParsedMeta ours = ParseMeta(ReadBytes(wmf));
    ASSERT_TRUE(ours.ok);

    const LibwmfReading read = ReadWithLibwmf(wmf, folder.File("kinds.svg"));
    ASSERT_EQ(read.exitCode, 0) << "is libwmf-bin installed (scripts/install-deps.sh)?";
    EXPECT_FALSE(read.errorLine);
    EXPECT_GT(read.selects, 10);
    EXPECT_EQ(read.deadSelects, 0);
    // Every record we wrote, in our order, and nothing else (the end record is not listed).
    std::vector<int> written;
    for (const MetaRecord& r : ours.records) {
        if (r.function != 0) {
            written.push_back(r.function);
        }
    }
    EXPECT_EQ(read.functions, written);

    // The picture libwmf made of it: the frame's size, the red line where it was drawn (world
    // y 20 is logical y 180; libwmf puts a line on the pixel centres), each kind by its shape.
    const std::string& svg = read.svg;
    EXPECT_NE(svg.find("<svg width=\"401\" height=\"201\""), std::string::npos)
        << svg.substr(0, 300);
    EXPECT_NE(svg.find("x1=\"20.500000\" y1=\"180.500000\" x2=\"380.500000\" y2=\"180.500000\""),
              std::string::npos);
    EXPECT_NE(svg.find("stroke:red"), std::string::npos);
    EXPECT_NE(svg.find("stroke:blue"), std::string::npos);
    EXPECT_NE(svg.find("stroke:lime"), std::string::npos);
    EXPECT_EQ(CountOf(svg, "fill:gray"), 4);             // the marker brush: dot, square, two rings
    EXPECT_NE(svg.find("fill:blue"), std::string::npos); // the polygon set
    EXPECT_EQ(CountOf(svg, "<ellipse"), 3);              // dot and the two rings of markers 5, 6
    EXPECT_EQ(CountOf(svg, "<image"), 3);                // the masked picture's three passes
    EXPECT_GE(CountOf(svg, "<polygon") + CountOf(svg, "<path"), 2); // the filled sets
    EXPECT_EQ(CountOf(svg, "<text"), 3);
    EXPECT_NE(svg.find(">Null</text>"), std::string::npos);
    EXPECT_NE(svg.find(">F\xFCnfundvierzig</text>"), std::string::npos); // code page 1252
    EXPECT_NE(svg.find(">Neunzig</text>"), std::string::npos);
    EXPECT_EQ(CountOf(svg, "matrix(0.707107 -0.707107"), 1); // turned by 45 degrees
}

TEST(PdfReaders, PageSizeAndTheLengthOfAKnownLineMatchTheScale) {
    struct Case {
        const char* name;
        PageSetup page;
        int scale;
        const char* pageSize; // as pdfinfo reports it
        int renderedWidthPx;  // the whole sheet at 600 dpi
        int renderedHeightPx;
    };
    const Case cases[] = {
        {"A4 portrait, 1 : 1", {Paper::A4, false, 600}, 1, "595.276 x 841.89 pts (A4)", 4961, 7016},
        {"A4 landscape, 1 : 2", {Paper::A4, true, 600}, 2, "841.89 x 595.276 pts (A4)", 7016, 4961},
        {"Letter, 1 : 1 at 300 dpi",
         {Paper::Letter, false, 300},
         1,
         "612 x 792 pts (letter)",
         5100,
         6600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        CDisplayDoc doc;
        doc.SetDeviceRect(0, 0, 510, 382);
        doc.SetWorldWindow(RectD{-60, -40, 60, 40});
        doc.BeginGroup(1);
        doc.AddLine(-50, 0, 50, 0, 1); // 100 mm through the page's centre
        AddText(doc, -50, 20, "Schrittmotor", 0);
        doc.EndGroup();
        doc.printScaleMode = 2;
        doc.printScale = c.scale;
        const std::string pdf = folder.File("page.pdf");
        std::string error;
        ASSERT_TRUE(WriteDrawingPdf(doc, c.page, pdf, error)) << error;

        const CommandResult info = RunCommand({"pdfinfo", pdf});
        ASSERT_EQ(info.exitCode, 0) << info.output;
        EXPECT_NE(info.output.find(c.pageSize), std::string::npos) << info.output;
        EXPECT_NE(RunCommand({"pdftotext", pdf, "-"}).output.find("Schrittmotor"),
                  std::string::npos);
        // No image: the line and the text are vector drawing and text.
        const CommandResult images = RunCommand({"pdfimages", "-list", pdf});
        EXPECT_EQ(CountOf(images.output, "\n"), 2) << images.output; // the two heading lines

        // A band through the page's centre, rendered at the page's resolution: one rendered
        // pixel is one device pixel.
        const int bandTop = c.renderedHeightPx * c.page.dpi / 600 / 2 - 20;
        const std::string band = folder.File("band");
        const CommandResult render = RunCommand(
            {"pdftoppm", "-gray", "-r", std::to_string(c.page.dpi), "-x", "0", "-y",
             std::to_string(bandTop), "-W", std::to_string(c.renderedWidthPx * c.page.dpi / 600),
             "-H", "40", "-singlefile", pdf, band});
        ASSERT_EQ(render.exitCode, 0) << render.output;
        const GreyPicture picture = ReadPgm(band + ".pgm");
        ASSERT_GT(picture.width, 0);
        // The ink along the line's middle row is its length plus the two round ends, each half
        // the pen's width; the ink across it in the middle column is that width. Ink is counted
        // by coverage, so the antialiased edges count by how much they are covered.
        const auto ink = [&](int x, int y) { return (255 - picture.At(x, y)) / 255.0; };
        double along = 0;
        for (int y = 0; y < picture.height; ++y) {
            double row = 0;
            for (int x = 0; x < picture.width; ++x) {
                row += ink(x, y);
            }
            along = std::max(along, row);
        }
        double across = 0;
        for (int y = 0; y < picture.height; ++y) {
            across += ink(picture.width / 2, y);
        }
        EXPECT_GT(across, 0.5);
        EXPECT_LT(across, 6.0);
        const double expectedPx = 100.0 / c.scale / 25.4 * c.page.dpi;
        EXPECT_NEAR(along - across, expectedPx, 1.0);
    }
}

TEST(PdfReaders, APictureWithATransparentColourBecomesAnImage) {
    TempFolder folder;
    CDisplayDoc doc;
    RecordEveryKind(doc);
    const std::string pdf = folder.File("kinds.pdf");
    std::string error;
    ASSERT_TRUE(WriteDrawingPdf(doc, PageSetup{}, pdf, error)) << error;
    const CommandResult images = RunCommand({"pdfimages", "-list", pdf});
    ASSERT_EQ(images.exitCode, 0) << images.output;
    // One image of 7 x 7 pixels with a mask for its transparent colour (poppler lists both).
    EXPECT_NE(images.output.find("     7     7"), std::string::npos) << images.output;
    const std::string text = RunCommand({"pdftotext", pdf, "-"}).output;
    EXPECT_NE(text.find("Null"), std::string::npos) << text;
    EXPECT_NE(text.find("Neunzig"), std::string::npos) << text;
}

// The program's own writer (the browser build's) and cairo's draw the same page: every item
// kind, texts turned and an image with a transparent colour, rendered by poppler at 150 dpi.
// Both keep text as text with the font embedded and the picture as an image; the rendered
// pages differ only along antialiased edges and in the texts' hinting.
TEST(PdfReaders, TheBuiltinWriterDrawsThePageAsCairoDoes) {
    TempFolder folder;
    CDisplayDoc doc;
    RecordEveryKind(doc);
    GreyPicture pages[2];
    const PdfEngine engines[] = {PdfEngine::Cairo, PdfEngine::Builtin};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "cairo" : "builtin");
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(MakeDrawingPdf(doc, PageSetup{}, bytes, error, engines[i])) << error;
        const std::string pdf = folder.File(std::to_string(i) + ".pdf");
        {
            std::ofstream out(pdf, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        const CommandResult info = RunCommand({"pdfinfo", pdf});
        ASSERT_EQ(info.exitCode, 0) << info.output;
        EXPECT_NE(info.output.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info.output;
        const CommandResult fonts = RunCommand({"pdffonts", pdf});
        EXPECT_NE(fonts.output.find("LiberationSans"), std::string::npos) << fonts.output;
        // Past the two heading lines, each font's line says "yes" (embedded) first.
        for (std::size_t at = fonts.output.find("\n---"); at != std::string::npos;) {
            const std::size_t start = fonts.output.find('\n', at + 1);
            if (start == std::string::npos || start + 1 >= fonts.output.size()) {
                break;
            }
            const std::string line =
                fonts.output.substr(start + 1, fonts.output.find('\n', start + 1) - start - 1);
            const std::size_t yes = line.find(" yes "), no = line.find(" no ");
            EXPECT_TRUE(yes != std::string::npos && (no == std::string::npos || yes < no)) << line;
            at = start + 1;
        }
        const std::string text = RunCommand({"pdftotext", pdf, "-"}).output;
        EXPECT_NE(text.find("Null"), std::string::npos) << text;
        EXPECT_NE(text.find("Neunzig"), std::string::npos) << text;
        const CommandResult images = RunCommand({"pdfimages", "-list", pdf});
        EXPECT_NE(images.output.find("     7     7"), std::string::npos) << images.output;
        const std::string picture = folder.File(std::to_string(i));
        const CommandResult render =
            RunCommand({"pdftoppm", "-gray", "-r", "150", "-singlefile", pdf, picture});
        ASSERT_EQ(render.exitCode, 0) << render.output;
        pages[i] = ReadPgm(picture + ".pgm");
        ASSERT_GT(pages[i].width, 0);
    }
    ASSERT_EQ(pages[0].width, pages[1].width);
    ASSERT_EQ(pages[0].height, pages[1].height);
    double ink[2] = {0, 0};
    int inked = 0;
    int differing = 0;
    for (std::size_t p = 0; p < pages[0].pixels.size(); ++p) {
        const int a = pages[0].pixels[p], b = pages[1].pixels[p];
        ink[0] += (255 - a) / 255.0;
        ink[1] += (255 - b) / 255.0;
        inked += (a < 250 || b < 250) ? 1 : 0;
        differing += std::abs(a - b) > 64 ? 1 : 0;
    }
    ASSERT_GT(inked, 1000);
    std::printf("ink: cairo %.0f, builtin %.0f; %d of %d inked pixels differ by more than 64\n",
                ink[0], ink[1], differing, inked);
    EXPECT_NEAR(ink[1] / ink[0], 1.0, 0.03);
    EXPECT_LT(differing, inked / 20);
}
