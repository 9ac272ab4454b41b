// The accessible objects of the windows, read from the window manager's state.
#include "platform/window/Accessible.h"

#include "platform/window/Dialog.h"
#include "platform/window/Message.h"
#include "platform/window/WindowState.h"

#include <algorithm>
#include <map>

namespace {

// What a client set for a window of its own; forgotten when the window goes.
struct ClientSetting {
    // Tells a role the client chose from an entry made just for a name or description; without it
    // the default Panel in such an entry would override the role taken from the window's class.
    bool hasRole = false;
    AccessibleRole role = AccessibleRole::Panel;
    std::string name;
    std::string description;
};

// Entries are created by the SetAccessible functions and erased by RaiseAccessibleEvent on
// Destroyed, so that event has to be raised for a window that goes, or its handle would keep the
// old setting.
std::map<HWND, ClientSetting>& Settings() {
    static std::map<HWND, ClientSetting> settings;
    return settings;
}

AccessibleListener*& Listener() {
    static AccessibleListener* listener = nullptr;
    return listener;
}

// Looks up without inserting, unlike operator[], so reading a window's properties leaves no empty
// entry behind. The pointer holds until that entry is erased.
const ClientSetting* SettingOf(HWND hwnd) {
    auto it = Settings().find(hwnd);
    return it == Settings().end() ? nullptr : &it->second;
}

// Compares class names without regard to case, as Win32 does. The lengths have to match first,
// because std::equal reads as many characters from `name` as the window's class name has.
bool ClassIs(const WindowRecord& w, const char* name) {
    const std::string& own = w.cls->name;
    if (own.size() != std::char_traits<char>::length(name))
        return false;
    return std::equal(own.begin(), own.end(), name, [](char a, char b) {
        // The cast keeps bytes above 127 from reaching tolower as negative values, which it does
        // not accept.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

AccessibleRole RoleOfButton(DWORD style) {
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return AccessibleRole::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return AccessibleRole::RadioButton;
    case BS_GROUPBOX:
        return AccessibleRole::GroupBox;
    default:
        return AccessibleRole::PushButton;
    }
}

// The order of the tests matters: a client's role wins over everything, and a window without a
// parent is a dialog or a frame before its class is compared with the controls, so a top-level
// "Button" is a Frame. Alert and Drawing are never derived here; they come from SetAccessibleRole.
AccessibleRole RoleOf(const WindowRecord& w) {
    if (const ClientSetting* setting = SettingOf(w.handle); setting && setting->hasRole)
        return setting->role;
    if (!w.parent)
        return ClassIs(w, kDialogClassName) ? AccessibleRole::Dialog : AccessibleRole::Frame;
    if (ClassIs(w, "Button"))
        return RoleOfButton(w.style);
    if (ClassIs(w, "Static"))
        return AccessibleRole::StaticText;
    if (ClassIs(w, "msctls_trackbar32"))
        return AccessibleRole::Slider;
    return AccessibleRole::Panel;
}

bool IsInteractive(AccessibleRole role) {
    return role == AccessibleRole::PushButton || role == AccessibleRole::CheckBox ||
           role == AccessibleRole::RadioButton || role == AccessibleRole::Slider;
}

// The list contains the window itself and is the live one of the window manager, so it must not be
// held across anything that creates or destroys windows.
const std::vector<HWND>& SiblingsOf(const WindowRecord& w) {
    const WindowRecord* parent = FindWindow(w.parent);
    return parent ? parent->children : State().topLevels;
}

// The label of a slider: the nearest static before it among its siblings.
std::string LabelBefore(const WindowRecord& w) {
    const std::vector<HWND>& siblings = SiblingsOf(w);
    auto self = std::find(siblings.begin(), siblings.end(), w.handle);
    // The reverse iterator made from `self` starts at the element just before it. With the
    // siblings "Volume", slider, "Speed", slider, the second slider meets "Speed" first and stops
    // there.
    for (auto it = std::make_reverse_iterator(self); it != siblings.rend(); ++it) {
        const WindowRecord* other = FindWindow(*it);
        if (other && RoleOf(*other) == AccessibleRole::StaticText)
            return other->text;
    }
    return {};
}

// The message box's lines: the texts of its statics.
std::string TextOfStatics(const WindowRecord& w) {
    std::string text;
    for (HWND child : w.children) {
        const WindowRecord* c = FindWindow(child);
        if (!c || RoleOf(*c) != AccessibleRole::StaticText)
            continue;
        if (!text.empty())
            text += '\n';
        text += c->text;
    }
    return text;
}

// The group box among the earlier siblings whose rectangle holds this window, if any.
HWND EnclosingGroup(const WindowRecord& w) {
    if (!w.parent)
        return nullptr;
    const std::vector<HWND>& siblings = SiblingsOf(w);
    auto self = std::find(siblings.begin(), siblings.end(), w.handle);
    // Walking backwards makes the nearest earlier group box win, so with nested boxes listed outer
    // first, a control inside both belongs to the inner one, and the inner box itself belongs to
    // the outer.
    for (auto it = std::make_reverse_iterator(self); it != siblings.rend(); ++it) {
        const WindowRecord* other = FindWindow(*it);
        if (other && RoleOf(*other) == AccessibleRole::GroupBox && Contains(other->rect, w.rect))
            return other->handle;
    }
    return nullptr;
}

// The name as it would be without a client's name.
std::string OwnName(const WindowRecord& w, AccessibleRole role) {
    if (role == AccessibleRole::Slider)
        return StripMnemonic(LabelBefore(w));
    // With SS_NOPREFIX an ampersand in the static's text is an ordinary character, so nothing may
    // be stripped.
    if (role == AccessibleRole::StaticText && (w.style & SS_NOPREFIX))
        return w.text;
    return StripMnemonic(w.text);
}

} // namespace

// A single & is dropped, also at the end of the text, and a pair gives one &. In "A&&&B" the first
// two give & and are consumed together, the third is dropped as a mnemonic, and the result is
// "A&B".
std::string StripMnemonic(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            out += '&';
            ++i;
        }
    }
    return out;
}

// Builds a fresh snapshot on each call: role first, since name, states, value and actions depend
// on it. Check state and slider figures are asked of the window by message, so a window procedure
// that replaces the control's own can answer them.
AccessibleInfo GetAccessibleInfo(HWND hwnd) {
    AccessibleInfo info;
    const WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return info;
    info.role = RoleOf(*w);
    const ClientSetting* setting = SettingOf(hwnd);
    // An empty client name counts as none, which is how clearing it brings the window's own text
    // back.
    info.name = setting && !setting->name.empty() ? setting->name : OwnName(*w, info.role);
    if (setting)
        info.description = setting->description;
    // The statics stand in for an alert's description until a client sets one of its own.
    if (info.role == AccessibleRole::Alert && info.description.empty())
        info.description = TextOfStatics(*w);

    const bool enabled = IsEnabledChain(*w);
    if (enabled)
        info.states |= AccessibleEnabled;
    // Visible looks at the window's own style bit and showing at its ancestors too: a button with
    // WS_VISIBLE in a hidden dialog is visible but not showing.
    if (w->style & WS_VISIBLE)
        info.states |= AccessibleVisible;
    if (IsVisibleChain(*w))
        info.states |= AccessibleShowing;
    // The tab stop bit counts for child windows alone, because in Win32 WS_TABSTOP has the same
    // value as WS_MAXIMIZEBOX and on a top-level window means the latter.
    if (IsInteractive(info.role) || (w->parent && (w->style & WS_TABSTOP)))
        info.states |= AccessibleFocusable;
    if (State().focus == hwnd)
        info.states |= AccessibleFocused;
    if (info.role == AccessibleRole::PushButton && (w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        info.states |= AccessibleDefault;
    if (info.role == AccessibleRole::CheckBox || info.role == AccessibleRole::RadioButton) {
        info.states |= AccessibleCheckable;
        // An indeterminate check box is reported as checkable but not checked.
        if (SendMessage(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
            info.states |= AccessibleChecked;
        info.actions = {"toggle"};
    }
    if (info.role == AccessibleRole::PushButton)
        info.actions = {"press"};
    if (info.role == AccessibleRole::Slider) {
        info.hasValue = true;
        info.value.current = static_cast<int>(SendMessage(hwnd, TBM_GETPOS, 0, 0));
        info.value.minimum = static_cast<int>(SendMessage(hwnd, TBM_GETRANGEMIN, 0, 0));
        info.value.maximum = static_cast<int>(SendMessage(hwnd, TBM_GETRANGEMAX, 0, 0));
        // Keeps the step at 1 or more even when the slider answers 0.
        info.value.step = std::max(1, static_cast<int>(SendMessage(hwnd, TBM_GETLINESIZE, 0, 0)));
    }
    return info;
}

std::vector<HWND> GetAccessibleTopLevels() {
    return State().topLevels;
}

// Inverts GetAccessibleParent, so that both directions of the tree agree. For a dialog the
// candidates are its child windows, less those a group box has claimed; for a group box they are
// its siblings, of which it keeps those that name it as parent.
std::vector<HWND> GetAccessibleChildren(HWND hwnd) {
    std::vector<HWND> children;
    const WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return children;
    const bool group = w->parent && RoleOf(*w) == AccessibleRole::GroupBox;
    const std::vector<HWND>& candidates = group ? SiblingsOf(*w) : w->children;
    for (HWND h : candidates) {
        const WindowRecord* c = FindWindow(h);
        if (c && GetAccessibleParent(h) == hwnd)
            children.push_back(h);
    }
    // A group box subclassed by a client (a drawing) may have windows of its own.
    if (group)
        for (HWND h : w->children)
            if (std::find(children.begin(), children.end(), h) == children.end())
                children.push_back(h);
    return children;
}

HWND GetAccessibleParent(HWND hwnd) {
    const WindowRecord* w = FindWindow(hwnd);
    if (!w || !w->parent)
        return nullptr;
    if (HWND group = EnclosingGroup(*w))
        return group;
    return w->parent;
}

// Searches the same list that GetAccessibleChildren or GetAccessibleTopLevels hands out, so the
// index fits those lists as long as no window comes, goes or moves.
int GetAccessibleIndex(HWND hwnd) {
    if (!FindWindow(hwnd))
        return -1;
    const HWND parent = GetAccessibleParent(hwnd);
    const std::vector<HWND> siblings =
        parent ? GetAccessibleChildren(parent) : GetAccessibleTopLevels();
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

// The snapshot decides what is allowed: a window has at most one action, so just index 0 can pass,
// and a role without actions refuses every index.
BOOL DoAccessibleAction(HWND hwnd, int index) {
    const AccessibleInfo info = GetAccessibleInfo(hwnd);
    if (index < 0 || index >= static_cast<int>(info.actions.size()) ||
        !(info.states & AccessibleEnabled))
        return FALSE;
    SendMessage(hwnd, BM_CLICK, 0, 0);
    return TRUE;
}

BOOL SetAccessibleValue(HWND hwnd, int value) {
    const AccessibleInfo info = GetAccessibleInfo(hwnd);
    if (!info.hasValue || !(info.states & AccessibleEnabled))
        return FALSE;
    // With a range of 0 to 100, a value of 150 moves the thumb to 100, and the parent is told 100
    // as well.
    const int pos = std::clamp(value, info.value.minimum, info.value.maximum);
    SendMessage(hwnd, TBM_SETPOS, TRUE, pos);
    // The parent hears it as it hears a key that moved the thumb.
    if (HWND parent = GetParent(hwnd)) {
        const UINT message =
            (GetWindowLongPtr(hwnd, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        SendMessage(parent, message, MAKEWPARAM(TB_THUMBPOSITION, pos),
                    reinterpret_cast<LPARAM>(hwnd));
        // The parent's handler may have destroyed the slider during the first message, so the end
        // of the move is sent only if the window still exists.
        if (IsWindow(hwnd))
            SendMessage(parent, message, MAKEWPARAM(TB_ENDTRACK, 0),
                        reinterpret_cast<LPARAM>(hwnd));
    }
    return TRUE;
}

// Raises no event, so the role is best set before a listener has read the window.
void SetAccessibleRole(HWND hwnd, AccessibleRole role) {
    if (!FindWindow(hwnd))
        return;
    ClientSetting& setting = Settings()[hwnd];
    setting.hasRole = true;
    setting.role = role;
}

// A client's name or description; the event only when it changed.
static void SetClientText(HWND hwnd, std::string ClientSetting::*field, const std::string& text,
                          AccessibleEvent event) {
    if (!FindWindow(hwnd))
        return;
    // Creates the entry if there is none. A new entry holds empty text, so setting an empty name
    // on a window without a setting changes nothing and raises no event.
    std::string& current = Settings()[hwnd].*field;
    if (current == text)
        return;
    // Stored before the event, so a listener that calls GetAccessibleInfo from its handler reads
    // the new text.
    current = text;
    RaiseAccessibleEvent(event, hwnd);
}

void SetAccessibleName(HWND hwnd, const std::string& name) {
    SetClientText(hwnd, &ClientSetting::name, name, AccessibleEvent::NameChanged);
}

void SetAccessibleDescription(HWND hwnd, const std::string& description) {
    SetClientText(hwnd, &ClientSetting::description, description,
                  AccessibleEvent::DescriptionChanged);
}

void SetAccessibleListener(AccessibleListener* listener) {
    Listener() = listener;
}

void RaiseAccessibleEvent(AccessibleEvent event, HWND hwnd) {
    if (AccessibleListener* listener = Listener())
        listener->OnAccessibleEvent(event, hwnd);
    // Erased after the listener has run, so that it can still read the client's role and name of
    // the window going away. This happens without a listener too.
    if (event == AccessibleEvent::Destroyed)
        Settings().erase(hwnd);
}
