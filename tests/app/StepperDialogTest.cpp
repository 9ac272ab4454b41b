// The stepper dialog on the headless presenter, driven through messages and input.
#include "app/StepperIds.h"
#include "motor/view/MotorScene.h"
#include "tests/app/DialogRun.h"

#include "platform/window/Dialog.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

namespace {

// The force lines are drawn in green, so its count must fall to 0 when they are switched off,
// while red belongs to parts that stay.
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Asks the control itself, not the dialog's data, so that a test can hold one against the other.
int SliderPos(DialogRun& run, int id) {
    return static_cast<int>(SendMessage(run.Control(id), TBM_GETPOS, 0, 0));
}

// Looks at the document, not at pixels: clearing the box removes the group at once, while the
// picture is checked only after a tick.
bool HasForceLines(DialogRun& run) {
    return run.Dialog().displayCtrl.document.FindGroup(kMotorGroupForces) != nullptr;
}

TEST(StepperDialog, StartsWithTheSlidersBoxesIconAndTimerSet) {
    DialogRun run;
    // Set inside the steps, so a run that ends early fails instead of passing without its checks.
    bool sawStart = false, sawFirstTick = false;
    run.Run({
        [&](DialogRun& r) {
            sawStart = true;
            EXPECT_EQ(r.Ticks(), 0);
            EXPECT_EQ(SliderPos(r, IDC_SPEED_SLIDER), 10);
            EXPECT_EQ(SendMessage(r.Control(IDC_SPEED_SLIDER), TBM_GETRANGEMIN, 0, 0), 3);
            EXPECT_EQ(SendMessage(r.Control(IDC_SPEED_SLIDER), TBM_GETRANGEMAX, 0, 0), 50);
            EXPECT_EQ(SliderPos(r, IDC_STRENGTH_SLIDER), 2);
            EXPECT_EQ(SendMessage(r.Control(IDC_STRENGTH_SLIDER), TBM_GETRANGEMIN, 0, 0), 1);
            EXPECT_EQ(SendMessage(r.Control(IDC_STRENGTH_SLIDER), TBM_GETRANGEMAX, 0, 0), 5);
            EXPECT_EQ(IsDlgButtonChecked(r.DialogWindow(), IDC_MICRO_STEPS), BST_UNCHECKED);
            EXPECT_EQ(IsDlgButtonChecked(r.DialogWindow(), IDC_SHOW_FORCES), BST_CHECKED);
            EXPECT_EQ(r.Dialog().timerId, kSimulationTimerId);
            EXPECT_EQ(r.Dialog().motor.stepPeriod, 10);
            EXPECT_EQ(GetWindowTextString(r.DialogWindow()), "Schrittmotor Simulation");
            HICON big =
                reinterpret_cast<HICON>(SendMessage(r.DialogWindow(), WM_GETICON, ICON_BIG, 0));
            HICON small =
                reinterpret_cast<HICON>(SendMessage(r.DialogWindow(), WM_GETICON, ICON_SMALL, 0));
            EXPECT_NE(r.Dialog().icon, nullptr);
            EXPECT_EQ(big, r.Dialog().icon);
            EXPECT_EQ(small, r.Dialog().icon);
            EXPECT_EQ(GetFocus(), r.Control(IDOK));
            // The box is checked from the start, but the lines are not there until the first tick.
            EXPECT_FALSE(HasForceLines(r));
            r.WaitTicks(1);
        },
        [&](DialogRun& r) {
            sawFirstTick = true;
            EXPECT_EQ(r.Ticks(), 1);
            EXPECT_TRUE(HasForceLines(r));
            EXPECT_GT(r.CountInDisplay(kGreen), 20);
            EXPECT_GT(r.CountInDisplay(kRed), 20);
            EXPECT_GT(r.CountInDisplay(RGB(0, 0, 0)), 500);
        },
    });
    EXPECT_TRUE(sawStart);
    EXPECT_TRUE(sawFirstTick);
}

TEST(StepperDialog, ThousandTicksOfVirtualTimeAreThousandModelSteps) {
    DialogRun run;
    int phaseAtStart = 0, phaseAfter = 0;
    MotorState after;
    std::int64_t startNs = 0;
    run.Run({
        [&](DialogRun& r) {
            // The pattern position lives outside MotorState, so it has to be kept beside it for
            // the replay below.
            phaseAtStart = phaseIndex;
            startNs = r.Presenter().GetClock().Now();
            r.WaitTicks(1000);
        },
        [&](DialogRun& r) {
            EXPECT_EQ(r.Ticks(), 1000);
            // Exact, since the clock is virtual: 1000 ticks of 2 ms are 2,000,000,000 ns.
            EXPECT_EQ(r.Presenter().GetClock().Now() - startNs, 1000 * 2 * kNsPerMs);
            after = r.Dialog().motor;
            phaseAfter = phaseIndex;
        },
    });
    MotorState reference;
    InitMotorState(reference);
    // The replay waits until the run has ended, because its ticks use the same pattern position as
    // the dialog's. From the same start, 1000 ticks must end in the same state.
    phaseIndex = phaseAtStart;
    for (int i = 0; i < 1000; ++i)
        SimulateTick(reference);
    ExpectSameMotor(after, reference);
    EXPECT_EQ(phaseAfter, phaseIndex);
}

TEST(StepperDialog, SpeedSliderAtThreeWhileCounterIsSevenStepsAtTheNextTick) {
    DialogRun run;
    int phaseBefore = 0;
    run.Run({
        [](DialogRun& r) { r.WaitTicks(7); },
        [&](DialogRun& r) {
            // 7 is under the present period 10 but already over 3, the value that Home is about to
            // set.
            ASSERT_EQ(r.Dialog().motor.tickCounter, 7);
            phaseBefore = phaseIndex;
            SetFocus(r.Control(IDC_SPEED_SLIDER));
            r.Key(VK_HOME);
        },
        [&](DialogRun& r) {
            EXPECT_EQ(r.Ticks(), 7);
            EXPECT_EQ(SliderPos(r, IDC_SPEED_SLIDER), 3);
            EXPECT_EQ(r.Dialog().motor.stepPeriod, 3);
            EXPECT_EQ(phaseIndex, phaseBefore);
            r.WaitTicks(1);
        },
        [&](DialogRun& r) {
            // One step, although 7 is more than twice 3: the tick finds the counter past the
            // period, steps once and starts again from 0. A test for equality alone would count on
            // past 3. The modulo covers a step from the last pattern back to the first.
            EXPECT_EQ(phaseIndex, (phaseBefore + 1) % kMotorCoilCount);
            EXPECT_EQ(r.Dialog().motor.tickCounter, 0);
        },
    });
    // A failed ASSERT leaves only the step's own function and does not by itself end the run, so
    // the steps left over are checked separately.
    EXPECT_EQ(run.StepsLeft(), 0u);
}

TEST(StepperDialog, ClearingForcesRemovesTheLinesUntilSetAgain) {
    DialogRun run;
    run.Run({
        [](DialogRun& r) { r.WaitTicks(3); },
        [](DialogRun& r) {
            ASSERT_GT(r.CountInDisplay(kGreen), 0);
            r.Click(r.AlongOf(IDC_SHOW_FORCES, 0.1));
        },
        [](DialogRun& r) {
            EXPECT_EQ(r.Dialog().showForces, FALSE);
            EXPECT_FALSE(HasForceLines(r)); // gone from the document at once
            r.WaitTicks(1);
        },
        [](DialogRun& r) {
            EXPECT_EQ(r.CountInDisplay(kGreen), 0);
            // 50 more ticks, so that lines recorded again by a later tick would be noticed.
            r.WaitTicks(50);
        },
        [](DialogRun& r) {
            EXPECT_FALSE(HasForceLines(r));
            EXPECT_EQ(r.CountInDisplay(kGreen), 0);
            EXPECT_GT(r.CountInDisplay(kRed), 0);
            r.Click(r.AlongOf(IDC_SHOW_FORCES, 0.1));
        },
        [](DialogRun& r) {
            EXPECT_EQ(r.Dialog().showForces, TRUE);
            r.WaitTicks(1);
        },
        [](DialogRun& r) {
            EXPECT_TRUE(HasForceLines(r));
            EXPECT_GT(r.CountInDisplay(kGreen), 0);
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

TEST(StepperDialog, MicroStepsTakeEffectAtTheNextPatternStep) {
    DialogRun run;
    MotorState atClick;
    int phaseAtClick = 0;
    run.Run({
        [](DialogRun& r) { r.WaitTicks(3); },
        [&](DialogRun& r) {
            atClick = r.Dialog().motor;
            phaseAtClick = phaseIndex;
            r.Click(r.AlongOf(IDC_MICRO_STEPS, 0.1));
        },
        [&](DialogRun& r) {
            EXPECT_EQ(r.Dialog().motor.microSteps, 1);
            r.WaitTicks(6); // tick 9: still the pattern of before
        },
        [&](DialogRun& r) {
            for (int i = 0; i < kMotorCoilCount; ++i)
                EXPECT_EQ(r.Dialog().motor.coilOn[i], atClick.coilOn[i]) << "coil " << i;
            r.WaitTicks(1);
        },
        [&](DialogRun& r) {
            // The tick of the pattern step, in micro-step mode: what the model gives.
            MotorState reference = atClick;
            // The replay starts from the copy of tick 3 with the flag already set and runs the 7
            // ticks up to tick 10, where period 10 steps the pattern.
            reference.microSteps = 1;
            int phaseNow = phaseIndex;
            // The shared position is wound back for the replay, which must bring it to where the
            // dialog's ticks had left it.
            phaseIndex = phaseAtClick;
            for (int i = 0; i < 7; ++i)
                SimulateTick(reference);
            EXPECT_EQ(phaseIndex, phaseNow);
            ExpectSameMotor(r.Dialog().motor, reference);
            // Without this the test would also pass if the pattern step had changed no coil.
            bool changed = false;
            for (int i = 0; i < kMotorCoilCount; ++i)
                changed = changed || r.Dialog().motor.coilOn[i] != atClick.coilOn[i];
            EXPECT_TRUE(changed);
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

TEST(StepperDialog, AnotherTimerIdGetsOnlyTheBaseHandling) {
    DialogRun run;
    run.Run({
        [](DialogRun& r) { r.WaitTicks(2); },
        [](DialogRun& r) {
            MotorState before = r.Dialog().motor;
            long long ticks = r.Ticks();
            // Clears the pending update area, so that one found after the message can only come
            // from it.
            ValidateRect(r.Control(IDC_GRAPHIC), nullptr);
            // SendMessage returns after the message is handled, so no tick comes between the copy
            // and the comparison.
            SendMessage(r.DialogWindow(), WM_TIMER, kSimulationTimerId + 1, 0);
            ExpectSameMotor(r.Dialog().motor, before);
            EXPECT_EQ(r.Ticks(), ticks);
            RECT update{};
            EXPECT_FALSE(GetUpdateRect(r.Control(IDC_GRAPHIC), &update, FALSE));
            EXPECT_EQ(r.Dialog().timerId, kSimulationTimerId);
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

TEST(StepperDialog, MinimisedDialogDrawsItsIconCentred) {
    DialogRun run;
    run.Run({
        [](DialogRun& r) {
            KillTimer(r.DialogWindow(), kSimulationTimerId); // a still picture
            // 36 pixels leave a border of (36 - 32) / 2 = 2 around the 32 pixel icon, which is the
            // offset used in the comparison below.
            MoveWindow(r.DialogWindow(), 0, 0, 36, 36, TRUE);
            SetTopLevelIconic(r.DialogWindow(), true);
            UpdateWindow(r.DialogWindow());
        },
        [](DialogRun& r) {
            ASSERT_TRUE(IsIconic(r.DialogWindow()));
            const PixelSurface& shot = r.BackBuffer();
            ASSERT_EQ(shot.width, 36);
            ASSERT_EQ(shot.height, 36);
            const IconImage* icon = GetIconImage(r.Dialog().icon, 32);
            ASSERT_NE(icon, nullptr);
            int opaque = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    // A mask pixel other than black is transparent and shows the background, so
                    // only the black ones are compared. The & 0xFFFFFF leaves out the top byte,
                    // which takes no part in the comparison.
                    if ((ColorOf(icon->mask->Row(y)[x]) & 0xFFFFFF) != 0)
                        continue;
                    ++opaque;
                    ASSERT_EQ(ColorOf(shot.Row(y + 2)[x + 2]) & 0xFFFFFF,
                              ColorOf(icon->colour->Row(y)[x]) & 0xFFFFFF)
                        << "at " << x << ", " << y;
                }
            // More than 500 of the 1024 pixels must have been compared; a wholly transparent mask
            // would otherwise pass.
            EXPECT_GT(opaque, 500);
            EXPECT_EQ(
                reinterpret_cast<HICON>(SendMessage(r.DialogWindow(), WM_QUERYDRAGICON, 0, 0)),
                r.Dialog().icon);
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

struct EndingCase {
    const char* name;
    void (*act)(DialogRun&);
    INT_PTR result;
};

class StepperDialogEnds : public testing::TestWithParam<EndingCase> {};

TEST_P(StepperDialogEnds, AndLeavesNoWindow) {
    DialogRun run;
    HWND dialog = nullptr;
    INT_PTR result = run.Run({
        [&](DialogRun& r) {
            // Kept here because the dialog's own m_hWnd is null after the run.
            dialog = r.DialogWindow();
            r.WaitTicks(5);
        },
        [](DialogRun& r) { GetParam().act(r); },
        [](DialogRun&) { ADD_FAILURE() << "the dialog is still there"; },
    });
    EXPECT_EQ(result, GetParam().result);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(run.Dialog().m_hWnd, nullptr);
}

// Exit ends with IDOK, by mouse or by Enter, since it is the focused default button; Escape and
// the close box end with IDCANCEL. The names become part of the test names and so must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Ways, StepperDialogEnds,
    testing::Values(EndingCase{"ExitClicked", [](DialogRun& r) { r.Click(r.CentreOf(IDOK)); },
                               IDOK},
                    EndingCase{"EnterOnExit", [](DialogRun& r) { r.Key(VK_RETURN); }, IDOK},
                    EndingCase{"Escape", [](DialogRun& r) { r.Key(VK_ESCAPE); }, IDCANCEL},
                    EndingCase{"CloseBox", [](DialogRun& r) { r.Close(); }, IDCANCEL}),
    [](const testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

} // namespace
