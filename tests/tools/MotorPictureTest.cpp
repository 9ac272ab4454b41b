// The motor's picture as stepper-trace renders it: looked at by its properties after the first
// tick at the default size, and written with --png / --size on the command line.
#include "geometry/Pi.h"
#include "motor/MotorModel.h"
#include "platform/gdi/Png.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/ToolRunner.h"
#include "tools/TracePicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// The motor after its first tick from the initial state, rendered at 510 x 382.
class MotorPicture : public ::testing::Test {
protected:
    void SetUp() override {
        phaseIndex = 0;
        InitMotorState(state);
        scene = std::make_unique<TraceScene>(state);
        const TickResult result = SimulateTick(state);
        scene->AfterTick(state, result);
        const std::shared_ptr<PixelSurface> rendered = RenderPicture(scene->Document(), 510, 382);
        ASSERT_NE(rendered, nullptr);
        picture = *rendered;
        ASSERT_EQ(picture.width, 510);
        ASSERT_EQ(picture.height, 382);
    }

    // The device pixel of a world point under the picture's view.
    std::pair<int, int> Pixel(double x, double y) const {
        scene->Document().WorldToDevice(&x, &y);
        return {int(x + 0.5), int(y + 0.5)};
    }
    COLORREF At(int x, int y) const {
        return picture.Contains(x, y) ? ColorOf(picture.Row(y)[x]) : CLR_INVALID;
    }
    // Some pixel within one pixel of the world point has this colour.
    bool InkNear(double x, double y, COLORREF colour) const {
        const auto [px, py] = Pixel(x, y);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (At(px + dx, py + dy) == colour) {
                    return true;
                }
            }
        }
        return false;
    }
    // Pixels of this colour in the square of half-side `half` world units about (x, y).
    int CountIn(double x, double y, double half, COLORREF colour) const {
        const auto [x0, y0] = Pixel(x - half, y + half);
        const auto [x1, y1] = Pixel(x + half, y - half);
        int n = 0;
        for (int py = y0; py <= y1; ++py) {
            for (int px = x0; px <= x1; ++px) {
                n += At(px, py) == colour ? 1 : 0;
            }
        }
        return n;
    }

    MotorState state;
    std::unique_ptr<TraceScene> scene;
    PixelSurface picture;
};

TEST_F(MotorPicture, StatorIsABlackCircleOfRadiusOneWithABorder) {
    for (int i = 0; i < 16; ++i) {
        const double a = i * PI / 8;
        EXPECT_TRUE(InkNear(std::cos(a), std::sin(a), kBlack)) << "angle " << a;
    }
    // The margin keeps a white border above and below the circle.
    EXPECT_EQ(At(255, 1), kWhite);
    EXPECT_EQ(At(255, 380), kWhite);
    const auto [top, bottom] = std::pair{Pixel(0, 1).second, Pixel(0, -1).second};
    EXPECT_GT(top, 2);
    EXPECT_LT(bottom, 379);
}

TEST_F(MotorPicture, ThirtyTwoBlackCoilsWithRedMarkersInsideCoilsOneAndTwo) {
    for (int coil = 0; coil < 32; ++coil) {
        const double a = coil * PI / 16;
        const double cx = 0.8 * std::cos(a);
        const double cy = 0.8 * std::sin(a);
        // The coil's outline, left and right of its centre, and nothing drawn at the centre.
        EXPECT_TRUE(InkNear(cx + 0.04, cy, kBlack)) << "coil " << coil;
        EXPECT_TRUE(InkNear(cx - 0.04, cy, kBlack)) << "coil " << coil;
        EXPECT_EQ(At(Pixel(cx, cy).first, Pixel(cx, cy).second), kWhite) << "coil " << coil;
        // A red ring inside coils 1 and 2 only, within the black one.
        const bool energised = coil == 1 || coil == 2;
        EXPECT_EQ(CountIn(cx, cy, 0.035, kRed) > 0, energised) << "coil " << coil;
        if (energised) {
            EXPECT_TRUE(InkNear(cx + 0.03, cy, kRed)) << "coil " << coil;
        }
    }
}

TEST_F(MotorPicture, GreenForceLinesStartAtThePole) {
    const double poleX = 0.7 * std::cos(state.rotorAngle);
    const double poleY = 0.7 * std::sin(state.rotorAngle);
    EXPECT_TRUE(InkNear(poleX, poleY, kGreen));
    // Along the total force (about (6.19, 16.33), drawn at a tenth) and the tangential one
    // (straight up), a third of the way.
    EXPECT_TRUE(InkNear(poleX + 0.1 * state.force.x / 3, poleY + 0.1 * state.force.y / 3, kGreen));
    EXPECT_TRUE(InkNear(poleX, poleY + 0.1 * state.force.y / 3, kGreen));
    // Nothing green below the pole.
    EXPECT_EQ(CountIn(0.0, -0.5, 0.45, kGreen), 0);
}

TEST_F(MotorPicture, OnlyTheSceneColoursAppear) {
    for (const std::uint32_t stored : picture.pixels) {
        const COLORREF pixel = ColorOf(stored);
        ASSERT_TRUE(pixel == kWhite || pixel == kBlack || pixel == kRed || pixel == kGreen)
            << std::hex << pixel;
    }
}

// --png and --size on the command line.
class PictureOption : public ::testing::Test {
protected:
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempFolder temp;
    const std::filesystem::path dir = temp.Path();
};

TEST_F(PictureOption, WritesThePictureAndStillPrintsTheTrace) {
    struct Case {
        std::vector<std::string> size;
        int width, height;
    };
    const Case cases[] = {
        {{}, 510, 382}, {{"--size", "64x48"}, 64, 48}, {{"--size=16x8192"}, 16, 8192}};
    for (const Case& c : cases) {
        const std::string path = (dir / "motor.png").string();
        std::vector<std::string> args = {"--ticks", "20", "--png", path};
        args.insert(args.end(), c.size.begin(), c.size.end());
        const ToolOutput output = RunTraceTool(args);
        EXPECT_EQ(output.exitCode, 0) << output.err;
        EXPECT_EQ(output.err, "");
        EXPECT_EQ(std::count(output.out.begin(), output.out.end(), '\n'), 21);
        PixelSurface png;
        std::string error;
        ASSERT_TRUE(ReadPng(path, png, error)) << error;
        EXPECT_EQ(png.width, c.width);
        EXPECT_EQ(png.height, c.height);
        EXPECT_NE(std::count(png.pixels.begin(), png.pixels.end(), kBlack), 0);
        EXPECT_EQ(Files(), (std::vector<std::string>{"motor.png"}));
    }
}

TEST_F(PictureOption, BadSizeIsOneLineAndExitTwoWithoutAFile) {
    const std::string path = (dir / "motor.png").string();
    for (const std::string size : {"15x100", "100x8193", "100", "x", "100x", "0x0", "axb",
                                   "100x100x", "100X100", "-20x30", "20 x30"}) {
        const ToolOutput output = RunTraceTool({"--ticks", "5", "--png", path, "--size", size});
        EXPECT_EQ(output.exitCode, 2) << size;
        EXPECT_EQ(output.out, "") << size;
        EXPECT_EQ(std::count(output.err.begin(), output.err.end(), '\n'), 1) << output.err;
        EXPECT_NE(output.err.find("--size"), std::string::npos) << output.err;
        EXPECT_NE(output.err.find("16 to 8192"), std::string::npos) << output.err;
    }
    const ToolOutput alone = RunTraceTool({"--size", "64x48"});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_NE(alone.err.find("--png"), std::string::npos) << alone.err;
    const ToolOutput empty = RunTraceTool({"--png="});
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_NE(empty.err.find("--png"), std::string::npos) << empty.err;
    EXPECT_TRUE(Files().empty());
}

TEST_F(PictureOption, UnwritableFileFailsBeforeTheFirstTickLeavingNothingBehind) {
    std::filesystem::create_directories(dir / "taken.png"); // a directory where the file goes
    for (const std::filesystem::path& target : {dir / "missing" / "motor.png", dir / "taken.png"}) {
        const ToolOutput output =
            RunTraceTool({"--ticks", "100000000", "--png", target.string()}, nullptr, 10);
        EXPECT_EQ(output.exitCode, 1) << target;
        EXPECT_EQ(std::count(output.err.begin(), output.err.end(), '\n'), 1) << output.err;
        EXPECT_NE(output.err.find(target.string()), std::string::npos) << output.err;
        EXPECT_EQ(output.out, "") << "no trace, not even its header";
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"taken.png"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "taken.png"));
}

// --chart: strip charts of the whole run, PNG by the file's extension.
TEST_F(PictureOption, ChartShowsTheRunAndSaysWhenTheRotorIsBlocked) {
    constexpr COLORREF kBlue = RGB(0, 0, 255);
    struct Case {
        std::vector<std::string> args;
        int width, height;
        bool blocked;
    };
    const Case cases[] = {
        {{"--period", "3", "--strength", "1"}, 720, 480, true},
        {{"--size", "400x300"}, 400, 300, false},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / "chart.PNG").string();
        std::vector<std::string> args = {"--ticks", "5000", "--chart", path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolOutput output = RunTraceTool(args);
        EXPECT_EQ(output.exitCode, 0) << output.err;
        EXPECT_EQ(std::count(output.out.begin(), output.out.end(), '\n'), 5001);
        PixelSurface png;
        std::string error;
        ASSERT_TRUE(ReadPng(path, png, error)) << error;
        EXPECT_EQ(png.width, c.width);
        EXPECT_EQ(png.height, c.height);
        // The rotor's curve is blue, the field's red (drawn over the rotor's where they meet).
        EXPECT_GT(std::count(png.pixels.begin(), png.pixels.end(), PixelOf(kBlue)), png.width / 4);
        EXPECT_GT(std::count(png.pixels.begin(), png.pixels.end(), PixelOf(kRed)), png.width / 2);
        // "blockiert", in red at the right end of the readout line above the strips.
        int redInReadout = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < png.width; ++x) {
                redInReadout +=
                    ColorOf(png.pixels[static_cast<std::size_t>(y * png.width + x)]) == kRed;
            }
        }
        EXPECT_EQ(redInReadout > 0, c.blocked);
        EXPECT_EQ(Files(), (std::vector<std::string>{"chart.PNG"}));
        std::filesystem::remove(path);
    }
}

TEST_F(PictureOption, ChartWantsAFileOfAKnownFormat) {
    for (const std::string name : {"chart.svg", "chart", ".png", "chartpng"}) {
        const ToolOutput output = RunTraceTool({"--ticks", "5", "--chart", (dir / name).string()});
        EXPECT_EQ(output.exitCode, 2) << name;
        EXPECT_EQ(output.out, "") << name;
        EXPECT_NE(output.err.find("--chart"), std::string::npos) << output.err;
        EXPECT_NE(output.err.find(".png"), std::string::npos) << output.err;
    }
    // A file that cannot be written is found before the first tick.
    const ToolOutput missing =
        RunTraceTool({"--ticks", "5", "--chart", (dir / "missing" / "chart.png").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("chart.png"), std::string::npos) << missing.err;
    EXPECT_TRUE(Files().empty());
    // The page options need a page: a chart picture is none.
    const ToolOutput page =
        RunTraceTool({"--ticks", "5", "--chart", (dir / "c.png").string(), "--landscape"});
    EXPECT_EQ(page.exitCode, 2);
    EXPECT_NE(page.err.find("--landscape"), std::string::npos) << page.err;
    EXPECT_TRUE(Files().empty());
}

// The speed chart of the default motor's first 3 s: the band of each column's lowest and highest
// speed in a light tint of the curve's purple, and over it the mean over one pattern step as a
// line in the full purple, which lies inside the band; the run-up shows as the line rising
// over the first 0.3 s (from rest to an overshoot, and still above rest at 0.3 s).
TEST_F(PictureOption, ChartSpeedShowsItsMeanInsideTheBandAndTheRunUp) {
    constexpr COLORREF kLine = RGB(128, 0, 128);
    const std::string path = (dir / "chart.png").string();
    const ToolOutput output = RunTraceTool({"--ticks", "1500", "--chart", path});
    ASSERT_EQ(output.exitCode, 0) << output.err;
    PixelSurface png;
    std::string error;
    ASSERT_TRUE(ReadPng(path, png, error)) << error;
    const auto at = [&](int x, int y) {
        return ColorOf(png.pixels[static_cast<std::size_t>(y) * png.width + x]);
    };
    // The band's colour: lighter than the line's in every channel, and of its hue (red and
    // blue equal, green lowest).
    const auto isBand = [](COLORREF c) {
        const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        return r == b && r > 160 && r < 255 && g < r && g > 100;
    };
    // Per column: the line's rows and the band's rows.
    std::vector<std::vector<int>> line(png.width), band(png.width);
    for (int x = 0; x < png.width; ++x) {
        for (int y = 0; y < png.height; ++y) {
            if (at(x, y) == kLine)
                line[x].push_back(y);
            else if (isBand(at(x, y)))
                band[x].push_back(y);
        }
    }
    int first = 0;
    while (first < png.width && line[first].empty())
        ++first;
    int last = png.width - 1;
    while (last > first && line[last].empty())
        --last;
    ASSERT_GT(last - first, png.width / 2) << "the mean line runs across the chart";
    int bandColumns = 0;
    for (int x = first; x <= last; ++x)
        bandColumns += !band[x].empty();
    EXPECT_GT(bandColumns, (last - first) / 2) << "the band shows beside the line";

    // Inside the band: every pixel of the line lies within the band of its column and the
    // columns next to it, give or take the line's own width. (The marker on the newest value,
    // at the right end, is left out.)
    int checked = 0;
    for (int x = first + 1; x <= last - 8; ++x) {
        int top = png.height, bottom = -1;
        for (int n = std::max(0, x - 1); n <= std::min(png.width - 1, x + 1); ++n) {
            for (int y : band[n]) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (bottom < 0 || line[x].empty())
            continue; // a band no broader than the line, which covers it
        ++checked;
        EXPECT_GE(line[x].front(), top - 2) << "column " << x << " above its band";
        EXPECT_LE(line[x].back(), bottom + 2) << "column " << x << " below its band";
    }
    EXPECT_GT(checked, (last - first) / 2);

    // The run-up (the axis spans the 3 s from the first column to the last): the line starts
    // at rest, its lowest point at the start; it rises above the steady speed within the
    // first 0.3 s, and around 0.3 s it lies above rest, near the steady speed.
    const auto middle = [&](int from, int to) {
        int sum = 0, n = 0;
        for (int x = from; x <= to; ++x)
            for (int y : line[x])
                sum += y, ++n;
        return n > 0 ? sum / n : -1;
    };
    const int x300 = first + (last - first) / 10;
    int highest = png.height;
    for (int x = first; x <= x300; ++x)
        if (!line[x].empty())
            highest = std::min(highest, line[x].front());
    const int rest = line[first].back();
    const int steady = middle(last - 60, last - 20);
    const int around300 = middle(x300 - 5, x300 + 5);
    EXPECT_LT(steady, rest - 10) << "the steady speed lies above rest";
    EXPECT_LT(highest, steady - 10) << "the run-up overshoots the steady speed";
    EXPECT_LT(around300, rest - (rest - steady) / 2) << "at 0.3 s the rotor is well under way";
}

} // namespace
