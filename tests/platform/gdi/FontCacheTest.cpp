// The font engine's caches stay bounded: filled glyphs within their byte budget, fonts without
// a font object within the idle limit, and a face's fonts freed with its last font object.
#include "platform/gdi/CFont.h"
#include "platform/gdi/FontEngine.h"
#include "tests/support/TestCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Draws the text with a font object made for it and deleted after, as the display does.
void DrawWithNewFont(TestCanvas& canvas, const char* face, int emPx, int escapement,
                     const char* text) {
    CFont font;
    ASSERT_TRUE(font.CreateFontA(-emPx, 0, escapement, escapement, FW_NORMAL, 0, 0, 0,
                                 DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_TT_ALWAYS, DRAFT_QUALITY,
                                 0x34, face));
    CFont* old = canvas.dc.SelectObject(&font);
    canvas.dc.TextOut(canvas.width / 2, canvas.height / 2, text);
    canvas.dc.SelectObject(old);
}

std::vector<COLORREF> Pixels(const TestCanvas& canvas) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            pixels.push_back(canvas.At(x, y));
        }
    }
    return pixels;
}

// A font object of the face that lives through a test, as the dialog's font does.
struct HeldFont {
    explicit HeldFont(TestCanvas& canvas, const char* face) {
        font.CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                         CLIP_TT_ALWAYS, DRAFT_QUALITY, 0x34, face);
        CFont* old = canvas.dc.SelectObject(&font);
        canvas.dc.GetTextExtent("x"); // loads it
        canvas.dc.SelectObject(old);
    }
    CFont font;
};

} // namespace

TEST(FontCache, RotatedTextAtHundredSizesStaysWithinTheBudget) {
    TestCanvas canvas(1600, 1600);
    HeldFont held(canvas, "Arial");
    const char text[] = "Schrittmotor Kr\xC3\xA4"
                        "fte";
    DrawWithNewFont(canvas, "Arial", 60, 300, text);
    const std::vector<COLORREF> first = Pixels(canvas);

    std::size_t most = 0;
    for (int size = 0; size < 100; ++size) {
        for (const int escapement : {150, 450, 800, 1300, 2100, 2500, 2900, 3400}) {
            DrawWithNewFont(canvas, "Arial", 40 + 2 * size, escapement, text);
            most = std::max(most, FontCacheUsageNow().glyphBytes);
        }
        const FontCacheUsage usage = FontCacheUsageNow();
        ASSERT_LE(usage.glyphBytes, kDefaultGlyphCacheBytes) << "size " << size;
        ASSERT_LE(usage.idleFonts, kMaxIdleFonts) << "size " << size;
    }
    // The budget was reached, so older glyphs had to go: well over 32 MiB were filled.
    EXPECT_GT(most, kDefaultGlyphCacheBytes - kDefaultGlyphCacheBytes / 16);

    // Glyphs filled again after they went draw the same pixels.
    canvas.Fill(RGB(255, 255, 255));
    DrawWithNewFont(canvas, "Arial", 60, 300, text);
    EXPECT_EQ(Pixels(canvas), first);
}

TEST(FontCache, TheLastFontObjectOfAFaceTakesItsFontsAndGlyphs) {
    TestCanvas canvas(300, 300);
    const FontCacheUsage before = FontCacheUsageNow();
    {
        // Liberation Mono: no other font object of this test uses it.
        HeldFont held(canvas, "Courier New");
        for (int emPx = 10; emPx < 40; ++emPx) {
            DrawWithNewFont(canvas, "Courier New", emPx, 450, "Spule");
        }
        const FontCacheUsage meanwhile = FontCacheUsageNow();
        // 29 of its fonts lost their font object; the engine keeps 16 fonts without one.
        EXPECT_EQ(meanwhile.idleFonts, kMaxIdleFonts);
        EXPECT_EQ(meanwhile.fonts - meanwhile.idleFonts, before.fonts - before.idleFonts + 1);
        EXPECT_GT(meanwhile.glyphs, before.glyphs);
    }
    const FontCacheUsage after = FontCacheUsageNow();
    EXPECT_EQ(after.fonts, before.fonts);
    EXPECT_EQ(after.glyphs, before.glyphs);
    EXPECT_EQ(after.glyphBytes, before.glyphBytes);
}

// Face names as a document may give them, each new: the lookups remembered stay bounded, and
// the fonts of them too (each falls back to the one sans file, deleted after its text).
TEST(FontCache, EverNewFaceNamesStayBounded) {
    TestCanvas canvas(64, 32);
    const FontCacheUsage before = FontCacheUsageNow();
    for (int i = 0; i < 3 * static_cast<int>(kMaxFaceAnswers); ++i) {
        const std::string face = "No Such Face " + std::to_string(i);
        DrawWithNewFont(canvas, face.c_str(), 12, 0, "x");
        const FontCacheUsage usage = FontCacheUsageNow();
        ASSERT_LE(usage.faceAnswers, kMaxFaceAnswers) << i;
        ASSERT_LE(usage.fonts, before.fonts + kMaxIdleFonts + 1) << i;
    }
}

TEST(FontCache, ASmallBudgetKeepsDrawingRight) {
    TestCanvas canvas(200, 80);
    HeldFont held(canvas, "Arial");
    DrawWithNewFont(canvas, "Arial", 30, 100, "Mikroschritt");
    const std::vector<COLORREF> cached = Pixels(canvas);
    // One glyph kept at a time: every glyph is filled anew, and the pixels do not change.
    SetGlyphCacheBudget(1);
    canvas.Fill(RGB(255, 255, 255));
    DrawWithNewFont(canvas, "Arial", 30, 100, "Mikroschritt");
    EXPECT_EQ(FontCacheUsageNow().glyphs, 1U);
    SetGlyphCacheBudget(kDefaultGlyphCacheBytes);
    EXPECT_EQ(Pixels(canvas), cached);
}
