// What assistive technology sees of the windows: every window as an accessible object with a
// role, a name, a description, states, a value (sliders) and actions, and the events that
// tell a screen reader what changed.
//
// Everything is read from the window manager's own state, so the standard controls and every
// dialog template get it without a line of their own:
//   - role: a top-level window of the dialog class is a dialog (a message box an alert, its
//     text the description), another top-level window a frame; "Button" by its style type a
//     push button, check box, radio button or group box; "Static" static text;
//     "msctls_trackbar32" a slider; other classes a plain panel.
//   - name: the window's text with the `&` mnemonic removed (`&&` stays one `&`); a slider
//     takes the text of the nearest static before it among its siblings (the label before it
//     in the template); a control's own name set with SetAccessibleName wins.
//   - tree: a window's accessible children are its child windows in z order, except that a group
//   box holds the siblings after it whose rectangles lie
//     inside its own (a dialog's group box is a sibling of what it frames).
//   - states: focusable (tab stops and the controls that take the focus), focused, checked,
//     enabled, visible (its own style), showing (it and its ancestors visible), default
//     (BS_DEFPUSHBUTTON).
//   - value: a slider's position, range and line size; SetAccessibleValue moves it as a key
//     press would, so its parent hears WM_HSCROLL (TB_THUMBPOSITION, then TB_ENDTRACK).
//   - actions: "press" for push buttons, "toggle" for check and radio buttons, both as a click.
//
// A control drawn by a client (the display control) names its role and name with one call
// each: SetAccessibleRole and SetAccessibleName (SetAccessibleDescription for what changes).
//
// Events go to one listener (SetAccessibleListener; the desktop bridge installs it): a window
// created or destroyed (before its handle goes stale), the focus moved (the window that got
// it), a check box's check changed, a slider's position changed, a name or description
// changed. With no listener the cost is one test per event.
#pragma once

#include "platform/window/WindowTypes.h"

#include <string>
#include <vector>

enum class AccessibleRole {
    Frame,
    Dialog,
    Alert,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    StaticText,
    Slider,
    Drawing,
    Panel,
};

// Bits of AccessibleInfo::states.
enum AccessibleState : unsigned {
    AccessibleFocusable = 1u << 0,
    AccessibleFocused = 1u << 1,
    AccessibleCheckable = 1u << 2,
    AccessibleChecked = 1u << 3,
    AccessibleEnabled = 1u << 4,
    AccessibleVisible = 1u << 5,
    AccessibleShowing = 1u << 6,
    AccessibleDefault = 1u << 7,
};

struct AccessibleValue {
    int current = 0;
    int minimum = 0;
    int maximum = 0;
    int step = 1;
};

struct AccessibleInfo {
    AccessibleRole role = AccessibleRole::Panel;
    std::string name;
    std::string description;
    unsigned states = 0;
    bool hasValue = false;
    AccessibleValue value;
    std::vector<std::string> actions;
};

// The object of a window; a stale handle gives a panel with nothing set.
AccessibleInfo GetAccessibleInfo(HWND hwnd);
// Top-level windows in creation order; a window's accessible children (see the tree above);
// a window's accessible parent (null for a top-level window).
std::vector<HWND> GetAccessibleTopLevels();
std::vector<HWND> GetAccessibleChildren(HWND hwnd);
HWND GetAccessibleParent(HWND hwnd);
// The window's position among its accessible parent's children (-1 for a stale handle; a
// top-level window's among the top-level windows).
int GetAccessibleIndex(HWND hwnd);

// Runs action `index` of the window's actions (a click). FALSE when there is no such action
// or the window is disabled.
BOOL DoAccessibleAction(HWND hwnd, int index);
// Moves a slider to `value` (clamped to its range). FALSE for other windows and disabled ones.
BOOL SetAccessibleValue(HWND hwnd, int value);

// A client's own control. The role stays for the window's life; an empty name goes back to
// the window's text. Both name and description changes raise their events.
void SetAccessibleRole(HWND hwnd, AccessibleRole role);
void SetAccessibleName(HWND hwnd, const std::string& name);
void SetAccessibleDescription(HWND hwnd, const std::string& description);

// "E&xit" -> "Exit", "A && B" -> "A & B".
std::string StripMnemonic(const std::string& text);

enum class AccessibleEvent {
    Created,
    Destroyed,
    Focus,
    CheckedChanged,
    ValueChanged,
    NameChanged,
    DescriptionChanged,
};

class AccessibleListener {
public:
    virtual ~AccessibleListener() = default;
    virtual void OnAccessibleEvent(AccessibleEvent event, HWND hwnd) = 0;
};

// The one listener (null: none); the caller keeps it alive while installed.
void SetAccessibleListener(AccessibleListener* listener);
// Raised by the window manager and the controls where their state changes.
void RaiseAccessibleEvent(AccessibleEvent event, HWND hwnd);
