/*
 * Reads a program's arguments against a table of options and turns the result into output and an
 * exit status. Chained calls fill the table; each entry holds a store callback that checks one
 * value and writes it through a reference to the caller's variable, so those variables must
 * outlive Parse. Parse walks the arguments in order, finds each entry and calls its store,
 * stopping at the first fault; a check given to Finally runs last. RunCommandLine prints what the
 * outcome asks for or calls the program's own function. The marks of options already seen stay set
 * after Parse, so one object serves one reading.
 */
#include "cmdline/CommandLine.h"
#include "i18n/Language.h"

#include "platform/gdi/OutputFile.h"
#include "platform/gdi/SafeEcho.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifndef STEPPER_VERSION
#error "the build gives the project's version as STEPPER_VERSION"
#endif

namespace {

// The texts are the terminal's, or the page's where it reads its command line under
// i18n::DisplayTexts.
std::string IntegerAllowed(std::string_view valueName, long low, long high) {
    // The sentence is built when the option is added, not when a fault occurs, so it keeps the
    // language that was current while the table was made.
    return i18n::Current().TrF("%s must be an integer from %s to %s",
                               {valueName, std::to_string(low), std::to_string(high)});
}

std::string NameAllowed(std::string_view valueName) {
    return i18n::Current().TrF("%s must be a name of 1 to %s bytes",
                               {valueName, std::to_string(kMaxTextValueBytes)});
}

} // namespace

bool CommandLine::ReadInteger(std::string_view text, long low, long high, long& value) {
    long parsed = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and takes no plus sign, and reports a number too large for long
    // through ec. It stops at the first character that does not fit, so "12x" leaves ptr at the x,
    // short of end, and is refused below.
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (text.empty() || ec != std::errc() || ptr != end || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

bool CommandLine::ReadInteger(std::string_view text, long low, long high, int& value) {
    long parsed = 0;
    if (!ReadInteger(text, low, high, parsed)) {
        return false;
    }
    // The range check was made on the long, so the cast loses nothing as long as low and high
    // themselves fit in an int.
    value = static_cast<int>(parsed);
    return true;
}

bool CommandLine::ReadDecimal(std::string_view text, double low, double high, double& value) {
    // strtod also reads hexadecimal, "inf" and "nan"; only plain decimals get that far.
    if (text.empty() || text.size() > 64 || text.front() < '0' || text.front() > '9' ||
        text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
        return false;
    }
    // strtod needs a terminating zero, which a string_view does not promise; the limit of 64 bytes
    // above keeps this copy small.
    const std::string copy(text);
    char* end = nullptr;
    const double parsed = std::strtod(copy.c_str(), &end);
    // The character filter still lets malformed numbers through: for "1.2.3" strtod stops at the
    // second point, so end falls short of the copy's end. "1e999" is read whole but overflows to
    // infinity, which isfinite refuses.
    if (end != copy.c_str() + copy.size() || !std::isfinite(parsed) || parsed < low ||
        parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

std::string CommandLine::LowerCaseExtension(std::string_view path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char holds for bytes above 127 where it is signed. "Plan.PNG" gives ".png".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

CommandLine::CommandLine(std::string programName, std::string synopsisText, std::string summaryText)
    : program(std::move(programName)), synopsis(std::move(synopsisText)),
      summary(std::move(summaryText)) {}

CommandLine& CommandLine::Add(Option option) {
    // Names are not checked for duplicates: Find returns the first match, so a second entry of the
    // same name would never be reached. Growing the vector also invalidates pointers that Find
    // gave earlier.
    options.push_back(std::move(option));
    return *this;
}

CommandLine& CommandLine::Flag(std::string_view name, std::string help, bool& target) {
    // The empty value name is what marks a flag: Parse then takes no value for it and refuses
    // "--name=x". The target is only ever set to true, so its starting value stands when the flag
    // is absent.
    return Add({std::string(name), "", "", std::move(help), false, [&target](std::string_view) {
                    target = true;
                    return true;
                }});
}

CommandLine& CommandLine::Integer(std::string_view name, std::string_view valueName, long low,
                                  long high, std::string help, long& target) {
    // low and high are captured by value but target by reference. A refused value leaves the
    // target as it was.
    return Add({std::string(name), std::string(valueName), IntegerAllowed(valueName, low, high),
                std::move(help), false, [&target, low, high](std::string_view value) {
                    return ReadInteger(value, low, high, target);
                }});
}

CommandLine& CommandLine::Integer(std::string_view name, std::string_view valueName, long low,
                                  long high, std::string help, int& target) {
    return Add({std::string(name), std::string(valueName), IntegerAllowed(valueName, low, high),
                std::move(help), false, [&target, low, high](std::string_view value) {
                    return ReadInteger(value, low, high, target);
                }});
}

CommandLine& CommandLine::Text(std::string_view name, std::string_view valueName, std::string help,
                               std::string& target) {
    return Add({std::string(name), std::string(valueName), NameAllowed(valueName), std::move(help),
                false, [&target](std::string_view value) {
                    // An empty value can arrive here, from "--name=" or from an empty argument,
                    // and is refused by the length check.
                    if (!TextValueFits(value)) {
                        return false;
                    }
                    target = value;
                    return true;
                }});
}

bool CommandLine::TextValueFits(std::string_view value) {
    return !value.empty() && value.size() <= kMaxTextValueBytes;
}

CommandLine& CommandLine::OptionalText(std::string_view name, std::string_view valueName,
                                       std::string help, bool& given, std::string& target) {
    // Appended, not `"[" + std::string`: GCC 12 warns (-Wrestrict) about that at -O2.
    std::string shownValue = "[";
    shownValue += valueName;
    shownValue += ']';
    Option option{std::string(name),
                  std::move(shownValue),
                  NameAllowed(valueName),
                  std::move(help),
                  false,
                  [&given, &target](std::string_view value) {
                      // Only the upper length is checked, unlike in Text: Parse passes an empty
                      // value when the option stands alone, and that must succeed.
                      if (value.size() > kMaxTextValueBytes) {
                          return false;
                      }
                      given = true;
                      target = value;
                      return true;
                  }};
    // Set by name because it comes after `given` in the struct, which the braces above leave at
    // its default.
    option.optionalValue = true;
    return Add(std::move(option));
}

CommandLine& CommandLine::Custom(std::string_view name, std::string_view valueName,
                                 std::string allowed, std::string help, bool repeatable,
                                 std::function<bool(std::string_view value)> store) {
    // An empty value name would make Parse treat the option as a flag and call store with an empty
    // value. A repeatable option has its store called once for each occurrence, so store must
    // gather the values itself.
    return Add({std::string(name), std::string(valueName), std::move(allowed), std::move(help),
                repeatable, std::move(store)});
}

CommandLine& CommandLine::Finally(std::function<CommandLineOutcome(CommandLine& line)> check) {
    // One check is kept; a second call replaces the first.
    finalCheck = std::move(check);
    return *this;
}

CommandLine::Option* CommandLine::Find(std::string_view name) {
    const auto found = std::find_if(options.begin(), options.end(),
                                    [name](const Option& option) { return option.name == name; });
    return found == options.end() ? nullptr : &*found;
}

bool CommandLine::Given(std::string_view name) const {
    return std::any_of(options.begin(), options.end(), [name](const Option& option) {
        return option.name == name && option.given;
    });
}

std::string CommandLine::Usage(const Option& option) const {
    return option.valueName.empty() ? option.name : option.name + " " + option.valueName;
}

CommandLineOutcome CommandLine::Fail(const std::string& message) {
    error = program + ": " + message;
    return CommandLineOutcome::Error;
}

CommandLineOutcome CommandLine::FailOption(const Option& option, const std::string& what) {
    // With value name N, a range of 1 to 100 and the value abc, the English line reads "PROGRAM:
    // --ticks N: got 'abc'; N must be an integer from 1 to 100".
    std::string message = Usage(option) + ": " + what;
    if (!option.allowed.empty()) {
        message += "; " + option.allowed;
    }
    return Fail(message);
}

CommandLineOutcome CommandLine::Parse(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        // Help and version win over whatever follows them, but a fault in an earlier argument has
        // already ended the loop. Options stored before this point keep their effect, and the
        // final check is not run.
        if (arg == "--help" || arg == "-h") {
            return CommandLineOutcome::Help;
        }
        if (arg == "--version") {
            return CommandLineOutcome::Version;
        }
        // The split is at the first '=', so "--out=a=b" gives the name "--out" and the value
        // "a=b". Without one, equals is npos and substr returns the whole argument.
        const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        // The bare forms returned above, so only "--help=..." and "--version=..." get here.
        if (name == "--help" || name == "--version") {
            return Fail(i18n::Current().TrF("%s takes no value, got '%s'", {name, SafeEcho(arg)}));
        }
        Option* option = Find(name);
        if (option == nullptr) {
            std::string known;
            for (const Option& each : options) {
                known += Usage(each) + ", ";
            }
            return Fail(i18n::Current().TrF("unknown option '%s'; the options are %s",
                                            {SafeEcho(arg), known + "--help, --version"}));
        }
        if (option->given && !option->repeatable) {
            return FailOption(*option, i18n::Current().Tr("given more than once"));
        }
        option->given = true;
        std::string_view value;
        if (option->valueName.empty()) {
            if (equals != std::string_view::npos) {
                return Fail(i18n::Current().TrF("%s takes no value, got '%s'",
                                                {option->name, SafeEcho(arg)}));
            }
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
            // An '=' with nothing after it is a fault here, since the empty value already means
            // that none was given.
            if (option->optionalValue && value.empty()) {
                return FailOption(*option, i18n::Current().Tr("the value after '=' is missing"));
            }
        } else if (option->optionalValue) {
            // The next argument is the value unless it is another option.
            if (i + 1 < argc && argv[i + 1] != nullptr &&
                !std::string_view(argv[i + 1]).starts_with("--")) {
                // Advancing i consumes the value, so the loop does not read it again as an option.
                // A single dash does not stop this: "-h" here would be taken as the value.
                value = argv[++i];
            }
        } else if (i + 1 < argc && argv[i + 1] != nullptr) {
            // A required value is taken whatever it looks like, so "--out --help" stores "--help"
            // instead of printing the help.
            value = argv[++i];
        } else {
            return FailOption(*option, i18n::Current().Tr("the value is missing"));
        }
        if (!option->store(value)) {
            return FailOption(*option, i18n::Current().TrF("got '%s'", {SafeEcho(value)}));
        }
    }
    return finalCheck ? finalCheck(*this) : CommandLineOutcome::Run;
}

std::string CommandLine::Help() const {
    std::string text = synopsis + "\n" + summary + "\n";
    const auto line = [&text](std::string usage, const std::string& help) {
        usage = "  " + usage;
        // Pads to a column of 22, or to two spaces past a longer usage: "  --ticks N" has 11
        // characters and grows to 22, while one of 25 grows to 27.
        usage.resize(std::max<std::size_t>(usage.size() + 2, 22), ' ');
        text += usage + help + "\n";
    };
    for (const Option& option : options) {
        line(Usage(option),
             option.allowed.empty() ? option.help : option.help + "; " + option.allowed);
    }
    line("--help, -h", i18n::Current().Tr("print this list and exit"));
    line("--version", i18n::Current().Tr("print the version and exit"));
    return text;
}

std::string CommandLine::Version() const {
    // The literals are joined by the compiler, so STEPPER_VERSION must expand to a quoted string.
    return program + " " STEPPER_VERSION " (Schrittmotor Simulation)\n";
}

void ReportStandardOutputFailure(std::string_view program, int errorNumber) {
    const i18n::Language& language = i18n::Console();
    const std::string line = language.TrF("%s: cannot write to standard output: %s",
                                          {program, language.Tr(std::strerror(errorNumber))});
    std::fprintf(stderr, "%s\n", line.c_str());
}

int RunCommandLine(CommandLine& line, int argc, const char* const* argv,
                   const std::function<int()>& run) {
    // Standard output past the file-size limit too fails with one line, not SIGXFSZ.
    IgnoreFileSizeSignal();
    int status = kExitSuccess;
    switch (line.Parse(argc, argv)) {
    case CommandLineOutcome::Error:
        std::fprintf(stderr, "%s\n", line.Error().c_str());
        return kExitUsage;
    case CommandLineOutcome::Help:
        std::fputs(line.Help().c_str(), stdout);
        break;
    case CommandLineOutcome::Version:
        std::fputs(line.Version().c_str(), stdout);
        break;
    case CommandLineOutcome::Run:
        status = run();
        break;
    }
    // A closed or full standard output shows only here for text that fitted stdio's buffer.
    errno = 0;
    // fflush comes first so that it runs whatever the status is. A failure that run already
    // returned is kept and not reported over.
    if ((std::fflush(stdout) != 0 || std::ferror(stdout) != 0) && status == kExitSuccess) {
        // ferror may recall an earlier failed write whose errno is gone; errno is then still 0 and
        // EIO stands in for it.
        ReportStandardOutputFailure(line.Program(), errno != 0 ? errno : EIO);
        status = kExitFailure;
    }
    return status;
}
