// The layer rules of the source tree: a table of folders, each with the folders its sources may
// include besides its own, and the checks of a tree and of the README's layout table against it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct Layer {
    std::string folder;            // relative to the repository root, no trailing slash
    std::vector<std::string> uses; // folders of rows above this one
};

// Parses the table: one row a line, the folder then the folders it uses; `*` for every folder
// of the rows above; `#` starts a comment. A row that uses itself, a folder that is no row
// above, or a folder named twice is an error, appended to `errors` with its line number.
std::vector<Layer> ParseLayers(const std::string& text, std::vector<std::string>& errors);

// Every source file (.h, .cpp) under `root`, outside folders whose name starts with "." or
// "build": each must lie in a folder of the table, and each `#include "..."` must name an
// existing file of the same folder or of one it uses. Errors are "path:line: what".
std::vector<std::string> CheckIncludes(const std::filesystem::path& root,
                                       const std::vector<Layer>& layers);

// The rows of the README's "Layout" table ("| `folder/` | uses | what |", uses as backquoted
// folders, or "all above", or "-") must name the same folders in the same order with the same
// uses as the table.
std::vector<std::string> CheckReadme(const std::string& readme, const std::vector<Layer>& layers);
