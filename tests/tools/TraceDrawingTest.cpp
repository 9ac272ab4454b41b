// stepper-trace --wmf, --pdf and --print: the motor's drawing at scale as other programs read
// it (libwmf, poppler), the stator's true size on paper, and what goes wrong cleanly.
#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/Png.h"
#include "tests/display/document/ExternalTools.h"
#include "tests/platform/gdi/MetaRecords.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The motor after 200 ticks as a metafile and a PDF page, in a folder of their own.
struct MotorFiles {
    TempFolder folder;
    std::string wmf = folder.File("m.wmf");
    std::string pdf = folder.File("m.pdf");
    ToolOutput run = RunTraceTool({"--ticks", "200", "--wmf", wmf, "--pdf", pdf}, "/dev/null");
};

struct LineChains {
    int lines = 0;
    int chains = 0; // runs of lines each starting where the one before ended
};

// The SVG's lines of one stroke colour, in order.
LineChains LineChainsOf(const std::string& svg, const std::string& colour) {
    LineChains out;
    double lastX = 0, lastY = 0;
    for (std::size_t at = svg.find("<line "); at != std::string::npos;
         at = svg.find("<line ", at + 1)) {
        const std::size_t end = svg.find("/>", at);
        if (svg.substr(at, end - at).find("stroke:" + colour + "\"") == std::string::npos) {
            continue;
        }
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (std::sscanf(svg.c_str() + at, "<line x1=\"%lf\" y1=\"%lf\" x2=\"%lf\" y2=\"%lf\"", &x1,
                        &y1, &x2, &y2) != 4) {
            continue;
        }
        out.chains += out.lines == 0 || x1 != lastX || y1 != lastY ? 1 : 0;
        ++out.lines;
        lastX = x2;
        lastY = y2;
    }
    return out;
}

} // namespace

TEST(TraceDrawing, MetafileAndPdfOfTheMotorAfterTheLastTick) {
    const MotorFiles files;
    const TempFolder& folder = files.folder;
    const std::string& wmf = files.wmf;
    const std::string& pdf = files.pdf;
    ASSERT_EQ(files.run.exitCode, 0) << files.run.err;
    EXPECT_EQ(files.run.err, "");

    // The metafile: a placeable header, then records that libwmf reads one for one.
    const std::vector<std::uint8_t> bytes = ReadBytes(wmf);
    ASSERT_GT(bytes.size(), 22u);
    EXPECT_EQ(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (bytes[3] << 24), 0x9AC6CDD7);
    const ParsedMeta ours = ParseMeta(bytes, 22);
    ASSERT_TRUE(ours.ok);
    std::vector<int> written;
    for (const MetaRecord& r : ours.records) {
        if (r.function != 0) {
            written.push_back(r.function);
        }
    }
    const LibwmfReading read = ReadWithLibwmf(wmf, folder.File("m.svg"));
    ASSERT_EQ(read.exitCode, 0) << "is libwmf-bin installed (scripts/install-deps.sh)?";
    EXPECT_FALSE(read.errorLine);
    EXPECT_EQ(read.deadSelects, 0);
    EXPECT_EQ(read.functions, written);
    // The motor as drawn: the stator and its 32 coils in black (each circle one polygon that
    // is not filled), energised coils in red, the force lines in lime; the rotor bar is one
    // closed outline.
    EXPECT_GT(CountOf(read.svg, "stroke:black"), 32);
    EXPECT_GT(CountOf(read.svg, "<polygon"), 32);
    EXPECT_EQ(CountOf(read.svg, "<polygon"), CountOf(read.svg, "fill:none"));
    EXPECT_EQ(CountOf(read.svg, "<polyline"), 0);
    EXPECT_GT(CountOf(read.svg, "stroke:red"), 0);
    EXPECT_GT(CountOf(read.svg, "stroke:lime"), 0);

    const CommandResult info = RunCommand({"pdfinfo", pdf});
    EXPECT_NE(info.output.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info.output;
    EXPECT_EQ(folder.Entries(), 3u); // the two files and libwmf's picture, no temporaries
}

// --chart by the file's extension: the strip charts of the whole run on a page.
TEST(TraceDrawing, ChartsOfTheRunAsMetafileAndPdf) {
    TempFolder folder;
    const std::string wmf = folder.File("chart.WMF");
    const std::string pdf = folder.File("chart.pdf");
    for (const std::string& file : {wmf, pdf}) {
        const ToolOutput run = RunTraceTool(
            {"--ticks", "5000", "--period", "3", "--strength", "1", "--chart", file, "--landscape"},
            "/dev/null");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
    const LibwmfReading read = ReadWithLibwmf(wmf, folder.File("chart.svg"));
    ASSERT_EQ(read.exitCode, 0) << "is libwmf-bin installed (scripts/install-deps.sh)?";
    EXPECT_FALSE(read.errorLine);
    // The rotor's curve in blue and the field's in red, each one unbroken chain of lines (a
    // curve lies inside its frame, so nothing splits it; an open polyline is its lines, which
    // SVG viewers do not fill), and the three frames in black, as outlines.
    for (const char* colour : {"blue", "red"}) {
        const LineChains chains = LineChainsOf(read.svg, colour);
        EXPECT_GE(chains.lines, 2) << colour;
        EXPECT_EQ(chains.chains, 1) << colour;
    }
    EXPECT_EQ(CountOf(read.svg, "stroke:black"), 3);
    EXPECT_EQ(CountOf(read.svg, "<polyline"), 0);

    const CommandResult info = RunCommand({"pdfinfo", pdf});
    EXPECT_NE(info.output.find("841.89 x 595.276 pts (A4)"), std::string::npos) << info.output;
    const CommandResult text = RunCommand({"pdftotext", pdf, "-"});
    ASSERT_EQ(text.exitCode, 0) << text.output;
    for (const char* words : {"verloren 416", "blockiert", "Drehzahl", "Zeit (s)"}) {
        EXPECT_NE(text.output.find(words), std::string::npos) << words << " in " << text.output;
    }
    EXPECT_EQ(folder.Entries(), 3u); // the two files and libwmf's picture, no temporaries
}

TEST(TraceDrawing, PaperAndOrientationGiveThePageSize) {
    struct Case {
        std::vector<std::string> options;
        const char* pageSize;
    };
    const Case cases[] = {
        {{"--landscape"}, "841.89 x 595.276 pts (A4)"},
        {{"--paper", "letter"}, "612 x 792 pts (letter)"},
        {{"--paper=letter", "--landscape", "--print-scale", "auto"}, "792 x 612 pts (letter)"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string pdf = folder.File("m.pdf");
        std::vector<std::string> args = {"--ticks", "5", "--pdf", pdf};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolOutput run = RunTraceTool(args, "/dev/null");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const CommandResult info = RunCommand({"pdfinfo", pdf});
        EXPECT_NE(info.output.find(c.pageSize), std::string::npos) << info.output;
    }
}

namespace {

struct InkBoxMm {
    double width = 0;
    double height = 0;
};

// The box of every pixel with ink on the PDF's page, at `dpi`, in millimetres.
InkBoxMm PdfInkBox(const std::string& pdf, const std::string& picturePath, int dpi) {
    const CommandResult render = RunCommand(
        {"pdftoppm", "-gray", "-r", std::to_string(dpi), "-singlefile", pdf, picturePath});
    EXPECT_EQ(render.exitCode, 0) << render.output;
    const GreyPicture picture = ReadPgm(picturePath + ".pgm");
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) < 250) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    const double mmPerPixel = 25.4 / dpi;
    return {(right - left + 1) * mmPerPixel, (bottom - top + 1) * mmPerPixel};
}

// The numbers after each `name` in the text, as doubles.
std::vector<double> NumbersAfter(const std::string& text, const std::string& name) {
    std::vector<double> values;
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        values.push_back(std::atof(text.c_str() + at + name.size()));
    }
    return values;
}

// The metafile with every Polyline record, and every Polygon drawn under the null brush,
// written out as a MoveTo and a LineTo a segment, as circles and arcs were recorded before
// they became one record each.
std::vector<std::uint8_t> OutlinesAsLines(const std::vector<std::uint8_t>& placeable) {
    const ParsedMeta parsed = ParseMeta(placeable, 22);
    // The object table as the reader fills it (the lowest free slot), to know the brush.
    std::vector<int> slots; // the function that created each slot's object, -1 when free
    std::vector<int> brushStyles(1, -1);
    bool hollow = false;
    std::vector<std::uint16_t> words;
    std::uint32_t largest = 0;
    const auto emit = [&](int function, const std::vector<int>& params) {
        const auto size = static_cast<std::uint32_t>(params.size() + 3);
        words.insert(words.end(), {static_cast<std::uint16_t>(size & 0xFFFF),
                                   static_cast<std::uint16_t>(size >> 16),
                                   static_cast<std::uint16_t>(function)});
        for (const int param : params) {
            words.push_back(static_cast<std::uint16_t>(param));
        }
        largest = std::max(largest, size);
    };
    for (const MetaRecord& r : parsed.records) {
        if (r.function == 0x02FA || r.function == 0x02FB || r.function == 0x02FC) {
            const auto free = std::find(slots.begin(), slots.end(), -1);
            const std::size_t slot = static_cast<std::size_t>(free - slots.begin());
            slots.resize(std::max(slots.size(), slot + 1));
            brushStyles.resize(slots.size(), -1);
            slots[slot] = r.function;
            brushStyles[slot] = r.function == 0x02FC ? r.params.at(0) : -1;
        } else if (r.function == 0x01F0) {
            slots.at(static_cast<std::size_t>(r.params.at(0))) = -1;
        } else if (r.function == 0x012D &&
                   slots.at(static_cast<std::size_t>(r.params.at(0))) == 0x02FC) {
            hollow = brushStyles[static_cast<std::size_t>(r.params.at(0))] == 1; // BS_NULL
        }
        const bool outline = r.function == 0x0325 || (r.function == 0x0324 && hollow);
        if (!outline) {
            emit(r.function, r.params);
            continue;
        }
        const int count = r.params[0];
        for (int i = 0; i <= count; ++i) {
            if (i == count && r.function == 0x0325) {
                break; // a polygon closes on its first point, a polyline does not
            }
            const int x = r.params[1 + 2 * (i % count)];
            const int y = r.params[2 + 2 * (i % count)];
            emit(i == 0 ? 0x0214 : 0x0213, {y, x}); // MoveTo, LineTo: y first
        }
    }
    std::vector<std::uint8_t> out(placeable.begin(), placeable.begin() + 22 + 18);
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    };
    put32(22 + 6, static_cast<std::uint32_t>(9 + words.size()));
    put32(22 + 12, largest);
    for (const std::uint16_t w : words) {
        out.push_back(static_cast<std::uint8_t>(w & 0xFF));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return out;
}

} // namespace

namespace {

// libwmf's SVG of a metafile drawn by librsvg, as a user converting it would see it.
PixelSurface SvgPicture(const std::string& wmf) {
    PixelSurface picture;
    const std::string svg = wmf + ".svg";
    const std::string png = wmf + ".svg.png";
    const CommandResult toSvg = RunCommand({"wmf2svg", "-o", svg, wmf});
    EXPECT_EQ(toSvg.exitCode, 0) << toSvg.output;
    const CommandResult toPng = RunCommand({"rsvg-convert", "-b", "white", "-o", png, svg});
    EXPECT_EQ(toPng.exitCode, 0) << "is librsvg2-bin installed? " << toPng.output;
    std::string error;
    EXPECT_TRUE(ReadPng(png, picture, error)) << error;
    return picture;
}

// 0 for white ... 255 for black.
int Ink(std::uint32_t pixel) {
    const int grey = (static_cast<int>(pixel & 0xFF) + static_cast<int>((pixel >> 8) & 0xFF) +
                      static_cast<int>((pixel >> 16) & 0xFF)) /
                     3;
    return 255 - grey;
}

} // namespace

// Circles and arcs as one record each (a Polygon under the null brush): libwmf draws the same
// pixels as from the chain of lines they were before, from a file a fraction of the size, and
// its SVG shows outlines, not discs, as the chain's SVG does, but for anti-aliasing.
TEST(TraceDrawing, OutlineRecordsDrawAsTheirLinesDid) {
    const MotorFiles files;
    ASSERT_EQ(files.run.exitCode, 0) << files.run.err;
    const std::vector<std::uint8_t> compact = ReadBytes(files.wmf);
    const std::vector<std::uint8_t> lines = OutlinesAsLines(compact);
    EXPECT_GT(RecordsOf(ParseMeta(compact, 22), 0x0324).size(), 32u);
    EXPECT_TRUE(ParseMeta(lines, 22).ok);
    EXPECT_LT(compact.size() * 2, lines.size());
    const std::string linesWmf = files.folder.File("lines.wmf");
    std::ofstream(linesWmf, std::ios::binary)
        .write(reinterpret_cast<const char*>(lines.data()),
               static_cast<std::streamsize>(lines.size()));
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const std::string& wmf : {files.wmf, linesWmf}) {
        const std::string png = wmf + ".png";
        const CommandResult run = RunCommand({"wmf2gd", "-t", "png", "-o", png, wmf});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        pictures.push_back(ReadBytes(png));
        EXPECT_GT(pictures.back().size(), 1000u);
    }
    EXPECT_EQ(pictures[0], pictures[1]); // the same encoder on the same pixels

    const PixelSurface svg = SvgPicture(files.wmf);
    const PixelSurface svgOfLines = SvgPicture(linesWmf);
    ASSERT_GT(svg.width, 300);
    ASSERT_EQ(svg.width, svgOfLines.width);
    ASSERT_EQ(svg.height, svgOfLines.height);
    // The stator fills the picture's height: within 90 % of its radius only the coils' and the
    // rotor bar's thin outlines and the force lines have ink, no filled disc.
    const int cx = svg.width / 2, cy = svg.height / 2, r = svg.height / 2;
    long long inside = 0, inkedInside = 0, ink = 0, inkOfLines = 0, apart = 0;
    for (int y = 0; y < svg.height; ++y) {
        for (int x = 0; x < svg.width; ++x) {
            const int a = Ink(svg.Row(y)[x]), b = Ink(svgOfLines.Row(y)[x]);
            ink += a;
            inkOfLines += b;
            apart += std::abs(a - b) > 96 ? 1 : 0;
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < (r * 9 / 10) * (r * 9 / 10)) {
                ++inside;
                inkedInside += a > 128 ? 1 : 0;
            }
        }
    }
    EXPECT_LT(inkedInside * 20, inside) << inkedInside << " of " << inside;
    EXPECT_GT(ink, 0);
    EXPECT_NEAR(double(ink), double(inkOfLines), 0.1 * double(inkOfLines));
    EXPECT_LT(apart * 1000, static_cast<long long>(svg.width) * svg.height) << apart;
}

// Readers size a metafile by its placeable header: its frame is the drawing's printed extent
// (the stator and the force lines), not the printable area, and its lines weigh what the
// PDF's do on paper. libwmf, given room, shows it at that frame.
TEST(TraceDrawing, MetafileFrameIsThePrintedExtentAtThePdfsLineWeight) {
    const MotorFiles files;
    const TempFolder& folder = files.folder;
    ASSERT_EQ(files.run.exitCode, 0) << files.run.err;
    const std::string& wmf = files.wmf;
    const std::string& pdf = files.pdf;
    const std::vector<std::uint8_t> bytes = ReadBytes(wmf);
    ASSERT_GT(bytes.size(), 22u);
    const auto word = [&](int at) {
        return static_cast<std::int16_t>(bytes[static_cast<std::size_t>(at)] |
                                         (bytes[static_cast<std::size_t>(at) + 1] << 8));
    };
    const int left = word(6), top = word(8), right = word(10), bottom = word(12);
    const int unitsPerInch = word(14);
    ASSERT_EQ(unitsPerInch, 1200);
    const double frameWidthMm = (right - left) * 25.4 / unitsPerInch;
    const double frameHeightMm = (bottom - top) * 25.4 / unitsPerInch;

    const InkBoxMm ink = PdfInkBox(pdf, folder.File("page"), 300);
    EXPECT_NEAR(frameWidthMm, ink.width, ink.width * 0.01);
    EXPECT_NEAR(frameHeightMm, ink.height, ink.height * 0.01);
    // Well inside A4's printable area of 200 x 287 mm: the stator is fitted to the width.
    EXPECT_LT(frameHeightMm, 200.0);

    // Room between the frame and the outer edge of the stator's line (6 units wide) above,
    // right and below it (the force lines leave the page on the left): LibreOffice, which
    // rounds lengths to 0.01 mm and clips at the frame, keeps all of the line, and libwmf,
    // which stretches what is drawn to the frame, keeps the stator's size to 0.1 %.
    const ParsedMeta parsed = ParseMeta(bytes, 22);
    ASSERT_TRUE(parsed.ok);
    int outlineTop = bottom, outlineRight = left, outlineBottom = top;
    for (const MetaRecord& polygon : RecordsOf(parsed, 0x0324)) {
        for (std::size_t i = 1; i + 1 < polygon.params.size(); i += 2) {
            outlineRight = std::max(outlineRight, polygon.params[i] + 3);
            outlineTop = std::min(outlineTop, polygon.params[i + 1] - 3);
            outlineBottom = std::max(outlineBottom, polygon.params[i + 1] + 3);
        }
    }
    const struct {
        const char* side;
        int room; // logical units
    } rooms[] = {{"top", outlineTop - top},
                 {"right", right - outlineRight},
                 {"bottom", bottom - outlineBottom}};
    for (const auto& r : rooms) {
        const double roomMm = r.room * 25.4 / unitsPerInch;
        EXPECT_GE(roomMm, 0.02) << r.side;
        EXPECT_LE(roomMm, 0.1) << r.side;
    }

    // libwmf with room enough shows the frame, one SVG unit a logical unit.
    const std::string svgPath = folder.File("m.svg");
    const CommandResult svgRun =
        RunCommand({"wmf2svg", "--maxwidth=65535", "--maxheight=65535", "-o", svgPath, wmf});
    ASSERT_EQ(svgRun.exitCode, 0) << svgRun.output;
    std::ifstream in(svgPath);
    const std::string svg((std::istreambuf_iterator<char>(in)), {});
    const std::vector<double> widths = NumbersAfter(svg, "<svg width=\"");
    const std::vector<double> heights = NumbersAfter(svg, "\" height=\"");
    ASSERT_FALSE(widths.empty());
    ASSERT_FALSE(heights.empty());
    EXPECT_NEAR(widths.front(), right - left, 4.0);
    EXPECT_NEAR(heights.front(), bottom - top, 4.0);
    // The black lines: 3 pixels of the 600-dpi PDF, 6 units of the 1200-dpi metafile.
    const std::vector<double> strokes = NumbersAfter(svg, "stroke-width:");
    ASSERT_FALSE(strokes.empty());
    const double pdfLineMm = 3 * 25.4 / 600;
    for (const double stroke : strokes) {
        EXPECT_NEAR(stroke * 25.4 / unitsPerInch, pdfLineMm, pdfLineMm * 0.05);
    }
}

TEST(TraceDrawing, AtOneToOneTheStatorMeasuresTwoMillimetres) {
    TempFolder folder;
    const std::string pdf = folder.File("m.pdf");
    const ToolOutput run =
        RunTraceTool({"--ticks", "200", "--pdf", pdf, "--print-scale", "1"}, "/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 160 x 160 pixels at 600 dpi around the sheet's centre (A4: 4961 x 7016 pixels), where
    // the view's centre, the motor's axis, lands.
    const std::string crop = folder.File("centre");
    const CommandResult render =
        RunCommand({"pdftoppm", "-gray", "-r", "600", "-x", "2400", "-y", "3428", "-W", "160", "-H",
                    "160", "-singlefile", pdf, crop});
    ASSERT_EQ(render.exitCode, 0) << render.output;
    const GreyPicture picture = ReadPgm(crop + ".pgm");
    ASSERT_EQ(picture.width, 160);
    // On each row, the centre of the first and of the last run of ink: the stator's outline,
    // the outermost thing drawn. The widest row passes through the axis.
    const auto runCentre = [&](int y, int from, int step) {
        double weight = 0, sum = 0;
        bool inRun = false;
        for (int x = from; x >= 0 && x < picture.width; x += step) {
            const double ink = (255 - picture.At(x, y)) / 255.0;
            if (ink > 0.6) { // black and red; the lime force lines are lighter
                inRun = true;
                weight += ink;
                sum += ink * x;
            } else if (inRun) {
                break;
            }
        }
        return weight > 0 ? sum / weight : -1.0;
    };
    double widest = 0;
    for (int y = 0; y < picture.height; ++y) {
        const double left = runCentre(y, 0, 1);
        const double right = runCentre(y, picture.width - 1, -1);
        if (left >= 0 && right >= 0) {
            widest = std::max(widest, right - left);
        }
    }
    EXPECT_NEAR(widest, 2.0 / 25.4 * 600, 1.0); // 2 mm in device pixels
}

TEST(TraceDrawing, FilesThatCannotBeWrittenAndNoPrintServer) {
    TempFolder folder;
    const std::string missing = folder.File("missing/m");
    const std::string socket = folder.File("no-cups.sock");
    setenv("CUPS_SERVER", socket.c_str(), 1);
    struct Case {
        std::vector<std::string> args;
        std::string says; // in the one line on standard error
    };
    const Case cases[] = {
        {{"--wmf", missing + ".wmf"}, missing + ".wmf"},
        {{"--pdf", missing + ".pdf"}, missing + ".pdf"},
        // No server at all says so, whatever the queue; before the work, so the metafile
        // that would come with the print is not written either.
        {{"--print"},
         "no CUPS server reachable: CUPS server \"" + socket + "\" (CUPS_SERVER) takes no"},
        {{"--print", "Laser", "--wmf", folder.File("m.wmf")},
         "takes no connection (\"No such file or directory\")"},
        {{"--print=Laser", "--landscape"}, "no CUPS server reachable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> args = {"--ticks", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolOutput run = RunTraceTool(args, "/dev/null");
        EXPECT_EQ(run.exitCode, 1); // the run's output failed, not its command line
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    unsetenv("CUPS_SERVER");
    EXPECT_EQ(folder.Entries(), 0u);

    // A bad value is refused before anything is written.
    const std::string wmf = folder.File("m.wmf");
    const ToolOutput bad = RunTraceTool({"--wmf", wmf, "--paper", "a3"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(wmf));
}
