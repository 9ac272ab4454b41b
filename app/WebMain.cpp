// stepper in a web page: the same dialog on the canvas presenter (browser build only).
//
// The page passes "--ticks N" when its address asks for ?ticks=N: once the dialog has handled
// and painted N simulation ticks, the simulation timer is stopped, the picture is shown and
// the page is told "stopped" with the ticks per second of wall time; the dialog keeps
// answering input. Every report goes to the page's stepperReport(state, details) and to the
// console: "running" at the first picture (with the time from loading the page to it),
// "stopped" (with that time again), "ended" when the dialog was closed (with the page's line
// for it), "error" for a bad argument. "--lang CODE" (the page's ?lang= or the browser's
// language) chooses the language of the texts, from the catalogues packed into the module;
// before anything else the page gets "texts": the language's code and the page's own texts
// (its title, the canvas's label, the heading of the key list), and every message it is
// handed is in that language too.
//
// A link may also set the dialog up: the page passes ?period=P&strength=S&micro=M&forces=F&chart=C
// as --period P (3..50, as stepper-trace takes it), --strength S (1..5), --micro, --forces and
// --chart (each 0 or 1). They are applied as the user would: the sliders moved, the check boxes
// clicked, V typed, before the first tick. A bad value is reported ("link-error", with the
// message and the page's line for it) and the dialog starts as usual; a bad tick count is an
// error.
// ?load=L arrives as "--load L": the motor's load torque from the start.
#include "app/CStepperApp.h"
#include "app/CStepperKeys.h"
#include "app/RunStatistics.h"
#include "app/StepperIds.h"
#include "app/StepperOptions.h"
#include "app/StepperResources.h"
#include "cmdline/CommandLine.h"
#include "i18n/Language.h"
#include "motor/MotorCurves.h"
#include "platform/framework/CWinApp.h"
#include "platform/screen/CanvasAccess.h"
#include "platform/screen/CanvasHostJs.h"
#include "platform/window/Clock.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTypes.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

CStepperApp theApp;

namespace {

// clang-format off
EM_JS(void, report_to_page, (const char* state, const char* details), {
    const s = UTF8ToString(state);
    const d = JSON.parse(UTF8ToString(details));
    console.log("stepper: " + s + " " + JSON.stringify(d));
    if (typeof stepperReport === "function")
        stepperReport(s, d);
});
// clang-format on

void Report(const char* state, const std::string& detailsJson) {
    report_to_page(state, detailsJson.c_str());
}

// A JSON string of UTF-8 text.
std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

// What a link asks of the dialog; -1: as at start-up.
struct LinkSetup {
    long period = -1;
    long strength = -1;
    long micro = -1;
    long forces = -1;
    long chart = -1;
};

CommandLine LinkCommandLine(LinkSetup& setup) {
    CommandLine line("stepper",
                     "Usage: stepper.html?period=P&strength=S&micro=0|1&forces=0|1&chart=0|1",
                     "Starts the page with the dialog set up so.");
    line.Integer("--period", "period", 3, 50, "ticks per pattern step (period=P)", setup.period)
        .Integer("--strength", "strength", 1, 5, "strength of every coil (strength=S)",
                 setup.strength)
        .Integer("--micro", "micro", 0, 1, "micro steps (micro=1)", setup.micro)
        .Integer("--forces", "forces", 0, 1, "the force lines (forces=0 hides them)", setup.forces)
        .Integer("--chart", "chart", 0, 1, "the chart window open (chart=1)", setup.chart);
    return line;
}

void MoveSlider(HWND dialog, int id, long position) {
    if (position < 0)
        return;
    const HWND slider = GetDlgItem(dialog, id);
    SendMessage(slider, TBM_SETPOS, TRUE, position);
    SendMessage(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position),
                reinterpret_cast<LPARAM>(slider));
}

void SetCheck(HWND dialog, int id, long checked) {
    const HWND box = GetDlgItem(dialog, id);
    if (checked >= 0 && (SendMessage(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != (checked == 1))
        SendMessage(box, BM_CLICK, 0, 0);
}

void ApplyLinkSetup(HWND dialog, const LinkSetup& setup) {
    MoveSlider(dialog, IDC_SPEED_SLIDER, setup.period);
    MoveSlider(dialog, IDC_STRENGTH_SLIDER, setup.strength);
    SetCheck(dialog, IDC_MICRO_STEPS, setup.micro);
    SetCheck(dialog, IDC_SHOW_FORCES, setup.forces);
    if (setup.chart == 1) {
        InputEvent key;
        key.kind = InputKind::Char;
        key.window = dialog;
        key.codePoint = 'v';
        PostInput(key);
    }
}

// The language the page asks for: the value after the last "--lang" of the name-value pairs,
// "en-US" read as en_US; empty when it asks for none.
std::string RequestedPageLanguage(int argc, char** argv) {
    std::string language;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string_view(argv[i]) == "--lang")
            language = argv[i + 1];
    }
    for (char& c : language)
        c = c == '-' ? '_' : c;
    return language;
}

// "stepper: --period period: got '99'; ..." as the page says it, "period: got '99'; ..."; a
// fault of another form as it is.
std::string LinkFault(const std::string& error) {
    constexpr std::string_view kPrefix = "stepper: --";
    if (!error.starts_with(kPrefix))
        return error;
    const std::size_t space = error.find(' ', kPrefix.size());
    if (space == std::string::npos)
        return error;
    const std::string name = error.substr(kPrefix.size(), space - kPrefix.size());
    const std::string repeated = " " + name + ": ";
    if (error.compare(space, repeated.size(), repeated) != 0)
        return error;
    return name + ": " + error.substr(space + repeated.size());
}

void ReportPageTexts(const i18n::Language& text) {
    Report("texts", "{\"lang\":" + JsonString(text.Code()) +
                        ",\"title\":" + JsonString(text.Tr(kStepperTitle)) +
                        ",\"keys\":" + JsonString(text.Tr("Keys")) + "}");
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    // The page's language is the one it asks for, alone: LANGUAGE, as on a desktop, without
    // the LANG that the module's runtime makes up from the browser's first language. A code
    // without a catalogue leaves the page German. Known before the command lines are made, so
    // that their messages are in it.
    if (const std::string language = RequestedPageLanguage(argc, argv); !language.empty()) {
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
            unsetenv(variable);
        setenv("LANGUAGE", language.c_str(), 1);
        i18n::ReloadLanguages();
    }
    // Whatever the page shows is the dialog's language, its messages too.
    const i18n::DisplayTexts pageLanguage;
    const i18n::Language& text = i18n::Display();
    ReportPageTexts(text);
    long stopAfter = 0; // no limit
    std::string language;
    CommandLine line("stepper", "Usage: stepper.html?ticks=N&lang=en|de&load=L",
                     "Shows the stepper motor simulation in the page.");
    line.Integer("--ticks", "N", 1, kMaxHeadlessTicks,
                 "stop the simulation after N ticks (?ticks=N)", stopAfter)
        .Text("--lang", "CODE", "the language of the texts (?lang=en|de)", language)
        .Custom("--load", "L",
                text.TrF("L must be a decimal number from 0 to %s", {MaxLoadTorqueText()}),
                "load torque on the motor (?load=L)", false, [](std::string_view v) {
                    return CommandLine::ReadDecimal(v, 0.0, MaxLoadTorque(), theApp.startLoad);
                });
    // The page passes names and values in pairs: the tick count, the language and the load to
    // one line, the rest, which sets the dialog up, to the other.
    std::vector<char*> pageArgs{argv[0]};
    std::vector<char*> setupArgs{argv[0]};
    for (int i = 1; i < argc; i += 2) {
        const std::string_view name = argv[i];
        std::vector<char*>& to =
            name == "--ticks" || name == "--lang" || name == "--load" ? pageArgs : setupArgs;
        to.insert(to.end(), argv + i, argv + std::min(i + 2, argc));
    }
    const CommandLineOutcome outcome =
        line.Parse(static_cast<int>(pageArgs.size()), pageArgs.data());
    if (outcome != CommandLineOutcome::Run) {
        Report("error", "{\"message\":" + JsonString(line.Error()) + "}");
        return kExitUsage;
    }
    LinkSetup setup;
    CommandLine link = LinkCommandLine(setup);
    if (link.Parse(static_cast<int>(setupArgs.size()), setupArgs.data()) !=
        CommandLineOutcome::Run) {
        const std::string shown = text.TrF("Link: %s. The simulation starts with the defaults.",
                                           {LinkFault(link.Error())});
        Report("link-error",
               "{\"message\":" + JsonString(link.Error()) + ",\"line\":" + JsonString(shown) + "}");
        setup = LinkSetup{};
    }
    CanvasHostJs host;
    std::string error;
    if (!host.Open("#stepper", error)) {
        Report("error", "{\"message\":" + JsonString(error) + "}");
        return kExitFailure;
    }
    RegisterStepperResources();
    ResetSimulationTicks();
    VirtualClock clock;
    SetWindowClock(&clock);
    CanvasPresenter presenter(host, clock);
    bool announced = false;
    bool stopped = false;
    bool setUp = false;
    presenter.SetIdleHook([&](CanvasPresenter& p) {
        if (!setUp && p.MainWindow()) {
            setUp = true;
            ApplyLinkSetup(p.MainWindow(), setup);
        }
        if (!announced && p.FirstPresentNs() >= 0) {
            announced = true;
            Report("running", "{\"firstFrameMs\":" + Fixed(p.FirstPresentNs() / 1e6, 1) +
                                  ",\"keys\":" + JsonString(StepperHelpText()) + "}");
        }
        if (stopped || stopAfter == 0 || SimulationTicks() < stopAfter || !p.MainWindow())
            return;
        stopped = true;
        KillTimer(p.MainWindow(), kSimulationTimerId);
        // The chart window, when open, repainted now so that its picture holds the last tick.
        if (const HWND chart = p.TopLevel(); chart != p.MainWindow()) {
            if (const HWND control = GetWindow(chart, GW_CHILD)) {
                InvalidateRect(control, nullptr, TRUE);
                UpdateWindow(control);
            }
        }
        const double seconds = (host.RealNow() - p.HostTime(0)) / 1e9;
        const double rate = seconds > 0 ? SimulationTicks() / seconds : 0.0;
        Report("stopped", "{\"ticks\":" + std::to_string(SimulationTicks()) + ",\"seconds\":" +
                              Fixed(seconds, 3) + ",\"ticksPerSecond\":" + Fixed(rate, 1) +
                              ",\"firstFrameMs\":" + Fixed(p.FirstPresentNs() / 1e6, 1) + "}");
    });
    SetPresenter(&presenter);
    CanvasAccess access; // the accessibility mirror in the page
    const int status = AfxWinMain();
    SetPresenter(nullptr);
    Report("ended", "{\"status\":" + std::to_string(status) +
                        ",\"message\":" + JsonString(text.Tr("The program has ended.")) + "}");
    return status;
}
