// The dialog's own keys beside its controls: pause, single tick, reset and the chart window,
// on the virtual clock.
#include "app/StepperIds.h"
#include "display/document/PrintOutput.h"
#include "motor/view/MotorScene.h"
#include "tests/app/DialogRun.h"
#include "tests/display/document/DocumentSnapshot.h"

#include "platform/gdi/PixelSurface.h"
#include "platform/window/Dialog.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The rotor's curve in the chart window; the field's curve is the red one.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The motor `ticks` ticks on from `from`, with the pattern position `phase`; the process-wide
// position is left as it was.
MotorState TicksOn(const MotorState& from, int phase, int ticks) {
    // SimulateTick moves the process-wide position that the running dialog also uses. Without
    // saving and restoring it, working out a reference inside a step would shift the dialog's own
    // pattern.
    const int saved = phaseIndex;
    phaseIndex = phase;
    MotorState state = from;
    for (int i = 0; i < ticks; ++i)
        SimulateTick(state);
    phaseIndex = saved;
    return state;
}

// Returns a copy, because later paints change the back buffer and the tests compare pictures from
// different moments. A window without a back buffer gives an empty vector.
std::vector<std::uint32_t> Pixels(HWND topLevel) {
    const PixelSurface* buffer = GetBackBuffer(topLevel);
    return buffer ? buffer->pixels : std::vector<std::uint32_t>{};
}

int CountColour(HWND topLevel, COLORREF colour) {
    const std::vector<std::uint32_t> pixels = Pixels(topLevel);
    return static_cast<int>(std::count_if(
        pixels.begin(), pixels.end(), [colour](std::uint32_t p) { return ColorOf(p) == colour; }));
}

TEST(StepperKeys, PauseStopsTheModelWhileTheTimerRuns) {
    DialogRun run;
    MotorState atPause;
    int phaseAtPause = 0;
    long long ticksAtPause = 0;
    std::vector<std::uint32_t> pictureAtPause;
    run.Run({
        [](DialogRun& r) { r.WaitTicks(25); },
        [](DialogRun& r) { r.Type('p'); },
        [&](DialogRun& r) {
            EXPECT_TRUE(r.Dialog().run.Paused());
            atPause = r.Dialog().motor;
            phaseAtPause = phaseIndex;
            ticksAtPause = r.Dialog().run.Watch().ticks;
            pictureAtPause = Pixels(r.DialogWindow());
            r.WaitTicks(100);
        },
        [&](DialogRun& r) {
            // The timer went on (the wait ended), the model and the picture did not.
            ExpectSameMotor(r.Dialog().motor, atPause);
            EXPECT_EQ(phaseIndex, phaseAtPause);
            EXPECT_EQ(r.Dialog().run.Watch().ticks, ticksAtPause);
            EXPECT_EQ(r.Dialog().run.Watch().lostSteps, 0);
            EXPECT_TRUE(Pixels(r.DialogWindow()) == pictureAtPause);
            r.Type('p');
            r.WaitTicks(10);
        },
        [&](DialogRun& r) {
            EXPECT_FALSE(r.Dialog().run.Paused());
            ExpectSameMotor(r.Dialog().motor, TicksOn(atPause, phaseAtPause, 10));
            EXPECT_EQ(r.Dialog().run.Watch().ticks, ticksAtPause + 10);
            EXPECT_FALSE(Pixels(r.DialogWindow()) == pictureAtPause);
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

// The titles of the dialog and the chart window say while the motor is paused, and so does
// the chart's readout; a chart window opened while paused says so from the start.
TEST(StepperKeys, PauseShowsInTheTitlesAndTheChartsReadout) {
    const auto readout = [](DialogRun& r) {
        std::string texts;
        const CDisplayDoc& doc = r.Dialog().keys.chartWindow.chart.document;
        const CDisplayGroup* group = doc.FindGroup(kChartGroupReadout);
        for (const DisplaySegment* s = group ? group->firstSegment.get() : nullptr; s;
             s = s->next.get())
            for (const DisplayText* t = s->firstText.get(); t; t = t->next.get())
                texts += t->text + "|";
        return texts;
    };
    const auto title = [](HWND window) { return GetWindowTextString(window); };
    DialogRun run;
    run.Run({
        [](DialogRun& r) { r.Type('v'); },
        [&](DialogRun& r) {
            ASSERT_TRUE(r.Dialog().keys.chartWindow.IsOpen());
            EXPECT_EQ(title(r.DialogWindow()), "Schrittmotor Simulation");
            EXPECT_EQ(title(r.Dialog().keys.chartWindow.m_hWnd), "Verlauf");
            r.Type('p');
            r.WaitTicks(30); // the chart's next paints
        },
        [&](DialogRun& r) {
            EXPECT_EQ(title(r.DialogWindow()), "Schrittmotor Simulation \u2013 angehalten");
            EXPECT_EQ(title(r.Dialog().keys.chartWindow.m_hWnd), "Verlauf \u2013 angehalten");
            EXPECT_NE(readout(r).find("|Pause|"), std::string::npos) << readout(r);
            r.Type('v');
        },
        [](DialogRun& r) { r.Type('v'); },
        [&](DialogRun& r) {
            ASSERT_TRUE(r.Dialog().keys.chartWindow.IsOpen());
            EXPECT_EQ(title(r.Dialog().keys.chartWindow.m_hWnd), "Verlauf \u2013 angehalten");
            r.Type('p');
            r.WaitTicks(30);
        },
        [&](DialogRun& r) {
            EXPECT_EQ(title(r.DialogWindow()), "Schrittmotor Simulation");
            EXPECT_EQ(title(r.Dialog().keys.chartWindow.m_hWnd), "Verlauf");
            EXPECT_EQ(readout(r).find("Pause"), std::string::npos) << readout(r);
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

TEST(StepperKeys, DotAdvancesOneTickOnlyWhilePaused) {
    DialogRun run;
    MotorState atPause;
    int phaseAtPause = 0;
    run.Run({
        [](DialogRun& r) {
            r.Type('.'); // running: the timer's ticks only
            r.WaitTicks(9);
        },
        [](DialogRun& r) {
            EXPECT_EQ(r.Dialog().run.Watch().ticks, r.Ticks());
            r.Type('p');
        },
        [&](DialogRun& r) {
            atPause = r.Dialog().motor;
            phaseAtPause = phaseIndex;
            // Across the pattern step of tick 10, and held down: one tick per character.
            r.Type('.');
            r.Type('.');
            r.Type('.');
            r.WaitTicks(5);
        },
        [&](DialogRun& r) {
            ExpectSameMotor(r.Dialog().motor, TicksOn(atPause, phaseAtPause, 3));
            EXPECT_EQ(phaseIndex, (phaseAtPause + 1) % 32);
            EXPECT_EQ(r.Dialog().run.Watch().ticks, 12);
            EXPECT_EQ(r.Dialog().run.History().LastTick(), 12);
            // The scene followed: the coil markers of the new pattern are recorded.
            EXPECT_NE(r.Dialog().displayCtrl.document.FindGroup(kMotorGroupMarkers), nullptr);
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

TEST(StepperKeys, LettersWithControlAndOtherKeysAreLeftAlone) {
    DialogRun run;
    run.Run({
        [](DialogRun& r) {
            InputEvent ctrl;
            ctrl.kind = InputKind::KeyDown;
            ctrl.virtualKey = VK_CONTROL;
            ctrl.window = r.DialogWindow();
            r.Presenter().Inject(ctrl);
            r.Type('p');
            ctrl.kind = InputKind::KeyUp;
            r.Presenter().Inject(ctrl);
            r.Type('q');
            // The letters act on their characters; a key going down alone (as a window
            // opening under a held key may be told) does nothing.
            r.Key('P');
            r.Key('V');
            r.WaitTicks(3);
        },
        [](DialogRun& r) {
            EXPECT_FALSE(r.Dialog().run.Paused());
            EXPECT_FALSE(r.Dialog().keys.chartWindow.IsOpen());
            EXPECT_EQ(r.Dialog().run.Watch().ticks, r.Ticks());
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

// After R the next tick is the first tick of a fresh program, whatever was changed before.
TEST(StepperKeys, ResetStartsOverAsAtStartUp) {
    DialogRun run;
    MotorState fresh;
    InitMotorState(fresh);
    const MotorState firstTick = TicksOn(fresh, 0, 1);
    run.Run({
        // Away from every start value: speed 3, strength 1 (the rotor cannot follow), micro
        // steps, no forces, zoomed.
        // (Input is delivered after the step, to the focus of that time.)
        [](DialogRun& r) {
            SetFocus(r.Control(IDC_SPEED_SLIDER));
            r.Key(VK_HOME);
        },
        [](DialogRun& r) {
            SetFocus(r.Control(IDC_STRENGTH_SLIDER));
            r.Key(VK_HOME);
        },
        [](DialogRun& r) {
            r.Click(r.CentreOf(IDC_MICRO_STEPS));
            r.Click(r.CentreOf(IDC_SHOW_FORCES));
            r.Dialog().displayCtrl.document.ZoomIn(0.3, 0.2);
            r.WaitTicks(333);
        },
        [](DialogRun& r) {
            EXPECT_EQ(r.Dialog().motor.stepPeriod, 3);
            EXPECT_EQ(r.Dialog().motor.magnetStrength, 1);
            EXPECT_EQ(r.Dialog().motor.microSteps, 1);
            EXPECT_NE(phaseIndex, 0);
            EXPECT_GT(r.Dialog().run.Watch().lostSteps, 0);
            EXPECT_GT(r.Dialog().run.History().Size(), 300);
            r.Type('p');
            r.Type('r');
        },
        [](DialogRun& r) {
            EXPECT_TRUE(r.Dialog().run.Paused()) << "R leaves the pause as it was";
            EXPECT_EQ(phaseIndex, 0);
            EXPECT_EQ(SendMessage(r.Control(IDC_SPEED_SLIDER), TBM_GETPOS, 0, 0), 10);
            EXPECT_EQ(SendMessage(r.Control(IDC_STRENGTH_SLIDER), TBM_GETPOS, 0, 0), 2);
            EXPECT_EQ(IsDlgButtonChecked(r.DialogWindow(), IDC_MICRO_STEPS), BST_UNCHECKED);
            EXPECT_EQ(IsDlgButtonChecked(r.DialogWindow(), IDC_SHOW_FORCES), BST_CHECKED);
            const CDisplayDoc& doc = r.Dialog().displayCtrl.document;
            EXPECT_EQ(doc.requestedWindow, (RectD{-1.0, -1.0, 1.0, 1.0}));
            EXPECT_EQ(doc.FindGroup(kMotorGroupForces), nullptr);
            EXPECT_EQ(doc.FindGroup(kMotorGroupMarkers), nullptr);
            EXPECT_EQ(r.Dialog().run.Watch().lostSteps, 0);
            EXPECT_EQ(r.Dialog().run.History().Size(), 0);
            r.Type('.');
        },
        [&](DialogRun& r) {
            ExpectSameMotor(r.Dialog().motor, firstTick);
            EXPECT_EQ(phaseIndex, 0);
            EXPECT_EQ(r.Dialog().run.Watch().ticks, 1);
            const CDisplayDoc& doc = r.Dialog().displayCtrl.document;
            EXPECT_NE(doc.FindGroup(kMotorGroupForces), nullptr) << "forces shown again";
            // The rotor group turned by this one tick only.
            const CDisplayGroup* rotor = doc.FindGroup(kMotorGroupRotor);
            ASSERT_NE(rotor, nullptr);
            EXPECT_NEAR(rotor->transform.m12, std::sin(firstTick.rotorAngle), 1e-12);
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

HWND ChartHost(DialogRun& r) {
    return r.Dialog().keys.chartWindow.GetSafeHwnd();
}

// One wheel notch over the middle of the chart window.
void InjectChartWheel(DialogRun& r, short delta) {
    InputEvent wheel;
    wheel.kind = InputKind::Wheel;
    wheel.window = ChartHost(r);
    wheel.point = POINT{320, 210};
    wheel.wheelDelta = delta;
    r.Presenter().Inject(wheel);
}

TEST(StepperChartWindow, OpensBesideTheDialogAndDrawsTheLastTenSeconds) {
    DialogRun run;
    std::vector<std::uint32_t> earlier;
    run.Run({
        [](DialogRun& r) {
            r.Type('v');
            r.WaitTicks(6000);
        },
        [&](DialogRun& r) {
            const HWND host = ChartHost(r);
            ASSERT_TRUE(IsWindow(host));
            EXPECT_TRUE(IsWindowVisible(host));
            EXPECT_EQ(GetWindowLongPtr(host, GWL_STYLE) & WS_CHILD, 0) << "a top-level window";
            EXPECT_EQ(GetWindow(host, GW_OWNER), r.DialogWindow());
            EXPECT_EQ(GetWindowTextString(host), "Verlauf");
            EXPECT_EQ(r.Presenter().TopLevel(), host);
            // The history holds the last ten seconds; the curves start at the left edge.
            EXPECT_EQ(r.Dialog().run.History().Size(), kChartWindowTicks);
            EXPECT_EQ(r.Dialog().run.History().At(0).firstTick, 6000 - kChartWindowTicks + 1);
            // Drawn: the field's curve in red over the rotor's blue one, each from the left
            // end of the time axis (the first frame's corner) to the right.
            EXPECT_GT(CountColour(host, kRed), 100);
            EXPECT_GT(CountColour(host, kBlue), 20);
            const CDisplayDoc& doc = r.Dialog().keys.chartWindow.chart.document;
            const CDisplayGroup* frames = doc.FindGroup(kChartGroupFrames);
            const CDisplayGroup* curves = doc.FindGroup(kChartGroupCurves);
            ASSERT_TRUE(frames && curves);
            const DisplayItem* box = frames->firstSegment->firstItem.get();
            const DisplayItem* rotor = curves->firstSegment->firstItem.get();
            ASSERT_TRUE(box && rotor && rotor->pointCount > 100);
            EXPECT_NEAR(rotor->xs[0], box->xs[0], 1.0);
            EXPECT_NEAR(rotor->xs[rotor->pointCount - 1], box->xs[1], 1.0);
            earlier = Pixels(host);
            r.WaitTicks(100);
        },
        [&](DialogRun& r) {
            EXPECT_FALSE(Pixels(ChartHost(r)) == earlier) << "the charts move on";
            r.Type('v');
        },
        [](DialogRun& r) {
            EXPECT_FALSE(r.Dialog().keys.chartWindow.IsOpen());
            EXPECT_EQ(r.Presenter().TopLevel(), r.DialogWindow());
            r.Type('v');
        },
        [](DialogRun& r) {
            ASSERT_TRUE(r.Dialog().keys.chartWindow.IsOpen()) << "V opens it again";
            // Its close box closes it; the dialog carries on.
            InputEvent close;
            close.kind = InputKind::Close;
            close.window = ChartHost(r);
            r.Presenter().Inject(close);
            r.WaitTicks(5);
        },
        [](DialogRun& r) {
            EXPECT_FALSE(r.Dialog().keys.chartWindow.IsOpen());
            EXPECT_TRUE(IsWindow(r.DialogWindow()));
            EXPECT_EQ(r.Dialog().run.Watch().ticks, r.Ticks());
            r.Type('v');
        },
        [](DialogRun& r) { EXPECT_TRUE(r.Dialog().keys.chartWindow.IsOpen()); },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

TEST(StepperChartWindow, KeysTypedThereActAsInTheDialog) {
    DialogRun run;
    run.Run({
        [](DialogRun& r) { r.Type('v'); },
        [](DialogRun& r) {
            SetFocus(r.Dialog().keys.chartWindow.chart.GetSafeHwnd());
            r.Type('p');
        },
        [](DialogRun& r) {
            EXPECT_TRUE(r.Dialog().run.Paused());
            r.Type('v');
        },
        [](DialogRun& r) { EXPECT_FALSE(r.Dialog().keys.chartWindow.IsOpen()); },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

// The chart window repaints at most 20 times a second of the window clock, not once per
// tick: a second of ticks with the window open adds about 20 back-buffer changes.
TEST(StepperChartWindow, RepaintsAtMostTwentyTimesASecond) {
    DialogRun run;
    std::int64_t closedChanges = 0;
    std::int64_t openChanges = 0;
    std::int64_t mark = 0;
    run.Run({
        [&](DialogRun& r) {
            mark = r.Presenter().ChangeCount();
            r.WaitTicks(500);
        },
        [&](DialogRun& r) {
            closedChanges = r.Presenter().ChangeCount() - mark;
            r.Type('v');
            r.WaitTicks(5);
        },
        [&](DialogRun& r) {
            mark = r.Presenter().ChangeCount();
            r.WaitTicks(500);
        },
        [&](DialogRun& r) { openChanges = r.Presenter().ChangeCount() - mark; },
    });
    EXPECT_GE(openChanges - closedChanges, 17);
    EXPECT_LE(openChanges - closedChanges, 21);
}

TEST(StepperChartWindow, ZoomsWithTheWheelAboutItsCentre) {
    DialogRun run;
    RectD before{};
    run.Run({
        [](DialogRun& r) { r.Type('v'); },
        [&](DialogRun& r) {
            CChartCtrl& chart = r.Dialog().keys.chartWindow.chart;
            before = chart.document.visibleWindow;
            InjectChartWheel(r, 120);
            r.WaitTicks(20);
        },
        [&](DialogRun& r) {
            const RectD after = r.Dialog().keys.chartWindow.chart.document.visibleWindow;
            EXPECT_NEAR(after.x1 - after.x0, 0.6 * (before.x1 - before.x0), 1e-6);
            EXPECT_NEAR(after.x0 + after.x1, 0.0, 1e-6);
            // The dialog's drawing kept its view.
            EXPECT_EQ(r.Dialog().displayCtrl.document.requestedWindow,
                      (RectD{-1.0, -1.0, 1.0, 1.0}));
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

// The charts are recorded when their figures change (ticks, at most 20 times a second, and P,
// after which the readout says "Pause") and when the wheel changes their view, never by a
// paint: a paint only reads the document.
TEST(StepperChartWindow, RecordsWhenItsFiguresOrItsViewChangeNotWhenItPaints) {
    DialogRun run;
    int recordings = 0;
    const auto counted = [&](DialogRun& r) {
        CChartCtrl& chart = r.Dialog().keys.chartWindow.chart;
        chart.record = [&recordings, inner = chart.record](CDisplayDoc& doc,
                                                           const ChartFrame& frame) {
            ++recordings;
            inner(doc, frame);
        };
    };
    std::string records;
    run.Run({
        [](DialogRun& r) {
            r.Type('v');
            r.WaitTicks(300);
        },
        [&](DialogRun& r) {
            counted(r);
            r.Type('p');
        },
        [&](DialogRun& r) {
            EXPECT_EQ(recordings, 1) << "P: the readout says so";
            recordings = 0;
            const HWND control = r.Dialog().keys.chartWindow.chart.m_hWnd;
            records = RecordsSnapshot(r.Dialog().keys.chartWindow.chart.document);
            for (int i = 0; i < 3; ++i) {
                InvalidateRect(control, nullptr, TRUE);
                UpdateWindow(control);
            }
            EXPECT_EQ(recordings, 0) << "paints";
            EXPECT_EQ(RecordsSnapshot(r.Dialog().keys.chartWindow.chart.document), records);
            r.WaitTicks(100);
        },
        [&](DialogRun& r) {
            EXPECT_EQ(recordings, 0) << "paused: the figures stay";
            r.Type('.');
        },
        [&](DialogRun& r) {
            EXPECT_EQ(recordings, 1) << "a tick by hand";
            EXPECT_NE(RecordsSnapshot(r.Dialog().keys.chartWindow.chart.document), records);
            InjectChartWheel(r, 120);
        },
        [&](DialogRun&) { EXPECT_EQ(recordings, 2) << "the wheel"; },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

// What the chart window shows is its document's drawing, pixel for pixel, whether the
// labels come from the picture it keeps of them (at the starting view: painted afresh when
// the value ranges change, reused while they stay) or are drawn with the rest (zoomed).
TEST(StepperChartWindow, ShowsExactlyTheDrawingOfItsDocument) {
    DialogRun run;
    const auto differing = [](DialogRun& r) {
        CChartCtrl& chart = r.Dialog().keys.chartWindow.chart;
        const std::vector<std::uint32_t> shown = Pixels(ChartHost(r));
        const auto drawn =
            RenderDrawing(chart.document, CChartWindow::kWidth, CChartWindow::kHeight);
        if (!drawn || drawn->pixels.size() != shown.size())
            return -1;
        int count = 0;
        for (std::size_t i = 0; i < shown.size(); ++i)
            count += ((shown[i] ^ drawn->pixels[i]) & 0xFFFFFF) != 0;
        return count;
    };
    const auto wheel = [](DialogRun& r, short delta) {
        InjectChartWheel(r, delta);
        r.WaitTicks(20);
    };
    run.Run({
        [](DialogRun& r) {
            r.Type('v');
            r.WaitTicks(6000);
        },
        [&](DialogRun& r) {
            EXPECT_EQ(differing(r), 0) << "a full history";
            r.WaitTicks(17);
        },
        [&](DialogRun& r) {
            EXPECT_EQ(differing(r), 0) << "17 ticks on";
            r.Type('r');
            r.WaitTicks(40);
        },
        [&](DialogRun& r) {
            EXPECT_EQ(differing(r), 0) << "started over";
            wheel(r, 120);
        },
        [&](DialogRun& r) {
            EXPECT_EQ(differing(r), 0) << "zoomed in";
            wheel(r, -120);
        },
        [&](DialogRun& r) { EXPECT_EQ(differing(r), 0) << "zoomed out again"; },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

// The texts of a window's children, in order.
std::vector<std::string> ChildTexts(HWND window) {
    std::vector<std::string> texts;
    // Goes through the direct children only, starting with the first and following the sibling
    // chain; a window without children gives an empty list.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        texts.push_back(GetWindowTextString(child));
    return texts;
}

// The README's table of keys, between its markers, as the lines of the help box: a row
// "| `KEY` | TEXT |" is "KEY   TEXT"; the tables' heads and empty lines are left out.
std::vector<std::string> ReadmeHelpLines() {
    std::ifstream readme(STEPPER_README);
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(readme, line);) {
        if (line == "<!-- help box: begin -->") {
            inside = true;
        } else if (line == "<!-- help box: end -->") {
            break;
        } else if (inside && !line.empty() && line.rfind("| Taste |", 0) != 0 &&
                   line.rfind("|---", 0) != 0) {
            if (line.rfind("| `", 0) == 0) {
                const std::size_t keyEnd = line.find("` | ");
                if (keyEnd == std::string::npos || line.size() < keyEnd + 6 ||
                    line.compare(line.size() - 2, 2, " |") != 0)
                    return {"bad row: " + line};
                line = line.substr(3, keyEnd - 3) + "   " +
                       line.substr(keyEnd + 4, line.size() - 2 - (keyEnd + 4));
            }
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(StepperKeys, F1ListsEveryKeyAndMouseModeInAMessageBoxAsTheReadmeDoes) {
    DialogRun run;
    run.Run({
        [](DialogRun& r) { r.Key(VK_F1); },
        [](DialogRun& r) {
            const HWND box = r.Presenter().TopLevel();
            ASSERT_NE(box, r.DialogWindow());
            EXPECT_EQ(GetWindowTextString(box), "Hilfe");
            const std::vector<std::string> lines = ChildTexts(box);
            for (const char* key : {"P ", ". ", "R ", "V ", "K ", "Strg+S ", "Strg+P ", "F1 ",
                                    "Esc ", "0 ", "1 ", "2 ", "3 "}) {
                EXPECT_TRUE(
                    std::any_of(lines.begin(), lines.end(),
                                [key](const std::string& line) { return line.rfind(key, 0) == 0; }))
                    << "no line for '" << key << "'";
            }
            // Word for word the README's table of keys; this program's zooms are all about
            // the motor's centre, and the help says so.
            std::vector<std::string> shown;
            for (const std::string& line : lines)
                if (!line.empty() && line != "OK")
                    shown.push_back(line);
            const std::vector<std::string> readme = ReadmeHelpLines();
            ASSERT_GE(readme.size(), 10u) << STEPPER_README << " has no table of keys";
            EXPECT_EQ(shown, readme);
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& line) {
                return line.find("um die Mitte des Motors") != std::string::npos;
            }));
            EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [](const std::string& line) {
                return line.find("um den Punkt") != std::string::npos;
            }));
            // The model runs on behind the box.
            r.WaitTicks(10);
        },
        [](DialogRun& r) {
            EXPECT_EQ(r.Dialog().run.Watch().ticks, r.Ticks());
            r.Key(VK_RETURN);
        },
        [](DialogRun& r) {
            EXPECT_EQ(r.Presenter().TopLevel(), r.DialogWindow());
            EXPECT_TRUE(IsWindowEnabled(r.DialogWindow()));
            r.WaitTicks(5);
        },
        [](DialogRun& r) { EXPECT_EQ(r.Dialog().run.Watch().ticks, r.Ticks()); },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

} // namespace
