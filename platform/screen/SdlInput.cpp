/*
 * Turns SDL events into the window layer's InputEvents and posts them. HandleSdlEvent finds the
 * window by its SDL id and passes the entry to a helper for that kind of event. Mouse, wheel and
 * close events are dropped without an entry, while keys and text are still posted with a null
 * window. Window events mainly update the entry, the window layer's iconic state and position, or
 * the area to be redrawn.
 */
#include "platform/screen/SdlInput.h"

#include "platform/gdi/Utf8.h"
#include "platform/screen/SdlKeys.h"
#include "platform/screen/SdlWindowSet.h"
#include "platform/window/Presenter.h"

#include <string_view>

namespace {

// A mouse move leaves the button at its default, Left, so that field says nothing about buttons
// held during a move.
bool PostMouse(InputKind kind, ScreenWindow* entry, int x, int y,
               MouseButton button = MouseButton::Left) {
    if (!entry)
        return false;
    InputEvent input;
    input.kind = kind;
    input.window = entry->hwnd;
    input.point = POINT{x, y};
    input.button = button;
    PostInput(input);
    return true;
}

bool PostButton(const SDL_MouseButtonEvent& event, ScreenWindow* entry) {
    MouseButton button = MouseButton::Left;
    switch (event.button) {
    case SDL_BUTTON_LEFT:
        button = MouseButton::Left;
        break;
    case SDL_BUTTON_RIGHT:
        button = MouseButton::Right;
        break;
    case SDL_BUTTON_MIDDLE:
        button = MouseButton::Middle;
        break;
    default:
        return false; // the side buttons mean nothing to this program
    }
    // Whatever is not a press counts as a release, so the caller must pass button events only.
    InputKind kind =
        event.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp;
    return PostMouse(kind, entry, event.x, event.y, button);
}

bool PostWheel(const SDL_MouseWheelEvent& event, ScreenWindow* entry) {
    // With a flipped direction SDL reports the opposite sign, and negating undoes it: y = -2
    // flipped becomes 2 notches, a delta of 2 * WHEEL_DELTA. Purely sideways scrolling has y = 0
    // and posts nothing.
    int notches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    if (!entry || notches == 0)
        return false;
    InputEvent input;
    input.kind = InputKind::Wheel;
    input.window = entry->hwnd;
    input.point = POINT{event.mouseX, event.mouseY};
    input.wheelDelta = notches * WHEEL_DELTA;
    PostInput(input);
    return true;
}

bool PostKey(const SDL_KeyboardEvent& event, ScreenWindow* entry) {
    // The key comes from the layout's symbol, not the physical position. Keys without a virtual
    // key give 0 and are dropped here; the characters they type still arrive through PostText.
    int vk = VirtualKeyFromSdl(event.keysym.sym);
    if (vk == 0)
        return false;
    InputEvent input;
    input.kind = event.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp;
    input.window = entry ? entry->hwnd : nullptr;
    input.virtualKey = vk;
    input.repeat = event.repeat != 0;
    PostInput(input);
    return true;
}

bool PostText(const SDL_TextInputEvent& event, ScreenWindow* entry) {
    bool posted = false;
    // One SDL event can carry several characters, and each code point becomes its own Char: "é" is
    // two bytes in UTF-8 but one input. Empty text posts nothing and gives false.
    for (char32_t codePoint : DecodeUtf8(std::string_view(event.text))) {
        InputEvent input;
        input.kind = InputKind::Char;
        input.window = entry ? entry->hwnd : nullptr;
        input.codePoint = codePoint;
        PostInput(input);
        posted = true;
    }
    return posted;
}

// One restore can bring both RESTORED and SHOWN; the comparison lets the first act and makes the
// second a no-op. The entry is updated before the window layer is called, so code reached from
// that call sees the new state.
void SetIconic(SdlWindowSet& windows, ScreenWindow& entry, bool iconic) {
    if (entry.iconic == iconic)
        return;
    entry.iconic = iconic;
    SetTopLevelIconic(entry.hwnd, iconic);
    // The full area is marked because partial updates alone would not bring back the picture of a
    // window that was out of sight.
    if (!iconic)
        windows.MarkDirty(entry.hwnd, RECT{0, 0, entry.width, entry.height});
}

void HandleWindowEvent(const SDL_WindowEvent& event, SdlWindowSet& windows, ScreenWindow& entry) {
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        SetIconic(windows, entry, true);
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        // Our own ShowWindow(SW_HIDE) hides it too; only the user's hiding minimises.
        if (!entry.hiddenByProgram)
            SetIconic(windows, entry, true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        SetIconic(windows, entry, false);
        break;
    // The system may have lost the window's pixels, so everything is marked, whether or not the
    // program changed anything.
    case SDL_WINDOWEVENT_EXPOSED:
        windows.MarkDirty(entry.hwnd, RECT{0, 0, entry.width, entry.height});
        break;
    case SDL_WINDOWEVENT_MOVED:
        // For a move, data1 and data2 are the new x and y on the screen.
        SetTopLevelScreenPosition(entry.hwnd, POINT{event.data1, event.data2});
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Only the focus as it is now: one that has moved on since is followed by its own
        // event, and following each in turn would hand the focus back and forth.
        if (SDL_GetKeyboardFocus() == SDL_GetWindowFromID(event.windowID)) {
            InputEvent input;
            input.kind = InputKind::Focus;
            input.window = entry.hwnd;
            PostInput(input);
        }
        break;
    default:
        break;
    }
}

// This only asks: the entry stays in the set, and the program decides what a Close leads to.
bool PostClose(ScreenWindow* entry) {
    if (!entry)
        return false;
    InputEvent input;
    input.kind = InputKind::Close;
    input.window = entry->hwnd;
    PostInput(input);
    return true;
}

} // namespace

bool HandleSdlEvent(const SDL_Event& event, SdlWindowSet& windows) {
    switch (event.type) {
    case SDL_WINDOWEVENT: {
        ScreenWindow* entry = windows.FindSdl(event.window.windowID);
        // Events can still be queued for a window that has left the set; they are dropped here.
        if (!entry)
            return false;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            return PostClose(entry);
        HandleWindowEvent(event.window, windows, *entry);
        return false;
    }
    case SDL_MOUSEMOTION:
        return PostMouse(InputKind::MouseMove, windows.FindSdl(event.motion.windowID),
                         event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return PostButton(event.button, windows.FindSdl(event.button.windowID));
    case SDL_MOUSEWHEEL:
        return PostWheel(event.wheel, windows.FindSdl(event.wheel.windowID));
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return PostKey(event.key, windows.FindSdl(event.key.windowID));
    case SDL_TEXTINPUT:
        return PostText(event.text, windows.FindSdl(event.text.windowID));
    case SDL_QUIT: {
        // SIGINT or SIGTERM: close every window the way its close box would.
        bool posted = false;
        // PostClose stands before the || on purpose. With posted first, short-circuiting would
        // skip every window after the first one closed. With no windows the result is false.
        for (ScreenWindow& entry : windows.All())
            posted = PostClose(&entry) || posted;
        return posted;
    }
    default:
        return false;
    }
}
