// Message boxes: the layout made from the text, and the modal run that Enter, Escape and the
// close box end while the owner's timer goes on.
#include "platform/window/MessageBox.h"

#include "platform/gdi/DcApi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Screen.h"
#include "platform/window/Dialog.h"
#include "platform/window/DialogUnits.h"
#include "tests/platform/window/WindowTestSupport.h"

#include <algorithm>
#include <string>

namespace {

using MessageBoxTest = WindowTest;

// Gives the width in pixels of the text in the dialog font of size 8, a measure taken apart from
// the template's dialog units. The earlier font is selected back before the DC is released and the
// font deleted, because GDI must not delete a font that is still selected into a DC.
int TextWidthPx(const std::string& text) {
    HFONT font = CreateDialogFont("MS Shell Dlg", 8);
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32A(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return size.cx;
}

TEST_F(MessageBoxTest, OneStaticPerLineAboveACentredOkButtonWideEnoughForTheLongestLine) {
    const std::string longLine = "Gespeichert: schrittmotor-20261218-203000.wmf, .pdf und .png";
    // The closing newline counts as a break too, so the text splits into "Kurz", the long line and
    // an empty line. That makes three statics at indices 0 to 2 and puts the button at index 3.
    const DialogTemplate box =
        MakeMessageBoxTemplate(("Kurz\n" + longLine + "\n").c_str(), "Titel");
    EXPECT_EQ(box.caption, "Titel");
    ASSERT_EQ(box.items.size(), 4u); // three lines (the last one empty) and the button
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box.items[i].className, "Static");
        EXPECT_EQ(box.items[i].y, box.items[0].y + 8 * i) << "line " << i;
    }
    EXPECT_EQ(box.items[1].text, longLine);
    const DialogItemTemplate& ok = box.items[3];
    EXPECT_EQ(ok.id, IDOK);
    EXPECT_NE(ok.style & BS_DEFPUSHBUTTON, 0u);
    EXPECT_GT(ok.y, box.items[2].y + box.items[2].cy);
    EXPECT_LE(ok.y + ok.cy, box.cy);
    // Both centres are halves of whole dialog units, so a tolerance of one unit leaves room for
    // integer rounding.
    EXPECT_NEAR(ok.x + ok.cx / 2.0, box.cx / 2.0, 1.0);

    const DialogBaseUnits base = MeasureDialogBaseUnits(nullptr);
    // The static's width is in dialog units and must be converted with the measured base units
    // before it can be held against pixels. A narrower static could not show the whole line.
    EXPECT_GE(DialogXToPixels(box.items[1].cx, base), TextWidthPx(longLine));
    EXPECT_LE(box.items[1].x + box.items[1].cx, box.cx);
}

TEST_F(MessageBoxTest, RefusesOtherButtonSetsAndANullText) {
    HWND owner = Top();
    EXPECT_EQ(MessageBox(owner, nullptr, "x", MB_OK), 0);
    // Zero differs from IDOK, so a caller can tell a refused call from a box that the user closed.
    EXPECT_EQ(MessageBox(owner, "x", "x", 0x1 /* OK and Cancel */), 0);
    EXPECT_TRUE(MakeMessageBoxTemplate(nullptr, nullptr).items.empty());
}

TEST_F(MessageBoxTest, EnterEscapeAndTheCloseBoxEndItWithIdOkWhileTheOwnersTimerRuns) {
    struct Case {
        const char* what;
        InputKind kind;
        int virtualKey;
    };
    const Case cases[] = {
        {"Enter", InputKind::KeyDown, VK_RETURN},
        {"Escape", InputKind::KeyDown, VK_ESCAPE},
        {"close box", InputKind::Close, 0},
    };
    for (const Case& c : cases) {
        HWND owner = Top();
        // A second window of the owner's, shown after it, as "Verlauf" is.
        const HWND other = CreateWindowEx(0, "TestWnd", "other", WS_POPUP, 0, 0, 50, 50, owner, 0);
        ShowWindow(other, SW_SHOWNA);
        // The timer procedure finds the box (the top-level window shown after the owner) and
        // schedules the input that ends it 20 ms later; a loop that never ends is cut off.
        struct Run {
            ScriptedPresenter* source;
            VirtualClock* clock;
            HWND owner;
            HWND other;
            Case c;
            HWND box = nullptr;
            int ticks = 0;
        };
        static Run* run;
        Run state{&source, &clock, owner, other, c};
        run = &state;
        SetTimer(owner, 1, 2, [](HWND, UINT, UINT_PTR, DWORD) {
            ++run->ticks;
            if (run->ticks > 1000) {
                PostQuitMessage(0);
            }
            if (run->box != nullptr) {
                return;
            }
            for (const auto& [hwnd, change] : run->source->topLevelChanges) {
                if (hwnd != run->owner && hwnd != run->other && change == TopLevelChange::Shown &&
                    IsWindow(hwnd)) {
                    run->box = hwnd;
                }
            }
            if (run->box != nullptr) {
                InputEvent e;
                e.window = run->box;
                e.kind = run->c.kind;
                e.virtualKey = run->c.virtualKey;
                run->source->At(run->clock->Now() + Ms(20), e);
            }
        });
        EXPECT_EQ(MessageBox(owner, "Gespeichert", "Schrittmotor Simulation", MB_OK), IDOK)
            << c.what;
        ASSERT_NE(state.box, nullptr) << c.what;
        EXPECT_FALSE(IsWindow(state.box)) << c.what << ": the box is destroyed";
        EXPECT_GE(state.ticks, 9) << c.what << ": the owner's timer went on meanwhile";
        EXPECT_TRUE(IsWindowEnabled(owner)) << c.what;
        // The keys go back to the owner, and the window system is told so before the box goes
        // (without a window manager the X focus would otherwise fall to nothing).
        EXPECT_EQ(GetActiveWindow(), owner) << c.what;
        EXPECT_EQ(GetFocus(), owner) << c.what;
        const auto& changes = source.topLevelChanges;
        const auto told =
            std::find(changes.begin(), changes.end(), std::pair{owner, TopLevelChange::Activated});
        const auto gone = std::find(changes.begin(), changes.end(),
                                    std::pair{state.box, TopLevelChange::Destroyed});
        EXPECT_TRUE(told < gone && gone != changes.end()) << c.what;
        ResetWindowSystem();
        source.topLevelChanges.clear();
    }
}

TEST_F(MessageBoxTest, ABoxOpenedOverAnotherGivesTheKeysBackToItWhenItCloses) {
    // A print job's outcome shown while the help box is open: both boxes are the owner's.
    HWND owner = Top();
    struct Run {
        ScriptedPresenter* source;
        VirtualClock* clock;
        HWND owner;
        HWND first = nullptr;
        HWND second = nullptr;
        HWND activeAfterSecond = nullptr;
        HWND focusAfterSecond = nullptr; // the window that holds the focus
        int ticks = 0;
    };
    static Run* run;
    Run state{&source, &clock, owner};
    run = &state;
    SetTimer(owner, 1, 2, [](HWND, UINT, UINT_PTR, DWORD) {
        if (++run->ticks > 1000) {
            PostQuitMessage(0);
        }
        HWND shown = nullptr;
        for (const auto& [hwnd, change] : run->source->topLevelChanges) {
            if (change == TopLevelChange::Shown && IsWindow(hwnd) && hwnd != run->owner &&
                hwnd != run->first && hwnd != run->second) {
                shown = hwnd;
            }
        }
        if (shown == nullptr) {
            return;
        }
        if (run->first == nullptr) {
            run->first = shown;
            MessageBox(run->owner, "Gedruckt", "Schrittmotor Simulation", MB_OK);
            run->activeAfterSecond = GetActiveWindow();
            run->focusAfterSecond = GetTopLevel(GetFocus());
            // Enter goes where the keys are: it ends the first box only if that has them.
            InputEvent e;
            e.window = GetActiveWindow();
            e.kind = InputKind::KeyDown;
            e.virtualKey = VK_RETURN;
            run->source->At(run->clock->Now() + Ms(20), e);
        } else {
            run->second = shown;
            InputEvent e;
            e.window = shown;
            e.kind = InputKind::KeyDown;
            e.virtualKey = VK_RETURN;
            run->source->At(run->clock->Now() + Ms(20), e);
        }
    });
    EXPECT_EQ(MessageBox(owner, "Hilfe", "Schrittmotor Simulation", MB_OK), IDOK);
    ASSERT_NE(state.first, nullptr);
    ASSERT_NE(state.second, nullptr);
    EXPECT_EQ(state.activeAfterSecond, state.first);
    EXPECT_EQ(state.focusAfterSecond, state.first);
    EXPECT_LT(state.ticks, 1000) << "Enter did not end the first box";
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

} // namespace
