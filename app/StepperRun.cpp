/*
 * Runs the dialog once, on a display or without one, and turns the result into an exit status.
 * RunStepper prepares resources, output paths and the tick count, then picks a runner. Either
 * runner sets up a session and stays in AfxWinMain until the dialog ends, reading the window clock
 * before and after. The headless runner steers the dialog from an idle hook by injecting input
 * events. The process-wide tick count links the parts: the dialog raises it, the hook compares it
 * with the goal and PrintStats reports it.
 */
#include "app/StepperRun.h"

#include "app/CChartWindow.h"
#include "app/CStepperDlg.h"
#include "app/RunStatistics.h"
#include "app/StepperIds.h"
#include "app/StepperResources.h"
#include "i18n/Language.h"
#include "platform/access/AccessBridge.h"
#include "platform/framework/CWinApp.h"
#include "platform/gdi/OutputFile.h"
#include "platform/screen/HeadlessPresenter.h"
#include "platform/screen/ScreenDpi.h"
#include "platform/screen/SdlPresenter.h"
#include "platform/screen/WindowSession.h"
#include "platform/window/Clock.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

// For people, in the terminal's language (a decimal comma in German).
void PrintStats(std::int64_t elapsedNs, std::int64_t paints, std::int64_t frames) {
    const i18n::Language& text = i18n::Console();
    const double seconds = static_cast<double>(elapsedNs) / 1e9;
    // A run of no length gets rates of 0 instead of a division by zero; 500 ticks in 1e9 ns give
    // 500.0 per second.
    const double per = seconds > 0 ? 1.0 / seconds : 0.0;
    const std::int64_t ticks = SimulationTicks();
    std::string line =
        text.TrF("stats: %s s, %s ticks (%s per second), %s paints (%s per second)",
                 {text.Decimal(seconds, 2), std::to_string(ticks),
                  text.Decimal(static_cast<double>(ticks) * per, 1), std::to_string(paints),
                  text.Decimal(static_cast<double>(paints) * per, 1)});
    // A negative count means that there are no frames to report, as in a headless run; 0 is still
    // printed.
    if (frames >= 0)
        line +=
            text.TrF(", %s frames shown (%s per second)",
                     {std::to_string(frames), text.Decimal(static_cast<double>(frames) * per, 1)});
    std::printf("%s\n", line.c_str());
}

int RunOnScreen(const StepperOptions& options) {
    SdlPresenter presenter;
    presenter.SetWindowClass(STEPPER_APP_ID);
    std::string error;
    if (!presenter.Open(error)) {
        std::fprintf(stderr, "stepper: %s\n", error.c_str());
        return 1;
    }
    // The dialog fits the screen, and "Verlauf" fits beside it where the screen has room.
    presenter.FitScreenDpiTo(FindDialogTemplate(IDD_STEPPER_DIALOG));
    presenter.KeepRoomBeside(CChartWindow::kWidth);
    int status = 0;
    std::int64_t elapsed = 0;
    {
        // This block ends the bridge first and then the session, while the presenter they worked
        // with still exists and can be asked for its counts.
        WindowSession session(presenter, nullptr);
        AccessBridge bridge;
        bridge.Start(i18n::Display().Tr(kStepperTitle), STEPPER_VERSION);
        // Read after the set-up, so that opening the display and starting the bridge do not lower
        // the rates.
        std::int64_t start = GetWindowClock().Now();
        status = AfxWinMain();
        elapsed = GetWindowClock().Now() - start;
    }
    if (options.stats)
        PrintStats(elapsed, presenter.ChangeCount(), presenter.PresentCount());
    return status;
}

int RunHeadless(const StepperOptions& options) {
    // Without a display only the override can say what screen the picture is for.
    if (const std::optional<int> dpi = DpiOverrideFromEnvironment())
        SetScreenDpi(ScreenDpi{*dpi, *dpi});
    HeadlessSession session;
    HeadlessPresenter& presenter = session.GetPresenter();
    bool done = false;
    bool shotFailed = false;
    HWND dialog = nullptr;
    // The hook works in stages across calls: it takes the first top-level window as the dialog,
    // opens the chart if asked, waits for the tick goal, then writes the pictures and closes the
    // dialog.
    presenter.SetIdleHook([&](HeadlessPresenter& p, std::int64_t) {
        if (dialog == nullptr && p.TopLevel()) {
            dialog = p.TopLevel();
            // The chart window opens as the user would open it.
            if (!options.chart.empty()) {
                InputEvent key;
                key.kind = InputKind::Char;
                key.window = dialog;
                key.codePoint = 'v';
                p.Inject(key);
                // Leaves so that the key can be handled before the goal is tested; the chart
                // window has to exist when its picture is due.
                return;
            }
        }
        // At least, not exactly: the count may pass the goal between two idle calls.
        if (done || dialog == nullptr || SimulationTicks() < options.ticks)
            return;
        // Set before the work, so that an idle call before the close event is handled does not
        // write and close again.
        done = true;
        const auto write = [&](HWND window, const std::string& path) {
            std::string error;
            if (!path.empty() && !p.WriteScreenshot(window, path, error)) {
                std::fprintf(stderr, "stepper: %s\n", error.c_str());
                shotFailed = true;
            }
        };
        write(dialog, options.screenshot);
        if (!options.chart.empty()) {
            // The chart window, shown after the dialog; recorded and repainted now so that its
            // picture holds the last tick.
            const HWND chart = p.TopLevel() != dialog ? p.TopLevel() : nullptr;
            // Without a chart window or a child in it the run counts as failed, but the dialog is
            // still closed below.
            const HWND control = chart ? GetWindow(chart, GW_CHILD) : nullptr;
            if (control == nullptr) {
                std::fprintf(stderr, "stepper: %s\n",
                             i18n::Console().Tr("the chart window did not open").c_str());
                shotFailed = true;
            } else {
                if (auto* owner = dynamic_cast<CStepperDlg*>(CWnd::FromHandlePermanent(dialog)))
                    owner->keys.chartWindow.Refresh();
                // Does a pending repaint at once; the picture is written before control returns to
                // the message loop.
                UpdateWindow(control);
                write(chart, options.chart);
            }
        }
        InputEvent close;
        close.kind = InputKind::Close;
        close.window = dialog;
        p.Inject(close);
    });
    std::int64_t start = session.GetClock().Now();
    int status = AfxWinMain();
    std::int64_t elapsed = session.GetClock().Now() - start;
    if (options.stats)
        PrintStats(elapsed, presenter.ChangeCount(), -1);
    // The dialog ended before the goal, so no picture was written; this gives 1 whatever status
    // AfxWinMain returned.
    if (!done) {
        const std::string line = i18n::Console().TrF("the dialog ended before %s ticks",
                                                     {std::to_string(options.ticks)});
        std::fprintf(stderr, "stepper: %s\n", line.c_str());
        return 1;
    }
    return shotFailed ? 1 : status;
}

} // namespace

int RunStepper(const StepperOptions& options) {
    RegisterStepperResources();
    std::string error;
    // Checked before the run, since a bad path would otherwise show only after up to 10000000
    // ticks. Empty means no picture.
    for (const std::string* path : {&options.screenshot, &options.chart}) {
        if (!path->empty() && !OutputFile::Check(*path, error)) {
            std::fprintf(stderr, "stepper: %s\n", error.c_str());
            return 1;
        }
    }
    // The count outlives a run; left over from an earlier one in the same process, it could meet
    // the headless goal at once.
    ResetSimulationTicks();
    return options.headless ? RunHeadless(options) : RunOnScreen(options);
}
