// The face lookup of the browser build: no fontconfig there, only the Liberation files packed
// into the module's file system under kPackedFontFolder, named as Debian installs them.
#include "platform/gdi/FaceLookup.h"

#include <cstdio>

namespace {

constexpr std::string_view kPackedFontFolder = "/fonts/";

struct PackedFamily {
    std::string_view family;   // lower case, as asked for
    std::string_view fileStem; // of its files
    std::string_view name;     // as fontconfig would name it
};

constexpr PackedFamily kFamilies[] = {
    {"liberation sans", "LiberationSans", "Liberation Sans"},
    {"liberation serif", "LiberationSerif", "Liberation Serif"},
    {"liberation mono", "LiberationMono", "Liberation Mono"},
    {"serif", "LiberationSerif", "Liberation Serif"},
    {"monospace", "LiberationMono", "Liberation Mono"},
};

// Every other family, "sans-serif" among them, falls back to the sans face, as fontconfig
// falls back to its default sans face.
constexpr const PackedFamily& kFallback = kFamilies[0];

std::string_view StyleSuffix(bool bold, bool italic) {
    if (bold && italic)
        return "-BoldItalic.ttf";
    if (bold)
        return "-Bold.ttf";
    return italic ? "-Italic.ttf" : "-Regular.ttf";
}

bool Readable(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

} // namespace

struct FaceLookup::Config {};

FaceLookup::FaceLookup() : config(std::make_unique<Config>()) {}

FaceLookup::~FaceLookup() = default;

std::optional<ResolvedFace> FaceLookup::Resolve(const std::string& family, bool bold, bool italic) {
    auto key = std::make_tuple(family, bold, italic);
    auto known = answers.find(key);
    if (known != answers.end())
        return known->second;
    const std::string lower = LowerCaseAscii(family);
    const PackedFamily* chosen = &kFallback;
    for (const PackedFamily& packed : kFamilies)
        if (lower == packed.family)
            chosen = &packed;
    ResolvedFace face;
    face.path = std::string(kPackedFontFolder) + std::string(chosen->fileStem) +
                std::string(StyleSuffix(bold, italic));
    face.family = std::string(chosen->name);
    face.bold = bold;
    face.italic = italic;
    std::optional<ResolvedFace> answer;
    if (Readable(face.path))
        answer = std::move(face);
    if (answers.size() >= kMaxFaceAnswers) {
        answers.clear();
    }
    answers.emplace(std::move(key), answer);
    return answer;
}
