// layer-check ROOT LAYERS README: checks every #include "..." of the tree under ROOT, and the
// README's layout table, against the layer table LAYERS. Prints each fault as "file:line: what"
// and exits 1 when there is one, 2 on bad arguments.
#include "tests/layers/LayerRules.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

bool ReadFile(const char* path, std::string& text) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string table;
    std::string readme;
    if (argc != 4 || !std::filesystem::is_directory(argv[1])) {
        std::fprintf(stderr, "usage: layer-check ROOT LAYERS README\n");
        return 2;
    }
    if (!ReadFile(argv[2], table) || !ReadFile(argv[3], readme)) {
        std::fprintf(stderr, "layer-check: cannot read %s or %s\n", argv[2], argv[3]);
        return 2;
    }
    std::vector<std::string> errors;
    std::vector<Layer> layers = ParseLayers(table, errors);
    for (const std::string& e : CheckIncludes(argv[1], layers)) {
        errors.push_back(e);
    }
    for (const std::string& e : CheckReadme(readme, layers)) {
        errors.push_back(e);
    }
    for (const std::string& e : errors) {
        std::fprintf(stderr, "%s\n", e.c_str());
    }
    return errors.empty() ? 0 : 1;
}
