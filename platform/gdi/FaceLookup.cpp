#include "platform/gdi/FaceLookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternHolder = std::unique_ptr<FcPattern, PatternDeleter>;

struct FaceAlias {
    std::string_view windowsName; // lower case
    std::string_view family;
};

// Liberation shares the advance widths of the faces it replaces. The dialog faces go to
// Liberation Sans too: its widths are close to theirs, so layouts measured in dialog units keep
// their proportions, and it stays legible at 8 points; DejaVu Sans would run about 15 % wider.
constexpr FaceAlias kAliases[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"ms shell dlg", "Liberation Sans"},
    {"ms shell dlg 2", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"tahoma", "Liberation Sans"},
};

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

std::string LowerCaseAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

std::string MapFaceName(std::string_view faceName) {
    if (faceName.empty()) {
        return std::string(kDefaultSansFamily);
    }
    const std::string lower = LowerCaseAscii(faceName);
    for (const FaceAlias& alias : kAliases) {
        if (lower == alias.windowsName) {
            return std::string(alias.family);
        }
    }
    return std::string(faceName);
}

FaceLookup::FaceLookup() : config(std::make_unique<Config>()) {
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
        FcConfigSubstitute(config->handle, request.get(), FcMatchPattern);
        FcDefaultSubstitute(request.get());
        FcResult result = FcResultNoMatch;
        PatternHolder match(FcFontMatch(config->handle, request.get(), &result));
        if (match != nullptr) {
            ResolvedFace face;
            face.path = PatternString(match.get(), FC_FILE);
            face.index = PatternInteger(match.get(), FC_INDEX, 0);
            face.family = PatternString(match.get(), FC_FAMILY);
            face.bold =
                PatternInteger(match.get(), FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_DEMIBOLD;
            face.italic = PatternInteger(match.get(), FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
            if (!face.path.empty()) {
                answer = std::move(face);
            }
        }
    }
    answers.emplace(std::move(key), answer);
    return answer;
}
