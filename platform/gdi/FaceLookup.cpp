/*
 * Asks fontconfig for the font file that best fits a family and style, and remembers the answers.
 * The configuration is loaded once by the constructor, used for each request not yet answered and
 * destroyed with the object. Resolve looks in the remembered answers first, then builds a pattern,
 * matches it and copies out what the match says.
 */
#include "platform/gdi/FaceLookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternHolder = std::unique_ptr<FcPattern, PatternDeleter>;

// Returns a copy, because the string belongs to the pattern and goes when the pattern is
// destroyed.
std::string PatternString(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

int PatternInteger(FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    if (FcPatternGetInteger(pattern, object, 0, &value) != FcResultMatch) {
        return fallback;
    }
    return value;
}

} // namespace

struct FaceLookup::Config {
    FcConfig* handle = nullptr;
};

FaceLookup::FaceLookup() : config(std::make_unique<Config>()) {
    // May give null, in which case Resolve answers nothing for every family.
    config->handle = FcInitLoadConfigAndFonts();
}

FaceLookup::~FaceLookup() {
    if (config->handle != nullptr) {
        FcConfigDestroy(config->handle);
    }
}

std::optional<ResolvedFace> FaceLookup::Resolve(const std::string& family, bool bold, bool italic) {
    auto key = std::make_tuple(family, bold, italic);
    auto known = answers.find(key);
    if (known != answers.end()) {
        return known->second;
    }
    std::optional<ResolvedFace> answer;
    PatternHolder request(FcPatternCreate());
    if (config->handle != nullptr && request != nullptr) {
        FcPatternAddString(request.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(request.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
        // Both substitutions have to come before FcFontMatch, which expects a pattern already
        // completed by the configuration's rules and the defaults.
        FcConfigSubstitute(config->handle, request.get(), FcMatchPattern);
        FcDefaultSubstitute(request.get());
        FcResult result = FcResultNoMatch;
        PatternHolder match(FcFontMatch(config->handle, request.get(), &result));
        if (match != nullptr) {
            ResolvedFace face;
            face.path = PatternString(match.get(), FC_FILE);
            face.index = PatternInteger(match.get(), FC_INDEX, 0);
            face.family = PatternString(match.get(), FC_FAMILY);
            // The style is read from the match, not the request: asking for bold may find only a
            // regular file, and face.bold is then false.
            face.bold =
                PatternInteger(match.get(), FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_DEMIBOLD;
            face.italic = PatternInteger(match.get(), FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
            if (!face.path.empty()) {
                answer = std::move(face);
            }
        }
    }
    // Cleared before the new answer is stored, so that one survives. Empty answers are stored too,
    // which spares repeating a failed search.
    if (answers.size() >= kMaxFaceAnswers) {
        answers.clear();
    }
    answers.emplace(std::move(key), answer);
    return answer;
}
