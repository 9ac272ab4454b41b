// Dialog template 102 and icon 128 as the program registers them.
#include "app/StepperResources.h"
#include "app/StepperIds.h"

#include "platform/gdi/PixelSurface.h"
#include "platform/window/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(StepperResources, DialogTemplateHasTheTenControlsInTabOrder) {
    RegisterStepperResources();
    const DialogTemplate* t = FindDialogTemplate(IDD_STEPPER_DIALOG);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->caption, "Schrittmotor Simulation");
    EXPECT_EQ(t->cx, 354);
    EXPECT_EQ(t->cy, 354);
    EXPECT_EQ(t->fontFace, "MS Shell Dlg");
    EXPECT_EQ(t->fontPointSize, 8);
    const DWORD dialogStyle =
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
    EXPECT_EQ(t->style, dialogStyle);
    EXPECT_EQ(t->exStyle, WS_EX_APPWINDOW);

    const DWORD slider = WS_TABSTOP | TBS_HORZ | TBS_BOTH | TBS_NOTICKS;
    const DialogItemTemplate expected[] = {
        {"Exit", IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 297, 331, 50, 16},
        {"Graphik", 1011, "Button", BS_GROUPBOX, 7, 3, 340, 235},
        {"Allgemein", -1, "Button", BS_GROUPBOX, 7, 242, 340, 62},
        {"Geschwindigkeit", -1, "Static", SS_RIGHT | WS_GROUP, 78, 255, 65, 8},
        {"", 1010, "msctls_trackbar32", slider, 151, 250, 189, 15},
        {"Mikroschritte", 1048, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 254, 68, 10},
        {"Anzeige", -1, "Button", BS_GROUPBOX, 7, 307, 272, 40},
        {"Kr\xC3\xA4"
         "fte",
         1049, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 321, 35, 10},
        {"Magnetst\xC3\xA4rke", -1, "Static", SS_RIGHT | WS_GROUP, 78, 271, 65, 8},
        {"Slider2", 1050, "msctls_trackbar32", slider, 151, 267, 189, 15},
    };
    ASSERT_EQ(t->items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const DialogItemTemplate& got = t->items[i];
        const DialogItemTemplate& want = expected[i];
        SCOPED_TRACE(want.text);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.className, want.className);
        EXPECT_EQ(got.style, want.style | WS_CHILD | WS_VISIBLE);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.cx, want.cx);
        EXPECT_EQ(got.cy, want.cy);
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
            EXPECT_NE(mask.Row(y)[x] & 0xFFFFFF, 0u) << x << "," << y;
        EXPECT_EQ(mask.Row(size / 2)[size / 2] & 0xFFFFFF, 0u);
        int red = 0, dark = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if ((mask.Row(y)[x] & 0xFFFFFF) != 0)
                    continue;
                COLORREF c = colour.Row(y)[x];
                red += GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80;
                dark += GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64;
            }
        EXPECT_GT(red, size / 8);  // the energised coils
        EXPECT_GT(dark, size * 2); // stator ring and rotor bar
    }
    EXPECT_NE(GetIconImage(icon, 16)->colour, GetIconImage(icon, 32)->colour);
}

} // namespace
