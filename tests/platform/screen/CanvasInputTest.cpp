// DOM events of the page to the window manager's input, as the desktop presenter makes it.
#include "platform/screen/CanvasInput.h"

#include "platform/window/WindowTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a keyboard event. The key is what the layout produces, the code names the place on the
// keyboard; with a German layout the two differ, as in "z" on "KeyY". Fields not set here keep
// their defaults.
DomInput Key(DomInputType type, std::string key, std::string code, bool control = false) {
    DomInput input;
    input.type = type;
    input.key = std::move(key);
    input.code = std::move(code);
    input.control = control;
    return input;
}

// What came out, written short: "down VK", "up VK", "char CP".
std::vector<std::string> Describe(const std::vector<InputEvent>& events) {
    // The short texts let whole event lists be compared at once and printed readably when they
    // differ. An event of an unexpected kind becomes "other" and so fails the comparison instead
    // of vanishing.
    std::vector<std::string> out;
    for (const InputEvent& e : events) {
        switch (e.kind) {
        case InputKind::KeyDown:
            out.push_back("down " + std::to_string(e.virtualKey));
            break;
        case InputKind::KeyUp:
            out.push_back("up " + std::to_string(e.virtualKey));
            break;
        case InputKind::Char:
            out.push_back("char " + std::to_string(static_cast<unsigned>(e.codePoint)));
            break;
        default:
            out.push_back("other");
        }
    }
    return out;
}

// Must use the same wording as Describe, as must Char below: Down('Z') is "down 90" and Char('z')
// is "char 122".
std::string Down(int vk) {
    return "down " + std::to_string(vk);
}
std::string Char(char32_t c) {
    return "char " + std::to_string(static_cast<unsigned>(c));
}

TEST(CanvasInput, KeysBecomeVirtualKeysAndTheCharactersTheyType) {
    struct Case {
        const char* what;
        DomInput input;
        // The complete output in order, the key before its character; an empty list means that the
        // event must produce nothing.
        std::vector<std::string> expected;
    };
    // Virtual keys of letters and digits equal the ASCII capital or digit, hence Down('Z') for a
    // small z. Function keys are numbered in a row, so F5 is VK_F1 + 4. In the last case nothing
    // was pressed before, yet losing the focus releases Shift, Control and Alt.
    const Case cases[] = {
        {"a letter by the layout's letter",
         Key(DomInputType::KeyDown, "z", "KeyY"),
         {Down('Z'), Char('z')}},
        {"a capital letter", Key(DomInputType::KeyDown, "Q", "KeyQ"), {Down('Q'), Char('Q')}},
        {"a shifted digit: the number row's place",
         Key(DomInputType::KeyDown, "!", "Digit1"),
         {Down('1'), Char('!')}},
        {"a digit of the mouse modes",
         Key(DomInputType::KeyDown, "2", "Digit2"),
         {Down('2'), Char('2')}},
        {"Tab types nothing itself (TranslateMessage does)",
         Key(DomInputType::KeyDown, "Tab", "Tab"),
         {Down(VK_TAB)}},
        {"Escape", Key(DomInputType::KeyDown, "Escape", "Escape"), {Down(VK_ESCAPE)}},
        {"the keypad's Enter",
         Key(DomInputType::KeyDown, "Enter", "NumpadEnter"),
         {Down(VK_RETURN)}},
        {"Space types a blank",
         Key(DomInputType::KeyDown, " ", "Space"),
         {Down(VK_SPACE), Char(' ')}},
        {"an arrow", Key(DomInputType::KeyDown, "ArrowLeft", "ArrowLeft"), {Down(VK_LEFT)}},
        {"Page Down", Key(DomInputType::KeyDown, "PageDown", "PageDown"), {Down(VK_NEXT)}},
        {"right Shift", Key(DomInputType::KeyDown, "Shift", "ShiftRight"), {Down(VK_SHIFT)}},
        {"F5", Key(DomInputType::KeyDown, "F5", "F5"), {Down(VK_F1 + 4)}},
        {"F13 means nothing here", Key(DomInputType::KeyDown, "F13", "F13"), {}},
        {"a letter with Control types nothing",
         Key(DomInputType::KeyDown, "c", "KeyC", true),
         {Down('C')}},
        {"an umlaut: no key code, but its character",
         Key(DomInputType::KeyDown, "\xC3\xA4", "Quote"),
         {Char(U'\u00E4')}},
        {"a dead key types nothing yet", Key(DomInputType::KeyDown, "Dead", "Equal"), {}},
        {"a release types nothing",
         Key(DomInputType::KeyUp, "a", "KeyA"),
         {"up " + std::to_string('A')}},
        {"the canvas losing the focus releases the modifiers",
         Key(DomInputType::Blur, "", ""),
         {"up " + std::to_string(VK_SHIFT), "up " + std::to_string(VK_CONTROL),
          "up " + std::to_string(VK_MENU)}},
    };
    // A new translator for each case, so that no state is carried from one to the next.
    for (const Case& c : cases)
        EXPECT_EQ(Describe(DomTranslator().Translate(c.input)), c.expected) << c.what;
}

TEST(CanvasInput, HeldKeysRepeatOnlyOnKeyDown) {
    DomInput held = Key(DomInputType::KeyDown, "ArrowRight", "ArrowRight");
    held.repeat = true;
    DomTranslator translator;
    const std::vector<InputEvent> down = translator.Translate(held);
    // An arrow key types no character, so a single event is due. The size is asserted first
    // because the next line reads element 0.
    ASSERT_EQ(down.size(), 1u);
    EXPECT_TRUE(down[0].repeat);
    // The same event with its repeat flag still set: the translator has to drop the flag on a
    // release.
    held.type = DomInputType::KeyUp;
    const std::vector<InputEvent> up = translator.Translate(held);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_FALSE(up[0].repeat);
}

TEST(CanvasInput, MouseButtonsAndWheelStepsKeepTheCanvasPoint) {
    struct Case {
        const char* what;
        DomInputType type;
        // The page's numbering: 0 is left, 1 middle, 2 right.
        int button;
        // Positive towards the user, the opposite sign of wheelDelta: -100 must come out as
        // +WHEEL_DELTA.
        double deltaY;
        // Holds one kind at most, as the loop compares just the first event.
        std::vector<InputKind> kinds;
        // Left also stands in the rows where no button is involved, such as moves and wheel steps.
        MouseButton mouseButton;
        int wheelDelta;
    };
    const Case cases[] = {
        {"left press", DomInputType::Down, 0, 0, {InputKind::ButtonDown}, MouseButton::Left, 0},
        {"middle release", DomInputType::Up, 1, 0, {InputKind::ButtonUp}, MouseButton::Middle, 0},
        {"right press", DomInputType::Down, 2, 0, {InputKind::ButtonDown}, MouseButton::Right, 0},
        {"a side button means nothing", DomInputType::Down, 3, 0, {}, MouseButton::Left, 0},
        {"a move", DomInputType::Move, 0, 0, {InputKind::MouseMove}, MouseButton::Left, 0},
        {"a wheel step away from the user, in pixels",
         DomInputType::Wheel,
         0,
         -100,
         {InputKind::Wheel},
         MouseButton::Left,
         WHEEL_DELTA},
        {"a wheel step towards the user",
         DomInputType::Wheel,
         0,
         100,
         {InputKind::Wheel},
         MouseButton::Left,
         -WHEEL_DELTA},
        {"a sideways wheel step", DomInputType::Wheel, 0, 0, {}, MouseButton::Left, 0},
    };
    for (const Case& c : cases) {
        DomInput input;
        input.type = c.type;
        input.x = 123;
        input.y = -4; // a drag that left the canvas
        input.button = c.button;
        input.deltaY = c.deltaY;
        const std::vector<InputEvent> events = DomTranslator().Translate(input);
        // Stops before element 0 is read if the number of events is wrong.
        ASSERT_EQ(events.size(), c.kinds.size()) << c.what;
        // Rows that expect nothing, such as the side button, are done once the count matched.
        if (events.empty())
            continue;
        EXPECT_EQ(events[0].kind, c.kinds[0]) << c.what;
        EXPECT_EQ(events[0].point.x, 123) << c.what;
        // The negative coordinate has to arrive as it is, not clamped to the edge of the canvas.
        EXPECT_EQ(events[0].point.y, -4) << c.what;
        EXPECT_EQ(events[0].button, c.mouseButton) << c.what;
        EXPECT_EQ(events[0].wheelDelta, c.wheelDelta) << c.what;
    }
}

TEST(CanvasInput, SmallPixelStepsOfATouchpadAddUpToNotches) {
    struct Step {
        double deltaY;
        // False means that deltaY counts lines; a step of 3 lines is then one notch.
        bool pixels;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> notches; // wheelDelta / 120 of what came out, in order
    };
    // The cases fit 100 gathered pixels to a notch: ten steps of 25 make 250, which is two notches
    // with 50 left over. Large steps count as one notch each, be it 60, 100 or 120 pixels. In the
    // turning case 45 + 45 - 10 + 45 would reach 125 if nothing were dropped. In the last one the
    // two final steps make 80, but 120 if the first 40 had been kept.
    const Case cases[] = {
        {"mouse wheel steps in pixels, one notch each",
         {{-100, true}, {-100, true}, {120, true}},
         {1, 1, -1}},
        {"Firefox's steps in lines", {{-3, false}, {3, false}}, {1, -1}},
        {"touchpad: ten steps of 25 pixels are two notches",
         std::vector<Step>(10, {25, true}),
         {-1, -1}},
        {"touchpad away from the user", std::vector<Step>(4, {-25, true}), {1}},
        {"turning back drops what was gathered",
         {{45, true}, {45, true}, {-10, true}, {45, true}},
         {}},
        {"a mouse step in between drops it too",
         {{40, true}, {-60, true}, {40, true}, {40, true}},
         {1}},
    };
    for (const Case& c : cases) {
        // One translator for all steps of a case, because the gathered pixels live in it between
        // calls; a new one for each step would lose them.
        DomTranslator translator;
        std::vector<int> notches;
        for (const Step& step : c.steps) {
            DomInput input;
            input.type = DomInputType::Wheel;
            input.deltaY = step.deltaY;
            input.pixels = step.pixels;
            // A small step may give no event at all, so the loop body can be skipped for several
            // steps in a row.
            for (const InputEvent& e : translator.Translate(input)) {
                ASSERT_EQ(e.kind, InputKind::Wheel) << c.what;
                // Dividing by WHEEL_DELTA keeps the sign, so 1 is a notch away from the user and
                // -1 one towards the user.
                notches.push_back(e.wheelDelta / WHEEL_DELTA);
            }
        }
        EXPECT_EQ(notches, c.notches) << c.what;
    }
}

} // namespace
