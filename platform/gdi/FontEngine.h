// Text for the raster device context: finding faces, measuring strings, rasterizing glyphs.
//
// A FontRequest carries the fields of a logical font that change the glyphs. LoadFont resolves
// it (face lookup through fontconfig, glyphs through FreeType) and returns a hold on the font,
// which stays loaded while any hold on it lives; font objects keep theirs until they are
// deleted. A few fonts without holds are kept for their next use, at most kMaxIdleFonts, and
// all of a face file go when the last hold on a font of that file goes. Filled glyphs are kept
// in one cache for all fonts, bounded by a byte budget (kDefaultGlyphCacheBytes).
// Face names that Windows programs use map to metric-compatible free faces: "Arial" and
// "Helvetica" to Liberation Sans, "Times New Roman" to Liberation Serif, "Courier New" to
// Liberation Mono, "MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif" and "Tahoma" to
// Liberation Sans (its widths are close to the dialog faces', so dialog layouts keep their
// proportions); any other name gets fontconfig's best match, a sans face when the name is
// unknown.
//
// The cell spans the face's Windows ascent and descent, scaled to the em height and rounded
// up; a positive height picks the em height whose cell comes nearest to it.
//
// Units are device pixels, y grows downwards. A string's unrotated cell spans from its
// reference point (x, y), the cell's top-left corner, to (x + advance, y + cellHeight); the
// baseline is at y + ascent. Escapement turns the whole string (glyphs included, as with an
// orientation equal to the escapement) counter-clockwise on screen about (x, y), in tenths of
// a degree: at 900 the text runs upwards. Strings are UTF-8; invalid bytes draw and measure as
// U+FFFD. Glyph advances are whole pixels and nothing is kerned, as in a classic TextOut.
//
// Not thread-safe: fonts are loaded, measured and drawn on the one user-interface thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FontRequest {
    std::string faceName; // UTF-8; empty selects the default sans face
    int height = 0;       // < 0: em height in pixels; > 0: cell height in pixels; 0: default
    int width = 0;        // average character width in pixels; 0: the face's natural width
    int weight = 400;     // 400 normal, 700 bold; 600 and more draw bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// Pixel metrics of a loaded font, in the sense of a text metric record.
struct FontMetrics {
    int emHeight = 0;         // pixels per em the glyphs are rendered at
    int ascent = 0;           // cell top to baseline
    int descent = 0;          // baseline to cell bottom
    int cellHeight = 0;       // ascent + descent
    int internalLeading = 0;  // cellHeight - emHeight (room for accents)
    int averageCharWidth = 0; // mean width of lower-case text
    int maxCharWidth = 0;     // widest advance the face declares
};

struct FontFace; // FreeType state; known only to the text code

class LoadedFont {
public:
    LoadedFont();
    ~LoadedFont();
    LoadedFont(const LoadedFont&) = delete;
    LoadedFont& operator=(const LoadedFont&) = delete;

    const FontMetrics& Metrics() const { return metrics; }
    // An empty font (no font file could be found) measures 0 and draws nothing.
    bool IsEmpty() const { return face == nullptr; }
    // The family actually used, e.g. "Liberation Sans" for a request of "Arial".
    const std::string& FamilyName() const { return familyName; }
    const std::string& FilePath() const { return filePath; }

private:
    friend struct FontEngineAccess;
    FontMetrics metrics;
    std::string familyName;
    std::string filePath;
    std::unique_ptr<FontFace> face;
};

using FontHold = std::shared_ptr<const LoadedFont>;

// The same request (face name compared without case) returns the same object while it is
// loaded. Never null.
FontHold LoadFont(const FontRequest& request);

inline constexpr int kMaxIdleFonts = 16;
// Face names whose lookup is remembered; any more, and the answers are asked again.
inline constexpr std::size_t kMaxFaceAnswers = 512;
inline constexpr std::size_t kDefaultGlyphCacheBytes = std::size_t{32} << 20;

// What the font engine keeps, for tests and benchmarks.
struct FontCacheUsage {
    std::size_t glyphBytes = 0;  // the glyph cache's count: coverage and bookkeeping
    std::size_t glyphs = 0;      // glyphs in the cache
    int fonts = 0;               // loaded fonts (face and size), held or idle
    int idleFonts = 0;           // loaded fonts without a hold
    std::size_t faceAnswers = 0; // face names whose lookup is remembered
};
FontCacheUsage FontCacheUsageNow();
// Replaces the glyph cache's budget (at least one glyph is always kept); for tests.
void SetGlyphCacheBudget(std::size_t bytes);

// Width in pixels of the unrotated string: the sum of its glyphs' whole-pixel advances.
int MeasureAdvance(const LoadedFont& font, std::string_view utf8);

struct TextPoint {
    double x = 0;
    double y = 0;
};

// The text cell of the string placed at (x, y) and turned by the escapement, corners in the
// order top-left (the reference point), top-right, bottom-right, bottom-left. An OPAQUE
// background fills this quadrilateral.
std::array<TextPoint, 4> TextCellCorners(const LoadedFont& font, std::string_view utf8, int x,
                                         int y, int escapementTenthsDeg);

// What a vector output that embeds the font file needs of it: the face's design figures, in
// font units (y up), and each character's glyph with its design advance. Outputs that keep
// text as text place glyphs by these advances, not by the whole pixels of the raster.
struct FontFileFacts {
    std::string postScriptName; // letters and digits only, as a PDF font name may be
    int unitsPerEm = 0;
    int bboxLeft = 0, bboxBottom = 0, bboxRight = 0, bboxTop = 0;
    int ascender = 0;  // above the baseline
    int descender = 0; // below it, negative
    int capHeight = 0;
    double italicAngleDeg = 0;
    bool fixedPitch = false;
};
struct FontGlyph {
    char32_t codePoint = 0;
    unsigned index = 0; // 0: the face has no glyph for it
    int advanceUnits = 0;
};
// False for an empty font.
bool GetFontFileFacts(const LoadedFont& font, FontFileFacts& facts);
std::vector<FontGlyph> FontGlyphsOf(const LoadedFont& font, std::string_view utf8);

// Half-open pixel rectangle that limits rasterization (a surface's bounds or a clip box).
struct TextClipRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One run of covered pixels on row y: count pixels from x0, coverage 0..255 per pixel.
// Runs arrive row by row from the top, each pixel at most once; coverage never is 0.
using SpanSink = std::function<void(int y, int x0, int count, const std::uint8_t* coverage)>;

// Rasterizes the string (with underline and strike-out when the font has them) placed at
// (x, y) and turned by the escapement. Only pixels inside clip are reported.
void RasterizeText(const LoadedFont& font, std::string_view utf8, int x, int y,
                   int escapementTenthsDeg, const TextClipRect& clip, const SpanSink& sink);
