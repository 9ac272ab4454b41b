// stepper-trace --wmf, --pdf and --print: the motor's drawing at scale as other programs read
// it (libwmf, poppler), the stator's true size on paper, and what goes wrong cleanly.
#include "tests/display/document/ExternalTools.h"
#include "tests/platform/gdi/MetaRecords.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace

TEST(TraceDrawing, MetafileAndPdfOfTheMotorAfterTheLastTick) {
    TempFolder folder;
    const std::string wmf = folder.File("m.wmf");
    const std::string pdf = folder.File("m.pdf");
    const ToolOutput run =
        RunTraceTool({"--ticks", "200", "--wmf", wmf, "--pdf", pdf}, "/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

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
    // The motor as drawn: the stator and its 32 coils in black, energised coils in red, the
    // force lines in lime; the rotor bar is one closed outline.
    EXPECT_GT(CountOf(read.svg, "stroke:black"), 32 * 8);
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
    // The rotor's curve in blue and the field's in red, each one polyline (a curve lies inside
    // its frame, so nothing splits it), and the three frames in black.
    EXPECT_EQ(CountOf(read.svg, "stroke:blue"), 1);
    EXPECT_EQ(CountOf(read.svg, "stroke:red"), 1);
    EXPECT_EQ(CountOf(read.svg, "stroke:black"), 3);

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
