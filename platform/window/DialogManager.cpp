// The dialog manager: navigation between controls, the default button, Enter and Escape.
#include "platform/window/Dialog.h"

#include "platform/window/DialogFocus.h"
#include "platform/window/DialogState.h"
#include "platform/window/Message.h"
#include "platform/window/Window.h"

#include <vector>

namespace {

// Takes a snapshot of the direct children in sibling order. Callers send messages while they walk
// it, and a handler that adds or reorders windows does not disturb the walk.
std::vector<HWND> Children(HWND dialog) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE));
}

// The control's own visibility: while a dialog is being made it is not shown yet, and its
// first tab stop must still be found.
bool CanTakeFocus(HWND control) {
    return (StyleOf(control) & WS_VISIBLE) != 0 && IsWindowEnabled(control);
}

// Index of `control` in `children`, or -1.
int IndexOf(const std::vector<HWND>& children, HWND control) {
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] == control)
            return static_cast<int>(i);
    return -1;
}

// The next candidate after `start` in the circular range [first, last), in the given
// direction; `start` itself when nothing else qualifies; null when not even it does.
template <class Accept>
HWND NextInRange(const std::vector<HWND>& children, int first, int last, int start, bool previous,
                 Accept accept) {
    const int count = last - first;
    if (count <= 0)
        return nullptr;
    // Step count comes back to the start itself, so the start is tried last and is returned only
    // if it is accepted too.
    for (int step = 1; step <= count; ++step) {
        int offset = previous ? start - first - step : start - first + step;
        // The remainder of a negative number is negative in C++, hence the second addition. With
        // first 2, last 5, start 2 and previous set, step 1 gives offset -1, which becomes 2 and
        // picks children[4], the end of the range.
        offset = ((offset % count) + count) % count;
        HWND candidate = children[static_cast<std::size_t>(first + offset)];
        if (accept(candidate))
            return candidate;
    }
    return nullptr;
}

// A disabled control blocks its command, but a missing one does not: the dialog then gets
// WM_COMMAND with a null lParam. Escape therefore reports IDCANCEL even in a dialog without such a
// button.
void SendCommand(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (control != nullptr && !IsWindowEnabled(control))
        return;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// A focused push button wins over the default id. Otherwise the dialog is asked with DM_GETDEFID,
// whose low word counts only when the high word is DC_HASDEFID; any other answer falls back to
// IDOK.
void PressEnter(HWND dialog) {
    HWND focus = DialogChildOf(dialog, GetFocus());
    if (focus != nullptr && IsPushButton(focus)) {
        SendCommand(dialog, GetDlgCtrlID(focus));
        return;
    }
    const LRESULT defId = SendMessage(dialog, DM_GETDEFID, 0, 0);
    SendCommand(dialog, HIWORD(static_cast<std::uintptr_t>(defId)) == DC_HASDEFID
                            ? LOWORD(static_cast<std::uintptr_t>(defId))
                            : IDOK);
}

// Arrow keys walk the group but skip labels and frames, as they cannot take the focus.
void MoveInGroup(HWND dialog, HWND from, bool previous) {
    HWND target = from;
    const std::size_t limit = Children(dialog).size();
    // The walk normally ends on returning to `from`, but a `from` that is hidden or disabled is
    // never offered by GetNextDlgGroupItem. The number of children bounds the loop in that case.
    for (std::size_t tries = 0; tries < limit; ++tries) {
        target = GetNextDlgGroupItem(dialog, target, previous ? TRUE : FALSE);
        if (target == nullptr || target == from)
            return;
        if ((DialogCode(target, nullptr) & DLGC_STATIC) == 0) {
            SetDialogFocus(dialog, target);
            return;
        }
    }
}

} // namespace

// Climbs the parent chain until the next parent is the dialog. The dialog itself, or a window
// outside it, runs off the top and gives null.
HWND DialogChildOf(HWND dialog, HWND window) {
    while (window != nullptr && GetParent(window) != dialog)
        window = GetParent(window);
    return window;
}

// With a message, the control can decide by key (wParam) or by the whole MSG (lParam). With null,
// both are zero and the answer describes the control in general.
LRESULT DialogCode(HWND control, const MSG* msg) {
    return SendMessage(control, WM_GETDLGCODE, msg != nullptr ? msg->wParam : 0,
                       reinterpret_cast<LPARAM>(msg));
}

bool IsPushButton(HWND control) {
    return (DialogCode(control, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void UpdateDefaultButtonLook(HWND dialog, HWND focus) {
    const DialogState* state = FindDialogState(dialog);
    HWND focusButton =
        focus != nullptr && IsChild(dialog, focus) && IsPushButton(focus) ? focus : nullptr;
    // A push button with the focus takes the default look. Without one, the button with the
    // default id has it, and if there is no record or no such item, no button does.
    HWND defaultButton = focusButton;
    if (defaultButton == nullptr && state != nullptr)
        defaultButton = GetDlgItem(dialog, state->defaultId);
    for (HWND child : Children(dialog)) {
        const LRESULT code = DialogCode(child, nullptr);
        if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) == 0)
            continue;
        const bool shouldBeDefault = child == defaultButton;
        // Only a button whose look differs gets BM_SETSTYLE, since the TRUE asks for a redraw.
        // Moving the focus from one push button to another thus restyles just those two.
        if (shouldBeDefault != ((code & DLGC_DEFPUSHBUTTON) != 0))
            SendMessage(child, BM_SETSTYLE, shouldBeDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                        TRUE);
    }
}

void SetDialogFocus(HWND dialog, HWND control) {
    // Null is accepted quietly, so the result of GetNextDlgTabItem can be passed in unchecked. A
    // refused control leaves the focus, the button look and lastFocus as they were.
    if (control == nullptr || !IsChild(dialog, control) || !CanTakeFocus(control))
        return;
    UpdateDefaultButtonLook(dialog, control);
    SetFocus(control);
    // The record is looked up after SetFocus, because the focus messages run handlers that may
    // drop it.
    if (DialogState* state = FindDialogState(dialog))
        state->lastFocus = control;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> children = Children(dialog);
    const int count = static_cast<int>(children.size());
    int start = IndexOf(children, DialogChildOf(dialog, control));
    // Going forward, count - 1 plus one step wraps to index 0; going back, 0 minus one step wraps
    // to the last child. A null control therefore yields the first or last tab stop. With no
    // children, NextInRange returns null before it uses the start.
    if (start < 0)
        start = previous ? 0 : count - 1; // so that the first step lands on an end
    return NextInRange(children, 0, count, start, previous != FALSE, [](HWND candidate) {
        return (StyleOf(candidate) & WS_TABSTOP) != 0 && CanTakeFocus(candidate);
    });
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> children = Children(dialog);
    const int count = static_cast<int>(children.size());
    const int at = IndexOf(children, DialogChildOf(dialog, control));
    if (at < 0)
        return nullptr;
    // A group begins at a child with WS_GROUP and runs up to the next one that has it. The search
    // back stops at index 0 even without the style. If children 0 and 3 of five carry it, starting
    // at 2 gives the range [0, 3).
    int first = at;
    while (first > 0 && (StyleOf(children[static_cast<std::size_t>(first)]) & WS_GROUP) == 0)
        --first;
    int last = at + 1;
    while (last < count && (StyleOf(children[static_cast<std::size_t>(last)]) & WS_GROUP) == 0)
        ++last;
    return NextInRange(children, first, last, at, previous != FALSE, CanTakeFocus);
}

// TRUE means the message was used up here, either as navigation or by dispatching it, so the
// caller must not dispatch it again. FALSE means it does not belong to this dialog and nothing was
// done with it.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (msg == nullptr || !IsWindow(dialog) || msg->hwnd == nullptr ||
        (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    // As the keys are what a control may want for itself, only they make us ask it.
    const bool keyboard = msg->message == WM_KEYDOWN || msg->message == WM_CHAR;
    // The code stays 0 for a message to the dialog itself, so none of the control's wishes apply
    // and the navigation keys always work there.
    const LRESULT code = keyboard && msg->hwnd != dialog ? DialogCode(msg->hwnd, msg) : 0;
    const bool wantsAll = (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
    if (msg->message == WM_KEYDOWN && !wantsAll) {
        // This is null when the key went to the dialog itself. Tab then starts from an end of the
        // tab order, while arrows are dispatched as ordinary keys.
        HWND focus = DialogChildOf(dialog, msg->hwnd);
        switch (static_cast<int>(msg->wParam)) {
        case VK_TAB:
            // Leaving the switch hands the key to the control through the normal dispatch below.
            if ((code & DLGC_WANTTAB) != 0)
                break;
            SetDialogFocus(dialog, GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0));
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if ((code & DLGC_WANTARROWS) != 0 || focus == nullptr)
                break;
            MoveInGroup(dialog, focus,
                        msg->wParam == static_cast<WPARAM>(VK_LEFT) ||
                            msg->wParam == static_cast<WPARAM>(VK_UP));
            return TRUE;
        case VK_RETURN:
            // Enter and Escape have no flag of their own here: a control keeps them only by asking
            // for all keys or for this message.
            PressEnter(dialog);
            return TRUE;
        case VK_ESCAPE:
            SendCommand(dialog, IDCANCEL);
            return TRUE;
        default:
            break;
        }
    }
    // The characters of the keys handled above never reach the controls.
    if (msg->message == WM_CHAR && !wantsAll &&
        ((msg->wParam == '\t' && (code & DLGC_WANTTAB) == 0) || msg->wParam == '\r' ||
         msg->wParam == 0x1B))
        return TRUE;
    TranslateMessage(msg);
    DispatchMessage(msg);
    // A control may have taken the focus itself (a click): the default look follows it too.
    if (DialogState* state = FindDialogState(dialog)) {
        HWND focus = DialogChildOf(dialog, GetFocus());
        // A null focus lies outside the dialog and leaves lastFocus alone, so that it can still be
        // restored later.
        if (focus != nullptr && focus != state->lastFocus) {
            state->lastFocus = focus;
            UpdateDefaultButtonLook(dialog, focus);
        }
    }
    return TRUE;
}
