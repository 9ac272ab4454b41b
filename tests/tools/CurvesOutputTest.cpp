// The table's rows and the progress bar's line, as stepper-trace --curves writes them.
#include "tools/CurvesOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The loads must come out with enough digits to read back as the same double: 0.1 + 0.2 is not
// 0.3, so a rounded "0.3" would fail. `micro` starts as a copy of `full`, hence the same strength.
TEST(CurvesCsv, OneRowPerPointWithEveryBitOfTheLoads) {
    CurvePoint full;
    full.strength = 2;
    full.period = 3;
    full.stepRate = 500.0 / 3;
    full.started = false;
    full.startLostSteps = 2;
    CurvePoint micro = full;
    micro.micro = true;
    micro.period = 10;
    micro.stepRate = 50.0;
    micro.started = true;
    micro.startLostSteps = 0;
    micro.pullInLoad = 0.1 + 0.2;
    micro.pullOutLoad = 3.0;
    EXPECT_EQ(CurvesCsv({full, micro}),
              "mode,strength,period,rate,started,startLostSteps,pullInLoad,pullOutLoad\n"
              "full,2,3,166.66666666666666,0,2,0,0\n"
              "micro,2,10,50,1,0,0.30000000000000004,3\n");
}

// The German catalogue as the build compiles it.
i18n::Language German() {
    auto catalogue = std::make_shared<i18n::Catalogue>();
    // EXPECT rather than ASSERT, since ASSERT can only be used in functions returning void.
    EXPECT_TRUE(catalogue->Load(STEPPER_BUILD_LOCALE_DIR "/de/LC_MESSAGES/stepper.mo"));
    return i18n::Language("de", catalogue);
}

// 48 of 480 in 2 s is a tenth: 3 of 30 cells, and the other 432 at that pace take 18 s. At 479 the
// share and the cells round down, to 99 % and 29, while the 0.06 s left shows as 1 s. With nothing
// or everything done no time is given.
TEST(ProgressBarLine, ShareDoneAndTimeLeftInTheTerminalsLanguage) {
    const i18n::Language english;
    const i18n::Language german = German();
    const struct {
        // A reference, so both languages must outlive the table.
        const i18n::Language& language;
        std::size_t done;
        double elapsed;
        const char* line;
    } cases[] = {
        {english, 0, 0.0, "[..............................] 0 %"},
        {english, 48, 2.0, "[###...........................] 10 %, 18 s left"},
        {english, 240, 10.0, "[###############...............] 50 %, 10 s left"},
        {english, 479, 30.0, "[#############################.] 99 %, 1 s left"},
        {english, 480, 40.0, "[##############################] 100 %"},
        {german, 0, 0.0, "[..............................] 0 %"},
        {german, 48, 2.0, "[###...........................] 10 %, noch 18 s"},
        {german, 480, 40.0, "[##############################] 100 %"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressBar::Line(c.done, 480, c.elapsed, c.language), c.line)
            << c.language.Code() << " " << c.done;
    }
}

} // namespace
