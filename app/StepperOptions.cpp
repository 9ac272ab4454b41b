#include "app/StepperOptions.h"

#include <charconv>
#include <string_view>

namespace {

StepperParseResult Fail(std::string message) {
    StepperParseResult result;
    result.command = StepperCommand::Error;
    result.error = "stepper: " + std::move(message) + " (see stepper --help)";
    return result;
}

bool ParseTicks(std::string_view text, long& ticks) {
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    return ec == std::errc() && end == text.data() + text.size() && ticks >= 1 &&
           ticks <= kMaxHeadlessTicks;
}

} // namespace

StepperParseResult ParseStepperOptions(int argc, const char* const* argv) {
    StepperParseResult result;
    bool ticksGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        std::string_view name = arg;
        std::string_view value;
        bool inlineValue = false;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        bool takesValue = name == "--ticks" || name == "--screenshot";
        if (!takesValue && inlineValue)
            return Fail("option " + std::string(name) + " takes no value");
        if (takesValue && !inlineValue) {
            if (i + 1 >= argc)
                return Fail("option " + std::string(name) + " needs a value");
            value = argv[++i];
        }
        if (name == "--help" || name == "-h") {
            result.command = StepperCommand::Help;
            return result;
        } else if (name == "--headless") {
            result.options.headless = true;
        } else if (name == "--stats") {
            result.options.stats = true;
        } else if (name == "--ticks") {
            if (!ParseTicks(value, result.options.ticks))
                return Fail("--ticks wants a whole number from 1 to " +
                            std::to_string(kMaxHeadlessTicks) + ", not '" + std::string(value) +
                            "'");
            ticksGiven = true;
        } else if (name == "--screenshot") {
            if (value.empty())
                return Fail("--screenshot needs a file name");
            result.options.screenshot = value;
        } else {
            return Fail("unknown option '" + std::string(arg) + "'");
        }
    }
    if (!result.options.headless && (ticksGiven || !result.options.screenshot.empty()))
        return Fail(std::string(ticksGiven ? "--ticks" : "--screenshot") +
                    " works only with --headless");
    return result;
}

std::string StepperUsage() {
    return "Usage: stepper [--stats]\n"
           "       stepper --headless [--ticks N] [--screenshot FILE.png] [--stats]\n"
           "Shows the stepper motor simulation in a window.\n"
           "  --headless          run without a display, on virtual time\n"
           "  --ticks N           headless: timer ticks to run, 1.." +
           std::to_string(kMaxHeadlessTicks) + " (default " +
           std::to_string(kDefaultHeadlessTicks) +
           ")\n"
           "  --screenshot FILE   headless: write the dialog's picture to FILE as PNG\n"
           "  --stats             when the dialog ends, print ticks and paints per second\n"
           "  --help              show this text\n";
}
