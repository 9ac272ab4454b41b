// Input for the display from anywhere in the dialog: the number keys 0 to 3 choose its mouse
// mode, and the wheel over it zooms it, wherever the focus is.
#include "app/StepperIds.h"
#include "tests/app/DialogRun.h"

#include "platform/window/Message.h"
#include "platform/window/Presenter.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

namespace {

TEST(MouseModeKeys, ChooseTheModeFromAnyControlAndOnlyForZeroToThree) {
    struct Case {
        int focus; // control id; 0: the dialog itself
        int key;
        int mode; // expected after the key, starting from mode 0
    };
    const Case cases[] = {
        {IDC_SPEED_SLIDER, '1', 1},
        {IDC_STRENGTH_SLIDER, '2', 2},
        {IDC_MICRO_STEPS, '3', 3},
        {IDC_GRAPHIC, '2', 2},
        {0, '1', 1},
        {IDC_SHOW_FORCES, '4', 0},
        {IDC_SPEED_SLIDER, '9', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "focus " << c.focus << " key " << char(c.key));
        DialogRun run;
        run.Run({
            [&](DialogRun& r) {
                EXPECT_EQ(r.Dialog().displayCtrl.document.GetMouseMode(), 0) << "starts at 0";
                ::SetFocus(c.focus != 0 ? r.Control(c.focus) : r.DialogWindow());
                r.Key(c.key);
            },
            [&](DialogRun& r) {
                EXPECT_EQ(r.Dialog().displayCtrl.document.GetMouseMode(), c.mode);
                // The slider's position is untouched by the digit keys.
                EXPECT_EQ(::SendMessage(r.Control(IDC_SPEED_SLIDER), TBM_GETPOS, 0, 0), 10);
                r.Key('0');
            },
            [&](DialogRun& r) { EXPECT_EQ(r.Dialog().displayCtrl.document.GetMouseMode(), 0); },
        });
        EXPECT_EQ(run.StepsLeft(), 0u);
    }
}

TEST(MouseModeKeys, ModeOneMakesAClickInTheDisplayZoomIn) {
    DialogRun run;
    RectD before{};
    run.Run({
        [&](DialogRun& r) {
            r.Dialog().displayCtrl.document.GetWorldWindow(&before);
            r.Click(r.CentreOf(IDC_GRAPHIC)); // mode 0: focus and capture only
        },
        [&](DialogRun& r) {
            RectD now;
            r.Dialog().displayCtrl.document.GetWorldWindow(&now);
            EXPECT_EQ(now, before);
            r.Key('1');
            // Away from the first click, so that it is not taken for its double click.
            POINT away = r.CentreOf(IDC_GRAPHIC);
            away.x += 20;
            r.Click(away);
        },
        [&](DialogRun& r) {
            RectD now;
            r.Dialog().displayCtrl.document.GetWorldWindow(&now);
            EXPECT_NEAR(now.Width(), before.Width() * 0.6, 1e-9);
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

TEST(MouseModeKeys, ADoubleClickInModeOneZoomsOnlyOnce) {
    // The second click of a double click is a WM_LBUTTONDBLCLK, which the display consumes.
    DialogRun run;
    RectD before{};
    run.Run({
        [&](DialogRun& r) {
            r.Dialog().displayCtrl.document.GetWorldWindow(&before);
            r.Key('1');
            r.Click(r.CentreOf(IDC_GRAPHIC));
            r.Click(r.CentreOf(IDC_GRAPHIC));
        },
        [&](DialogRun& r) {
            RectD now;
            r.Dialog().displayCtrl.document.GetWorldWindow(&now);
            EXPECT_NEAR(now.Width(), before.Width() * 0.6, 1e-9);
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
}

TEST(DisplayWheel, OverTheDrawingZoomsWhateverHasTheFocusAndElsewhereNot) {
    struct Case {
        int focus;
        int over; // the control under the pointer
        double factor;
    };
    const Case cases[] = {
        {IDC_SPEED_SLIDER, IDC_GRAPHIC, 0.6},
        {IDC_SHOW_FORCES, IDC_GRAPHIC, 0.6},
        {IDC_GRAPHIC, IDC_GRAPHIC, 0.6},
        {IDC_SHOW_FORCES, IDC_MICRO_STEPS, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "focus " << c.focus << " over " << c.over);
        DialogRun run;
        RectD before{};
        run.Run({
            [&](DialogRun& r) {
                r.Dialog().displayCtrl.document.GetWorldWindow(&before);
                ::SetFocus(r.Control(c.focus));
                InputEvent wheel;
                wheel.kind = InputKind::Wheel;
                wheel.window = r.DialogWindow();
                wheel.point = r.CentreOf(c.over);
                wheel.wheelDelta = WHEEL_DELTA;
                r.Presenter().Inject(wheel);
            },
            [&](DialogRun& r) {
                RectD now;
                r.Dialog().displayCtrl.document.GetWorldWindow(&now);
                EXPECT_NEAR(now.Width(), before.Width() * c.factor, 1e-9);
                EXPECT_EQ(::GetFocus(), r.Control(c.focus)) << "the focus stays";
            },
        });
        EXPECT_EQ(run.StepsLeft(), 0u);
    }
}

} // namespace

// + and - zoom like a wheel notch about the centre, with any control focused; a slider keeps
// its position (the keys never reach it).
TEST(ZoomKeys, PlusAndMinusZoomLikeAWheelNotchWhateverHasTheFocus) {
    DialogRun run;
    RectD before{}, afterPlus{}, afterMinus{};
    run.Run({
        [&](DialogRun& r) {
            ::SetFocus(r.Control(IDC_SPEED_SLIDER));
            r.Dialog().displayCtrl.document.GetWorldWindow(&before);
            r.Type('+');
        },
        [&](DialogRun& r) {
            r.Dialog().displayCtrl.document.GetWorldWindow(&afterPlus);
            r.Type('-');
            r.Type('-');
        },
        [&](DialogRun& r) {
            r.Dialog().displayCtrl.document.GetWorldWindow(&afterMinus);
            EXPECT_EQ(::SendMessage(r.Control(IDC_SPEED_SLIDER), TBM_GETPOS, 0, 0), 10);
            EXPECT_EQ(::GetFocus(), r.Control(IDC_SPEED_SLIDER));
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
    EXPECT_NEAR(afterPlus.Width(), before.Width() * 0.6, 1e-9);
    EXPECT_NEAR(afterPlus.x0 + afterPlus.x1, before.x0 + before.x1, 1e-9);
    EXPECT_NEAR(afterMinus.Width(), before.Width() / 0.6, 1e-9);
}
