// Dialog template 102 and icon 128 as the program shows them.
#include "app/StepperResources.h"
#include "app/StepperIds.h"

#include "platform/gdi/PixelSurface.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/Window.h"
#include "tests/app/DialogRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The dialog as it appears, in pixels of its client area. Its font has the base units 6 x 13
// (8-point dialog font at 96 dpi), so one dialog unit is 1.5 pixels across and 1.625 down,
// a control's position and size each rounded on its own (a slider 189 x 15 units wide is
// 284 x 24 pixels); the drawing's box is the 510 x 382 pixels the motor's picture is made for.
TEST(StepperResources, TheDialogShowsItsControlsAtTheirPixelRectangles) {
    struct Case {
        int id;
        const char* text;
        RECT pixels;
    };
    const Case cases[] = {
        {IDOK, "Exit", {446, 538, 521, 564}},
        {IDC_GRAPHIC, "Graphik", {11, 5, 521, 387}},
        {IDC_SPEED_SLIDER, "", {227, 406, 511, 430}},
        {IDC_MICRO_STEPS, "Mikroschritte", {24, 413, 126, 429}},
        {IDC_SHOW_FORCES,
         "Kr\xC3\xA4"
         "fte",
         {24, 522, 77, 538}},
        {IDC_STRENGTH_SLIDER, "Slider2", {227, 434, 511, 458}},
    };
    DialogRun run;
    RECT client{};
    std::string caption;
    std::vector<RECT> found;
    std::vector<std::string> texts;
    run.Run({[&](DialogRun& r) {
        GetClientRect(r.DialogWindow(), &client);
        caption = GetWindowTextString(r.DialogWindow());
        for (const Case& c : cases) {
            RECT w{};
            GetWindowRect(r.Control(c.id), &w);
            POINT topLeft{w.left, w.top};
            POINT bottomRight{w.right, w.bottom};
            ScreenToClient(r.DialogWindow(), &topLeft);
            ScreenToClient(r.DialogWindow(), &bottomRight);
            found.push_back(RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
            texts.push_back(GetWindowTextString(r.Control(c.id)));
        }
    }});
    EXPECT_EQ(client.right, 531);
    EXPECT_EQ(client.bottom, 575);
    EXPECT_EQ(caption, "Schrittmotor Simulation");
    ASSERT_EQ(found.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const RECT& want = cases[i].pixels;
        const RECT& got = found[i];
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(texts[i], cases[i].text);
        EXPECT_EQ((std::vector<LONG>{got.left, got.top, got.right, got.bottom}),
                  (std::vector<LONG>{want.left, want.top, want.right, want.bottom}));
    }
}

TEST(StepperResources, IconIsAMotorAtBothSizes) {
    RegisterStepperResources();
    HICON icon = LoadIcon(nullptr, IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    for (int size : {32, 16}) {
        SCOPED_TRACE(size);
        const IconImage* image = GetIconImage(icon, size);
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(image->colour && image->mask);
        const PixelSurface& colour = *image->colour;
        const PixelSurface& mask = *image->mask;
        ASSERT_EQ(colour.width, size);
        ASSERT_EQ(colour.height, size);
        ASSERT_EQ(mask.width, size);
        // Round: the corners show the background, the middle is the picture.
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_NE(ColorOf(mask.Row(y)[x]) & 0xFFFFFF, 0u) << x << "," << y;
        EXPECT_EQ(ColorOf(mask.Row(size / 2)[size / 2]) & 0xFFFFFF, 0u);
        int red = 0, dark = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if ((ColorOf(mask.Row(y)[x]) & 0xFFFFFF) != 0)
                    continue;
                COLORREF c = ColorOf(colour.Row(y)[x]);
                red += GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80;
                dark += GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64;
            }
        EXPECT_GT(red, size / 8);  // the energised coils
        EXPECT_GT(dark, size * 2); // stator ring and rotor bar
    }
    EXPECT_NE(GetIconImage(icon, 16)->colour, GetIconImage(icon, 32)->colour);
}

} // namespace
