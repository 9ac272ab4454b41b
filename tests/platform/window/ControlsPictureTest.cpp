// The classic looks of the controls, checked pixel by pixel on the dialog's back buffer.
// The whole picture goes to $TMPDIR/controls.png (default /tmp) for a person to look at.
#include "tests/platform/window/DialogTestSupport.h"

#include "platform/gdi/Png.h"
#include "platform/gdi/Screen.h"
#include "platform/window/Button.h"
#include "platform/window/SystemInfo.h"

#include <cstdlib>
#include <string>

namespace {

// Opens the test dialog, brings its controls into known states, lets them paint, and then compares
// single pixels of the dialog's back buffer with the system colours. Control rectangles are first
// turned into dialog client coordinates, because the buffer covers the whole dialog. The first
// fixture adds two disabled controls, so that enabled and disabled looks stand in one picture. A
// second, parameterised fixture repeats a few measurements at several screen resolutions, which
// must be set before the dialog opens.
constexpr int kIdLocked = 2001;
constexpr int kIdLockedSlider = 2002;

// A control's rectangle in dialog client pixels.
RECT RectInDialog(HWND dialog, HWND control) {
    RECT r{};
    // GetWindowRect answers in screen coordinates, so the top left corner is converted and the
    // size carried over. With the client origin at (100, 50), a control at (110, 60)-(160, 80)
    // becomes (10, 10)-(60, 30).
    GetWindowRect(control, &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(dialog, &topLeft);
    return RECT{topLeft.x, topLeft.y, topLeft.x + r.right - r.left, topLeft.y + r.bottom - r.top};
}

class ControlsPictureTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        DialogTemplate t = TestTemplate();
        // The two extra items start at y 140 and the taller one ends at 155, so the template's
        // height has to reach beyond that.
        t.cy = 170;
        constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
        t.items.push_back({"Gesperrt", kIdLocked, "Button",
                           kChild | BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED, 16, 140, 50, 10});
        t.items.push_back({"", kIdLockedSlider, TRACKBAR_CLASS,
                           kChild | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS | WS_DISABLED, 151, 140,
                           189, 15});
        Open(t);
        CheckDlgButton(dialog, KIdForces, BST_CHECKED);
        CheckDlgButton(dialog, kIdLocked, BST_CHECKED);
        // MAKELONG puts the minimum in the low word and the maximum in the high word. The range
        // goes before the position, because a position is clamped to the range in force.
        SendDlgItemMessage(dialog, KIdSpeed, TBM_SETRANGE, TRUE, MAKELONG(3, 50));
        SendDlgItemMessage(dialog, KIdSpeed, TBM_SETPOS, TRUE, 10);
        SendDlgItemMessage(dialog, KIdStrength, TBM_SETRANGE, TRUE, MAKELONG(1, 5));
        SendDlgItemMessage(dialog, KIdStrength, TBM_SETPOS, TRUE, 2);
        // This keeps the thumb away from the channel's left end, where the trackbar test reads the
        // bare channel.
        SendDlgItemMessage(dialog, kIdLockedSlider, TBM_SETPOS, TRUE, 70);
        // The controls paint while messages are handled, so the queue is drained before the
        // surface is read.
        DrainDialog();
        surface = GetBackBuffer(dialog);
        ASSERT_NE(surface, nullptr);
        const char* dir = std::getenv("TMPDIR");
        std::string error;
        // A failed write fails the test with the error text, but the pixel checks still run, as
        // this is no ASSERT.
        EXPECT_TRUE(
            WritePng(*surface, std::string(dir != nullptr ? dir : "/tmp") + "/controls.png", error))
            << error;
    }
    RECT RectOf(HWND control) const { return RectInDialog(dialog, control); }
    // A point off the surface fails the test and yields CLR_INVALID, so the row is not read out of
    // bounds.
    COLORREF At(int x, int y) const {
        EXPECT_TRUE(surface->Contains(x, y)) << x << "," << y;
        return surface->Contains(x, y) ? ColorOf(surface->Row(y)[x]) : CLR_INVALID;
    }
    // The check box's 13 x 13 square, in dialog pixels.
    RECT BoxOf(int id) const {
        const RECT r = RectOf(Item(id));
        // Centred vertically, with the half pixel dropped: in a control 20 high at top 100 the box
        // starts at 100 + 7 / 2 = 103.
        const int top = r.top + (r.bottom - r.top - kCheckBoxSizePx) / 2;
        return RECT{r.left, top, r.left + kCheckBoxSizePx, top + kCheckBoxSizePx};
    }
    // Columns holding text pixels: darker than `below` in green (grey text is 128).
    int InkColumns(const RECT& r, int below = 100) const {
        int columns = 0;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                if (GetGValue(At(x, y)) < below) {
                    // One dark pixel is enough, and the break keeps a column from being counted
                    // twice. The default limit of 100 takes black text but not grey, so the check
                    // for disabled labels passes 160.
                    ++columns;
                    break;
                }
        return columns;
    }
    // Borrowed from the window system and not freed here; SetUp fills it once the dialog has
    // painted.
    const PixelSurface* surface = nullptr;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
};

TEST_F(ControlsPictureTest, PushButtonsShowTheDefaultFrameTheBevelAndTheFocus) {
    const RECT exit = RectOf(Item(KIdExit));
    const RECT cancel = RectOf(Item(KIdCancel));
    // RECT's right and bottom are exclusive, so the last pixel is at right - 1. The default
    // button's frame takes one pixel all round and moves its bevel in by one: white at + 1 and
    // black at - 2, where the plain button has white at 0 and black at - 1.
    EXPECT_EQ(At(exit.left, exit.top), black) << "the default button's frame";
    EXPECT_EQ(At(exit.left + 1, exit.top + 1), white) << "its bevel inside the frame";
    EXPECT_EQ(At(exit.right - 2, exit.bottom - 2), black);
    EXPECT_EQ(At(cancel.left, cancel.top), white) << "a plain button starts with its bevel";
    EXPECT_EQ(At(cancel.right - 1, cancel.bottom - 1), black);
    EXPECT_EQ(At(cancel.right - 2, cancel.bottom - 2), shadow);
    // The focus rectangle on "Exit": every other pixel of its edge inverted.
    int inverted = 0;
    for (int x = exit.left + 4; x < exit.right - 4; ++x)
        inverted += At(x, exit.top + 4) != face ? 1 : 0;
    // The scan leaves out 4 pixels at each end and expects half of the rest. A button 75 wide
    // gives 67 columns and 67 / 2 = 33; the tolerance of 1 allows for either pixel coming first.
    EXPECT_NEAR(inverted, (exit.right - exit.left - 8) / 2, 1);
    // The inset of 5 keeps the black bevel edge out of the count, which would otherwise pass for
    // ink.
    EXPECT_EQ(
        InkColumns(RECT{cancel.left + 5, cancel.top + 5, cancel.right - 5, cancel.bottom - 5}) > 10,
        true)
        << "the text \"Cancel\"";
}

TEST_F(ControlsPictureTest, CheckBoxesShowTheirStateEnabledOrNot) {
    struct Case {
        int id;
        bool checked, enabled;
    };
    for (const Case c :
         {Case{KIdMicro, false, true}, Case{KIdForces, true, true}, Case{kIdLocked, true, false}}) {
        const RECT box = BoxOf(c.id);
        EXPECT_EQ(At(box.left, box.top), shadow) << c.id << ": sunken edge";
        EXPECT_EQ(At(box.right - 1, box.bottom - 1), white) << c.id;
        // The sunken edge is two pixels thick, so (2, 2) is the first pixel of the inside, filled
        // with the face colour when disabled.
        EXPECT_EQ(At(box.left + 2, box.top + 2), c.enabled ? white : face) << c.id;
        // Row 4 of the mark starts at its left column; the centre column is inked too.
        const COLORREF mark = c.enabled ? black : GetSysColor(COLOR_GRAYTEXT);
        // White is right for the unchecked case because that box is enabled; a disabled box has
        // the face colour behind its mark.
        EXPECT_EQ(At(box.left + 3, box.top + 7), c.checked ? mark : white) << c.id;
        EXPECT_EQ(At(box.left + 6, box.top + 8), c.checked ? mark : white) << c.id;
        const RECT r = RectOf(Item(c.id));
        // The label is scanned from 2 pixels right of the box, so that the box's own dark pixels
        // do not count as text.
        EXPECT_GT(InkColumns(RECT{box.right + 2, r.top, r.right, r.bottom}, 160), 10)
            << c.id << ": the label";
    }
}

TEST_F(ControlsPictureTest, TrackbarsShowChannelThumbAndFocus) {
    // The dialog opens with the focus on another control, so it is moved here and the change
    // painted before pixels are read.
    SetFocus(Item(KIdSpeed));
    DrainDialog();
    for (int id : {static_cast<int>(KIdSpeed), kIdLockedSlider}) {
        const RECT r = RectOf(Item(id));
        RECT thumb{}, channel{};
        SendDlgItemMessage(dialog, id, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        SendDlgItemMessage(dialog, id, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        // The trackbar reports its thumb and channel in its own client coordinates; adding the
        // control's corner gives dialog pixels.
        const int tx = r.left + thumb.left, ty = r.top + thumb.top;
        EXPECT_EQ(At(tx, ty), white) << id << ": the thumb is raised";
        EXPECT_EQ(At(r.left + thumb.right - 1, r.top + thumb.bottom - 1), black) << id;
        EXPECT_EQ(At(tx + 5, ty + 2), face) << id;
        // Left of the thumb: the sunken channel on the face.
        EXPECT_EQ(At(r.left + channel.left + 1, r.top + channel.top), shadow) << id;
        EXPECT_EQ(At(r.left + channel.left + 1, r.top + channel.bottom - 1), white) << id;
        EXPECT_EQ(At(r.left + channel.left + 1, r.top + channel.top - 2), face) << id;
    }
    // Checkered while disabled: neighbours inside the thumb alternate face and highlight.
    const RECT locked = RectOf(Item(kIdLockedSlider));
    RECT thumb{};
    SendDlgItemMessage(dialog, kIdLockedSlider, TBM_GETTHUMBRECT, 0,
                       reinterpret_cast<LPARAM>(&thumb));
    const int cx = locked.left + thumb.left + 4, cy = locked.top + thumb.top + 5;
    // Only a difference is asked for, so the test does not depend on which colour the pattern
    // starts with.
    EXPECT_NE(At(cx, cy), At(cx + 1, cy));
    // The focus rectangle runs round the focused trackbar only.
    const RECT speed = RectOf(Item(KIdSpeed));
    int inverted = 0;
    for (int x = speed.left + 20; x < speed.left + 60; ++x)
        inverted += At(x, speed.top) != face ? 1 : 0;
    // Forty columns with every other one inverted give exactly 20 whichever comes first, so no
    // tolerance is needed here.
    EXPECT_EQ(inverted, 20);
    EXPECT_EQ(At(locked.left + 21, locked.top), face);
}

TEST_F(ControlsPictureTest, LabelsAlignAndGroupBoxesShowAnEtchedFrame) {
    HWND label = nullptr;
    // The label is looked up by its text among the dialog's children; without a match it stays
    // null and the ASSERT ends the test.
    for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        if (GetWindowTextString(c) == "Magnetstärke")
            label = c;
    ASSERT_NE(label, nullptr);
    const RECT r = RectOf(label);
    // Columns are scanned from left to right, so the last one stored is the rightmost. With no ink
    // it stays -1 and fails the check below.
    int rightmostInk = -1;
    for (int x = r.left; x < r.right; ++x)
        for (int y = r.top; y < r.bottom; ++y)
            if (GetGValue(At(x, y)) < 100)
                rightmostInk = x;
    EXPECT_GE(rightmostInk, r.right - 3) << "right-aligned";
    EXPECT_EQ(InkColumns(RECT{r.left, r.top, r.left + 10, r.bottom}), 0);

    const RECT group = RectOf(Item(KIdGroup));
    // The frame's top line: shadow above highlight, broken by the text at the left.
    int frameY = -1;
    // The probe column lies 20 pixels from the right edge, clear of the caption, and the loop
    // stops at the first shadow pixel from the top.
    for (int y = group.top; y < group.bottom && frameY < 0; ++y)
        if (At(group.right - 20, y) == shadow)
            frameY = y;
    ASSERT_GE(frameY, group.top);
    EXPECT_EQ(At(group.right - 20, frameY + 1), white);
    EXPECT_EQ(At(group.left, frameY + 5), shadow) << "left edge";
    EXPECT_EQ(At(group.left + 1, frameY + 5), white);
    EXPECT_EQ(At(group.left + 30, group.bottom - 2), shadow) << "bottom edge";
    EXPECT_EQ(At(group.left + 30, group.bottom - 1), white);
    EXPECT_GT(InkColumns(RECT{group.left + 8, group.top, group.left + 60, frameY + 6}), 20)
        << "the text \"Graphik\"";
    // The caption's ink was counted down to row frameY + 5, so this is the first row beneath it.
    EXPECT_EQ(At(group.left + 30, frameY + 6), face) << "nothing drawn inside";
}

// The same controls on screens of other resolutions: the fixed parts grow with the dpi, the
// check mark by whole pixels.
struct DpiCase {
    // Sizes in pixels expected at each dpi, rounded to the nearest whole. At 144 dpi the box is 13
    // * 1.5 = 19.5, so 20, and the thumb 11 * 1.5 = 16.5, so 17. The mark's cell goes from 1.25 to
    // 1 at 120 dpi, but from 1.5 to 2 at 144.
    int dpi, boxSize, markCell, thumbWidth, scrollBar;
};

class ControlsAtScreenDpi : public DialogTest, public ::testing::WithParamInterface<DpiCase> {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The old screen is kept for TearDown, and the new resolution is in force before Open, so
        // the dialog is laid out under it.
        saved = GetScreenInfo();
        ScreenInfo screen = saved;
        screen.dpiX = screen.dpiY = GetParam().dpi;
        ASSERT_TRUE(SetScreenInfo(screen));
        Open();
        CheckDlgButton(dialog, KIdForces, BST_CHECKED);
        DrainDialog();
        surface = GetBackBuffer(dialog);
        ASSERT_NE(surface, nullptr);
    }
    void TearDown() override {
        DialogTest::TearDown();
        // Restored after the base fixture has finished, so that later tests in this process do not
        // inherit the changed dpi.
        SetScreenInfo(saved);
    }
    ScreenInfo saved;
    const PixelSurface* surface = nullptr;
};

TEST_P(ControlsAtScreenDpi, CheckBoxAndThumbGrowWithTheResolution) {
    const DpiCase c = GetParam();
    const int dpi = c.dpi;
    const int boxSize = c.boxSize;
    const int cell = c.markCell;
    const RECT r = RectInDialog(dialog, Item(KIdForces));
    const int top = r.top + (r.bottom - r.top - boxSize) / 2;
    const RECT box{r.left, top, r.left + boxSize, top + boxSize};
    EXPECT_EQ(ColorOf(surface->Row(box.top)[box.left]), GetSysColor(COLOR_BTNSHADOW)) << dpi;
    EXPECT_EQ(ColorOf(surface->Row(box.bottom - 1)[box.right - 1]), RGB(255, 255, 255)) << dpi;
    // One pixel diagonally outside the box must already be face, which catches a box drawn too
    // large.
    EXPECT_EQ(ColorOf(surface->Row(box.bottom)[box.right]), GetSysColor(COLOR_BTNFACE)) << dpi;
    // The mark has 21 pixels at 96 dpi; each becomes a cell x cell block.
    int ink = 0;
    for (int y = box.top + 2; y < box.bottom - 2; ++y)
        for (int x = box.left + 2; x < box.right - 2; ++x)
            ink += ColorOf(surface->Row(y)[x]) == RGB(0, 0, 0);
    // The scan skips the two-pixel edge so that only the mark counts: 21 pixels with a cell of 1,
    // and 21 * 4 = 84 with a cell of 2.
    EXPECT_EQ(ink, 21 * cell * cell) << dpi;

    RECT thumb{};
    SendDlgItemMessage(dialog, KIdSpeed, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    EXPECT_EQ(thumb.right - thumb.left, c.thumbWidth) << dpi;
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), c.scrollBar) << dpi;
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ControlsAtScreenDpi,
                         ::testing::Values(DpiCase{96, 13, 1, 11, 16}, DpiCase{120, 16, 1, 14, 20},
                                           DpiCase{144, 20, 2, 17, 24},
                                           DpiCase{192, 26, 2, 22, 32}));

} // namespace
