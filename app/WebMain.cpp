// stepper in a web page: the same dialog on the canvas presenter (browser build only).
//
// The page passes "--ticks N" when its address asks for ?ticks=N: once the dialog has handled
// and painted N simulation ticks, the simulation timer is stopped, the picture is shown and
// the page is told "stopped" with the ticks per second of wall time; the dialog keeps
// answering input. Every report goes to the page's stepperReport(state, details) and to the
// console: "running" at the first picture (with the time from loading the page to it),
// "stopped" (with that time again), "ended" when the dialog was closed, "error" for a bad
// argument. "--lang CODE" (the page's ?lang= or the browser's language) chooses the language
// of the texts, from the catalogues packed into the module.
// ?load=L arrives as "--load L": the motor's load torque from the start.
#include "app/CStepperApp.h"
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
#include "platform/window/Window.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    long stopAfter = 0; // no limit
    std::string language;
    CommandLine line("stepper", "Usage: stepper.html?ticks=N&lang=en|de&load=L",
                     "Shows the stepper motor simulation in the page.");
    line.Integer("--ticks", "N", 1, kMaxHeadlessTicks,
                 "stop the simulation after N ticks (?ticks=N)", stopAfter)
        .Text("--lang", "CODE", "the language of the texts (?lang=en|de)", language)
        .Custom("--load", "L", "L must be a decimal number from 0 to " + MaxLoadTorqueText(),
                "load torque on the motor (?load=L)", false, [](std::string_view v) {
                    return CommandLine::ReadDecimal(v, 0.0, MaxLoadTorque(), theApp.startLoad);
                });
    const CommandLineOutcome outcome = line.Parse(argc, argv);
    // The page has no environment of its own: its language is LANGUAGE's, as a desktop's is
    // ("en-US" reads as en_US). A code without a catalogue leaves the dialog German.
    for (char& c : language)
        c = c == '-' ? '_' : c;
    if (!language.empty()) {
        setenv("LANGUAGE", language.c_str(), 1);
        i18n::ReloadLanguages();
    }
    if (outcome != CommandLineOutcome::Run) {
        Report("error", "{\"message\":" + JsonString(line.Error()) + "}");
        return kExitUsage;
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
    presenter.SetIdleHook([&](CanvasPresenter& p) {
        if (!announced && p.FirstPresentNs() >= 0) {
            announced = true;
            Report("running", "{\"firstFrameMs\":" + Fixed(p.FirstPresentNs() / 1e6, 1) + "}");
        }
        if (stopped || stopAfter == 0 || SimulationTicks() < stopAfter || !p.TopLevel())
            return;
        stopped = true;
        KillTimer(p.TopLevel(), kSimulationTimerId);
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
    Report("ended", "{\"status\":" + std::to_string(status) + "}");
    return status;
}
