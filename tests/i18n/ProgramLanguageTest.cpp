// Both programs in the user's language on a machine without generated locales (only C and
// C.UTF-8): the terminal's lines English by default and German for German, the dialog's
// picture German by default, for C and for a language without a catalogue, byte for byte.
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Only the variables passed in reach the program's choice of language. A null lang leaves LANG
// unset, which is another case than "C"; the tests below check both.
ProcessResult RunIn(const char* program, const std::vector<std::string>& args, const char* lang,
                    const char* language = nullptr) {
    ProcessRun how;
    // LC_ALL and LC_MESSAGES outrank LANG, and LANGUAGE comes before them all, so one left over
    // from the caller's shell would decide the language instead of the test. A bad STEPPER_DPI
    // would add a line to the error output, and without DISPLAY and WAYLAND_DISPLAY a run that
    // wants a window must fail. LANG and LANGUAGE may come back below, so what is set has to win
    // over what is unset.
    how.unset = {"LANGUAGE", "LC_ALL",          "LC_MESSAGES", "LANG",
                 "DISPLAY",  "WAYLAND_DISPLAY", "STEPPER_DPI"};
    if (lang)
        how.set.emplace_back("LANG", lang);
    if (language)
        how.set.emplace_back("LANGUAGE", language);
    return RunProcess(program, args, how);
}

// Reads the file unchanged: binary mode and stream buffer iterators skip and convert nothing. A
// file that cannot be opened gives an empty string, not an error, so callers must check the size
// before they compare.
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
        // Refers to one of the two strings above, so these must outlive the table.
        const std::string& line;
    };
    // "de_AT" has to come down to plain "de", and French, having no catalogue, ends at the
    // terminal's English. The last two rows show LANGUAGE beating LANG: "de" wins over en_US, and
    // in "en_GB:de" the "en" taken from en_GB is found before "de" is reached.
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
        // The null pointers are swapped for text because streaming a null char pointer is
        // undefined.
        EXPECT_EQ(r.err, c.line) << (c.lang ? c.lang : "no LANG") << " "
                                 << (c.language ? c.language : "");
    }
}

TEST(ProgramLanguage, HelpAndFaultsFollowTheTerminalsLanguage) {
    const ProcessResult english = RunIn(STEPPER_PATH, {"--help"}, "en_US.UTF-8");
    const ProcessResult german = RunIn(STEPPER_PATH, {"--help"}, "de_DE.UTF-8");
    EXPECT_EQ(english.exitCode, 0);
    // Only pieces of the help are compared, so other options can be added or reworded without
    // touching this test.
    EXPECT_NE(english.out.find("Usage: stepper [--load L] [--stats]"), std::string::npos)
        << english.out;
    EXPECT_NE(english.out.find("print this list and exit"), std::string::npos) << english.out;
    EXPECT_NE(german.out.find("Aufruf: stepper [--load L] [--stats]"), std::string::npos)
        << german.out;
    EXPECT_NE(german.out.find("diese Liste ausgeben und enden"), std::string::npos) << german.out;
    // A leftover English line would show up by this word. It is a substring search, so an option
    // whose name contains "print" would fail it too.
    EXPECT_EQ(german.out.find("print"), std::string::npos) << german.out;

    // Exit status 2 stands for a bad call, 1 for a run that could not do its work, as with the
    // missing display below.
    const ProcessResult fault = RunIn(STEPPER_TRACE_PATH, {"--ticks", "x"}, "de_DE.UTF-8");
    EXPECT_EQ(fault.exitCode, 2);
    EXPECT_EQ(fault.err, "stepper-trace: --ticks N: bekam 'x'; N muss eine ganze Zahl von 1 bis "
                         "100000000 sein\n");
    // With no arguments the program wants its window, and RunIn has taken both display variables
    // away.
    const ProcessResult display = RunIn(STEPPER_PATH, {}, "de_DE.UTF-8");
    EXPECT_EQ(display.exitCode, 1);
    // rfind with position 0 can match only at the start, so this is a "begins with" check; the
    // rest of the message is left open.
    EXPECT_EQ(display.err.rfind("stepper: kein Bildschirm", 0), 0u) << display.err;
}

// Each line of stepper-trace's faults in both languages, the same line whichever locale is
// generated: a bad value of an option, an option that needs another, a file that cannot be
// written.
TEST(ProgramLanguage, TheTracesFaultsAreEnglishOrGerman) {
    // The texts leave out the "stepper-trace: " in front and the newline at the end, which the
    // loop adds. "5:99" fails on its load, 99 being above 21.7048, and gets the general line;
    // "11:1" is well formed, but 11 lies past the 10 ticks asked for, so its line names the tick
    // and the limit. The German lines keep the decimal point, since that is how the option is
    // typed.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* english;
        const char* german;
    } cases[] = {
        {{"--curves", "x.csv", "--jobs", "0"},
         2,
         "--jobs N: got '0'; N must be an integer from 1 to 1024",
         "--jobs N: bekam '0'; N muss eine ganze Zahl von 1 bis 1024 sein"},
        {{"--jobs", "2"},
         2,
         "--jobs N: there is nothing to share out; give --curves FILE as well",
         "--jobs N: es gibt nichts zu verteilen; dazu --curves FILE angeben"},
        {{"--set-load", "5:99"},
         2,
         "--set-load T:L: got '5:99'; T must be a tick from 1 to the number of ticks and L a "
         "decimal number from 0 to 21.7048",
         "--set-load T:L: bekam '5:99'; T muss ein Takt von 1 bis zur Zahl der Takte sein und L "
         "eine Dezimalzahl mit Punkt von 0 bis 21.7048"},
        {{"--ticks", "10", "--set-load", "11:1"},
         2,
         "--set-load T:L: got tick 11; T must be a tick from 1 to the number of ticks (10) and L "
         "a decimal number from 0 to 21.7048",
         "--set-load T:L: bekam Takt 11; T muss ein Takt von 1 bis zur Zahl der Takte sein (10) "
         "und L eine Dezimalzahl mit Punkt von 0 bis 21.7048"},
        {{"--load", "x"},
         2,
         "--load L: got 'x'; L must be a decimal number from 0 to 21.7048",
         "--load L: bekam 'x'; L muss eine Dezimalzahl mit Punkt von 0 bis 21.7048 sein"},
        {{"--curves", "x.txt"},
         2,
         "--curves FILE: got 'x.txt'; FILE must be a file name ending in .csv, .png, .wmf or .pdf",
         "--curves FILE: bekam 'x.txt'; FILE muss ein Dateiname auf .csv, .png, .wmf oder .pdf "
         "sein"},
        {{"--curves", "x.csv", "--period", "5"},
         2,
         "--curves FILE: --period belongs to a trace; the curves take only --jobs, --size, "
         "--paper, --landscape and --print-scale",
         "--curves FILE: --period gehört zu einem Trace; die Kennlinien nehmen nur --jobs, "
         "--size, --paper, --landscape und --print-scale"},
        {{"--curves", "/nonexistent/x.csv"},
         1,
         "cannot write \"/nonexistent/x.csv\": the folder \"/nonexistent\" cannot be used (No "
         "such file or directory)",
         "kann \"/nonexistent/x.csv\" nicht schreiben: der Ordner \"/nonexistent\" ist nicht "
         "nutzbar (Datei oder Ordner nicht vorhanden)"},
    };
    for (const auto& c : cases) {
        // The braced list needs both pairs to be of one type, so english and german must keep the
        // same type.
        for (const auto& [lang, line] :
             {std::pair{"en_US.UTF-8", c.english}, std::pair{"de_DE.UTF-8", c.german}}) {
            const ProcessResult r = RunIn(STEPPER_TRACE_PATH, c.args, lang);
            EXPECT_EQ(r.exitCode, c.exitCode) << lang << " " << c.args.front();
            EXPECT_EQ(r.err, std::string("stepper-trace: ") + line + "\n") << lang;
            // A fault must not leave anything on standard output, where it could be taken for
            // results.
            EXPECT_EQ(r.out, "") << lang;
        }
    }
}

// The window system's lines of stepper follow the terminal's language too: a bad STEPPER_DPI,
// a display that cannot be opened (SDL's own reason stays as SDL gives it).
TEST(ProgramLanguage, TheWindowSystemsLinesAreEnglishOrGerman) {
    // A bad STEPPER_DPI is only a warning, so that run goes on and ends with 0, while a display
    // that cannot be opened ends it with 1. The second pair of texts stops at "(SDL: " because the
    // words after it are not the program's own.
    const struct {
        std::vector<std::string> args;
        std::pair<const char*, const char*> variable;
        int exitCode;
        const char* english;
        const char* german;
    } cases[] = {
        {{"--headless", "--ticks", "1"},
         {"STEPPER_DPI", "abc"},
         0,
         "stepper: STEPPER_DPI=\"abc\" is not a whole number from 48 to 480; the display's "
         "resolution is used\n",
         "stepper: STEPPER_DPI=\"abc\" ist keine ganze Zahl von 48 bis 480; die Auflösung des "
         "Bildschirms gilt\n"},
        {{},
         {"DISPLAY", ":65000"},
         1,
         "stepper: cannot open display \":65000\" (SDL: ",
         "stepper: kann den Bildschirm \":65000\" nicht öffnen (SDL: "},
    };
    for (const auto& c : cases) {
        for (const auto& [lang, line] :
             {std::pair{"en_US.UTF-8", c.english}, std::pair{"de_DE.UTF-8", c.german}}) {
            // RunIn sets no variables but the two for the language, so the environment is built by
            // hand here. DISPLAY and STEPPER_DPI are cleared first and then one of them is set
            // again; clearing WAYLAND_DISPLAY keeps a Wayland session from standing in for the X
            // display under test.
            ProcessRun how;
            how.unset = {"LANGUAGE", "LC_ALL",          "LC_MESSAGES", "LANG",
                         "DISPLAY",  "WAYLAND_DISPLAY", "STEPPER_DPI"};
            // Sanitizer builds: what libdbus (started by SDL's X11 video) keeps is not ours.
            how.set = {
                {"LANG", lang},
                {c.variable.first, c.variable.second},
                {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" STEPPER_LSAN_SUPPRESSIONS}};
            const ProcessResult r = RunProcess(STEPPER_PATH, c.args, how);
            EXPECT_EQ(r.exitCode, c.exitCode) << lang << " " << c.variable.first;
            EXPECT_EQ(r.err.rfind(line, 0), 0u) << lang << ": " << r.err;
            // The check above looks only at the beginning; one newline in all means no second line
            // follows.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

// Every line of both programs' help is translated: no option's text is left in English.
TEST(ProgramLanguage, EveryHelpLineIsTranslated) {
    // getline drops the newlines and gives no extra entry for the last one, but empty lines inside
    // the text are kept and so count in the comparison.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> split;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            split.push_back(line);
        return split;
    };
    for (const char* program : {STEPPER_PATH, STEPPER_TRACE_PATH}) {
        const ProcessResult english = RunIn(program, {"--help"}, "en_US.UTF-8");
        const ProcessResult german = RunIn(program, {"--help"}, "de_DE.UTF-8");
        ASSERT_EQ(english.exitCode, 0) << program;
        ASSERT_EQ(german.exitCode, 0) << program;
        const std::vector<std::string> englishLines = lines(english.out);
        const std::vector<std::string> germanLines = lines(german.out);
        // This has to stop the test, because the loop uses the English index on the German lines
        // and would read past the end of a shorter list.
        ASSERT_EQ(germanLines.size(), englishLines.size()) << german.out;
        // With too little output the loop would compare next to nothing and still pass.
        ASSERT_GT(englishLines.size(), 8u) << english.out;
        // Lines are compared pairwise, so a blank line, or one that reads the same in both
        // languages, fails here as well.
        for (std::size_t i = 0; i < englishLines.size(); ++i)
            EXPECT_NE(germanLines[i], englishLines[i]) << program << " line " << i + 1;
    }
}

// The statistics for people: words and decimal separator follow the terminal's language.
TEST(ProgramLanguage, TheStatisticsLineFollowsTheTerminalsLanguage) {
    // Times and rates vary from run to run, so only their form is fixed: "stats: 0.52 s, 50 ticks
    // (96.2 per second), 12 paints (23.1 per second)" matches, as 50 / 0.52 is 96.2. regex_match
    // must cover the whole output, newline included, so any further line fails.
    const struct {
        const char* lang;
        const char* pattern;
    } cases[] = {
        {"en_US.UTF-8",
         "stats: [0-9]+\\.[0-9]{2} s, 50 ticks \\([0-9]+\\.[0-9] per second\\), [0-9]+ "
         "paints \\([0-9]+\\.[0-9] per second\\)\n"},
        {"de_DE.UTF-8",
         "Statistik: [0-9]+,[0-9]{2} s, 50 Takte \\([0-9]+,[0-9] je Sekunde\\), [0-9]+ "
         "Zeichnungen \\([0-9]+,[0-9] je Sekunde\\)\n"},
    };
    for (const auto& c : cases) {
        const ProcessResult r =
            RunIn(STEPPER_PATH, {"--headless", "--ticks", "50", "--stats"}, c.lang);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(std::regex_match(r.out, std::regex(c.pattern))) << c.lang << ": " << r.out;
    }
}

// The picture of the dialog: the same bytes without a language, for C, for German and for a
// language without a catalogue; English labels make another picture.
TEST(ProgramLanguage, TheDialogsPictureIsTodaysGermanUnlessEnglishIsAskedFor) {
    // The lambda returns a string, so it can use only EXPECT; the fatal ASSERT needs a void
    // function. The bytes are read before the temporary file goes out of scope.
    const auto shot = [](const char* lang) {
        TempFile file(".png");
        const ProcessResult r =
            RunIn(STEPPER_PATH, {"--headless", "--ticks", "5", "--screenshot", file.Path()}, lang);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return Bytes(file.Path());
    };
    const std::string plain = shot(nullptr);
    // Without this, two screenshots that were never written would compare equal as empty strings.
    ASSERT_GT(plain.size(), 1000u);
    // Equal bytes need a picture that depends on nothing but the ticks and the language. Italian
    // has no catalogue and gets German here, whereas the terminal's lines fall back to English.
    for (const char* lang : {"C", "C.UTF-8", "de_DE.UTF-8", "it_IT.UTF-8"})
        EXPECT_EQ(shot(lang), plain) << lang;
    // Shows that the language reaches the picture at all; otherwise the equal pictures above would
    // prove nothing.
    EXPECT_NE(shot("en_US.UTF-8"), plain);
}
