// The `stepper` executable's command line: exit codes, messages and the headless screenshot.
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Png.h"
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the program without any display in its environment, or with DISPLAY set to `display`.
// `out` replaces the file that collects standard output (which is then empty). A program
// still busy after `cpuSeconds` of processor time is killed (exitCode -1): a bound for runs
// that must stop early, far above what they take when they do. STEPPER_DPI is `dpi` when
// given, else unset. `prefix` starts it through another command (AsUnprivilegedUser()).
ProcessResult RunStepper(const std::vector<std::string>& args, const char* display = nullptr,
                         const char* out = nullptr, int cpuSeconds = 0, const char* dpi = nullptr,
                         const std::vector<std::string>& prefix = {}) {
    ProcessRun how;
    how.prefix = prefix;
    how.unset = {"DISPLAY", "WAYLAND_DISPLAY", "STEPPER_DPI"};
    if (display)
        how.set.emplace_back("DISPLAY", display);
    if (dpi)
        how.set.emplace_back("STEPPER_DPI", dpi);
    // Sanitizer builds: what libdbus (started by SDL's X11 video) keeps is not ours.
    const char* old = std::getenv("LSAN_OPTIONS");
    std::string lsan = old && *old ? std::string(old) + ":" : std::string();
    lsan += "print_suppressions=0:suppressions=" STEPPER_LSAN_SUPPRESSIONS;
    how.set.emplace_back("LSAN_OPTIONS", lsan);
    if (out)
        how.stdoutPath = out;
    how.cpuSeconds = cpuSeconds;
    return RunProcess(STEPPER_PATH, args, how);
}

int Lines(const std::string& text) {
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

TEST(StepperProgram, WithoutADisplaySaysSoAndNamesTheHeadlessRun) {
    ProcessResult r = RunStepper({});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST(StepperProgram, AnUnreachableDisplayIsOneLineAndStatusOne) {
    ProcessResult r = RunStepper({}, ":4711");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_EQ(r.err.rfind("stepper: cannot open display \":4711\" (SDL: ", 0), 0) << r.err;
    EXPECT_GT(r.err.size(), std::string("stepper: cannot open display \":4711\" (SDL: )\n").size())
        << "SDL's reason is missing: " << r.err;
}

TEST(StepperProgram, BadOptionsGiveOneLineAndStatusTwo) {
    for (auto args : {std::vector<std::string>{"--what"},
                      {"--headless", "--ticks", "x"},
                      {"--screenshot", "a.png"},
                      {"--what\nnext line"},
                      {"--headless", "--ticks", "5\n6"},
                      {"--bell\x07\x1b[2J"},
                      {std::string(100000, 'x')},
                      {"--headless", "--ticks", "5", "--ticks", "6"},
                      {"--headless", "--screenshot", "a.png", "--screenshot=b.png"},
                      {"--stats", "--stats"},
                      {"--headless", "--chart", std::string(4092, 'c') + ".png"}}) {
        ProcessResult r = RunStepper(args);
        EXPECT_EQ(r.exitCode, 2) << args.front();
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
        EXPECT_LT(r.err.size(), 400u);
        EXPECT_TRUE(std::none_of(r.err.begin(), r.err.end() - 1, [](char c) {
            return c >= 0 && c < 0x20;
        })) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    ProcessResult help = RunStepper({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

TEST(StepperProgram, HeadlessRunWritesTheDialogAsPng) {
    TempFile shot(".png");
    ProcessResult r =
        RunStepper({"--headless", "--ticks", "50", "--screenshot", shot.Path(), "--stats"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("50 ticks"), std::string::npos) << r.out;
    PixelSurface picture;
    std::string error;
    ASSERT_TRUE(ReadPng(shot.Path(), picture, error)) << error;
    EXPECT_GT(picture.width, 354); // more than a pixel per dialog unit
    EXPECT_GT(picture.height, 354);
    int red = 0, green = 0, face = 0;
    for (std::uint32_t p : picture.pixels) {
        red += ColorOf(p) == RGB(255, 0, 0);
        green += ColorOf(p) == RGB(0, 255, 0);
        face += ColorOf(p) == RGB(192, 192, 192);
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 20);
    EXPECT_GT(face, picture.width * 20); // the classic grey dialog face around the drawing
}

PixelSurface HeadlessShot(const char* dpi, ProcessResult& r) {
    TempFile shot(".png");
    r = RunStepper({"--headless", "--ticks", "5", "--screenshot", shot.Path()}, nullptr, nullptr, 0,
                   dpi);
    PixelSurface picture;
    std::string error;
    EXPECT_TRUE(ReadPng(shot.Path(), picture, error)) << error << " " << r.err;
    return picture;
}

// STEPPER_DPI lays the dialog out for a screen of that resolution; a value that is none is
// said in one line and the dialog stays at 96 dpi.
TEST(StepperProgram, ResolutionOverrideGrowsTheWholeDialog) {
    ProcessResult r;
    const PixelSurface base = HeadlessShot(nullptr, r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    struct Case {
        const char* dpi;
        double scale; // expected size over the 96 dpi one
        bool warns;
    };
    for (const Case& c : {Case{"192", 2.0, false}, Case{"144", 1.5, false}, Case{"96", 1.0, false},
                          Case{"huge", 1.0, true}, Case{"2000", 1.0, true}}) {
        const PixelSurface shot = HeadlessShot(c.dpi, r);
        EXPECT_EQ(r.exitCode, 0) << c.dpi << ": " << r.err;
        EXPECT_EQ(Lines(r.err), c.warns ? 1 : 0) << c.dpi << ": " << r.err;
        if (c.warns) {
            EXPECT_NE(r.err.find("STEPPER_DPI"), std::string::npos) << r.err;
        }
        // Font cells do not grow exactly with the resolution: within a tenth.
        EXPECT_NEAR(shot.width, base.width * c.scale, base.width * c.scale * 0.1) << c.dpi;
        EXPECT_NEAR(shot.height, base.height * c.scale, base.height * c.scale * 0.1) << c.dpi;
        if (c.scale == 1.0) {
            EXPECT_EQ(shot.width, base.width) << c.dpi;
            EXPECT_EQ(shot.height, base.height) << c.dpi;
        }
    }
}

// What the environment holds is quoted without the bytes a terminal acts on.
TEST(StepperProgram, EnvironmentInMessagesIsSafeOnATerminal) {
    const ProcessResult dpi =
        RunStepper({"--headless", "--ticks", "2"}, nullptr, nullptr, 0, "\x1b[31m\xC2\x9B");
    EXPECT_EQ(dpi.exitCode, 0);
    EXPECT_EQ(dpi.err.rfind("stepper: STEPPER_DPI=\"?[31m?\" is not a whole number", 0), 0u)
        << dpi.err;
    const ProcessResult display = RunStepper({}, "\x1b[31mevil:0");
    EXPECT_EQ(display.exitCode, 1);
    EXPECT_EQ(display.err.rfind("stepper: cannot open display \"?[31mevil:0\"", 0), 0u)
        << display.err;
    for (const ProcessResult* r : {&dpi, &display}) {
        EXPECT_EQ(Lines(r->err), 1) << r->err;
        EXPECT_EQ(r->err.find('\x1b'), std::string::npos) << r->err;
        EXPECT_EQ(r->err.find("\xC2\x9B"), std::string::npos) << r->err;
    }
}

// As a user who may write the screenshot's file but not replace it (a root-owned 0666 file in
// a sticky folder): it is written in place.
TEST(StepperProgram, ScreenshotThatCannotBeReplacedIsWrittenInPlace) {
    const std::vector<std::string> unprivileged = AsUnprivilegedUser();
    if (unprivileged.empty()) {
        GTEST_SKIP() << "needs root and setpriv, to run the program as nobody";
    }
    TempFolder temp;
    const std::string sticky = temp.File("sticky");
    const std::string shot = sticky + "/root.png";
    ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(sticky.c_str(), 0700), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    std::FILE* file = std::fopen(shot.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("old picture", file);
    std::fclose(file);
    ASSERT_EQ(chmod(shot.c_str(), 0666), 0);
    const ProcessResult r = RunStepper({"--headless", "--ticks", "5", "--screenshot", shot},
                                       nullptr, nullptr, 20, nullptr, unprivileged);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    PixelSurface picture;
    std::string error;
    EXPECT_TRUE(ReadPng(shot, picture, error)) << error;
    struct stat status {};
    ASSERT_EQ(stat(shot.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 0u) << "the file was replaced, not written";
}

TEST(StepperProgram, UnwritableScreenshotFailsWithAMessage) {
    ProcessResult r =
        RunStepper({"--headless", "--ticks", "3", "--screenshot", "/nonexistent-dir/x.png"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("/nonexistent-dir/x.png"), std::string::npos) << r.err;
}

TEST(StepperProgram, UnwritableScreenshotFailsBeforeTheFirstTick) {
    // Ten million ticks take minutes; the check comes first, so no tick and no statistics.
    ProcessResult r = RunStepper(
        {"--headless", "--ticks", "10000000", "--screenshot", "/nonexistent-dir/x.png", "--stats"},
        nullptr, nullptr, 20);
    EXPECT_EQ(r.exitCode, 1) << "-1: still running after 20 s of processor time";
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(StepperProgram, StandardOutputThatFailsGivesStatusOne) {
    for (auto args : {std::vector<std::string>{"--help"},
                      {"-h"},
                      {"--version"},
                      {"--headless", "--ticks", "5", "--stats"}}) {
        ProcessResult r = RunStepper(args, nullptr, "/dev/full");
        EXPECT_EQ(r.exitCode, 1) << args.front();
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("stepper: cannot write to standard output"), std::string::npos)
            << r.err;
    }
    ProcessResult version = RunStepper({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "stepper " STEPPER_VERSION " (Schrittmotor Simulation)\n");
}

TEST(StepperProgram, HeadlessRunWritesTheChartWindowAfterTheLastTick) {
    for (const char* ticks : {"1", "700"}) {
        TempFile shot(".png");
        ProcessResult r = RunStepper({"--headless", "--ticks", ticks, "--chart", shot.Path()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        PixelSurface picture;
        std::string error;
        ASSERT_TRUE(ReadPng(shot.Path(), picture, error)) << error;
        EXPECT_EQ(picture.width, 640);
        EXPECT_EQ(picture.height, 420);
        int white = 0, red = 0;
        for (std::uint32_t p : picture.pixels) {
            white += ColorOf(p) == RGB(255, 255, 255);
            red += ColorOf(p) == RGB(255, 0, 0);
        }
        EXPECT_GT(white, picture.width * picture.height / 2) << ticks;
        // The field's curve grows with the run: a marker and a legend after one tick, a
        // line across 1.4 s of the axis after 700.
        if (std::string(ticks) == "700") {
            EXPECT_GT(red, 300);
        } else {
            EXPECT_GT(red, 20);
            EXPECT_LT(red, 300);
        }
    }
    ProcessResult unwritable =
        RunStepper({"--headless", "--ticks", "3", "--chart", "/nonexistent-dir/x.png"});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("/nonexistent-dir/x.png"), std::string::npos) << unwritable.err;
}

} // namespace
