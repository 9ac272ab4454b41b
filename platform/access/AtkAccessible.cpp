// The ATK object types: every window an AtkObject with AtkComponent; push buttons and check
// boxes add AtkAction, sliders AtkValue. Everything is asked of the window system when asked.
#include "platform/access/AtkAccessible.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// Only the pointer is kept, so the table must outlive its use here. SetHost has to come before
// anything else, as Host dereferences it unchecked.
const AccessHost* host = nullptr;

// The map holds one reference to each object, the one from its creation; ForgetObject gives it
// back.
std::map<HWND, AtkObject*>& Objects() {
    static std::map<HWND, AtkObject*> objects;
    return objects;
}

// Actions asked for through ATK wait here, in order, until RunDeferredActions carries them out.
std::vector<std::pair<HWND, int>>& PendingActions() {
    static std::vector<std::pair<HWND, int>> pending;
    return pending;
}

} // namespace

const AccessHost& Host() {
    return *host;
}
void SetHost(const AccessHost* table) {
    host = table;
}

// ---- the window object ------------------------------------------------------------------

struct StepperAccessible {
    // Has to stay the first member: GObject treats a pointer to the instance as a pointer to its
    // parent type.
    AtkObject parent;
    HWND hwnd;
};
struct StepperAccessibleClass {
    AtkObjectClass parentClass;
};

// Takes an AtkObject, AtkComponent, AtkAction or AtkValue pointer alike, since a GObject interface
// pointer is the instance pointer itself. It must not be given the root, which is a plain
// AtkObject without an hwnd.
static HWND HwndOf(gpointer object) {
    return reinterpret_cast<StepperAccessible*>(object)->hwnd;
}

static AtkRole AtkRoleOf(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::Frame:
        return ATK_ROLE_FRAME;
    case AccessibleRole::Dialog:
        return ATK_ROLE_DIALOG;
    case AccessibleRole::Alert:
        return ATK_ROLE_ALERT;
    case AccessibleRole::PushButton:
        return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::CheckBox:
        return ATK_ROLE_CHECK_BOX;
    case AccessibleRole::RadioButton:
        return ATK_ROLE_RADIO_BUTTON;
    case AccessibleRole::GroupBox:
        return ATK_ROLE_PANEL;
    case AccessibleRole::StaticText:
        return ATK_ROLE_LABEL;
    case AccessibleRole::Slider:
        return ATK_ROLE_SLIDER;
    case AccessibleRole::Drawing:
        return ATK_ROLE_DRAWING_AREA;
    case AccessibleRole::Panel:
        return ATK_ROLE_PANEL;
    }
    // Reached only by a value outside the cases above. Without a default label the compiler can
    // warn when a new role is left out.
    return ATK_ROLE_UNKNOWN;
}

// ATK hands out the strings it is given as const: each object keeps its last answers.
struct TextCache {
    // Keyed by window and text: 0 is the name, 1 the description, 2 + i the name of action i. A
    // map's nodes do not move, so adding an entry leaves the pointers already handed out valid.
    std::map<std::pair<HWND, int>, std::string> texts;
    // The pointer returned holds until the same text of the same window is asked for again or the
    // window is dropped.
    const char* Keep(HWND hwnd, int which, std::string text) {
        std::string& kept = texts[{hwnd, which}];
        kept = std::move(text);
        return kept.c_str();
    }
    void Drop(HWND hwnd) {
        std::erase_if(texts, [hwnd](const auto& entry) { return entry.first.first == hwnd; });
    }
};
static TextCache& Texts() {
    static TextCache cache;
    return cache;
}

static const gchar* GetName(AtkObject* object) {
    const HWND hwnd = HwndOf(object);
    return Texts().Keep(hwnd, 0, Host().info(hwnd).name);
}

static const gchar* GetDescription(AtkObject* object) {
    const HWND hwnd = HwndOf(object);
    return Texts().Keep(hwnd, 1, Host().info(hwnd).description);
}

static AtkObject* GetParent(AtkObject* object) {
    const HWND parent = Host().parent(HwndOf(object));
    // A window without a parent hangs under the application's root. The caller gets no reference
    // of its own here, unlike in RefChild.
    return parent ? ObjectOf(parent) : RootObject();
}

static gint GetNChildren(AtkObject* object) {
    return static_cast<gint>(Host().children(HwndOf(object)).size());
}

static AtkObject* RefChild(AtkObject* object, gint index) {
    const std::vector<HWND> children = Host().children(HwndOf(object));
    if (index < 0 || index >= static_cast<gint>(children.size()))
        return nullptr;
    AtkObject* child = ObjectOf(children[static_cast<std::size_t>(index)]);
    // ATK expects a new reference from ref_child, which the caller releases; the map keeps its
    // own. Without the extra one, that release would take the map's.
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

static gint GetIndexInParent(AtkObject* object) {
    return Host().index(HwndOf(object));
}

static AtkRole GetRole(AtkObject* object) {
    return AtkRoleOf(Host().info(HwndOf(object)).role);
}

static AtkStateSet* RefStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    const HWND hwnd = HwndOf(object);
    const AccessibleInfo info = Host().info(hwnd);
    // The enabled bit stands here twice, because ATK has two states for it, ENABLED and SENSITIVE;
    // both are set or neither.
    const std::pair<unsigned, AtkStateType> states[] = {
        {AccessibleFocusable, ATK_STATE_FOCUSABLE}, {AccessibleFocused, ATK_STATE_FOCUSED},
        {AccessibleCheckable, ATK_STATE_CHECKABLE}, {AccessibleChecked, ATK_STATE_CHECKED},
        {AccessibleEnabled, ATK_STATE_ENABLED},     {AccessibleEnabled, ATK_STATE_SENSITIVE},
        {AccessibleVisible, ATK_STATE_VISIBLE},     {AccessibleShowing, ATK_STATE_SHOWING},
        {AccessibleDefault, ATK_STATE_DEFAULT},
    };
    for (const auto& [bit, state] : states)
        if (info.states & bit)
            atk_state_set_add_state(set, state);
    // Activity is no bit of info.states; it comes from comparing with the active window, so only
    // that window gets it.
    if (Host().activeWindow() == hwnd)
        atk_state_set_add_state(set, ATK_STATE_ACTIVE);
    // Follows from the role alone: a slider is reported as horizontal without asking the window.
    if (info.role == AccessibleRole::Slider)
        atk_state_set_add_state(set, ATK_STATE_HORIZONTAL);
    return set;
}

// ---- AtkComponent ------------------------------------------------------------------------

static void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                       AtkCoordType coordType) {
    const HWND hwnd = HwndOf(component);
    RECT rect{};
    Host().screenRect(hwnd, &rect);
    // Relative to the outermost window, found by going up until there is no parent. A control at
    // (130, 90)-(230, 115) in a window at (100, 50) gives x 30, y 40 and still 100 x 25. Other
    // coordinate types get the screen position.
    if (coordType == ATK_XY_WINDOW) {
        HWND top = hwnd;
        while (HWND up = Host().parent(top))
            top = up;
        RECT topRect{};
        Host().screenRect(top, &topRect);
        rect = RECT{rect.left - topRect.left, rect.top - topRect.top, rect.right - topRect.left,
                    rect.bottom - topRect.top};
    }
    *x = rect.left;
    *y = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
}

static gboolean GrabFocus(AtkComponent* component) {
    const HWND hwnd = HwndOf(component);
    Host().setFocus(hwnd);
    // The state is read back after the request, so the answer says whether the focus arrived and
    // not merely that it was asked for.
    return (Host().info(hwnd).states & AccessibleFocused) ? TRUE : FALSE;
}

static void InitComponent(AtkComponentIface* iface) {
    iface->get_extents = GetExtents;
    iface->grab_focus = GrabFocus;
}

// ---- AtkAction ---------------------------------------------------------------------------

static gint GetNActions(AtkAction* action) {
    return static_cast<gint>(Host().info(HwndOf(action)).actions.size());
}

static const gchar* GetActionName(AtkAction* action, gint index) {
    const HWND hwnd = HwndOf(action);
    const std::vector<std::string> names = Host().info(hwnd).actions;
    if (index < 0 || index >= static_cast<gint>(names.size()))
        return nullptr;
    // `names` is a copy that ends with this call, so the text has to go into the cache before its
    // pointer is handed out.
    return Texts().Keep(hwnd, 2 + index, names[static_cast<std::size_t>(index)]);
}

static gboolean DoAction(AtkAction* action, gint index) {
    if (index < 0 || index >= GetNActions(action))
        return FALSE;
    // Only noted, not done: TRUE means that the index was valid and the action is waiting. The
    // caller gets its answer without waiting for what the action sets off.
    PendingActions().emplace_back(HwndOf(action), index);
    return TRUE;
}

static void InitAction(AtkActionIface* iface) {
    iface->get_n_actions = GetNActions;
    iface->get_name = GetActionName;
    iface->do_action = DoAction;
}

// ---- AtkValue ----------------------------------------------------------------------------

static AccessibleValue ValueOf(gpointer object) {
    return Host().info(HwndOf(object)).value;
}

static void SetDouble(GValue* value, double number) {
    // g_value_init needs a zeroed GValue, so one that already holds a value must not be passed in.
    g_value_init(value, G_TYPE_DOUBLE);
    g_value_set_double(value, number);
}

static void GetCurrentValue(AtkValue* object, GValue* value) {
    SetDouble(value, ValueOf(object).current);
}
static void GetMinimumValue(AtkValue* object, GValue* value) {
    SetDouble(value, ValueOf(object).minimum);
}
static void GetMaximumValue(AtkValue* object, GValue* value) {
    SetDouble(value, ValueOf(object).maximum);
}
static void GetMinimumIncrement(AtkValue* object, GValue* value) {
    SetDouble(value, ValueOf(object).step);
}

// Takes a double or an int and refuses other types with FALSE, leaving the window's value alone.
static gboolean SetCurrentValue(AtkValue* object, const GValue* value) {
    double number = 0.0;
    if (G_VALUE_HOLDS_DOUBLE(value))
        number = g_value_get_double(value);
    else if (G_VALUE_HOLDS_INT(value))
        number = g_value_get_int(value);
    else
        return FALSE;
    // Written as a negated range test because comparisons with NaN are false, so NaN is refused
    // too. It also keeps the rounded number within an int.
    if (!(number >= INT_MIN && number <= INT_MAX)) // also NaN
        return FALSE;
    // Halves are rounded away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return Host().setValue(HwndOf(object), static_cast<int>(std::lround(number)));
}

static void GetValueAndText(AtkValue* object, gdouble* value, gchar** text) {
    const AccessibleValue v = ValueOf(object);
    if (value)
        *value = v.current;
    // No text beside the number: the number says it (and the bridge of Debian 12 never
    // frees a text it is given here).
    if (text)
        *text = nullptr;
}

static AtkRange* GetRange(AtkValue* object) {
    const AccessibleValue v = ValueOf(object);
    // The caller owns the range and frees it; the null is the optional description.
    return atk_range_new(v.minimum, v.maximum, nullptr);
}

static gdouble GetIncrement(AtkValue* object) {
    return ValueOf(object).step;
}

// Boxes the number and takes the same path as the GValue call, so both have the same limits and
// rounding. There is no result to return, so a refused value is dropped silently.
static void SetValue(AtkValue* object, gdouble value) {
    GValue boxed = G_VALUE_INIT;
    SetDouble(&boxed, value);
    SetCurrentValue(object, &boxed);
    g_value_unset(&boxed);
}

// AtkValue has two sets of functions, the older with GValue and the newer with plain doubles. Both
// are filled in from the same ValueOf, so a caller gets the same figures whichever set it uses.
static void InitValue(AtkValueIface* iface) {
    iface->get_current_value = GetCurrentValue;
    iface->get_minimum_value = GetMinimumValue;
    iface->get_maximum_value = GetMaximumValue;
    iface->get_minimum_increment = GetMinimumIncrement;
    iface->set_current_value = SetCurrentValue;
    iface->get_value_and_text = GetValueAndText;
    iface->get_range = GetRange;
    iface->get_increment = GetIncrement;
    iface->set_value = SetValue;
}

// ---- the types ---------------------------------------------------------------------------

static void ClassInit(gpointer klass, gpointer) {
    // Entries not set here keep what the class inherits from AtkObject.
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = GetName;
    atk->get_description = GetDescription;
    atk->get_parent = GetParent;
    atk->get_n_children = GetNChildren;
    atk->ref_child = RefChild;
    atk->get_index_in_parent = GetIndexInParent;
    atk->get_role = GetRole;
    atk->ref_state_set = RefStateSet;
}

// The template parameter makes the compiler check that init takes the struct named by the caller;
// after the cast to GLib's general function type nothing checks it any more.
template <typename Iface>
static void AddInterface(GType type, GType ifaceType, void (*init)(Iface*)) {
    GInterfaceInfo info{};
    info.interface_init = reinterpret_cast<GInterfaceInitFunc>(reinterpret_cast<void*>(init));
    g_type_add_interface_static(type, ifaceType, &info);
}

// A top-level window is an AtkWindow too: its signals tell of windows made, gone, activated.
enum class Kind { Plain, Action, Value, Window };

// Registers each type on its first use and returns the stored one afterwards, as GLib accepts a
// type name only once per process. The enum's values index both arrays, so the order of kNames has
// to follow that of Kind.
static GType TypeOf(Kind kind) {
    static GType types[4] = {};
    GType& type = types[static_cast<int>(kind)];
    if (type != 0)
        return type;
    static const char* const kNames[4] = {"StepperAccessible", "StepperAccessibleAction",
                                          "StepperAccessibleValue", "StepperAccessibleWindow"};
    GTypeInfo info{};
    info.class_size = sizeof(StepperAccessibleClass);
    info.class_init = ClassInit;
    // GLib allocates this many bytes for an object and zeroes them, so hwnd is null until ObjectOf
    // sets it.
    info.instance_size = sizeof(StepperAccessible);
    type = g_type_register_static(ATK_TYPE_OBJECT, kNames[static_cast<int>(kind)], &info,
                                  GTypeFlags{});
    // The interfaces are added before the type is returned, and so before its first object exists.
    AddInterface<AtkComponentIface>(type, ATK_TYPE_COMPONENT, InitComponent);
    if (kind == Kind::Action)
        AddInterface<AtkActionIface>(type, ATK_TYPE_ACTION, InitAction);
    if (kind == Kind::Value)
        AddInterface<AtkValueIface>(type, ATK_TYPE_VALUE, InitValue);
    if (kind == Kind::Window) {
        // No init function: the type takes on the interface for its signals and has no functions
        // of its own to enter.
        GInterfaceInfo window{};
        g_type_add_interface_static(type, ATK_TYPE_WINDOW, &window);
    }
    return type;
}

// ---- the root ----------------------------------------------------------------------------

static const gchar* RootName(AtkObject*) {
    // The host's own string is handed out directly, so it must stay valid as long as the root may
    // be asked.
    return Host().applicationName;
}
static gint RootNChildren(AtkObject*) {
    return static_cast<gint>(Host().topLevels().size());
}
static AtkObject* RootRefChild(AtkObject*, gint index) {
    const std::vector<HWND> tops = Host().topLevels();
    if (index < 0 || index >= static_cast<gint>(tops.size()))
        return nullptr;
    AtkObject* child = ObjectOf(tops[static_cast<std::size_t>(index)]);
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}
static AtkRole RootRole(AtkObject*) {
    return ATK_ROLE_APPLICATION;
}
static AtkObject* RootParent(AtkObject*) {
    // Ends the walk upwards: nothing lies above the application.
    return nullptr;
}

static void RootClassInit(gpointer klass, gpointer) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = RootName;
    atk->get_n_children = RootNChildren;
    atk->ref_child = RootRefChild;
    atk->get_role = RootRole;
    atk->get_parent = RootParent;
}

// Made on the first call and kept from then on. It is not in Objects, so ForgetAllObjects leaves
// it alone. The caller gets no reference of its own.
AtkObject* RootObject() {
    static AtkObject* root = nullptr;
    if (root == nullptr) {
        GTypeInfo info{};
        info.class_size = sizeof(AtkObjectClass);
        info.class_init = RootClassInit;
        // The plain AtkObject size, as the root has no window; its functions ask the host for the
        // top-level windows instead.
        info.instance_size = sizeof(AtkObject);
        const GType type =
            g_type_register_static(ATK_TYPE_OBJECT, "StepperAccessibleRoot", &info, GTypeFlags{});
        root = ATK_OBJECT(g_object_new(type, nullptr));
        atk_object_initialize(root, nullptr);
    }
    return root;
}

// Only looks up and never creates, so null means that no object has been made for this window, or
// that it was forgotten.
AtkObject* KnownObjectOf(HWND hwnd) {
    auto it = Objects().find(hwnd);
    return it == Objects().end() ? nullptr : it->second;
}

// Returns the window's one object, making it when first asked for. The reference stays with the
// map, so a caller that keeps the object has to take its own. Null for a window that no longer
// exists.
AtkObject* ObjectOf(HWND hwnd) {
    if (AtkObject* known = KnownObjectOf(hwnd))
        return known;
    const AccessibleInfo info = Host().info(hwnd);
    if (Host().index(hwnd) < 0)
        return nullptr; // stale
    // The first match wins: a window without a parent is a Window even if it has actions, and one
    // with both a value and actions gets AtkValue only. The choice is made once, since an object
    // cannot change its type; actions that appear later add no AtkAction.
    const Kind kind = Host().parent(hwnd) == nullptr ? Kind::Window
                      : info.hasValue                ? Kind::Value
                      : !info.actions.empty()        ? Kind::Action
                                                     : Kind::Plain;
    auto* object = static_cast<StepperAccessible*>(g_object_new(TypeOf(kind), nullptr));
    // Set before the object is initialized or entered in the map, because the functions above find
    // their window through it.
    object->hwnd = hwnd;
    AtkObject* atk = ATK_OBJECT(object);
    atk_object_initialize(atk, nullptr);
    Objects().emplace(hwnd, atk);
    return atk;
}

// Announces the end while the object is still whole, then removes the entry and the texts, and
// gives up the map's reference last. Someone else's reference may keep the object alive after
// that, but pointers to its texts are no longer valid. A window without an object is ignored.
void ForgetObject(HWND hwnd) {
    AtkObject* object = KnownObjectOf(hwnd);
    if (object == nullptr)
        return;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    Objects().erase(hwnd);
    Texts().Drop(hwnd);
    g_object_unref(object);
}

void ForgetAllObjects() {
    // Starts from begin() each time, because ForgetObject erases the entry and with it any
    // iterator to it.
    while (!Objects().empty())
        ForgetObject(Objects().begin()->first);
}

void RunDeferredActions() {
    std::vector<std::pair<HWND, int>> pending;
    // Swapped out first: an action may lead to further requests, and adding to the vector being
    // walked could move its elements. What arrives meanwhile waits for the next call.
    pending.swap(PendingActions());
    for (const auto& [hwnd, index] : pending)
        Host().action(hwnd, index);
}
