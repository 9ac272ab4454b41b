// FreeType state behind a LoadedFont; included only by the text code of this folder.
//
// A FontFace borrows the FT_Face of its font file (shared by every size of that file and
// owned by the font engine) and owns the FT_Size that holds its pixel size. Glyph lookups
// are cached per code point: index and whole-pixel advance; and the outline of each glyph
// as loaded at that size (hinted when the face is), kept in arrays of our own so that
// drawing a text again does not load and hint its glyphs again. The filled coverage of each
// glyph goes to the engine's glyph cache, per turn and sub-pixel offset, so that a text drawn
// again is copied, not filled; a freed size takes its glyphs out of the cache. The engine
// frees a font's size when the last font object of its face is deleted, and everything at
// exit, sizes first, then faces, then the library.
#pragma once

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

// Owning handles of FreeType objects.
struct FreeTypeRelease {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    void operator()(FT_Face face) const { FT_Done_Face(face); }
    void operator()(FT_Size size) const { FT_Done_Size(size); }
};
using FreeTypeLibrary = std::unique_ptr<FT_LibraryRec_, FreeTypeRelease>;
using FreeTypeFace = std::unique_ptr<FT_FaceRec_, FreeTypeRelease>;
using FreeTypeSize = std::unique_ptr<FT_SizeRec_, FreeTypeRelease>;

struct GlyphInfo {
    FT_UInt index = 0;
    int advancePx = 0;
};

// A glyph's outline as FT_Load_Glyph gave it, before any transform.
struct GlyphOutline {
    bool loaded = false; // false: the glyph has no outline (nothing to draw)
    std::vector<FT_Vector> points;
    std::vector<std::remove_pointer_t<decltype(FT_Outline::tags)>> tags;
    std::vector<std::remove_pointer_t<decltype(FT_Outline::contours)>> contours;
    int flags = 0;
};

struct FontFace {
    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace() {
        if (cache != nullptr) {
            cache->Forget(this);
        }
    }

    FT_Face face = nullptr; // borrowed: the engine keeps one per font file
    FreeTypeSize size;
    int pixelsX = 0; // horizontal pixels per em (differs from the em height for a width)
    int pixelsY = 0; // vertical pixels per em
    bool hinted = true;
    int emboldenPx = 0;   // synthetic bold: extra stroke width and advance, 0 when the face is bold
    bool oblique = false; // synthetic italic: shear the outlines
    int underlineOffsetPx = 0; // top of the underline, below the baseline
    int underlineThicknessPx = 0;
    int strikeOutOffsetPx = 0; // top of the strike-out stroke, above the baseline
    int strikeOutThicknessPx = 0;
    bool underline = false;
    bool strikeOut = false;
    std::unordered_map<char32_t, GlyphInfo> glyphs;
    std::unordered_map<FT_UInt, GlyphOutline> outlines;
    // The engine's, keyed by this face, the glyph index, turn and sub-pixel offset
    // (FontRaster.cpp packs the key); null draws every glyph straight.
    GlyphCache* cache = nullptr;

    // Makes this size the face's current one; every glyph load goes through here first.
    void Activate() const { FT_Activate_Size(size.get()); }
    const GlyphInfo& Glyph(char32_t codePoint);
    // The glyph's outline at this size, loaded on first use (the size must be active).
    const GlyphOutline& Outline(FT_UInt glyphIndex);
    // Text in ever new characters could fill the lookups without bound; they are emptied
    // when they pass a limit, only between strings (references into them stay valid while a
    // string is measured or drawn).
    void TrimLookups();
};

// The FreeType library of the font engine (null if FreeType failed to start).
FT_Library TextLibrary();

// The engine fills a LoadedFont's private members through this.
struct FontEngineAccess {
    static FontMetrics& Metrics(LoadedFont& font) { return font.metrics; }
    static std::string& FamilyName(LoadedFont& font) { return font.familyName; }
    static std::string& FilePath(LoadedFont& font) { return font.filePath; }
    static std::unique_ptr<FontFace>& Face(LoadedFont& font) { return font.face; }
    static FontFace* Face(const LoadedFont& font) { return font.face.get(); }
};
