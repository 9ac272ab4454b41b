/*
 * Checks the layer rules from both sides: source trees written to a scratch folder go through
 * `CheckIncludes`, and table texts and README texts go through `ParseLayers` and `CheckReadme`.
 * The include and README tests share one four-row table, parsed afresh in each test, so their
 * expected messages depend on its rows and their order. Errors are compared as whole vectors,
 * which pins wording, number and order together.
 */
#include "tests/layers/LayerRules.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// `lib/mid` and `lib/side` both use `lib/low` but not each other, which gives the sideways case
// its fault. `top` uses all three through the star.
const char* const kTable = R"(# lowest first
lib/low
lib/mid    lib/low   # a comment after the uses
lib/side   lib/low
top        *
)";

// For tables meant to be valid. The message calls `front()` on the errors, which is sound because
// gtest evaluates the streamed part only after the expectation has failed, when the vector is not
// empty.
std::vector<Layer> ParseTable(const std::string& text) {
    std::vector<std::string> errors;
    std::vector<Layer> layers = ParseLayers(text, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return layers;
}

// A scratch tree in $TMPDIR, removed with the fixture.
class Tree {
public:
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a check reads it.
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    // Must stay declared before `root`: members are initialised in declaration order, and `root`
    // takes its path from this one.
    TempFolder temp;
    const fs::path root = temp.Path();
};

struct IncludeCase {
    const char* what;
    std::map<std::string, std::string> files;
    std::vector<std::string> errors;
};

// gtest finds this by argument-dependent lookup and prints the case's name in place of its
// contents.
void PrintTo(const IncludeCase& c, std::ostream* os) {
    *os << c.what;
}

class IncludeRules : public testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeRules, NamesEachWrongIncludeByFileAndLine) {
    const IncludeCase& c = GetParam();
    Tree tree;
    // With an empty root, `root / relative` would be a relative path and the files would land in
    // the working directory.
    ASSERT_FALSE(tree.root.empty());
    for (const auto& [path, text] : c.files) {
        tree.Write(path, text);
    }
    EXPECT_EQ(CheckIncludes(tree.root, ParseTable(kTable)), c.errors);
}

const std::string kLowHeader = "#pragma once\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeRules,
    testing::Values(
        IncludeCase{"Downward",
                    {{"lib/low/A.h", kLowHeader},
                     {"lib/mid/B.cpp", "// b\n#include \"lib/low/A.h\"\n#include <vector>\n"}},
                    {}},
        IncludeCase{"OwnFolderFromRootAndRelative",
                    {{"lib/low/A.h", kLowHeader},
                     {"lib/low/A.cpp", "#include \"lib/low/A.h\"\n  #  include \"A.h\"\n"}},
                    {}},
        IncludeCase{"SubfolderBelongsToItsFolder",
                    {{"lib/low/A.h", kLowHeader},
                     {"lib/low/raster/R.h", "#include \"lib/low/A.h\"\n"},
                     {"lib/low/A.cpp", "#include \"lib/low/raster/R.h\"\n"}},
                    {}},
        IncludeCase{"AllRowsAboveWithStar",
                    {{"lib/low/A.h", kLowHeader},
                     {"lib/side/S.h", kLowHeader},
                     {"top/T.cpp", "#include \"lib/side/S.h\"\n#include \"lib/low/A.h\"\n"}},
                    {}},
        IncludeCase{
            "Upward",
            {{"lib/mid/B.h", kLowHeader}, {"lib/low/A.cpp", "\n\n#include \"lib/mid/B.h\"\n"}},
            {"lib/low/A.cpp:3: includes lib/mid/B.h: lib/low does not use lib/mid"}},
        IncludeCase{"Sideways",
                    {{"lib/side/S.h", kLowHeader}, {"lib/mid/B.h", "#include \"lib/side/S.h\"\n"}},
                    {"lib/mid/B.h:1: includes lib/side/S.h: lib/mid does not use lib/side"}},
        IncludeCase{
            "IntoTheTopFromBelow",
            {{"top/T.h", kLowHeader}, {"lib/mid/B.h", "#include \"lib/mid/../../top/T.h\"\n"}},
            {"lib/mid/B.h:1: includes top/T.h: lib/mid does not use top"}},
        IncludeCase{"MissingFile",
                    {{"lib/low/A.cpp", "#include \"lib/low/Gone.h\"\n"}},
                    {"lib/low/A.cpp:1: includes \"lib/low/Gone.h\", which is no file of the tree"}},
        IncludeCase{"SourceOutsideEveryLayer",
                    {{"loose/L.cpp", "int x;\n"}, {"lib/low/A.h", kLowHeader}},
                    {"loose/L.cpp: in no folder of the layer table"}},
        IncludeCase{"BuildAndHiddenFoldersAreNotSources",
                    {{"build-asan/G.cpp", "#include \"nothing.h\"\n"},
                     {".git/H.cpp", "#include \"nothing.h\"\n"},
                     {"lib/low/A.h", kLowHeader}},
                    {}}),
    [](const testing::TestParamInfo<IncludeCase>& info) { return std::string(info.param.what); });

TEST(LayerTable, RejectsRowsThatPointUpOrRepeat) {
    struct Case {
        const char* table;
        const char* error;
    };
    const Case cases[] = {
        {"a\nb c\nc\n", "layers:2: b uses c, which is no row above it"},
        {"a a\n", "layers:1: a uses a, which is no row above it"},
        {"a\n\nb a\na\n", "layers:4: a is named twice"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        ParseLayers(c.table, errors);
        EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.table;
    }
}

TEST(LayerTable, StarMeansEveryRowAbove) {
    std::vector<Layer> layers = ParseTable(kTable);
    // Stops the test here on a wrong size, since `layers[3]` below would otherwise read past the
    // end.
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[3].uses, (std::vector<std::string>{"lib/low", "lib/mid", "lib/side"}));
    // Also shows that the words of the trailing `#` comment are not taken as folders.
    EXPECT_EQ(layers[1].uses, std::vector<std::string>{"lib/low"});
}

TEST(LayerReadme, TableMustSayWhatTheLayersSay) {
    const std::string head = "# P\n\n## Layout\n\n| Folder | Uses | What |\n|---|---|---|\n";
    const std::string good = "| `lib/low/` | - | the base |\n"
                             "| `lib/mid/` | `lib/low/` | the middle |\n"
                             "| `lib/side/` | `lib/low/` | beside |\n"
                             "| `top/` | all above | the programs |\n";
    struct Case {
        std::string rows;
        std::vector<std::string> errors;
    };
    // Two missing rows give one error, naming the first of them, `lib/side`. Two swapped rows give
    // one error for each position and none about their uses. A row after the next heading is
    // ignored.
    const Case cases[] = {
        {good, {}},
        {good + "\n## Next\n\n| `other/` | - | not in the layout section |\n", {}},
        {"| `lib/low/` | - | the base |\n| `lib/mid/` | - | the middle |\n"
         "| `lib/side/` | `lib/low/` | beside |\n| `top/` | all above | the programs |\n",
         {"README: the uses of lib/mid differ from the layer table's"}},
        {"| `lib/low/` | - | the base |\n| `lib/mid/` | `lib/low/` | the middle |\n",
         {"README: the layout table ends before lib/side"}},
        {"| `lib/mid/` | `lib/low/` | the middle |\n| `lib/low/` | - | the base |\n"
         "| `lib/side/` | `lib/low/` | beside |\n| `top/` | all above | the programs |\n",
         {"README: layout row 1 is lib/mid, the layer table has lib/low",
          "README: layout row 2 is lib/low, the layer table has lib/mid"}},
    };
    std::vector<Layer> layers = ParseTable(kTable);
    for (const Case& c : cases) {
        EXPECT_EQ(CheckReadme(head + c.rows, layers), c.errors) << c.rows;
    }
}

} // namespace
