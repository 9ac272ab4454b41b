// The option table reader both programs use: forms, faults and the help made from the table.
#include "cmdline/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds a table of options bound to the fields of a plain struct, reads argument lists through
// it, and checks the outcome, the values written and the text of the error. The table writes
// straight into the struct, so the struct has to live as long as the table is used. Most checks go
// through one shared table and a helper that returns outcome, values and error together. The
// option with an optional value gets small tables of its own, and the readers for decimals and
// file name extensions are called without a table.
struct Options {
    bool flag = false;
    int count = 7;
    long big = 0;
    std::string file;
    std::vector<std::string> tags;
};

// The fields of o are bound here and both lambdas capture o by reference, so o must stay alive and
// in place until the returned table has done its parsing.
CommandLine Table(Options& o) {
    CommandLine line("prog", "Usage: prog [options]", "Does things.");
    line.Flag("--flag", "a switch", o.flag)
        .Integer("--count", "N", 1, 9, "how many", o.count)
        .Integer("--big", "B", 0, 10000000000L, "a long one", o.big)
        .Text("--file", "FILE", "where to write", o.file)
        .Custom("--tag", "T", "T must be one letter", "may be repeated", true,
                [&o](std::string_view v) {
                    // The value is stored before it is judged, so a refused value such as "xy" is
                    // in tags too. Repeated values are appended in the order given.
                    o.tags.emplace_back(v);
                    return v.size() == 1;
                })
        .Finally([&o](CommandLine& all) {
            // A rule between two options needs both to have been read, whatever their order. Given
            // asks whether the option appeared, which does not depend on the value its field
            // holds.
            if (o.flag && all.Given("--file")) {
                return all.Fail("--flag and --file do not go together");
            }
            return CommandLineOutcome::Run;
        });
    return line;
}

struct Parsed {
    CommandLineOutcome outcome;
    Options options;
    std::string error;
};

// The table is bound to the options inside the result, so fields whose option is not given keep
// their defaults, such as 7 for count. The table is not used again once the result is returned.
Parsed Parse(std::vector<std::string> args) {
    Parsed parsed{};
    CommandLine line = Table(parsed.options);
    std::vector<const char*> argv{"prog"};
    for (const std::string& arg : args) {
        // The pointers borrow from args, which lives until this function returns and is not
        // changed meanwhile. No null pointer closes the array, so the count passed to Parse is
        // what marks its end.
        argv.push_back(arg.c_str());
    }
    parsed.outcome = line.Parse(static_cast<int>(argv.size()), argv.data());
    parsed.error = line.Error();
    return parsed;
}

TEST(CommandLine, ValuesInBothFormsReachTheirFields) {
    const Parsed p =
        Parse({"--count", "3", "--big=10000000000", "--file=a=b.png", "--tag", "x", "--tag=y"});
    ASSERT_EQ(p.outcome, CommandLineOutcome::Run) << p.error;
    EXPECT_EQ(p.options.count, 3);
    // The value is the upper limit of --big itself, so the limit belongs to the range. It also
    // needs more than 32 bits.
    EXPECT_EQ(p.options.big, 10000000000L);
    EXPECT_EQ(p.options.file, "a=b.png") << "only the first '=' splits";
    EXPECT_EQ(p.options.tags, (std::vector<std::string>{"x", "y"}));
    const Parsed none = Parse({});
    EXPECT_EQ(none.outcome, CommandLineOutcome::Run);
    EXPECT_EQ(none.options.count, 7) << "defaults stay";
}

TEST(CommandLine, HelpAndVersionEndTheReading) {
    for (const char* arg : {"--help", "-h"}) {
        // Reading stops at the help option, so the unknown --bogus behind it raises no fault,
        // while the valid --count before it does not get in the way.
        EXPECT_EQ(Parse({"--count", "2", arg, "--bogus"}).outcome, CommandLineOutcome::Help);
    }
    EXPECT_EQ(Parse({"--version", "--bogus"}).outcome, CommandLineOutcome::Version);
    EXPECT_EQ(Parse({"--bogus", "--help"}).outcome, CommandLineOutcome::Error)
        << "a fault before --help counts";
}

TEST(CommandLine, FaultsAreOneBoundedLineNamingTheOption) {
    // Each text in says is a part that the error must contain, not the whole line. The first
    // argument also names the case in the trace, so args may not be empty.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--nope"}, "unknown option '--nope'; the options are --flag, --count N"},
        {{"file.txt"}, "unknown option 'file.txt'"},
        {{"-c"}, "unknown option '-c'"},
        {{"--count"}, "--count N: the value is missing; N must be an integer from 1 to 9"},
        {{"--count", "0"}, "--count N: got '0'; N must be an integer from 1 to 9"},
        {{"--count", "+3"}, "got '+3'"},
        {{"--count", " 3"}, "got ' 3'"},
        {{"--count", "3", "--count", "3"}, "--count N: given more than once"},
        {{"--flag", "--flag"}, "--flag: given more than once"},
        {{"--flag=yes"}, "--flag takes no value, got '--flag=yes'"},
        {{"--help=me"}, "--help takes no value"},
        {{"--version=2"}, "--version takes no value"},
        {{"--file="}, "--file FILE: got ''; FILE must be a name of 1 to 4095 bytes"},
        {{"--file", std::string(4096, 'f')}, "FILE must be a name of 1 to 4095 bytes"},
        {{"--tag", "xy"}, "--tag T: got 'xy'; T must be one letter"},
        {{"--flag", "--file", "a"}, "prog: --flag and --file do not go together"},
        {{"--count", "3\n--flag"}, "got '3?--flag'"},
        {{"--\x1b]0;title\x07"}, "unknown option '--?]0;title?'"},
        {{"--" + std::string(1000, 'z')}, "unknown option '--zzzz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front().substr(0, 40));
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.outcome, CommandLineOutcome::Error);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the error begins with the program name.
        EXPECT_EQ(p.error.rfind("prog: ", 0), 0u) << p.error;
        EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
        // Control characters from the arguments must not reach the message: a newline in a value
        // shows as '?'. The test for ch >= 0 keeps bytes from 0x80 up, negative where char is
        // signed, from counting as control characters.
        EXPECT_TRUE(std::none_of(p.error.begin(), p.error.end(), [](char ch) {
            return ch >= 0 && ch < 0x20;
        })) << p.error;
        // The unknown option of 1002 characters would break this limit if it were quoted in full.
        EXPECT_LT(p.error.size(), 300u) << p.error;
    }
}

TEST(CommandLine, HelpListsEveryOptionWithItsRange) {
    Options options;
    const std::string help = Table(options).Help();
    EXPECT_EQ(help.rfind("Usage: prog [options]\nDoes things.\n", 0), 0u) << help;
    // Descriptions start after 22 characters, so the padding shrinks as the option and its value
    // name grow. The rule for a value is the same wording that the error for a bad value uses.
    for (const char* line : {"  --flag              a switch\n",
                             "  --count N           how many; N must be an integer from 1 to 9\n",
                             "  --tag T             may be repeated; T must be one letter\n",
                             "  --help, -h", "  --version"}) {
        EXPECT_NE(help.find(line), std::string::npos) << line;
    }
}

} // namespace

namespace {

// Whether the option was given is kept apart from its value, because a bare --print and no --print
// both leave queue empty.
struct QueueOptions {
    bool print = false;
    std::string queue;
    bool flag = false;
};

// A decimal value (a load torque) is read exactly as written, and only a plain decimal in
// range is taken: no sign, no spaces, no hexadecimal, infinity or nan.
TEST(CommandLine, ADecimalIsReadExactlyOrLeftAlone) {
    const struct {
        const char* text;
        bool taken;
        double value;
    } cases[] = {
        {"0", true, 0.0},       {"2.5", true, 2.5},
        {"1.25e1", true, 12.5}, {"0.30000000000000004", true, 0.30000000000000004},
        {"20", true, 20.0},     {"20.000001", false, 0.0},
        {"-1", false, 0.0},     {"+1", false, 0.0},
        {" 1", false, 0.0},     {"1 ", false, 0.0},
        {".5", false, 0.0},     {"0x10", false, 0.0},
        {"inf", false, 0.0},    {"nan", false, 0.0},
        {"1e999", false, 0.0},  {"1,5", false, 0.0},
        {"", false, 0.0},
    };
    for (const auto& c : cases) {
        // The start value lies outside the range 0 to 20, so it shows that a refused text leaves
        // the variable untouched. The comparison below is exact, with no tolerance.
        double value = -7.0;
        EXPECT_EQ(CommandLine::ReadDecimal(c.text, 0.0, 20.0, value), c.taken) << c.text;
        EXPECT_EQ(value, c.taken ? c.value : -7.0) << c.text;
    }
}

} // namespace

TEST(CommandLine, AnOptionalValueIsTakenWhenOneFollows) {
    const struct {
        std::vector<std::string> args;
        bool print;
        const char* queue;
        bool flag;
    } cases[] = {
        {{}, false, "", false},
        {{"--print"}, true, "", false},
        {{"--print", "Laser"}, true, "Laser", false},
        {{"--print=Laser"}, true, "Laser", false},
        {{"--print", "--flag"}, true, "", true}, // the next option is no value
        {{"--flag", "--print"}, true, "", true},
    };
    // Options and table are made anew for each case, so a value written by one case cannot show up
    // in the next.
    for (const auto& c : cases) {
        QueueOptions o;
        CommandLine line("prog", "Usage: prog", "");
        line.OptionalText("--print", "QUEUE", "print", o.print, o.queue).Flag("--flag", "", o.flag);
        std::vector<const char*> argv{"prog"};
        for (const std::string& arg : c.args) {
            argv.push_back(arg.c_str());
        }
        ASSERT_EQ(line.Parse(static_cast<int>(argv.size()), argv.data()), CommandLineOutcome::Run)
            << line.Error();
        EXPECT_EQ(o.print, c.print);
        EXPECT_EQ(o.queue, c.queue);
        EXPECT_EQ(o.flag, c.flag);
        EXPECT_NE(line.Help().find("  --print [QUEUE]"), std::string::npos) << line.Help();
    }
    QueueOptions o;
    CommandLine line("prog", "Usage: prog", "");
    line.OptionalText("--print", "QUEUE", "print", o.print, o.queue);
    // An '=' announces a value, so an empty one is an error here, although a bare --print is
    // accepted.
    const char* argv[] = {"prog", "--print="};
    EXPECT_EQ(line.Parse(2, argv), CommandLineOutcome::Error);
    EXPECT_NE(line.Error().find("--print [QUEUE]: the value after '=' is missing"),
              std::string::npos)
        << line.Error();
}

TEST(CommandLine, AFileNameExtensionIsReadInLowerCase) {
    // The last dot of the file name counts, so "a.tar.Wmf" gives ".wmf". A dot that opens the file
    // name, or one in a directory name, starts no extension.
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {
        {"chart.png", ".png"},
        {"dir/Verlauf.PNG", ".png"},
        {"a.tar.Wmf", ".wmf"},
        {".png", ""},
        {"dir/.pdf", ""},
        {"v1.2/chart", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandLine::LowerCaseExtension(c.path), c.extension) << c.path;
    }
}
