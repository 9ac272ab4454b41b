// A program's command line, read against a table of options; the help text is made from the
// same table, so the two never disagree.
//
// An option is "--name VALUE" or "--name=VALUE"; a flag takes no value. Every program also
// knows --help (or -h) and --version, which end the reading at once. An option given twice is a
// fault unless it is repeatable. A fault is one line, "PROGRAM: ...", that names the option and
// the values it allows; any argument it quotes is shown through SafeEcho (controls and invalid
// UTF-8 as '?', cut after 60 bytes), so a hostile argument can neither spread the message over
// lines nor reach the terminal as an escape sequence. Text values (file names) are 1 to 4095 bytes
// long.
//
// A table reads as one expression:
//     CommandLine line("stepper-trace", "Usage: stepper-trace [options]", "Runs ...");
//     line.Integer("--ticks", "N", 1, 100000000, "ticks to simulate (default 1000)", o.ticks)
//         .Text("--png", "FILE", "write the motor's picture to FILE", o.pngPath);
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses shared by the programs.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1; // the run failed: no display, an output not written
inline constexpr int kExitUsage = 2;   // the command line was wrong

inline constexpr std::size_t kMaxTextValueBytes = 4095;

enum class CommandLineOutcome {
    Run,     // go ahead with the options read
    Help,    // print the help text and succeed
    Version, // print the version line and succeed
    Error,   // print the one-line fault and exit with kExitUsage
};

class CommandLine {
public:
    CommandLine(std::string program, std::string synopsis, std::string summary);

    CommandLine& Flag(std::string_view name, std::string help, bool& target);
    CommandLine& Integer(std::string_view name, std::string_view valueName, long low, long high,
                         std::string help, int& target);
    CommandLine& Integer(std::string_view name, std::string_view valueName, long low, long high,
                         std::string help, long& target);
    CommandLine& Text(std::string_view name, std::string_view valueName, std::string help,
                      std::string& target);
    // A switch that may carry a text value: "--name", "--name VALUE" (when the next argument
    // is no option) or "--name=VALUE". `given` becomes true; `target` gets the value, or stays
    // empty without one. The help shows the value name in brackets.
    CommandLine& OptionalText(std::string_view name, std::string_view valueName, std::string help,
                              bool& given, std::string& target);
    // A value of a form of its own: `allowed` says in words which values `store` takes (it
    // returns false for any other).
    CommandLine& Custom(std::string_view name, std::string_view valueName, std::string allowed,
                        std::string help, bool repeatable,
                        std::function<bool(std::string_view value)> store);

    // A check of the options together, run once all are read and none was at fault: it calls
    // Fail, or returns Run.
    CommandLine& Finally(std::function<CommandLineOutcome(CommandLine& line)> check);

    CommandLineOutcome Parse(int argc, const char* const* argv);

    // Whether an option was on the command line.
    bool Given(std::string_view name) const;
    // The fault line after Parse gave Error, or after Fail.
    const std::string& Error() const { return error; }
    // For a fault that only the options together show: the line reads "PROGRAM: message".
    CommandLineOutcome Fail(const std::string& message);

    std::string Help() const;
    std::string Version() const; // one line with a newline: the program and its version
    const std::string& Program() const { return program; }

    // A decimal integer from low to high, with no sign or spaces; false leaves value as it was.
    static bool ReadInteger(std::string_view text, long low, long high, long& value);
    static bool ReadInteger(std::string_view text, long low, long high, int& value);
    // A decimal number from low to high ("2", "0.5", "1.25e1"), starting with a digit, with
    // no sign or spaces; false leaves value as it was.
    static bool ReadDecimal(std::string_view text, double low, double high, double& value);
    // Whether a text value (a file name) has the allowed length, 1 to kMaxTextValueBytes bytes.
    static bool TextValueFits(std::string_view value);
    // A file name's extension in lower case, dot included (".png"); empty when there is none,
    // as for ".png" alone.
    static std::string LowerCaseExtension(std::string_view path);

private:
    struct Option {
        std::string name;
        std::string valueName; // empty for a flag
        std::string allowed;
        std::string help;
        bool repeatable = false;
        std::function<bool(std::string_view value)> store;
        bool given = false;
        bool optionalValue = false;
    };

    CommandLine& Add(Option option);
    Option* Find(std::string_view name);
    std::string Usage(const Option& option) const;
    CommandLineOutcome FailOption(const Option& option, const std::string& what);

    std::string program;
    std::string synopsis;
    std::string summary;
    std::vector<Option> options;
    std::function<CommandLineOutcome(CommandLine& line)> finalCheck;
    std::string error;
};

// What a program's main does with a read command line: a fault goes to standard error
// (kExitUsage), help and version to standard output, anything else to `run`, whose status is
// returned; a write past the file-size limit fails as any write does (IgnoreFileSizeSignal).
// Whatever the outcome, standard output is flushed at the end and a failed write to it
// turns success into kExitFailure, with one line on standard error.
int RunCommandLine(CommandLine& line, int argc, const char* const* argv,
                   const std::function<int()>& run);

// One line on standard error for a write to standard output that failed (errno as it was).
void ReportStandardOutputFailure(std::string_view program, int errorNumber);
