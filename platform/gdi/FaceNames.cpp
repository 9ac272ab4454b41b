// Face names of Windows programs to the font families this program ships with or asks for.
#include "platform/gdi/FaceLookup.h"

namespace {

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

} // namespace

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
