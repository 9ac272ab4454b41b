// The design figures of a loaded font's file, for outputs that embed the file (the PDF writer).
#include "platform/gdi/FontEngine.h"

#include "platform/gdi/FontFace.h"
#include "platform/gdi/Utf8.h"

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cctype>

// Reads design figures and per-character glyphs in font units straight from the shared FreeType
// face, leaving its pixel sizes and the cached pixel advances alone. Both functions reach that
// face through FontEngineAccess. For an empty font the first returns false without changing facts,
// and the second returns an empty list.
bool GetFontFileFacts(const LoadedFont& font, FontFileFacts& facts) {
    const FontFace* state = FontEngineAccess::Face(font);
    if (state == nullptr || state->face == nullptr) {
        return false;
    }
    const FT_Face face = state->face;
    facts = FontFileFacts{};
    if (const char* name = FT_Get_Postscript_Name(face)) {
        for (const char* c = name; *c != '\0'; ++c) {
            // The cast matters: isalnum is undefined for negative char values. Hyphens are kept as
            // well.
            if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-') {
                facts.postScriptName += *c;
            }
        }
    }
    if (facts.postScriptName.empty()) {
        facts.postScriptName = "Font";
    }
    facts.unitsPerEm = face->units_per_EM;
    facts.bboxLeft = static_cast<int>(face->bbox.xMin);
    facts.bboxBottom = static_cast<int>(face->bbox.yMin);
    facts.bboxRight = static_cast<int>(face->bbox.xMax);
    facts.bboxTop = static_cast<int>(face->bbox.yMax);
    facts.ascender = face->ascender;
    facts.descender = face->descender;
    // The ascender serves as cap height unless the OS/2 table has one, a field it carries only
    // from version 2 on.
    facts.capHeight = face->ascender;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version >= 2 && os2->version != 0xFFFF && os2->sCapHeight > 0) {
        facts.capHeight = os2->sCapHeight;
    }
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    if (post != nullptr) {
        // The angle is 16.16 fixed point: -786432 becomes -12 degrees.
        facts.italicAngleDeg = post->italicAngle / 65536.0;
        facts.fixedPitch = post->isFixedPitch != 0;
    }
    return true;
}

std::vector<FontGlyph> FontGlyphsOf(const LoadedFont& font, std::string_view utf8) {
    std::vector<FontGlyph> glyphs;
    const FontFace* state = FontEngineAccess::Face(font);
    if (state == nullptr || state->face == nullptr) {
        return glyphs;
    }
    // One entry per code point in text order, repeats included; a failed advance lookup leaves 0.
    for (const char32_t codePoint : DecodeUtf8(utf8)) {
        FontGlyph glyph;
        glyph.codePoint = codePoint;
        glyph.index = FT_Get_Char_Index(state->face, codePoint);
        FT_Fixed advance = 0;
        if (FT_Get_Advance(state->face, glyph.index, FT_LOAD_NO_SCALE, &advance) == 0) {
            glyph.advanceUnits = static_cast<int>(advance);
        }
        glyphs.push_back(glyph);
    }
    return glyphs;
}
