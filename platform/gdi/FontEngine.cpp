// Font lookup and loading: face names through fontconfig, files and sizes through FreeType.
#include "platform/gdi/FontEngine.h"

#include "platform/gdi/FaceLookup.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/OutputFile.h"
#include "platform/gdi/SafeEcho.h"
#include "platform/gdi/Texts.h"
#include "platform/gdi/Utf8.h"

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace {

// Larger requests are drawn at this em height; a view zoomed that far shows single strokes.
constexpr int kMaxEmPx = 16384;
// Hinting sharpens small text only; above this size it costs time and changes nothing visible.
constexpr int kMaxHintedEmPx = 256;
// Per font: the code points and outlines kept before the lookups are emptied (a text of the
// display uses a few dozen).
constexpr std::size_t kMaxGlyphLookups = 4096;
// Em height for a request of height 0: 12 points at 96 dots per inch.
constexpr int kDefaultEmPx = 16;

// The classic weights for the average character width: lower-case letters and the space by
// their frequency in English text, per thousand.
constexpr std::pair<char, int> kAverageWidthWeights[] = {
    {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14},
    {'h', 42}, {'i', 63}, {'j', 3},  {'k', 6},  {'l', 35},  {'m', 20}, {'n', 56},
    {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49}, {'s', 56},  {'t', 71}, {'u', 31},
    {'v', 10}, {'w', 18}, {'x', 3},  {'y', 18}, {'z', 2},   {' ', 166}};

// Identity of a loaded font. The weight is reduced to a flag, so requests of 400 and 500 share one
// font, while a height of 16 and one of -16 stay apart. Whatever changes the result of Fill must
// be part of Tie, or two different requests would be given the same font.
struct FontKey {
    std::string face; // lower case
    int height;
    int width;
    bool bold;
    bool italic;
    bool underline;
    bool strikeOut;
    auto Tie() const { return std::tie(face, height, width, bold, italic, underline, strikeOut); }
    bool operator<(const FontKey& other) const { return Tie() < other.Tie(); }
};

// The vertical extent of the text cell in font units, above and below the baseline.
struct CellUnits {
    double above;
    double below;
};

// Takes the first usable source: the OS/2 Windows extents, then the face's ascender and descender,
// then its bounding box. FreeType marks a missing OS/2 table with version 0xFFFF. Both figures
// count away from the baseline, so the negative descender changes sign: 1854 and -434 give 1854
// and 434.
CellUnits ReadCellUnits(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        return {static_cast<double>(os2->usWinAscent), static_cast<double>(os2->usWinDescent)};
    }
    if (face->ascender - face->descender > 0) {
        return {static_cast<double>(face->ascender), static_cast<double>(-face->descender)};
    }
    return {static_cast<double>(face->bbox.yMax), static_cast<double>(-face->bbox.yMin)};
}

// Average advance in font units of lower-case text, or 0 when the face has none of it.
double AverageWidthUnits(FT_Face face) {
    double sum = 0;
    int weights = 0;
    // A letter the face lacks is left out of both sums, so the mean stays right for those present:
    // with only 'a' at 500 and 'b' at 600 units it is (500 * 64 + 600 * 14) / 78, about 518. When
    // no letter is found, the OS/2 average is used instead.
    for (const auto& [letter, weight] : kAverageWidthWeights) {
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(letter));
        FT_Fixed advance = 0;
        if (index != 0 && FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) == 0) {
            sum += static_cast<double>(advance) * weight;
            weights += weight;
        }
    }
    if (weights > 0) {
        return sum / weights;
    }
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 != nullptr && os2->version != 0xFFFF ? os2->xAvgCharWidth : 0.0;
}

// Rounds up, but not for values that miss an integer only by floating-point noise.
int CeilPixels(double value) {
    // 18.0000000001 gives 18, while 18.01 gives 19.
    return static_cast<int>(std::ceil(value - 1e-9));
}

int RoundPixels(double value) {
    return static_cast<int>(std::lround(value));
}

// A negative height is the em height itself; a positive one is a cell height and is solved for the
// em. With 2048 units per em and a cell of 1854 + 434 units, height 16 gives 16 * 2048 / 2288 =
// 14.3, so 14, whose cell rounds up to 16 again.
int EmHeightFor(int requestHeight, const CellUnits& cell, double unitsPerEm) {
    if (requestHeight == 0) {
        return kDefaultEmPx;
    }
    // Widened before the sign is dropped, because the magnitude of INT_MIN does not fit an int.
    const long long magnitude = std::llabs(static_cast<long long>(requestHeight));
    double em = static_cast<double>(magnitude);
    if (requestHeight > 0) {
        em = em * unitsPerEm / (cell.above + cell.below);
    }
    return static_cast<int>(std::clamp(std::lround(em), 1L, static_cast<long>(kMaxEmPx)));
}

// Set when the engine is gone at exit: holds released after it (by statics that go later)
// have nothing left to release.
bool engineGone = false;

// Load finds a font's slot by its key or has Fill make one, and Hold wraps it in a shared pointer
// whose deleter calls Release. Holds are counted twice, on the slot and on its face file: the
// slot's count decides whether a font is idle, the file's count when all fonts of that file go.
class FontEngine {
public:
    FontEngine() {
        FT_Library started = nullptr;
        // On failure the library stays null; FindFace then finds nothing and every font loaded is
        // an empty one.
        if (FT_Init_FreeType(&started) != 0) {
            std::fprintf(stderr, "text: %s\n",
                         OutputText("FreeType could not be initialised; no text is drawn").c_str());
            return;
        }
        library.reset(started);
    }
    // The body runs before the members are destroyed, so the flag is already set while the maps
    // go, and a hold dropped later skips Release.
    ~FontEngine() { engineGone = true; }
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    FT_Library Library() const { return library.get(); }

    FontHold Load(const FontRequest& request) {
        // The bold threshold must equal the one in Fill, or a key could stand for a font made at
        // the other weight.
        FontKey key{LowerCaseAscii(request.faceName),
                    request.height,
                    request.width,
                    request.weight >= 600,
                    request.italic,
                    request.underline,
                    request.strikeOut};
        auto found = fonts.find(key);
        if (found == fonts.end()) {
            auto slot = std::make_unique<FontSlot>();
            // The slot is stored even when Fill gives null, so an empty font is remembered like a
            // loaded one and the search is not repeated while its slot lives. The file must be set
            // before Hold, which counts on it too.
            slot->file = Fill(slot->font, request);
            found = fonts.emplace(std::move(key), std::move(slot)).first;
        }
        return Hold(*found->second);
    }

    FontCacheUsage Usage() const {
        FontCacheUsage usage;
        usage.glyphBytes = glyphCache.Bytes();
        usage.glyphs = glyphCache.Count();
        usage.faceAnswers = lookup.AnswerCount();
        for (const auto& [key, slot] : fonts) {
            ++usage.fonts;
            usage.idleFonts += slot->holds == 0 ? 1 : 0;
        }
        return usage;
    }

    void SetGlyphBudget(std::size_t bytes) { glyphCache.SetBudget(bytes); }

private:
    struct FaceFile {
        FreeTypeFace face; // null: the file failed
        int holds = 0;     // holds on fonts of this file
    };
    struct FontSlot {
        LoadedFont font;
        FaceFile* file = nullptr; // null for an empty font
        int holds = 0;
        std::uint64_t lastUse = 0;
    };

    // Destroyed bottom up: the fonts' sizes (taking their glyphs out of the cache), the glyph
    // cache, then the font files' faces, then the library.
    FreeTypeLibrary library;
    FaceLookup lookup;
    // Keyed by path and face index within the file. Entries are never erased, and map nodes do not
    // move, so the FaceFile pointers in the slots stay valid as long as the engine.
    std::map<std::pair<std::string, int>, FaceFile> faceFiles;
    GlyphCache glyphCache{kDefaultGlyphCacheBytes};
    std::map<FontKey, std::unique_ptr<FontSlot>> fonts;
    // Counts releases instead of reading a clock, so no two releases share a value and the order
    // of last use is exact.
    std::uint64_t useClock = 0;
    bool reportedNoFont = false;

    // Each call starts a separate shared pointer and adds one hold; copies of a FontHold share
    // that one. Two LoadFont calls for the same request therefore need both results and their
    // copies gone before the slot is idle. The deleter frees nothing itself, as the slot owns the
    // font.
    FontHold Hold(FontSlot& slot) {
        ++slot.holds;
        if (slot.file != nullptr) {
            ++slot.file->holds;
        }
        FontSlot* held = &slot;
        return FontHold(&slot.font, [this, held](const LoadedFont*) {
            if (!engineGone) {
                Release(*held);
            }
        });
    }

    void Release(FontSlot& slot) {
        --slot.holds;
        slot.lastUse = ++useClock;
        FaceFile* file = slot.file;
        if (file != nullptr && --file->holds == 0) {
            // With no holds left on the file, none of its fonts is in use. This destroys the slot
            // passed in as well, so the lambda captures the file pointer by value and nothing may
            // touch the slot afterwards. The face stays open in faceFiles for a later request.
            std::erase_if(fonts, [file](const auto& entry) { return entry.second->file == file; });
            return;
        }
        DropOldestIdle();
    }

    // Each pass counts the idle fonts and finds the one released longest ago, then erases it if
    // there are too many. With 17 idle fonts the first pass removes one and the second returns;
    // held fonts are neither counted nor removed.
    void DropOldestIdle() {
        for (;;) {
            int idle = 0;
            auto oldest = fonts.end();
            for (auto entry = fonts.begin(); entry != fonts.end(); ++entry) {
                if (entry->second->holds != 0) {
                    continue;
                }
                ++idle;
                if (oldest == fonts.end() || entry->second->lastUse < oldest->second->lastUse) {
                    oldest = entry;
                }
            }
            if (idle <= kMaxIdleFonts) {
                return;
            }
            fonts.erase(oldest);
        }
    }

    FaceFile* OpenFaceFile(const std::string& path, int index) {
        auto found = faceFiles.find({path, index});
        if (found != faceFiles.end()) {
            // A file that failed before is answered from its null entry, without a second attempt
            // or message.
            return found->second.face != nullptr ? &found->second : nullptr;
        }
        FT_Face opened = nullptr;
        FreeTypeFace face;
        if (FT_New_Face(library.get(), path.c_str(), index, &opened) != 0) {
            std::fprintf(stderr, "text: %s\n",
                         OutputText("cannot open font file %s", {QuotedPath(path)}).c_str());
        } else {
            face.reset(opened);
            // Glyphs are drawn from outlines, so bitmap-only faces are refused, and a zero em size
            // would become a divisor in every scaling below.
            if (!FT_IS_SCALABLE(opened) || opened->units_per_EM == 0) {
                std::fprintf(
                    stderr, "text: %s\n",
                    OutputText("font file %s has no outlines", {QuotedPath(path)}).c_str());
                face.reset();
            }
        }
        // Noted before the move below, which leaves the local handle null.
        const bool usable = face != nullptr;
        FaceFile& file = faceFiles[std::make_pair(path, index)];
        file.face = std::move(face);
        return usable ? &file : nullptr;
    }

    // The requested face, else the default sans face, else nothing.
    std::pair<FaceFile*, ResolvedFace> FindFace(const FontRequest& request, bool bold) {
        const std::string wanted = MapFaceName(request.faceName);
        for (const std::string& family : {wanted, std::string(kDefaultSansFamily)}) {
            if (library == nullptr) {
                break;
            }
            // A family counts only if its file opens too; otherwise the loop goes on to the
            // default sans face.
            if (auto resolved = lookup.Resolve(family, bold, request.italic)) {
                if (FaceFile* file = OpenFaceFile(resolved->path, resolved->index)) {
                    return {file, *resolved};
                }
            }
        }
        return {nullptr, ResolvedFace{}};
    }

    // Loads the font; gives its face file, or null when it stays empty.
    FaceFile* Fill(LoadedFont& font, const FontRequest& request) {
        const bool bold = request.weight >= 600;
        auto [file, resolved] = FindFace(request, bold);
        if (file == nullptr) {
            if (!reportedNoFont) {
                reportedNoFont = true;
                std::fprintf(stderr, "text: %s\n",
                             OutputText("no font file found for %s nor for a sans face; text is "
                                        "neither measured nor drawn (install fonts-liberation)",
                                        {QuotedPath(request.faceName)})
                                 .c_str());
            }
            return nullptr;
        }
        FT_Face face = file->face.get();
        auto state = std::make_unique<FontFace>();
        state->face = face;
        state->cache = &glyphCache;
        FT_Size size = nullptr;
        // Sizes share one FT_Face, so each font needs its own FT_Size. The state reaches the font
        // only at the end of this method, so an early return leaves the font empty.
        if (FT_New_Size(face, &size) != 0) {
            return nullptr;
        }
        state->size.reset(size);
        const double unitsPerEm = face->units_per_EM;
        const CellUnits cell = ReadCellUnits(face);
        const int emPx = EmHeightFor(request.height, cell, unitsPerEm);
        const double averageUnits = AverageWidthUnits(face);
        int widthPx = emPx;
        // The width stretches the horizontal scale only. At em 16 with an average of 1024 of 2048
        // units the natural width is 8 pixels, so a request of 12 gives 16 * 12 / 8 = 24
        // horizontal pixels per em. The sign of the request is ignored.
        if (request.width != 0 && averageUnits > 0) {
            const double naturalAverage = averageUnits * emPx / unitsPerEm;
            const double scaled =
                emPx * std::abs(static_cast<double>(request.width)) / naturalAverage;
            widthPx =
                static_cast<int>(std::clamp(std::lround(scaled), 1L, static_cast<long>(kMaxEmPx)));
        }
        // FT_Set_Pixel_Sizes changes the face's active size; without this call it would resize
        // another font of the same file.
        state->Activate();
        if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(widthPx), static_cast<FT_UInt>(emPx)) !=
            0) {
            return nullptr;
        }
        state->pixelsX = widthPx;
        state->pixelsY = emPx;
        state->hinted = emPx <= kMaxHintedEmPx;
        // Strokes are thickened only when the face found is not bold itself: 1 pixel at em 16, 2
        // at em 48.
        state->emboldenPx = bold && !resolved.bold ? std::max(1, RoundPixels(emPx / 24.0)) : 0;
        state->oblique = request.italic && !resolved.italic;
        SetDecorations(*state, face, emPx, unitsPerEm, request);

        FontMetrics& metrics = FontEngineAccess::Metrics(font);
        metrics.emHeight = emPx;
        metrics.ascent = CeilPixels(cell.above * emPx / unitsPerEm);
        // Rounded from the sum, with the descent as the remainder, so that ascent and descent add
        // up exactly. For 1854 + 434 of 2048 units at em 16 the ascent is 15 and the cell 18,
        // leaving 3, where rounding the descent up by itself would give 4.
        metrics.cellHeight = CeilPixels((cell.above + cell.below) * emPx / unitsPerEm);
        metrics.descent = metrics.cellHeight - metrics.ascent;
        metrics.internalLeading = std::max(0, metrics.cellHeight - emPx);
        metrics.averageCharWidth =
            RoundPixels(averageUnits * widthPx / unitsPerEm) + state->emboldenPx;
        metrics.maxCharWidth =
            RoundPixels(face->max_advance_width * widthPx / unitsPerEm) + state->emboldenPx;
        FontEngineAccess::FamilyName(font) = resolved.family;
        FontEngineAccess::FilePath(font) = resolved.path;
        FontEngineAccess::Face(font) = std::move(state);
        return file;
    }

    static void SetDecorations(FontFace& state, FT_Face face, int emPx, double unitsPerEm,
                               const FontRequest& request) {
        const double scale = emPx / unitsPerEm;
        state.underline = request.underline;
        state.strikeOut = request.strikeOut;
        // FreeType gives the underline's centre; we keep the row of its top edge.
        const double underlineThickness = std::max(1.0, face->underline_thickness * scale);
        // At least one pixel, so the line does not vanish at small sizes. For position -217 and
        // thickness 150 of 2048 units at em 16, the thickness is 1 and the top edge lies at 1.7 -
        // 0.5, so 1 pixel below the baseline.
        state.underlineThicknessPx = std::max(1, RoundPixels(underlineThickness));
        state.underlineOffsetPx =
            RoundPixels(-face->underline_position * scale - state.underlineThicknessPx / 2.0);
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 != nullptr && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
            state.strikeOutThicknessPx = std::max(1, RoundPixels(os2->yStrikeoutSize * scale));
            state.strikeOutOffsetPx = RoundPixels(os2->yStrikeoutPosition * scale);
        } else {
            // Without usable OS/2 figures the bar is as thick as the underline and sits 0.3 em
            // above the baseline, 5 pixels at em 16.
            state.strikeOutThicknessPx = state.underlineThicknessPx;
            state.strikeOutOffsetPx = RoundPixels(emPx * 0.3);
        }
    }
};

// The engine goes with the other statics at exit.
FontEngine& Engine() {
    // Built on first use. Statics completed earlier are destroyed later and may still own holds,
    // which is why their deleter checks engineGone.
    static FontEngine engine;
    return engine;
}

} // namespace

// Defined here because FontFace is incomplete in the public header, and the unique_ptr needs the
// full type to destroy it.
LoadedFont::LoadedFont() = default;
LoadedFont::~LoadedFont() = default;

const GlyphInfo& FontFace::Glyph(char32_t codePoint) {
    auto found = glyphs.find(codePoint);
    if (found != glyphs.end()) {
        return found->second;
    }
    GlyphInfo info;
    // A character the face lacks gets index 0 and is cached with the advance of the missing-glyph
    // shape. The advance is read in font units, so no size has to be active: 1139 of 2048 units at
    // 16 pixels is 8.9, so 9.
    info.index = FT_Get_Char_Index(face, codePoint);
    FT_Fixed advanceUnits = 0;
    if (FT_Get_Advance(face, info.index, FT_LOAD_NO_SCALE, &advanceUnits) == 0) {
        // Whole pixels per glyph from the design advance: the widths that a metric-compatible
        // face shares with the face it stands in for.
        info.advancePx =
            RoundPixels(static_cast<double>(advanceUnits) * pixelsX / face->units_per_EM) +
            emboldenPx;
    }
    return glyphs.emplace(codePoint, info).first->second;
}

FT_Library TextLibrary() {
    return Engine().Library();
}

FontHold LoadFont(const FontRequest& request) {
    return Engine().Load(request);
}

FontCacheUsage FontCacheUsageNow() {
    return Engine().Usage();
}

void SetGlyphCacheBudget(std::size_t bytes) {
    Engine().SetGlyphBudget(bytes);
}

void FontFace::TrimLookups() {
    // Checked only before a string, so one long string may pass the limit until the next call.
    if (glyphs.size() > kMaxGlyphLookups) {
        glyphs.clear();
    }
    if (outlines.size() > kMaxGlyphLookups) {
        outlines.clear();
    }
}

int MeasureAdvance(const LoadedFont& font, std::string_view utf8) {
    FontFace* face = FontEngineAccess::Face(font);
    if (face == nullptr) {
        return 0;
    }
    face->TrimLookups();
    // Summed in 64 bits and capped at INT_MAX, so a huge text cannot wrap to a negative width.
    long long total = 0;
    for (char32_t codePoint : DecodeUtf8(utf8)) {
        total += face->Glyph(codePoint).advancePx;
    }
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}
