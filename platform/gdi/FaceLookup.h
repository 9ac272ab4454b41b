// Face names to font files, through fontconfig; included only by the text code of this folder.
//
// MapFaceName turns the face names of Windows programs into metric-compatible families that
// fontconfig knows (FaceNames.cpp); FaceLookup asks fontconfig for the best file of a family
// and style and remembers the answer (FaceLookup.cpp). The browser build has no fontconfig:
// there FaceLookup picks among the Liberation files packed into the module
// (FaceLookupPacked.cpp).
#pragma once

#include "platform/gdi/FontEngine.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

inline constexpr std::string_view kDefaultSansFamily = "sans-serif";

struct ResolvedFace {
    std::string path;
    int index = 0;      // face index inside the file
    std::string family; // as fontconfig names it
    bool bold = false;  // the file itself is bold (else bold is synthesized)
    bool italic = false;
};

std::string LowerCaseAscii(std::string_view text);

// The family to ask fontconfig for; unknown names pass through unchanged.
std::string MapFaceName(std::string_view faceName);

class FaceLookup {
public:
    FaceLookup();
    ~FaceLookup();
    FaceLookup(const FaceLookup&) = delete;
    FaceLookup& operator=(const FaceLookup&) = delete;

    // fontconfig's best match for the family, or nothing when it knows no font file at all.
    std::optional<ResolvedFace> Resolve(const std::string& family, bool bold, bool italic);
    // The answers remembered: names from a document or a user can be ever new, so past
    // kMaxFaceAnswers they are forgotten and asked again as needed.
    std::size_t AnswerCount() const { return answers.size(); }

private:
    struct Config;
    std::unique_ptr<Config> config; // holds null when fontconfig could not be loaded
    std::map<std::tuple<std::string, bool, bool>, std::optional<ResolvedFace>> answers;
};
