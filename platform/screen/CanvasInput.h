// What the page's DOM events mean to the window manager, for the canvas presenter.
//
// The page hands each mouse, wheel, key and blur event over as a DomInput; DomTranslator turns
// it into the PostInput events the desktop presenter would make for the same action: keys as
// VK_ codes (letters by the layout's letter, digits by the key's place in the number row, the
// navigation, editing and modifier keys by name), a key that types one character also as one
// Char, and the canvas losing the focus as the release of the modifier keys, which would stick
// otherwise.
//
// Wheels: a mouse wheel's step (an event in lines or pages, or of kWheelStepPixels / 2 pixels
// or more) is one notch of 120; a touchpad's small pixel steps are added up, one notch per
// kWheelStepPixels, so a swipe does not zoom by dozens of notches.
#pragma once

#include "platform/window/Presenter.h"

#include <string>
#include <string_view>
#include <vector>

enum class DomInputType { Move = 0, Down = 1, Up = 2, Wheel = 3, KeyDown = 4, KeyUp = 5, Blur = 6 };

struct DomInput {
    DomInputType type = DomInputType::Move;
    int x = 0, y = 0;    // canvas pixels from its top-left corner
    int button = 0;      // MouseEvent.button: 0 left, 1 middle, 2 right
    double deltaY = 0;   // WheelEvent.deltaY: positive towards the user
    bool pixels = true;  // WheelEvent.deltaMode is DOM_DELTA_PIXEL
    std::string key;     // KeyboardEvent.key
    std::string code;    // KeyboardEvent.code
    bool repeat = false; // held key
    bool control = false, meta = false;
};

inline constexpr double kWheelStepPixels = 100;

class DomTranslator {
public:
    // The window is left null: the presenter fills in its shown window.
    std::vector<InputEvent> Translate(const DomInput& input);

private:
    int WheelNotches(const DomInput& input);

    double wheelPixels = 0; // small steps that make no notch on their own
};

// VK_ code of a key; 0 for keys this program has no use for.
int VirtualKeyFromDom(std::string_view key, std::string_view code);

// The CSS cursor for the IDC_ value of a standard cursor ("none" for 0).
const char* CssCursor(int standardCursorId);
