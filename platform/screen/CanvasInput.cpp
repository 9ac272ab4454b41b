/*
 * Turns one browser event at a time into zero or more window-manager input events. Translate picks
 * the case by event type and leans on two helpers: one maps the key and code strings to a VK_
 * value, the other turns wheel deltas into notches. Only the wheel part keeps state between calls,
 * so a translator has to see a canvas's events in their order. The cursor lookup is separate and
 * serves the other direction, from program to page.
 */
#include "platform/screen/CanvasInput.h"

#include "platform/gdi/Utf8.h"
#include "platform/window/WindowTypes.h"

#include <cmath>

namespace {

struct NamedKey {
    std::string_view code;
    int vk;
};

constexpr NamedKey kNamedKeys[] = {
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"Escape", VK_ESCAPE},
    {"Space", VK_SPACE},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"NumpadAdd", VK_ADD},
    {"NumpadSubtract", VK_SUBTRACT},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"Pause", VK_PAUSE},
};

// Blur releases these whether or not they are held; other keys get no release there.
constexpr int kModifiers[] = {VK_SHIFT, VK_CONTROL, VK_MENU};

// "F1" to "F12".
int FunctionKey(std::string_view code) {
    // At most two digits follow the F, so n stays below 100. "F12" gives n = 1, then 12, and so
    // VK_F1 + 11; "F0", "F13" and a bare "F" give 0.
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F')
        return 0;
    int n = 0;
    for (char c : code.substr(1)) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 12 ? VK_F1 + n - 1 : 0;
}

InputEvent Mouse(InputKind kind, const DomInput& input) {
    InputEvent event;
    event.kind = kind;
    event.point = POINT{input.x, input.y};
    return event;
}

} // namespace

int VirtualKeyFromDom(std::string_view key, std::string_view code) {
    // The layout decides letters: a key that types "a" gives 'A' wherever it sits, with or without
    // Shift. The size is in bytes, so a non-ASCII letter goes on to the tests on code.
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z')
            return 'A' + (c - 'a');
        if (c >= 'A' && c <= 'Z')
            return c;
    }
    // The code names the key's place, so Shift changes nothing: "!" with code "Digit1" still gives
    // '1'.
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return code[5];
    if (const int vk = FunctionKey(code))
        return vk;
    for (const NamedKey& named : kNamedKeys)
        if (named.code == code)
            return named.vk;
    return 0;
}

int DomTranslator::WheelNotches(const DomInput& input) {
    if (input.deltaY == 0)
        return 0;
    const int away = input.deltaY < 0 ? 1 : -1;
    // A full step is one notch however large its delta, and it clears the gathered pixels so that
    // they cannot add to a later notch.
    if (!input.pixels || std::fabs(input.deltaY) >= kWheelStepPixels / 2) {
        wheelPixels = 0;
        return away;
    }
    if (wheelPixels * input.deltaY < 0)
        wheelPixels = 0; // turned back: what was gathered the other way is dropped
    wheelPixels += input.deltaY;
    // Three steps of 40 gather 40, 80 and 120: the third makes one notch and leaves 20. The rest
    // is below 100 and a small step below 50, so one call makes at most one notch.
    const int notches = static_cast<int>(std::fabs(wheelPixels) / kWheelStepPixels);
    // -away has the sign of deltaY, so this moves the sum towards zero in both directions.
    wheelPixels -= -away * notches * kWheelStepPixels;
    return away * notches;
}

std::vector<InputEvent> DomTranslator::Translate(const DomInput& input) {
    std::vector<InputEvent> events;
    switch (input.type) {
    case DomInputType::Move:
        events.push_back(Mouse(InputKind::MouseMove, input));
        break;
    case DomInputType::Down:
    case DomInputType::Up: {
        // This check also keeps the index into kButtons within its three entries.
        if (input.button < 0 || input.button > 2)
            break; // the side buttons mean nothing to this program
        InputEvent event = Mouse(
            input.type == DomInputType::Down ? InputKind::ButtonDown : InputKind::ButtonUp, input);
        constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle,
                                            MouseButton::Right};
        event.button = kButtons[input.button];
        events.push_back(event);
        break;
    }
    case DomInputType::Wheel:
        if (const int notches = WheelNotches(input)) {
            InputEvent event = Mouse(InputKind::Wheel, input);
            event.wheelDelta = notches * WHEEL_DELTA;
            events.push_back(event);
        }
        break;
    case DomInputType::KeyDown:
    case DomInputType::KeyUp: {
        const bool down = input.type == DomInputType::KeyDown;
        // The key event goes in before the Char it types. A key with no VK_ code can still type:
        // code "Numpad5" with key "5" gives only a Char.
        if (const int vk = VirtualKeyFromDom(input.key, input.code)) {
            InputEvent event;
            event.kind = down ? InputKind::KeyDown : InputKind::KeyUp;
            event.virtualKey = vk;
            event.repeat = down && input.repeat;
            events.push_back(event);
        }
        // Named keys ("Tab", "Enter") are longer than one character; TranslateMessage makes
        // their characters, as on the desktop.
        const std::vector<char32_t> typed = DecodeUtf8(input.key);
        // Counts code points, not bytes, so "é" types as well. Control characters and Ctrl or Meta
        // shortcuts make no Char.
        if (down && typed.size() == 1 && typed[0] >= 0x20 && typed[0] != 0x7F && !input.control &&
            !input.meta) {
            InputEvent event;
            event.kind = InputKind::Char;
            event.codePoint = typed[0];
            events.push_back(event);
        }
        break;
    }
    case DomInputType::Blur:
        for (int vk : kModifiers) {
            InputEvent event;
            event.kind = InputKind::KeyUp;
            event.virtualKey = vk;
            events.push_back(event);
        }
        break;
    }
    return events;
}

const char* CssCursor(int standardCursorId) {
    switch (standardCursorId) {
    case 0:
        return "none";
    case IDC_IBEAM:
        return "text";
    case IDC_WAIT:
        return "wait";
    case IDC_CROSS:
        return "crosshair";
    case IDC_SIZEALL:
        return "move";
    case IDC_HAND:
        return "pointer";
    default:
        return "default";
    }
}
