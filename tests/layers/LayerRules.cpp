/*
 * Checks that source files include one another only as a layer table allows, and that a README
 * describes the same table. ParseLayers turns the table's text into an ordered list of layers,
 * which CheckIncludes and CheckReadme then take as their reference. The order of that list
 * matters: a layer may use rows above its own, and README rows are matched by position. Faults are
 * collected as message strings and checking goes on after them, so one run can report several.
 */
#include "tests/layers/LayerRules.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Runs of blanks count as one separator, and a blank line gives an empty vector, which ParseLayers
// takes as a line to skip.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The pointer leads into the caller's vector and goes stale when that vector grows; ParseLayers,
// which does append, tests it for null and does not keep it.
const Layer* FindLayer(const std::vector<Layer>& layers, const std::string& folder) {
    auto it = std::find_if(layers.begin(), layers.end(),
                           [&](const Layer& layer) { return layer.folder == folder; });
    return it == layers.end() ? nullptr : &*it;
}

// The table folder that holds a path relative to the root: the longest row that is the path
// itself or one of its parents.
const Layer* OwnerOf(const std::vector<Layer>& layers, const std::string& relative) {
    const Layer* owner = nullptr;
    for (const Layer& layer : layers) {
        const std::string& f = layer.folder;
        // The slash must follow the folder name, so a row "geo" does not claim "geometry/a.h". The
        // size test comes first, which keeps the index in range and means that a path equal to the
        // row is not inside it.
        bool inside = relative.size() > f.size() && relative.compare(0, f.size(), f) == 0 &&
                      relative[f.size()] == '/';
        // With rows "tests" and "tests/layers", the file "tests/layers/a.cpp" goes to the second,
        // whichever row comes first.
        if (inside && (owner == nullptr || f.size() > owner->folder.size())) {
            owner = &layer;
        }
    }
    return owner;
}

bool IsSource(const fs::path& p) {
    return p.extension() == ".h" || p.extension() == ".cpp";
}

// CheckIncludes applies this to directory names. The prefix test covers "build-debug" as well as
// "build", but also a source folder whose name happens to start that way.
bool Skipped(const fs::path& name) {
    std::string n = name.string();
    return n.starts_with(".") || n.starts_with("build");
}

// The quoted file name of an include line, or empty when the line is no `#include "..."`.
std::string QuotedInclude(const std::string& line) {
    // Blanks are allowed before and after the '#', as the preprocessor does. A line that starts
    // with "//" fails at once, since its first character is a slash.
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') {
        return {};
    }
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) {
        return {};
    }
    // The next character other than a blank must be the quote, which rules out <vector> and longer
    // directive names that merely start with "include".
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"') {
        return {};
    }
    std::size_t end = line.find('"', i + 1);
    return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

void CheckFile(const fs::path& root, const fs::path& file, const Layer& owner,
               const std::vector<Layer>& layers, std::vector<std::string>& errors) {
    std::string relative = file.lexically_relative(root).generic_string();
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string name = QuotedInclude(line);
        if (name.empty()) {
            continue;
        }
        std::string where = relative + ":" + std::to_string(number) + ": ";
        // The including file's own folder is tried before the root. Normalizing removes "..",
        // without which "a/../b/x.h" would be credited to layer "a" by OwnerOf's prefix test.
        fs::path target = (file.parent_path() / name).lexically_normal();
        if (!fs::is_regular_file(target)) {
            target = (root / name).lexically_normal();
        }
        if (!fs::is_regular_file(target)) {
            errors.push_back(where + "includes \"" + name + "\", which is no file of the tree");
            continue;
        }
        std::string targetRelative = target.lexically_relative(root).generic_string();
        const Layer* used = OwnerOf(layers, targetRelative);
        if (used == nullptr) {
            errors.push_back(where + "includes " + targetRelative + ", which is in no layer");
            continue;
        }
        // Comparing addresses works because owner and used both point into the same layers vector;
        // a copied owner would make includes within one layer look forbidden. What a used layer
        // itself uses does not count: the folder must be listed in owner.uses.
        bool allowed = used == &owner || std::find(owner.uses.begin(), owner.uses.end(),
                                                   used->folder) != owner.uses.end();
        if (!allowed) {
            errors.push_back(where + "includes " + targetRelative + ": " + owner.folder +
                             " does not use " + used->folder);
        }
    }
}

// A string of blanks gives an empty one; e is meaningful only when b was found.
std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    std::size_t e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The backquoted folder names of a table cell, trailing slashes removed.
std::vector<std::string> QuotedFolders(const std::string& cell) {
    std::vector<std::string> folders;
    // Backquotes are taken in pairs, and the search resumes after the closing one: "`a/`, `b`"
    // gives a and b. An opening quote without a partner ends the scan and keeps what was found so
    // far.
    for (std::size_t i = cell.find('`'); i != std::string::npos; i = cell.find('`', i)) {
        std::size_t end = cell.find('`', i + 1);
        if (end == std::string::npos) {
            break;
        }
        std::string f = cell.substr(i + 1, end - i - 1);
        while (!f.empty() && f.back() == '/') {
            f.pop_back();
        }
        folders.push_back(f);
        i = end + 1;
    }
    return folders;
}

} // namespace

// Since a row can use only rows above it, the layers cannot form a cycle. A repeated folder drops
// its whole row, while an unknown use drops just that word and the row stays, so later rows can
// still refer to it.
std::vector<Layer> ParseLayers(const std::string& text, std::vector<std::string>& errors) {
    std::vector<Layer> layers;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // When there is no '#', find returns npos and substr keeps the whole line.
        std::vector<std::string> words = Words(line.substr(0, line.find('#')));
        if (words.empty()) {
            continue;
        }
        std::string where = "layers:" + std::to_string(number) + ": ";
        Layer layer{words[0], {}};
        if (FindLayer(layers, layer.folder) != nullptr) {
            errors.push_back(where + layer.folder + " is named twice");
            continue;
        }
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (words[i] == "*") {
                // The row itself is appended after this loop, so "*" does not include it, and a
                // row that names itself is reported as using no row above it.
                for (const Layer& above : layers) {
                    layer.uses.push_back(above.folder);
                }
            } else if (FindLayer(layers, words[i]) == nullptr) {
                errors.push_back(where + layer.folder + " uses " + words[i] +
                                 ", which is no row above it");
            } else {
                layer.uses.push_back(words[i]);
            }
        }
        layers.push_back(std::move(layer));
    }
    return layers;
}

std::vector<std::string> CheckIncludes(const fs::path& root, const std::vector<Layer>& layers) {
    std::vector<std::string> errors;
    std::vector<fs::path> files;
    // Directory order is unspecified, so paths are collected first and sorted before checking,
    // which keeps the messages in the same order from run to run.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        if (it->is_directory() && Skipped(it->path().filename())) {
            // This has to happen before the iterator advances, as the increment is what would
            // enter the folder.
            it.disable_recursion_pending();
        } else if (it->is_regular_file() && IsSource(it->path())) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string relative = file.lexically_relative(root).generic_string();
        const Layer* owner = OwnerOf(layers, relative);
        if (owner == nullptr) {
            // Without an owner there is no list of permitted uses, so the file gets this one
            // message and its includes are not examined.
            errors.push_back(relative + ": in no folder of the layer table");
            continue;
        }
        CheckFile(root, file, *owner, layers, errors);
    }
    return errors;
}

// The variable row counts the layout rows read so far and is the index of the layer expected next.
std::vector<std::string> CheckReadme(const std::string& readme, const std::vector<Layer>& layers) {
    std::vector<std::string> errors;
    std::istringstream in(readme);
    std::string line;
    bool inLayout = false;
    std::size_t row = 0;
    while (std::getline(in, line)) {
        // A "### " heading does not match, so subsections stay part of the layout; another "## "
        // heading ends it.
        if (line.starts_with("## ")) {
            inLayout = line == "## Layout";
            continue;
        }
        // The table's header and its dashed line do not start with a backquoted name and are
        // passed over here.
        if (!inLayout || !line.starts_with("| `")) {
            continue;
        }
        std::vector<std::string> cells;
        // Dropping the leading bar makes the folder cell number 0. "| `a` | - | text |" gives
        // three cells, as getline yields nothing after the final bar.
        std::istringstream cellsIn(line.substr(1));
        for (std::string cell; std::getline(cellsIn, cell, '|');) {
            cells.push_back(Trim(cell));
        }
        std::vector<std::string> folder =
            cells.size() < 3 ? std::vector<std::string>() : QuotedFolders(cells[0]);
        // A malformed row does not advance the count, so the next row is still compared with the
        // same layer.
        if (folder.size() != 1) {
            errors.push_back("README: layout row \"" + line + "\" is not | folder | uses | what |");
            continue;
        }
        // The bounds test must come first, because surplus README rows push row past the end of
        // layers. A mismatch does advance, so one omitted row makes the rows after it mismatch
        // too.
        if (row >= layers.size() || layers[row].folder != folder[0]) {
            errors.push_back("README: layout row " + std::to_string(row + 1) + " is " + folder[0] +
                             ", the layer table has " +
                             (row < layers.size() ? layers[row].folder : "no more rows"));
            ++row;
            continue;
        }
        std::vector<std::string> uses;
        // The README's wording for "*": for row 2 it expands to the folders of rows 0 and 1. A "-"
        // leaves the list empty.
        if (cells[1] == "all above") {
            for (std::size_t i = 0; i < row; ++i) {
                uses.push_back(layers[i].folder);
            }
        } else if (cells[1] != "-") {
            uses = QuotedFolders(cells[1]);
        }
        std::vector<std::string> expected = layers[row].uses;
        // Sorting makes the order of names irrelevant, but a name given twice on one side still
        // counts as a difference.
        std::sort(uses.begin(), uses.end());
        std::sort(expected.begin(), expected.end());
        if (uses != expected) {
            errors.push_back("README: the uses of " + folder[0] + " differ from the layer table's");
        }
        ++row;
    }
    // Names just the first layer left over. A README without a "## Layout" section also ends here,
    // with row still 0.
    if (row < layers.size()) {
        errors.push_back("README: the layout table ends before " + layers[row].folder);
    }
    return errors;
}
