// K and the window "Kennlinie": the curves are computed beside the running dialog, shown when
// done, and the operating point follows the sliders.
#include "app/StepperIds.h"
#include "motor/MotorProbe.h"
#include "motor/view/CurveChart.h"
#include "tests/app/DialogRun.h"

#include "platform/window/Message.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The operating point's marker in the curve window's document: its x, NAN when there is none.
double MarkerX(DialogRun& r) {
    const CDisplayGroup* group =
        r.Dialog().keys.curveWindow.chart.document.FindGroup(kCurveGroupOperating);
    if (group == nullptr || !group->firstSegment || !group->firstSegment->firstItem) {
        return NAN;
    }
    return group->firstSegment->firstItem->x;
}

std::string Status(DialogRun& r) {
    // The status line is the second text of the curves' group.
    const CDisplayGroup* group =
        r.Dialog().keys.curveWindow.chart.document.FindGroup(kCurveGroupCurves);
    if (group == nullptr || !group->firstSegment) {
        return "";
    }
    const DisplayText* text = group->firstSegment->firstText.get();
    return text && text->next ? text->next->text : "";
}

TEST(StepperCurveWindow, ComputesBesideTheDialogAndMarksTheOperatingPoint) {
    phaseIndex = 0; // as at program start, whatever ran before on this thread
    DialogRun run;
    long long ticksAtOpen = 0;
    double markerAtTen = NAN;
    std::vector<DialogRun::Step> steps{
        [&](DialogRun& r) {
            ticksAtOpen = r.Ticks();
            r.Type('k');
        },
        [&](DialogRun& r) {
            const HWND host = r.Dialog().keys.curveWindow.GetSafeHwnd();
            ASSERT_TRUE(IsWindow(host));
            EXPECT_EQ(GetWindowTextString(host), "Kennlinie");
            EXPECT_EQ(GetWindow(host, GW_OWNER), r.DialogWindow());
            EXPECT_EQ(r.Dialog().keys.Curves(false).Total(), 240u) << "the current mode's points";
            EXPECT_FALSE(r.Dialog().keys.Curves(true).Started());
            EXPECT_EQ(Status(r).rfind("Die Kennlinie wird berechnet", 0), 0u) << Status(r);
        },
    };
    // The work runs on other threads while the dialog ticks on, waited for up to the run's
    // deadline.
    long long ticksWhenDone = -1;
    steps.push_back([&](DialogRun& r) {
        if (!r.Await(r.Dialog().keys.Curves(false).Done(), "the curves"))
            return;
        ticksWhenDone = r.Ticks();
        r.WaitTicks(50); // the next recording shows the curves
    });
    steps.insert(
        steps.end(),
        {
            [&](DialogRun& r) {
                ASSERT_TRUE(r.Dialog().keys.Curves(false).Done());
                // The dialog ran on meanwhile, its pattern its own.
                EXPECT_GT(ticksWhenDone, ticksAtOpen);
                EXPECT_EQ(r.Dialog().run.Ticks(), r.Ticks());
                MotorProbe alone;
                alone.Start(10, 2, false, 0.0);
                alone.Run(static_cast<int>(r.Ticks()), false);
                ExpectSameMotor(r.Dialog().motor, alone.State());
                EXPECT_EQ(phaseIndex, alone.Pattern());
                EXPECT_EQ(
                    Status(r).rfind("Betriebspunkt 50,0 Schritte/s, Stärke 2, Last 0,00: hält", 0),
                    0u)
                    << Status(r);
                const CDisplayDoc& doc = r.Dialog().keys.curveWindow.chart.document;
                const std::vector<CurvePanel> panels =
                    CurvePanels(r.Dialog().keys.curveWindow.chart.frame, 1, 5.0);
                ASSERT_EQ(panels.size(), 1u);
                markerAtTen = MarkerX(r);
                EXPECT_NEAR(markerAtTen, panels[0].X(50.0), 1e-9);
                EXPECT_NE(doc.FindGroup(kCurveGroupCurves), nullptr);
                // The speed slider to the right: period 50, 10 steps a second.
                SetFocus(r.Control(IDC_SPEED_SLIDER));
                r.Key(VK_END);
                r.WaitTicks(50);
            },
            [&](DialogRun& r) {
                const std::vector<CurvePanel> panels =
                    CurvePanels(r.Dialog().keys.curveWindow.chart.frame, 1, 5.0);
                EXPECT_NEAR(MarkerX(r), panels[0].X(10.0), 1e-9);
                EXPECT_LT(MarkerX(r), markerAtTen);
                // Micro steps: the window shows that mode, whose curves are computed now.
                r.Click(r.CentreOf(IDC_MICRO_STEPS));
                r.WaitTicks(50);
            },
            [](DialogRun& r) {
                EXPECT_TRUE(r.Dialog().keys.Curves(true).Started());
                EXPECT_EQ(r.Dialog().keys.Curves(true).Total(), 240u);
                const std::string status = Status(r);
                EXPECT_TRUE(status.rfind("Die Kennlinie wird berechnet", 0) == 0 ||
                            status.rfind("Betriebspunkt 10,0 Schritte/s", 0) == 0)
                    << status;
                r.Type('k');
            },
            [](DialogRun& r) { EXPECT_FALSE(r.Dialog().keys.curveWindow.IsOpen()); },
        });
    run.Run(std::move(steps));
    EXPECT_EQ(run.StepsLeft(), 0u);
}

// The load the program was started with is on the motor from the first tick and again after
// R, and the chart's readout says so.
TEST(StepperStartLoad, IsOnTheMotorFromTheStartAndAfterReset) {
    phaseIndex = 0; // as at program start, whatever ran before on this thread
    DialogRun run;
    run.Dialog().keys.startLoad = 1.5;
    run.Run({
        [](DialogRun& r) {
            EXPECT_EQ(r.Dialog().motor.loadTorque, 1.5);
            EXPECT_EQ(r.Dialog().run.Readout().load, 1.5);
            r.WaitTicks(100);
        },
        [](DialogRun& r) {
            MotorProbe alone;
            alone.Start(10, 2, false, 1.5);
            alone.Run(static_cast<int>(r.Ticks()), false);
            ExpectSameMotor(r.Dialog().motor, alone.State());
            r.Type('r');
        },
        [](DialogRun& r) { EXPECT_EQ(r.Dialog().motor.loadTorque, 1.5); },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

} // namespace
