// What reaches the screen: the dialog paints its whole client area, but only the rectangles
// the display control names as changed are sent (the headless presenter keeps the picture a
// screen would get from them). After ticks, zooms, slider moves, the forces switched off and
// on, the chart window opened, run with a short and a long history and closed, and a minimise
// and restore, the screen shows exactly the full paint in the back buffer.
#include "app/StepperIds.h"
#include "tests/app/DialogRun.h"

#include "platform/gdi/PixelSurface.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pixels where the screen picture differs from the back buffer (all of them when either is
// missing or the sizes differ).
long long Differing(DialogRun& r, HWND topLevel) {
    const PixelSurface* buffer = GetBackBuffer(topLevel);
    const PixelSurface* screen = r.Presenter().Screen(topLevel);
    if (!buffer || !screen || screen->width != buffer->width || screen->height != buffer->height)
        return -1;
    long long n = 0;
    for (std::size_t i = 0; i < buffer->pixels.size(); ++i)
        n += buffer->pixels[i] != screen->pixels[i];
    return n;
}

void ExpectScreenIsThePaint(DialogRun& r, const std::string& after) {
    EXPECT_EQ(Differing(r, r.DialogWindow()), 0) << "the dialog, after " << after;
    if (r.Dialog().keys.chartWindow.IsOpen()) {
        EXPECT_EQ(Differing(r, r.Dialog().keys.chartWindow.GetSafeHwnd()), 0)
            << "the chart window, after " << after;
    }
}

long long Area(const std::vector<RECT>& rects) {
    long long area = 0;
    for (const RECT& r : rects)
        area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    return area;
}

RECT DisplayInDialog(DialogRun& r) {
    RECT box{};
    GetWindowRect(r.Control(IDC_GRAPHIC), &box);
    POINT origin{box.left, box.top};
    ScreenToClient(r.DialogWindow(), &origin);
    return RECT{origin.x, origin.y, origin.x + (box.right - box.left),
                origin.y + (box.bottom - box.top)};
}

void Wheel(DialogRun& r, HWND window, POINT point, int delta) {
    InputEvent wheel;
    wheel.kind = InputKind::Wheel;
    wheel.window = window;
    wheel.point = point;
    wheel.wheelDelta = delta;
    r.Presenter().Inject(wheel);
}

TEST(ScreenChanges, ATickSendsOnlyTheChangedRectangles) {
    DialogRun run;
    long long displayArea = 0;
    int checkedFrames = 0;
    std::vector<DialogRun::Step> steps{[&](DialogRun& r) {
        r.Presenter().KeepScreen(true);
        const RECT display = DisplayInDialog(r);
        displayArea =
            static_cast<long long>(display.right - display.left) * (display.bottom - display.top);
        r.WaitTicks(20);
    }};
    // Each step comes after the frame of a few ticks: the motor has moved.
    for (int frame = 0; frame < 12; ++frame)
        steps.push_back([&](DialogRun& r) {
            const std::vector<RECT>& sent = r.Presenter().LastSent();
            const RECT display = DisplayInDialog(r);
            ASSERT_FALSE(sent.empty());
            for (const RECT& s : sent) {
                // Inside the display control: nothing else of the dialog changes.
                EXPECT_GE(s.left, display.left);
                EXPECT_GE(s.top, display.top);
                EXPECT_LE(s.right, display.right);
                EXPECT_LE(s.bottom, display.bottom);
            }
            // The rotor, the coil markers and the force lines, where they were and are, cover a
            // part of the drawing only (about a fifth in 16-pixel tiles).
            EXPECT_LT(Area(sent), displayArea / 3) << sent.size() << " rectangles";
            ExpectScreenIsThePaint(r, "a tick");
            ++checkedFrames;
            r.WaitTicks(9);
        });
    run.Run(steps);
    EXPECT_EQ(run.StepsLeft(), 0u);
    EXPECT_EQ(checkedFrames, 12);
}

TEST(ScreenChanges, TheScreenIsTheFullPaintAfterViewAndWindowChanges) {
    DialogRun run;
    int checks = 0;
    long long sentAtPause = -1;
    const auto check = [&](const std::string& after, int ticks) {
        return [&checks, after, ticks](DialogRun& r) {
            ExpectScreenIsThePaint(r, after);
            ++checks;
            r.WaitTicks(ticks);
        };
    };
    run.Run({
        [](DialogRun& r) {
            r.Presenter().KeepScreen(true);
            r.WaitTicks(50);
        },
        check("50 ticks", 7),
        [](DialogRun& r) { Wheel(r, r.DialogWindow(), r.CentreOf(IDC_GRAPHIC), WHEEL_DELTA); },
        check("zooming in", 13),
        [](DialogRun& r) {
            POINT off = r.CentreOf(IDC_GRAPHIC);
            off.x -= 60;
            off.y += 40;
            Wheel(r, r.DialogWindow(), off, WHEEL_DELTA);
        },
        check("zooming in off the centre", 11),
        [](DialogRun& r) { Wheel(r, r.DialogWindow(), r.CentreOf(IDC_GRAPHIC), -2 * WHEEL_DELTA); },
        check("zooming out", 5),
        [](DialogRun& r) { r.Click(r.AlongOf(IDC_SPEED_SLIDER, 0.9)); },
        check("the speed slider", 31),
        [](DialogRun& r) { r.Click(r.CentreOf(IDC_SHOW_FORCES)); },
        check("the forces switched off", 17),
        [](DialogRun& r) { r.Click(r.CentreOf(IDC_SHOW_FORCES)); },
        check("the forces switched on", 23),
        [](DialogRun& r) { r.Type('v'); },
        check("the chart window opened", 40),
        check("ticks with the chart window", 60),
        // By now the curves have more points than are worth marking tile by tile.
        check("a long history in the chart window", 1500),
        [](DialogRun& r) {
            const HWND chart = r.Dialog().keys.chartWindow.GetSafeHwnd();
            RECT client{};
            GetClientRect(chart, &client);
            Wheel(r, chart, POINT{client.right / 2, client.bottom / 2}, WHEEL_DELTA);
        },
        check("zooming the chart", 20),
        [](DialogRun& r) { r.Dialog().keys.chartWindow.Close(); },
        check("the chart window closed", 9),
        [](DialogRun& r) { ShowWindow(r.DialogWindow(), SW_MINIMIZE); },
        [](DialogRun& r) {
            EXPECT_TRUE(IsIconic(r.DialogWindow()));
            r.WaitTicks(30);
        },
        [](DialogRun& r) { ShowWindow(r.DialogWindow(), SW_RESTORE); },
        check("minimised and restored", 3),
        [](DialogRun& r) { r.Type('p'); },
        check("the pause", 5),
        [&sentAtPause](DialogRun& r) {
            sentAtPause = r.Presenter().SentPixels();
            r.WaitTicks(20);
        },
        [&sentAtPause](DialogRun& r) {
            // The timer runs on, the picture stands still: nothing more is sent.
            EXPECT_EQ(r.Presenter().SentPixels(), sentAtPause);
            ExpectScreenIsThePaint(r, "the pause, later");
        },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
    EXPECT_EQ(checks, 14);
}

} // namespace
