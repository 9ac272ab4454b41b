// Fonts are tested by measures (widths, metrics, where the ink lies), not by glyph pixels,
// which depend on the FreeType build.
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>

namespace {

// Height keeps the GDI sign rule that the metrics tests rely on: negative asks for an em height,
// positive for a cell height. Fields not set here keep the defaults of FontRequest, so a test that
// needs italic, underline or a width sets it on the returned copy.
FontRequest Request(std::string face, int height, int weight = 400) {
    FontRequest request;
    request.faceName = std::move(face);
    request.height = height;
    request.weight = weight;
    return request;
}

// Left and top are inside, right and bottom are one past the last pixel, as the checks in
// Rasterize read them. It reaches 400 pixels around the origin, so texts drawn near it at the
// sizes used here are not cut.
constexpr TextClipRect kWideClip{-400, -400, 400, 400};

// The pixels a string covers, gathered from its spans; also checks the span contract.
struct Ink {
    std::map<std::pair<int, int>, int> coverage;                          // (x, y) -> 1..255
    // The box starts inside out, so the first pixel sets the four edges through min and max. Until
    // then Width and Height have no meaning, which is why tests ask Empty first.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN; // inclusive box
    bool Empty() const { return coverage.empty(); }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// Draws into a map instead of a surface and checks the span contract on the way, so a test that
// calls this only for its side effect still verifies clipping, row order and coverage.
Ink Rasterize(const LoadedFont& font, std::string_view text, int x, int y, int escapement,
              TextClipRect clip = kWideClip) {
    Ink ink;
    int lastRow = INT_MIN;
    RasterizeText(font, text, x, y, escapement, clip,
                  [&](int row, int x0, int count, const std::uint8_t* values) {
                      // Equal rows are allowed, because one row may come in several spans; only a
                      // step back up fails. INT_MIN as the start lets the first row pass.
                      EXPECT_GE(row, lastRow) << "rows arrive from the top";
                      lastRow = row;
                      EXPECT_GT(count, 0);
                      EXPECT_GE(x0, clip.left);
                      // x0 + count is one past the last pixel, so it may equal clip.right, while a
                      // row index must stay below clip.bottom.
                      EXPECT_LE(x0 + count, clip.right);
                      EXPECT_GE(row, clip.top);
                      EXPECT_LT(row, clip.bottom);
                      for (int i = 0; i < count; ++i) {
                          // A span may hold only pixels with ink. The box below therefore measures
                          // the ink itself and not empty margins around the glyphs.
                          EXPECT_NE(values[i], 0);
                          // emplace keeps the first value and returns false when the pixel is
                          // already there, so glyphs that touch the same pixel must reach the
                          // callback as one combined value.
                          const bool fresh =
                              ink.coverage.emplace(std::pair(x0 + i, row), values[i]).second;
                          EXPECT_TRUE(fresh) << "pixel reported twice";
                          ink.left = std::min(ink.left, x0 + i);
                          ink.right = std::max(ink.right, x0 + i);
                          ink.top = std::min(ink.top, row);
                          ink.bottom = std::max(ink.bottom, row);
                      }
                  });
    return ink;
}

// Arial's published advance widths in font units (2048 per em), which Liberation Sans shares.
int ArialAdvancePx(std::u32string_view text, int emPx) {
    // Only the letters that the tests measure are listed; at() below throws for any other
    // character, so a new test text needs its widths added here.
    const std::map<char32_t, int> units = {{U'K', 1366}, {U'r', 682}, {U'\u00E4', 1139},
                                           {U'f', 569},  {U't', 569}, {U'e', 1139},
                                           {U'H', 1479}, {U' ', 569}};
    int total = 0;
    for (char32_t c : text) {
        // Rounding happens per letter, before adding. At 15 pixels "Kräfte" gives 10 + 5 + 8 + 4 +
        // 4 + 8 = 39, whereas the unrounded sum is about 40.02 and would round to 40.
        total += static_cast<int>(std::lround(units.at(c) * emPx / 2048.0));
    }
    return total;
}

// The Liberation and DejaVu families must be installed for this to pass. The upper-case row shows
// that letter case does not matter, and the last row that an installed family is taken under its
// own name.
TEST(FontEngineFaces, WindowsNamesMapToMetricCompatibleFaces) {
    const struct {
        const char* requested;
        const char* family;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"ARIAL", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"MS Shell Dlg", "Liberation Sans"},
        {"MS Shell Dlg 2", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},
        {"DejaVu Serif", "DejaVu Serif"},
    };
    for (const auto& c : cases) {
        const FontHold font = LoadFont(Request(c.requested, -15));
        EXPECT_FALSE(font->IsEmpty()) << c.requested;
        EXPECT_EQ(font->FamilyName(), c.family) << c.requested;
    }
}

// An empty face name stands for the default here, so the test need not know which family that is.
// The width check shows that the fallback has usable glyphs.
TEST(FontEngineFaces, UnknownFaceFallsBackToTheDefaultSansFace) {
    const FontHold unknown = LoadFont(Request("No Such Face 4711", -15));
    const FontHold sans = LoadFont(Request("", -15));
    ASSERT_FALSE(unknown->IsEmpty());
    EXPECT_EQ(unknown->FamilyName(), sans->FamilyName());
    EXPECT_GT(MeasureAdvance(*unknown, "Kräfte"), 0);
}

TEST(FontEngineFaces, BoldAndItalicUseTheStyledFiles) {
    const FontHold bold = LoadFont(Request("Arial", -15, 700));
    FontRequest italicRequest = Request("Arial", -15);
    italicRequest.italic = true;
    const FontHold italic = LoadFont(italicRequest);
    // The style is read from the file path, which proves that a real bold or italic file was
    // chosen and not the regular one under the same family name.
    EXPECT_NE(bold->FilePath().find("Bold"), std::string::npos) << bold->FilePath();
    EXPECT_NE(italic->FilePath().find("Italic"), std::string::npos) << italic->FilePath();
    EXPECT_GT(MeasureAdvance(*bold, "Kräfte"),
              MeasureAdvance(*LoadFont(Request("Arial", -15)), "Kräfte"));
    // 600 is already bold, 500 is not.
    EXPECT_EQ(LoadFont(Request("Arial", -15, 600)).get(), bold.get());
    // Paths are compared here and not pointers: weights 400 and 500 may be separate fonts in the
    // cache, but both must come from the regular file.
    EXPECT_EQ(LoadFont(Request("Arial", -15, 500))->FilePath(),
              LoadFont(Request("Arial", -15))->FilePath());
}

// Pointer equality is the test for a cache hit. The hold in first keeps its font alive throughout,
// so a different address means a different font and not a reused one.
TEST(FontEngineCache, SameRequestSameFont) {
    const FontHold first = LoadFont(Request("Arial", -15));
    EXPECT_EQ(first.get(), LoadFont(Request("Arial", -15)).get());
    // Face names must be matched without regard to case in the lookup, or the same font would be
    // loaded twice.
    EXPECT_EQ(first.get(), LoadFont(Request("arial", -15)).get());
    EXPECT_NE(first.get(), LoadFont(Request("Arial", -16)).get());
    // The sign belongs to the key: -15 is an em of 15 pixels, while 15 is a cell of 15 pixels with
    // an em of only 13.
    EXPECT_NE(first.get(), LoadFont(Request("Arial", 15)).get());
    FontRequest underlined = Request("Arial", -15);
    underlined.underline = true;
    EXPECT_NE(first.get(), LoadFont(underlined).get());
}

TEST(FontEngineMetrics, WidthsAreArialsAdvancesAtThePixelSize) {
    for (int emPx : {8, 11, 15, 16, 20, 33, 64}) {
        const FontHold font = LoadFont(Request("Arial", -emPx));
        EXPECT_EQ(MeasureAdvance(*font, "Kräfte"), ArialAdvancePx(U"Kräfte", emPx)) << emPx;
    }
    // The literal ties the sum down independently of ArialAdvancePx, so an error shared by helper
    // and engine would still show.
    EXPECT_EQ(MeasureAdvance(*LoadFont(Request("Arial", -15)), "Kräfte"), 39);
    EXPECT_EQ(MeasureAdvance(*LoadFont(Request("Arial", -15)), ""), 0);
}

TEST(FontEngineMetrics, NegativeHeightIsEmHeightPositiveIsCellHeight) {
    // Arial's cell spans 1854 units above and 434 below the baseline, rounded out.
    const struct {
        // For em 15 the ascent is 1854 * 15 / 2048 = 13.58, so 14, and the whole cell 2288 * 15 /
        // 2048 = 16.76, so 17, which leaves 3 for the descent. A request of +15 gets em 13,
        // because em 14 would need 15.64 and thus 16 rows.
        int height, em, ascent, descent;
    } cases[] = {
        {-15, 15, 14, 3}, {-16, 16, 15, 3}, {-11, 11, 10, 3}, {15, 13, 12, 3}, {18, 16, 15, 3},
    };
    for (const auto& c : cases) {
        const FontMetrics m = LoadFont(Request("Arial", c.height))->Metrics();
        EXPECT_EQ(m.emHeight, c.em) << c.height;
        EXPECT_EQ(m.ascent, c.ascent) << c.height;
        EXPECT_EQ(m.descent, c.descent) << c.height;
        EXPECT_EQ(m.cellHeight, m.ascent + m.descent) << c.height;
        EXPECT_EQ(m.internalLeading, m.cellHeight - m.emHeight) << c.height;
        // Only a positive height names the cell, so only then must the cell equal the request. For
        // -15 the cell is 17, two rows more than the em, and these two are the internal leading.
        if (c.height > 0) {
            EXPECT_EQ(m.cellHeight, c.height);
        }
    }
    // Height 0 asks for a default size. Its value is left open; it just must not lead to an empty
    // em.
    EXPECT_GT(LoadFont(Request("Arial", 0))->Metrics().emHeight, 0);
}

TEST(FontEngineMetrics, WidthRequestScalesTheAverageCharacterWidth) {
    const FontHold natural = LoadFont(Request("Arial", -20));
    FontRequest wide = Request("Arial", -20);
    // The requested width is an average character width in pixels, so twice the natural one should
    // stretch the text to double length while the height stays as it was.
    wide.width = 2 * natural->Metrics().averageCharWidth;
    const FontHold doubled = LoadFont(wide);
    EXPECT_EQ(doubled->Metrics().averageCharWidth, wide.width);
    EXPECT_EQ(doubled->Metrics().cellHeight, natural->Metrics().cellHeight);
    const double ratio =
        double(MeasureAdvance(*doubled, "Schrittmotor")) / MeasureAdvance(*natural, "Schrittmotor");
    // The ratio is not exactly 2, because advances are rounded to whole pixels at both widths.
    EXPECT_NEAR(ratio, 2.0, 0.15);
}

TEST(FontEngineMetrics, ExtremeHeightsAreCapped) {
    // INT_MIN cannot be negated within int, so taking its absolute value needs care in the engine.
    // At the other end a cell of one pixel must still give an em of at least 1.
    for (int height : {INT_MIN, INT_MAX, -1000000, 1}) {
        const FontHold font = LoadFont(Request("Arial", height));
        EXPECT_GE(font->Metrics().emHeight, 1) << height;
        EXPECT_LE(font->Metrics().emHeight, 16384) << height;
        // A small clip keeps a giant glyph cheap; whatever is drawn stays inside it.
        Rasterize(*font, "W", -5000, -5000, 450, {0, 0, 32, 32});
    }
}

TEST(FontEngineRaster, UnrotatedInkStartsAtTheCellsTopLeft) {
    const FontHold font = LoadFont(Request("Arial", -15));
    const FontMetrics& m = font->Metrics();
    const Ink ink = Rasterize(*font, "H", 20, 30, 0);
    ASSERT_FALSE(ink.Empty());
    // With this font the leading is 2, so ink may begin at row 31; the 1 subtracted leaves room
    // for a partly covered row.
    EXPECT_GE(ink.top, 30 + m.internalLeading - 1) << "no ink above the em box";
    // The ascent is 14, so the baseline runs below row 43 and the letter's last row is 30 + 14 - 1
    // = 43.
    EXPECT_EQ(ink.bottom, 30 + m.ascent - 1) << "H stands on the baseline at y + ascent";
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.left, 22) << "H has a small left side bearing";
    EXPECT_LT(ink.right, 20 + MeasureAdvance(*font, "H"));

    // This word has dots above a letter and a tall f, so it tests the full cell: rows 30 to 46 for
    // a cell height of 17.
    const Ink kraefte = Rasterize(*font, "Kräfte", 20, 30, 0);
    EXPECT_GE(kraefte.top, 30);
    EXPECT_LT(kraefte.bottom, 30 + m.cellHeight);
    EXPECT_LE(kraefte.right, 20 + MeasureAdvance(*font, "Kräfte"));
}

TEST(FontEngineRaster, EscapementTurnsCounterClockwiseAboutTheReferencePoint) {
    const FontHold font = LoadFont(Request("Arial", -15));
    const int advance = MeasureAdvance(*font, "Kräfte");
    const int cell = font->Metrics().cellHeight;
    const int x = 100, y = 100;
    // The expected boxes follow from an advance of 39 and a cell of 17. At 900 the text runs up
    // from the point, covering columns 100 to 116 and rows 61 to 99. The last two rows check that
    // angles wrap at 3600: -900 equals 2700, and 4500 equals 900.
    const struct {
        int escapement;
        int left, top, right, bottom; // the turned cell, inclusive pixels
        bool upright;                 // runs vertically
    } cases[] = {
        {0, x, y, x + advance - 1, y + cell - 1, false},
        {900, x, y - advance, x + cell - 1, y - 1, true},
        {1800, x - advance, y - cell, x - 1, y - 1, false},
        {2700, x - cell, y, x - 1, y + advance - 1, true},
        {-900, x - cell, y, x - 1, y + advance - 1, true},
        {3600 + 900, x, y - advance, x + cell - 1, y - 1, true},
    };
    for (const auto& c : cases) {
        const Ink ink = Rasterize(*font, "Kräfte", x, y, c.escapement);
        ASSERT_FALSE(ink.Empty()) << c.escapement;
        EXPECT_GE(ink.left, c.left) << c.escapement;
        EXPECT_GE(ink.top, c.top) << c.escapement;
        EXPECT_LE(ink.right, c.right) << c.escapement;
        EXPECT_LE(ink.bottom, c.bottom) << c.escapement;
        EXPECT_EQ(ink.Height() > ink.Width(), c.upright) << c.escapement;
        // Staying inside the box would also hold for a text cut short, so the longer side must
        // reach nearly the full advance. The 4 pixels allow for the blank margins at both ends.
        EXPECT_GT(std::max(ink.Width(), ink.Height()), advance - 4) << c.escapement;
    }
    // At 900 the first letter sits at the bottom: K's ink is lower than the ink of "te".
    const Ink k = Rasterize(*font, "K", x, y, 900);
    const Ink all = Rasterize(*font, "Kräfte", x, y, 900);
    EXPECT_EQ(k.bottom, all.bottom);
    // The first letter takes only 10 of the 39 pixels of advance, so its top must lie well below
    // the middle of the upright text.
    EXPECT_GT(k.top, all.top + advance / 2);
}

TEST(FontEngineRaster, OddAnglesStayInsideTheTurnedCell) {
    const FontHold font = LoadFont(Request("Arial", -20));
    for (int escapement : {150, 450, 1350, 2250, 3150}) {
        const auto corners = TextCellCorners(*font, "Schritt", 0, 0, escapement);
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const TextPoint& p : corners) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const Ink ink = Rasterize(*font, "Schritt", 0, 0, escapement);
        ASSERT_FALSE(ink.Empty()) << escapement;
        // The ink's middle is the middle of the cell turned counter-clockwise on screen: the
        // baseline runs along (cos, -sin), the cell's height along (sin, cos).
        const double radians = escapement * std::acos(-1.0) / 1800;
        // Half the width and half the height lead from the reference point to the middle of the
        // cell. For a quarter turn the formula below gives (h, -w), a point above and to the
        // right.
        const double w = MeasureAdvance(*font, "Schritt") / 2.0;
        const double h = font->Metrics().cellHeight / 2.0;
        // The ink box is inclusive, so its middle needs the 1 added: pixels 4 to 5 span 4.0 to
        // 6.0, with the middle at 5.0. The tolerance of 3 is there because letters do not fill
        // their cell evenly.
        EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, w * std::cos(radians) + h * std::sin(radians),
                    3)
            << escapement;
        EXPECT_NEAR((ink.top + ink.bottom + 1) / 2.0,
                    -w * std::sin(radians) + h * std::cos(radians), 3)
            << escapement;
        // The corners are fractions while ink comes in whole pixels, so the box is rounded outward
        // and given one more pixel for soft edges.
        EXPECT_GE(ink.left, std::floor(minX) - 1) << escapement;
        EXPECT_LE(ink.right, std::ceil(maxX) + 1) << escapement;
        EXPECT_GE(ink.top, std::floor(minY) - 1) << escapement;
        EXPECT_LE(ink.bottom, std::ceil(maxY) + 1) << escapement;
    }
}

TEST(FontEngineRaster, CellCornersFollowTheBaselineAndTheCellHeight) {
    const FontHold font = LoadFont(Request("Arial", -15));
    const double w = MeasureAdvance(*font, "Kräfte");
    const double h = font->Metrics().cellHeight;
    const auto flat = TextCellCorners(*font, "Kräfte", 10, 20, 0);
    const auto up = TextCellCorners(*font, "Kräfte", 10, 20, 900);
    // The order is part of the contract: reference point, end of the text along its top, then the
    // two lower corners back to the start. Turned by 900 the same order gives (10, 20), (10, -19),
    // (27, -19), (27, 20).
    const TextPoint flatExpected[] = {{10, 20}, {10 + w, 20}, {10 + w, 20 + h}, {10, 20 + h}};
    const TextPoint upExpected[] = {{10, 20}, {10, 20 - w}, {10 + h, 20 - w}, {10 + h, 20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(flat[i].x, flatExpected[i].x) << i;
        EXPECT_DOUBLE_EQ(flat[i].y, flatExpected[i].y) << i;
        EXPECT_DOUBLE_EQ(up[i].x, upExpected[i].x) << i;
        EXPECT_DOUBLE_EQ(up[i].y, upExpected[i].y) << i;
    }
}

TEST(FontEngineRaster, ClippingCutsWithoutChangingWhatRemains) {
    const FontHold font = LoadFont(Request("Arial", -15));
    for (int escapement : {0, 300}) {
        const Ink whole = Rasterize(*font, "Mikroschritte", 5, 5, escapement);
        // The region cuts through the text on several sides, so letters are split in the middle
        // and not just dropped whole.
        const TextClipRect half{30, 0, 60, 12};
        const Ink part = Rasterize(*font, "Mikroschritte", 5, 5, escapement, half);
        std::map<std::pair<int, int>, int> expected;
        // The expected ink is the whole drawing filtered by the clip. Coverage values are compared
        // too, so a cut glyph must keep the same soft edges as an uncut one.
        for (const auto& [pixel, value] : whole.coverage) {
            if (pixel.first >= half.left && pixel.first < half.right && pixel.second >= half.top &&
                pixel.second < half.bottom) {
                expected.emplace(pixel, value);
            }
        }
        // Guards the comparison: two empty maps would be equal and prove nothing.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(part.coverage, expected) << escapement;
    }
    EXPECT_TRUE(Rasterize(*font, "Kräfte", 5, 5, 0, {50, 50, 50, 80}).Empty()) << "empty clip";
    EXPECT_TRUE(Rasterize(*font, "Kräfte", 1000, 1000, 0, {0, 0, 100, 100}).Empty());
    // Adding any text extent to such a position can leave the int range; the text must count as
    // outside and not wrap into the clip.
    EXPECT_TRUE(Rasterize(*font, "Kräfte", INT_MIN, INT_MAX, 900, {0, 0, 100, 100}).Empty());
}

TEST(FontEngineRaster, UnderlineAndStrikeOutSpanTheText) {
    FontRequest plainRequest = Request("Arial", -15);
    FontRequest underlineRequest = plainRequest;
    underlineRequest.underline = true;
    FontRequest strikeRequest = plainRequest;
    strikeRequest.strikeOut = true;
    const FontHold plain = LoadFont(plainRequest);
    const int ascent = plain->Metrics().ascent;
    // The text has a gap between its letters on purpose: only a drawn line can fill a row across
    // it. The advance is 11 + 4 + 11 = 26, so a full row needs at least 25 pixels.
    const int advance = MeasureAdvance(*plain, "H H");
    const auto rowCount = [](const Ink& ink, int row) {
        return std::count_if(ink.coverage.begin(), ink.coverage.end(),
                             [row](const auto& entry) { return entry.first.second == row; });
    };
    // The font returned by LoadFont is a temporary that lives to the end of this statement, which
    // is long enough for the drawing.
    const Ink underlined = Rasterize(*LoadFont(underlineRequest), "H H", 0, 0, 0);
    EXPECT_GE(underlined.bottom, ascent) << "the underline lies below the baseline";
    EXPECT_GE(rowCount(underlined, underlined.bottom), advance - 1);
    const Ink struck = Rasterize(*LoadFont(strikeRequest), "H H", 0, 0, 0);
    const Ink bare = Rasterize(*plain, "H H", 0, 0, 0);
    int fullRows = 0;
    // The row of the stroke is not fixed here; one row filled across the gap is enough. The equal
    // bottom edges afterwards show that the stroke adds nothing below the letters.
    for (int row = struck.top; row <= struck.bottom; ++row) {
        fullRows += rowCount(struck, row) >= advance - 1 ? 1 : 0;
    }
    EXPECT_GE(fullRows, 1) << "the stroke crosses the gap between the letters";
    EXPECT_EQ(struck.bottom, bare.bottom);
}

TEST(FontEngineText, InvalidUtf8IsReplacedNotTrusted) {
    // Literals are split after a hex escape where a hex digit follows, as the compiler would take
    // the f into the escape. The last case gives its length, since a plain literal would end at
    // the zero byte.
    const struct {
        std::string bytes;
        std::u32string decoded;
    } cases[] = {
        {"Kr\xC3\xA4"
         "fte",
         U"Kräfte"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xFF", U"\uFFFD"},
        {"K\xC3", U"K\uFFFD"},                             // truncated at the end
        {"\xC3K", U"\uFFFDK"},                             // missing continuation
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // overlong slash
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},           // overlong, three bytes
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\xE2\x82", U"\uFFFD"},                           // one maximal invalid subsequence
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    const FontHold font = LoadFont(Request("Arial", -15));
    // These three bytes are U+FFFD itself, so its width can be compared with that of text that
    // decodes to it.
    const int replacement = MeasureAdvance(*font, "\xEF\xBF\xBD");
    for (const auto& c : cases) {
        const std::vector<char32_t> decoded = DecodeUtf8(c.bytes);
        EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.decoded) << c.bytes;
        // Nothing is compared here; the call has to get through each input while the span checks
        // in Rasterize hold.
        Rasterize(*font, c.bytes, 10, 10, 0);
    }
    EXPECT_EQ(MeasureAdvance(*font, "\xC0\xAF"), 2 * replacement);
}

} // namespace
