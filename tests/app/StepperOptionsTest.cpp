// The command line of `stepper`: what it runs, and one clear line for every fault.
#include "app/StepperOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks how argument lists become a StepperParseResult, without starting the program. Parse puts
// a program name in front, as main would receive it, and calls ParseStepperOptions. The tests look
// at the command first, then at the options or, for a fault, at the error text. The help text is
// read straight from StepperCommandLine instead.
StepperParseResult Parse(std::vector<const char*> args) {
    // The vector is a copy, so the caller's list keeps its own first argument, which the fault
    // test prints.
    args.insert(args.begin(), "stepper");
    return ParseStepperOptions(static_cast<int>(args.size()), args.data());
}

TEST(StepperOptions, NoOptionsOpensTheWindow) {
    StepperParseResult r = Parse({});
    ASSERT_EQ(r.command, StepperCommand::Run);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.stats);
}

TEST(StepperOptions, HeadlessScreenshotInBothSpellings) {
    for (auto args :
         {std::vector<const char*>{"--headless", "--ticks", "250", "--screenshot", "a.png"},
          std::vector<const char*>{"--screenshot=a.png", "--ticks=250", "--headless"}}) {
        StepperParseResult r = Parse(args);
        ASSERT_EQ(r.command, StepperCommand::Run) << r.error;
        EXPECT_TRUE(r.options.headless);
        EXPECT_EQ(r.options.ticks, 250);
        EXPECT_EQ(r.options.screenshot, "a.png");
        EXPECT_EQ(r.options.chart, "");
    }
    StepperParseResult chart = Parse({"--headless", "--chart", "dir/Verlauf.PNG"});
    ASSERT_EQ(chart.command, StepperCommand::Run) << chart.error;
    // The upper-case ending is accepted and the path comes back unchanged.
    EXPECT_EQ(chart.options.chart, "dir/Verlauf.PNG");
    StepperParseResult plain = Parse({"--headless", "--stats"});
    EXPECT_EQ(plain.options.ticks, kDefaultHeadlessTicks);
    EXPECT_TRUE(plain.options.stats);
    EXPECT_EQ(Parse({"--help"}).command, StepperCommand::Help);
    EXPECT_EQ(plain.options.load, 0.0);
    // A load goes with a window and without one.
    for (const bool headless : {false, true}) {
        StepperParseResult loaded =
            headless ? Parse({"--headless", "--load", "2.5"}) : Parse({"--load=2.5"});
        ASSERT_EQ(loaded.command, StepperCommand::Run) << loaded.error;
        // 2.5 has an exact binary form, so comparing for equality holds.
        EXPECT_EQ(loaded.options.load, 2.5);
    }
}

struct BadCase {
    std::vector<const char*> args;
    // Text the error must contain. It need not be an option that was given: "--ticks 5" alone must
    // name the missing "--headless".
    const char* mentions;
};

TEST(StepperOptions, FaultsGiveOneLineNamingTheOption) {
    // The tick counts fail in different ways: 0 and -5 are too small, "12x" has a trailing letter,
    // 99999999999999999999 exceeds even 64 bits, and 10000001 fits an int but is still refused.
    const BadCase cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--headless", "--ticks"}, "--ticks"},
        {{"--headless", "--ticks", "0"}, "--ticks"},
        {{"--headless", "--ticks", "-5"}, "--ticks"},
        {{"--headless", "--ticks", "12x"}, "--ticks"},
        {{"--headless", "--ticks", "99999999999999999999"}, "--ticks"},
        {{"--headless", "--ticks=10000001"}, "--ticks"},
        {{"--headless", "--screenshot="}, "--screenshot"},
        {{"--ticks", "5"}, "--headless"},
        {{"--screenshot", "a.png"}, "--headless"},
        {{"--chart", "a.png"}, "--headless"},
        {{"--headless", "--chart", "a.wmf"}, ".png"},
        {{"--headless", "--chart", ".png"}, "--chart"},
        {{"--headless", "--chart="}, "--chart"},
        {{"--stats=yes"}, "--stats"},
        {{"--load", "-1"}, "from 0 to 21.70"},
        {{"--load", "22"}, "--load"},
        {{"--load", "nan"}, "--load"},
    };
    for (const BadCase& c : cases) {
        StepperParseResult r = Parse(c.args);
        // front() needs at least one argument in each case.
        EXPECT_EQ(r.command, StepperCommand::Error) << c.args.front();
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(StepperOptions, UsageNamesEveryOption) {
    StepperOptions options;
    std::string usage = StepperCommandLine(options).Help();
    for (const char* option :
         {"--headless", "--ticks", "--screenshot", "--chart", "--load", "--stats", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

} // namespace
