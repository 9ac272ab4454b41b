// Both programs in the user's language on a machine without generated locales (only C and
// C.UTF-8): the terminal's lines English by default and German for German, the dialog's
// picture German by default, for C and for a language without a catalogue, byte for byte.
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

ProcessResult RunIn(const char* program, const std::vector<std::string>& args, const char* lang,
                    const char* language = nullptr) {
    ProcessRun how;
    how.unset = {"LANGUAGE", "LC_ALL",          "LC_MESSAGES", "LANG",
                 "DISPLAY",  "WAYLAND_DISPLAY", "STEPPER_DPI"};
    if (lang)
        how.set.emplace_back("LANG", lang);
    if (language)
        how.set.emplace_back("LANGUAGE", language);
    return RunProcess(program, args, how);
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(ProgramLanguage, TheTracesLineIsEnglishByDefaultAndGermanForGerman) {
    const std::string english = "stepper-trace: cannot write \"/nonexistent/x.png\": the folder "
                                "\"/nonexistent\" cannot be used (No such file or directory)\n";
    const std::string german = "stepper-trace: kann \"/nonexistent/x.png\" nicht schreiben: der "
                               "Ordner \"/nonexistent\" ist nicht nutzbar (Datei oder Ordner "
                               "nicht vorhanden)\n";
    struct Case {
        const char* lang;
        const char* language;
        const std::string& line;
    };
    const Case cases[] = {
        {nullptr, nullptr, english},       {"C", nullptr, english},
        {"en_US.UTF-8", nullptr, english}, {"fr_FR.UTF-8", nullptr, english},
        {"de_DE.UTF-8", nullptr, german},  {"de_AT", nullptr, german},
        {"en_US.UTF-8", "de", german},     {"de_DE.UTF-8", "en_GB:de", english},
    };
    for (const Case& c : cases) {
        const ProcessResult r =
            RunIn(STEPPER_TRACE_PATH, {"--ticks", "1", "--png", "/nonexistent/x.png"}, c.lang,
                  c.language);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, c.line) << (c.lang ? c.lang : "no LANG") << " "
                                 << (c.language ? c.language : "");
    }
}

TEST(ProgramLanguage, HelpAndFaultsFollowTheTerminalsLanguage) {
    const ProcessResult english = RunIn(STEPPER_PATH, {"--help"}, "en_US.UTF-8");
    const ProcessResult german = RunIn(STEPPER_PATH, {"--help"}, "de_DE.UTF-8");
    EXPECT_EQ(english.exitCode, 0);
    EXPECT_NE(english.out.find("Usage: stepper [--load L] [--stats]"), std::string::npos)
        << english.out;
    EXPECT_NE(english.out.find("print this list and exit"), std::string::npos) << english.out;
    EXPECT_NE(german.out.find("Aufruf: stepper [--load L] [--stats]"), std::string::npos)
        << german.out;
    EXPECT_NE(german.out.find("diese Liste ausgeben und enden"), std::string::npos) << german.out;
    EXPECT_EQ(german.out.find("print"), std::string::npos) << german.out;

    const ProcessResult fault = RunIn(STEPPER_TRACE_PATH, {"--ticks", "x"}, "de_DE.UTF-8");
    EXPECT_EQ(fault.exitCode, 2);
    EXPECT_EQ(fault.err, "stepper-trace: --ticks N: bekam 'x'; N muss eine ganze Zahl von 1 bis "
                         "100000000 sein\n");
    const ProcessResult display = RunIn(STEPPER_PATH, {}, "de_DE.UTF-8");
    EXPECT_EQ(display.exitCode, 1);
    EXPECT_EQ(display.err.rfind("stepper: kein Bildschirm", 0), 0u) << display.err;
}

// The picture of the dialog: the same bytes without a language, for C, for German and for a
// language without a catalogue; English labels make another picture.
TEST(ProgramLanguage, TheDialogsPictureIsTodaysGermanUnlessEnglishIsAskedFor) {
    const auto shot = [](const char* lang) {
        TempFile file(".png");
        const ProcessResult r =
            RunIn(STEPPER_PATH, {"--headless", "--ticks", "5", "--screenshot", file.Path()}, lang);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return Bytes(file.Path());
    };
    const std::string plain = shot(nullptr);
    ASSERT_GT(plain.size(), 1000u);
    for (const char* lang : {"C", "C.UTF-8", "de_DE.UTF-8", "it_IT.UTF-8"})
        EXPECT_EQ(shot(lang), plain) << lang;
    EXPECT_NE(shot("en_US.UTF-8"), plain);
}
