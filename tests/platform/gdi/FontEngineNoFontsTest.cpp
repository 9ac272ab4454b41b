// Without any font file (fontconfig configured with no font folders) text measures 0 and
// draws nothing, and the program says so once instead of failing.
#include "platform/gdi/FontEngine.h"

#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

TEST(FontEngineWithoutFonts, EmptyFontMeasuresZeroAndDrawsNothing) {
    const TempFile configFile(".conf");
    const std::string& config = configFile.Path();
    std::FILE* file = std::fopen(config.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
    std::fclose(file);
    // Read when the font engine starts, which is the first LoadFont of this process.
    setenv("FONTCONFIG_FILE", config.c_str(), 1);

    FontRequest request;
    request.faceName = "Arial";
    request.height = -15;
    testing::internal::CaptureStderr();
    const FontHold arial = LoadFont(request);
    request.faceName = "Times New Roman";
    const FontHold times = LoadFont(request);
    const std::string messages = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(arial->IsEmpty());
    EXPECT_TRUE(times->IsEmpty());
    EXPECT_EQ(messages.find("no font file"), messages.rfind("no font file")) << "said once";
    EXPECT_NE(messages.find("no font file"), std::string::npos) << messages;
    EXPECT_EQ(MeasureAdvance(*arial, "Kräfte"), 0);
    EXPECT_EQ(arial->Metrics().cellHeight, 0);
    int spans = 0;
    RasterizeText(*arial, "Kräfte", 0, 0, 900, {0, 0, 100, 100},
                  [&](int, int, int, const std::uint8_t*) { ++spans; });
    EXPECT_EQ(spans, 0);
}
