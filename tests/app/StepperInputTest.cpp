// Keyboard and mouse on the dialog's two sliders and two check boxes reach the model.
#include "app/StepperIds.h"
#include "tests/app/DialogRun.h"

#include "platform/window/Dialog.h"
#include "platform/window/Message.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

namespace {

// Reads the position from the control itself, so that the test can compare it with the value in
// the model and notice when the two drift apart.
int SliderPos(DialogRun& r, int id) {
    return static_cast<int>(SendMessage(r.Control(id), TBM_GETPOS, 0, 0));
}

// The centre of a slider's thumb in the dialog's client coordinates.
POINT ThumbCentre(DialogRun& r, int id) {
    RECT thumb{};
    // The thumb's rectangle comes back in the slider's own client coordinates. Injected points are
    // in the dialog's, so the centre is mapped before it is returned.
    SendMessage(r.Control(id), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    POINT centre{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    MapWindowPoints(r.Control(id), r.DialogWindow(), &centre, 1);
    return centre;
}

// Queues a whole drag in the order a mouse would give it: arrive, press, two moves, release. The
// target may lie outside the control, as the cases with 1.2 and -0.2 of the width do.
void Drag(DialogRun& r, POINT from, POINT to) {
    r.Move(from);
    r.Press(from);
    r.Move(POINT{(from.x + to.x) / 2, from.y});
    r.Move(to);
    r.Release(to);
}

// The focus changes at once, but the key is delivered only after the step, to whichever control
// has the focus by then. Two calls in one step would therefore send both keys to the second
// control.
void KeyOn(DialogRun& r, int id, int key) {
    SetFocus(r.Control(id));
    r.Key(key);
}

// One user action and the state expected after it. Zero can stand for "unchanged" in the slider
// fields because their ranges begin at 3 and 1; microSteps and showForces are given in full, since
// 0 is a real value there.
struct InputCase {
    const char* name;
    void (*act)(DialogRun&);
    int speed;    // expected slider position and step period; 0: unchanged (10)
    int strength; // expected slider position and magnetStrength; 0: unchanged (2)
    int microSteps;
    BOOL showForces;
};

class StepperInput : public testing::TestWithParam<InputCase> {};

// Each value is checked twice, in the control and in the model or dialog field behind it, so a
// control that moves without passing its value on is caught. Values the action should not touch
// are checked too.
TEST_P(StepperInput, ReachesTheModel) {
    const InputCase& c = GetParam();
    DialogRun run;
    run.Run({
        [](DialogRun& r) { r.WaitTicks(2); },
        [&](DialogRun& r) { c.act(r); },
        [&](DialogRun& r) {
            // Puts the start values in for the zeros: SpeedEndKey, with 50 and 0, expects speed 50
            // and strength 2.
            int speed = c.speed ? c.speed : 10;
            int strength = c.strength ? c.strength : 2;
            EXPECT_EQ(SliderPos(r, IDC_SPEED_SLIDER), speed);
            EXPECT_EQ(r.Dialog().motor.stepPeriod, speed);
            EXPECT_EQ(SliderPos(r, IDC_STRENGTH_SLIDER), strength);
            EXPECT_EQ(r.Dialog().motor.magnetStrength, strength);
            EXPECT_EQ(r.Dialog().motor.microSteps, c.microSteps);
            // BST_UNCHECKED is 0 and BST_CHECKED is 1, so the model's 0 or 1 can be compared with
            // the button state directly.
            EXPECT_EQ(IsDlgButtonChecked(r.DialogWindow(), IDC_MICRO_STEPS),
                      static_cast<UINT>(c.microSteps));
            EXPECT_EQ(r.Dialog().showForces, c.showForces);
            EXPECT_EQ(IsDlgButtonChecked(r.DialogWindow(), IDC_SHOW_FORCES),
                      static_cast<UINT>(c.showForces));
            r.WaitTicks(3); // later ticks keep what the user set
        },
        [&](DialogRun& r) {
            EXPECT_EQ(r.Dialog().motor.microSteps, c.microSteps);
            EXPECT_EQ(IsDlgButtonChecked(r.DialogWindow(), IDC_SHOW_FORCES),
                      static_cast<UINT>(c.showForces));
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

// A click in the strength slider's channel moves it one page, from 2 to 3, like the page key; it
// does not jump to the place clicked, which at 0.9 of the width would be near the upper end.
INSTANTIATE_TEST_SUITE_P(
    Controls, StepperInput,
    testing::Values(
        InputCase{"SpeedRightArrow", [](DialogRun& r) { KeyOn(r, IDC_SPEED_SLIDER, VK_RIGHT); }, 11,
                  0, 0, TRUE},
        InputCase{"SpeedEndKey", [](DialogRun& r) { KeyOn(r, IDC_SPEED_SLIDER, VK_END); }, 50, 0, 0,
                  TRUE},
        InputCase{"SpeedThumbDraggedRight",
                  [](DialogRun& r) {
                      // The target is a fifth of the width beyond the right end, so the slider has
                      // to follow the pointer outside itself and stop at its maximum, 50.
                      Drag(r, ThumbCentre(r, IDC_SPEED_SLIDER), r.AlongOf(IDC_SPEED_SLIDER, 1.2));
                  },
                  50, 0, 0, TRUE},
        InputCase{"StrengthPageKey", [](DialogRun& r) { KeyOn(r, IDC_STRENGTH_SLIDER, VK_NEXT); },
                  0, 3, 0, TRUE},
        InputCase{"StrengthChannelClicked",
                  [](DialogRun& r) { r.Click(r.AlongOf(IDC_STRENGTH_SLIDER, 0.9)); }, 0, 3, 0,
                  TRUE},
        InputCase{"StrengthThumbDraggedLeft",
                  [](DialogRun& r) {
                      // The same past the left end: the position stops at the minimum, 1.
                      Drag(r, ThumbCentre(r, IDC_STRENGTH_SLIDER),
                           r.AlongOf(IDC_STRENGTH_SLIDER, -0.2));
                  },
                  0, 1, 0, TRUE},
        InputCase{"MicroStepsSpace", [](DialogRun& r) { KeyOn(r, IDC_MICRO_STEPS, VK_SPACE); }, 0,
                  0, 1, TRUE},
        InputCase{"MicroStepsClicked",
                  [](DialogRun& r) { r.Click(r.AlongOf(IDC_MICRO_STEPS, 0.1)); }, 0, 0, 1, TRUE},
        InputCase{"ForcesSpace", [](DialogRun& r) { KeyOn(r, IDC_SHOW_FORCES, VK_SPACE); }, 0, 0, 0,
                  FALSE},
        InputCase{"ForcesClicked", [](DialogRun& r) { r.Click(r.AlongOf(IDC_SHOW_FORCES, 0.1)); },
                  0, 0, 0, FALSE}),
    [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

} // namespace
