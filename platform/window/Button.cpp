/*
 * Runs push buttons, check boxes and group boxes as one window class whose behaviour follows the
 * type bits of the style. ButtonWindowProc receives the messages and hands mouse, keys and
 * painting to helpers, and completed presses and BM_CLICK all end in Click, which updates an
 * automatic check box and notifies the parent. Each window's state lives in its extra bytes: a
 * handler loads a copy, changes it and must store it again before calling anything that may send
 * the button another message. Painting works from the stored state, after a change has invalidated
 * the window.
 */
#include "platform/window/Button.h"

#include "platform/window/Accessible.h"
#include "platform/window/ButtonDrawing.h"
#include "platform/window/DialogControlState.h"
#include "platform/window/DialogDrawing.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"

#include <cstdio>
#include <string>

namespace {

// The mouse and Space presses are tracked apart, because both can be in progress at once and each
// is cancelled by a different event.
struct ButtonState {
    LONG_PTR check = 0;    // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
    LONG_PTR pushed = 0;   // shown pressed
    LONG_PTR tracking = 0; // the left button went down here and the capture is ours
    LONG_PTR spaceDown = 0;
    LONG_PTR font = 0;
};

// Read from the style each time rather than kept, since BM_SETSTYLE can change the type during the
// window's life.
DWORD ButtonType(HWND button) {
    return static_cast<DWORD>(GetWindowLongPtr(button, GWL_STYLE)) & BS_TYPEMASK;
}

bool IsCheckBoxType(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}

bool IsSupportedType(DWORD type) {
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_GROUPBOX ||
           IsCheckBoxType(type);
}

bool TakesInput(HWND button) {
    return ButtonType(button) != BS_GROUPBOX && IsWindowEnabled(button);
}

void Redraw(HWND button) {
    InvalidateRect(button, nullptr, FALSE);
}

// Changes the caller's copy, not the window, so the caller has to store it afterwards. An
// unchanged state causes no redraw, which keeps mouse moves and repeated key downs from
// repainting.
void SetPushed(HWND button, ButtonState& state, bool pushed) {
    if ((state.pushed != 0) == pushed)
        return;
    state.pushed = pushed ? 1 : 0;
    Redraw(button);
}

// Loads the state anew, so callers must have stored theirs. BS_AUTOCHECKBOX flips between 0 and 1,
// and BS_AUTO3STATE goes 0, 1, 2 and back to 0; BS_CHECKBOX and BS_3STATE keep their check and
// leave the change to the parent.
void Click(HWND button) {
    ButtonState state = LoadControlState<ButtonState>(button);
    const DWORD type = ButtonType(button);
    const LONG_PTR checkBefore = state.check;
    if (type == BS_AUTOCHECKBOX)
        state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    else if (type == BS_AUTO3STATE)
        state.check = (state.check + 1) % 3;
    // Stored before the listener and the parent are called, so that either reads the new check
    // with BM_GETCHECK.
    StoreControlState(button, state);
    Redraw(button);
    if (state.check != checkBefore)
        RaiseAccessibleEvent(AccessibleEvent::CheckedChanged, button);
    // Sending to the parent comes last because its handler may destroy the button, for example by
    // closing the dialog.
    HWND parent = GetParent(button);
    if (parent != nullptr)
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                    reinterpret_cast<LPARAM>(button));
}

// While the capture is held the pointer can be left of or above the button, so the coordinates are
// taken as signed. The right and bottom edges are outside: in a client 75 wide, x runs from 0 to
// 74.
bool PointInClient(HWND button, LPARAM lParam) {
    RECT client{};
    GetClientRect(button, &client);
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void Paint(HWND button) {
    const ButtonState state = LoadControlState<ButtonState>(button);
    ControlPaint paint(button, reinterpret_cast<HFONT>(state.font));
    ButtonLook look;
    look.type = ButtonType(button);
    look.check = static_cast<UINT>(state.check);
    look.pushed = state.pushed != 0;
    look.focused = GetFocus() == button;
    look.enabled = IsWindowEnabled(button) != FALSE;
    const std::string text = GetWindowTextString(button);
    if (look.type == BS_PUSHBUTTON || look.type == BS_DEFPUSHBUTTON) {
        PaintPushButton(paint.Dc(), paint.Client(), look, text.c_str());
        return;
    }
    // Reached by check boxes and group boxes, which are drawn on the background brush prepared
    // here; push buttons have returned above.
    HBRUSH background = PrepareControlColours(button, paint.Hdc(), WM_CTLCOLORSTATIC);
    if (look.type == BS_GROUPBOX)
        PaintGroupBox(paint.Dc(), background, paint.Client(), look, text.c_str());
    else
        PaintCheckBox(paint.Dc(), background, paint.Client(), look, text.c_str());
}

LRESULT DialogCodeOf(DWORD type) {
    switch (type) {
    case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

LRESULT OnMouse(HWND button, UINT message, LPARAM lParam) {
    ButtonState state = LoadControlState<ButtonState>(button);
    switch (message) {
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so a quick second press arrives as a double click and must count
    // as a press, or every other fast click would be lost.
    case WM_LBUTTONDBLCLK:
        if (!TakesInput(button))
            return 0;
        SetFocus(button);
        SetCapture(button);
        state.tracking = 1;
        SetPushed(button, state, true);
        break;
    case WM_MOUSEMOVE:
        if (state.tracking == 0)
            return 0;
        // Dragging out of the button raises it and dragging back presses it again, while tracking
        // goes on until the release.
        SetPushed(button, state, PointInClient(button, lParam));
        break;
    case WM_LBUTTONUP: {
        if (state.tracking == 0)
            return 0;
        // Worked out before SetPushed clears the pressed state it depends on.
        const bool clicked = state.pushed != 0 && PointInClient(button, lParam);
        state.tracking = 0;
        SetPushed(button, state, false);
        // Stored before ReleaseCapture, whose WM_CAPTURECHANGED loads the state again in
        // CancelPress and should find the press finished. The capture goes before Click, so a
        // parent that opens a dialog does not run with the mouse still held here.
        StoreControlState(button, state);
        ReleaseCapture();
        if (clicked)
            Click(button);
        // Returns without the store below: this copy is older than Click and would write the
        // previous check state back.
        return 0;
    }
    default:
        return 0;
    }
    StoreControlState(button, state);
    return 0;
}

LRESULT OnKey(HWND button, UINT message, WPARAM key) {
    if (key != static_cast<WPARAM>(VK_SPACE) || !TakesInput(button))
        return 0;
    ButtonState state = LoadControlState<ButtonState>(button);
    if (message == WM_KEYDOWN) {
        state.spaceDown = 1;
        SetPushed(button, state, true);
        StoreControlState(button, state);
        return 0;
    }
    // Key up clicks only if the key also went down here and the button still shows pressed, so a
    // Space released after the focus moved in from elsewhere does nothing.
    const bool clicked = state.spaceDown != 0 && state.pushed != 0;
    state.spaceDown = 0;
    SetPushed(button, state, false);
    StoreControlState(button, state);
    if (clicked)
        Click(button);
    return 0;
}

// Losing the focus or the capture cancels a press in progress without a click.
void CancelPress(HWND button, bool lostCapture) {
    ButtonState state = LoadControlState<ButtonState>(button);
    if (lostCapture)
        state.tracking = 0;
    else
        state.spaceDown = 0;
    // The button comes up once neither press remains. If the capture is lost while Space is held,
    // it stays pressed until the key goes up.
    if (state.tracking == 0 && state.spaceDown == 0)
        SetPushed(button, state, false);
    StoreControlState(button, state);
}

} // namespace

LRESULT ButtonWindowProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (!IsSupportedType(ButtonType(button))) {
            std::fprintf(stderr, "Button: style type %u is not supported\n",
                         static_cast<unsigned>(ButtonType(button)));
            // A result of -1 from WM_CREATE makes the creation of the window fail.
            return -1;
        }
        return 0;
    case WM_GETDLGCODE:
        return DialogCodeOf(ButtonType(button));
    case WM_SETFONT: {
        ButtonState state = LoadControlState<ButtonState>(button);
        state.font = static_cast<LONG_PTR>(wParam);
        StoreControlState(button, state);
        if (lParam != 0)
            Redraw(button);
        return 0;
    }
    case WM_GETFONT:
        return LoadControlState<ButtonState>(button).font;
    case WM_SETTEXT: {
        // The default procedure stores the text first, so the repaint shows the new one.
        const LRESULT result = DefWindowProc(button, message, wParam, lParam);
        Redraw(button);
        return result;
    }
    case WM_ENABLE:
        Redraw(button);
        return 0;
    case WM_SETFOCUS:
        Redraw(button);
        return 0;
    case WM_KILLFOCUS:
        CancelPress(button, false);
        Redraw(button);
        return 0;
    case WM_CAPTURECHANGED:
        // lParam names the window that gains the capture; when it is this button, the press goes
        // on.
        if (reinterpret_cast<HWND>(lParam) != button)
            CancelPress(button, true);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        return OnMouse(button, message, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
        return OnKey(button, message, wParam);
    case BM_GETCHECK:
        return IsCheckBoxType(ButtonType(button)) ? LoadControlState<ButtonState>(button).check
                                                  : BST_UNCHECKED;
    case BM_SETCHECK: {
        const DWORD type = ButtonType(button);
        if (!IsCheckBoxType(type))
            return 0;
        ButtonState state = LoadControlState<ButtonState>(button);
        const bool threeState = type == BS_3STATE || type == BS_AUTO3STATE;
        // Reduces the request to what the type can show: 2 (indeterminate) becomes checked on a
        // two-state box, and 3, which is no state, becomes unchecked. The listener hears of a real
        // change, but the parent gets no WM_COMMAND.
        LONG_PTR check = static_cast<LONG_PTR>(wParam & 3);
        if (check == BST_INDETERMINATE && !threeState)
            check = BST_CHECKED;
        if (check == 3)
            check = BST_UNCHECKED;
        if (state.check != check) {
            state.check = check;
            StoreControlState(button, state);
            Redraw(button);
            RaiseAccessibleEvent(AccessibleEvent::CheckedChanged, button);
        }
        return 0;
    }
    case BM_GETSTATE: {
        const ButtonState state = LoadControlState<ButtonState>(button);
        // Combines the check value with flag bits: a checked box that is pressed and focused gives
        // 1 | 4 | 8 = 13.
        LRESULT result = state.check;
        if (state.pushed != 0)
            result |= BST_PUSHED;
        if (GetFocus() == button)
            result |= BST_FOCUS;
        return result;
    }
    case BM_SETSTATE: {
        ButtonState state = LoadControlState<ButtonState>(button);
        // Changes the look alone; with neither press being tracked, no click can follow from it.
        SetPushed(button, state, wParam != 0);
        StoreControlState(button, state);
        return 0;
    }
    case BM_SETSTYLE: {
        const auto style = static_cast<DWORD>(GetWindowLongPtr(button, GWL_STYLE));
        const DWORD type = static_cast<DWORD>(wParam) & BS_TYPEMASK;
        // Replaces the type bits and keeps the rest of the style. An unsupported type is ignored,
        // so the rule enforced at creation also holds afterwards.
        if (IsSupportedType(type))
            SetWindowLongPtr(button, GWL_STYLE, (style & ~BS_TYPEMASK) | type);
        if (lParam != 0)
            Redraw(button);
        return 0;
    }
    case BM_CLICK:
        if (TakesInput(button))
            Click(button);
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // WM_PAINT covers what needs covering; a group box stays see-through
    case WM_PAINT:
        Paint(button);
        return 0;
    default:
        return DefWindowProc(button, message, wParam, lParam);
    }
}

BOOL RegisterButtonClass() {
    WNDCLASS wc;
    // Buttons take double clicks, as on Windows; a window that takes a button over (the
    // display control) then sees a quick second click as a double click, not a press.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ButtonWindowProc;
    // Reserves the per-window bytes that LoadControlState and StoreControlState use for
    // ButtonState.
    wc.cbWndExtra = ControlStateBytes<ButtonState>();
    wc.lpszClassName = kButtonClassName;
    return RegisterStandardClass(wc);
}
