// The accessibility module's entry: ATK's toolkit hooks (the root, global event listeners as
// signal emission hooks), the events of the window system turned into ATK signals, GLib's
// default main context run from the program's message loop, and the AT-SPI bridge.
#include "platform/access/AtkAccessible.h"

#include <atk-bridge.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// ---- toolkit hooks -----------------------------------------------------------------------

struct Hook {
    guint signalId = 0;
    gulong hookId = 0;
};
std::map<guint, Hook>& Hooks() {
    static std::map<guint, Hook> hooks;
    return hooks;
}
// Ids start at 1, so 0 can mean that no hook was added.
guint nextListenerId = 1;

// "Toolkit:Type:signal[:detail]", as the bridge names what it listens to, becomes an emission
// hook on that signal of that type (a class or an interface); "window:signal" one on
// AtkWindow's.
guint AddGlobalEventListener(GSignalEmissionHook listener, const gchar* eventType) {
    // At most four pieces: "Gtk:AtkObject:state-change:focused" gives type AtkObject, signal
    // state-change and detail focused.
    gchar** parts = g_strsplit(eventType, ":", 4);
    if (g_strv_length(parts) == 2 && g_strcmp0(parts[0], "window") == 0) {
        // "window:activate" becomes x, AtkWindow, activate, so both forms are read from the same
        // positions. The new array is built before the old one, which holds the signal's name, is
        // freed.
        gchar** named = g_strsplit(("x:AtkWindow:" + std::string(parts[1])).c_str(), ":", 4);
        g_strfreev(parts);
        parts = named;
    }
    guint id = 0;
    if (g_strv_length(parts) >= 3) {
        const GType type = g_type_from_name(parts[1]);
        if (type != 0) {
            // Signals are registered when a class or default interface is initialised, so the
            // lookup needs this reference; it is dropped again once the hook is in place.
            gpointer ref = G_TYPE_IS_INTERFACE(type) ? g_type_default_interface_ref(type)
                                                     : g_type_class_ref(type);
            const guint signal = g_signal_lookup(parts[2], type);
            if (signal != 0) {
                // With three pieces, parts[3] is the array's closing null; detail 0 lets the hook
                // run for every detail of the signal.
                const GQuark detail = parts[3] ? g_quark_from_string(parts[3]) : 0;
                const gulong hook =
                    g_signal_add_emission_hook(signal, detail, listener, nullptr, nullptr);
                id = nextListenerId++;
                Hooks()[id] = Hook{signal, hook};
            }
            if (G_TYPE_IS_INTERFACE(type))
                g_type_default_interface_unref(ref);
            else
                g_type_class_unref(ref);
        }
    }
    g_strfreev(parts);
    return id;
}

void RemoveGlobalEventListener(guint id) {
    // An id that is unknown, already removed or 0 has no entry and is ignored.
    auto it = Hooks().find(id);
    if (it == Hooks().end())
        return;
    g_signal_remove_emission_hook(it->second.signalId, it->second.hookId);
    Hooks().erase(it);
}

guint AddKeyEventListener(AtkKeySnoopFunc, gpointer) {
    return 0; // keys reach screen readers through the display server
}
void RemoveKeyEventListener(guint) {}

AtkObject* GetRoot() {
    return RootObject();
}
const gchar* GetToolkitName() {
    return "stepper";
}
const gchar* GetToolkitVersion() {
    return Host().toolkitVersion;
}

void InstallToolkit() {
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->add_global_event_listener = AddGlobalEventListener;
    util->remove_global_event_listener = RemoveGlobalEventListener;
    util->add_key_event_listener = AddKeyEventListener;
    util->remove_key_event_listener = RemoveKeyEventListener;
    util->get_root = GetRoot;
    util->get_toolkit_name = GetToolkitName;
    util->get_toolkit_version = GetToolkitVersion;
}

// ---- events ------------------------------------------------------------------------------

class Events final : public AccessibleListener {
public:
    void OnAccessibleEvent(AccessibleEvent event, HWND hwnd) override {
        switch (event) {
        case AccessibleEvent::Created:
            ChildrenChanged(hwnd, "children-changed::add", ObjectOf(hwnd));
            if (Host().parent(hwnd) == nullptr)
                g_signal_emit_by_name(ObjectOf(hwnd), "create");
            break;
        case AccessibleEvent::Destroyed:
            // Cleared first, so neither handle outlives its window: a later window with the same
            // handle value would otherwise look already active to Activate.
            if (focused == hwnd)
                focused = nullptr;
            if (active == hwnd)
                active = nullptr;
            // A window without an object gets none made just to announce its end. The signals go
            // out before ForgetObject turns the object defunct and releases it.
            if (AtkObject* object = KnownObjectOf(hwnd)) {
                ChildrenChanged(hwnd, "children-changed::remove", object);
                if (Host().parent(hwnd) == nullptr)
                    g_signal_emit_by_name(object, "destroy");
            }
            ForgetObject(hwnd);
            break;
        case AccessibleEvent::Focus:
            Focus(hwnd);
            break;
        case AccessibleEvent::CheckedChanged:
            if (AtkObject* object = KnownObjectOf(hwnd))
                atk_object_notify_state_change(
                    object, ATK_STATE_CHECKED,
                    (Host().info(hwnd).states & AccessibleChecked) ? TRUE : FALSE);
            break;
        case AccessibleEvent::ValueChanged:
            if (AtkObject* object = KnownObjectOf(hwnd)) {
                // One change, two notices: the object's property and AtkValue's own signal, which
                // takes number and text, so 42 goes out as 42.0 and "42". Emission is synchronous,
                // so the text can be freed right after it.
                g_object_notify(G_OBJECT(object), "accessible-value");
                const AccessibleValue value = Host().info(hwnd).value;
                gchar* text = g_strdup_printf("%d", value.current);
                g_signal_emit_by_name(object, "value-changed", static_cast<double>(value.current),
                                      text);
                g_free(text);
            }
            break;
        case AccessibleEvent::NameChanged:
            if (AtkObject* object = KnownObjectOf(hwnd))
                g_object_notify(G_OBJECT(object), "accessible-name");
            break;
        case AccessibleEvent::DescriptionChanged:
            if (AtkObject* object = KnownObjectOf(hwnd))
                g_object_notify(G_OBJECT(object), "accessible-description");
            break;
        }
    }

private:
    // Told only where a client has seen the parent: otherwise nobody asks for its children.
    static void ChildrenChanged(HWND hwnd, const char* signal, AtkObject* child) {
        const HWND parent = Host().parent(hwnd);
        // A top-level window has no parent handle and counts as a child of the root.
        AtkObject* parentObject = parent ? KnownObjectOf(parent) : RootObject();
        if (parentObject == nullptr || child == nullptr)
            return;
        g_signal_emit_by_name(parentObject, signal, Host().index(hwnd), child);
    }

    // The focus in another top-level window: that one is the active window now.
    void Activate(HWND hwnd) {
        // Climbs to the window without a parent. Focus moving between two controls of one window
        // ends at the same top, so no activation signals are sent.
        HWND top = hwnd;
        while (HWND up = Host().parent(top))
            top = up;
        if (top == active)
            return;
        if (AtkObject* old = active ? KnownObjectOf(active) : nullptr)
            g_signal_emit_by_name(old, "deactivate");
        active = top;
        if (AtkObject* object = ObjectOf(top))
            g_signal_emit_by_name(object, "activate");
    }

    void Focus(HWND hwnd) {
        // Activation goes first, so listeners hear of the new window before the focus inside it.
        // The old object then loses the state before the new one gains it.
        Activate(hwnd);
        if (AtkObject* old = focused ? KnownObjectOf(focused) : nullptr)
            atk_object_notify_state_change(old, ATK_STATE_FOCUSED, FALSE);
        focused = hwnd;
        AtkObject* object = ObjectOf(hwnd);
        if (object == nullptr)
            return;
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        atk_focus_tracker_notify(object);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }

    HWND focused = nullptr;
    HWND active = nullptr;
};

// ---- GLib's main context in the message loop ----------------------------------------------

constexpr std::int64_t kNsPerMs = 1000000;

// Splits one iteration of GLib's main context around the program's own wait: Prepare hands over
// descriptors and a deadline, the program polls, and Dispatch takes the results and runs what is
// ready. The two share maxPriority, count and polled, so they must be called in that order, on the
// thread that made the object.
class MainContextSource final : public WaitSource {
public:
    MainContextSource() : context(g_main_context_default()) {
        // Only the thread that owns the context may iterate it. If another thread has it, acquired
        // stays false, Prepare adds nothing and Dispatch returns at once.
        acquired = g_main_context_acquire(context) != FALSE;
    }
    ~MainContextSource() override {
        if (acquired)
            g_main_context_release(context);
    }
    MainContextSource(const MainContextSource&) = delete;
    MainContextSource& operator=(const MainContextSource&) = delete;

    int Prepare(pollfd* fds, int capacity, std::int64_t* wakeNs) override {
        if (!acquired || capacity <= 0)
            return 0;
        g_main_context_prepare(context, &maxPriority);
        gint timeoutMs = -1;
        polled.resize(static_cast<std::size_t>(capacity));
        const gint wanted =
            g_main_context_query(context, maxPriority, &timeoutMs, polled.data(), capacity);
        // The query returns how many descriptors it needs, which can exceed the room given: with
        // 12 needed and capacity 8, only 8 were filled in, so count is 8.
        count = std::clamp<gint>(wanted, 0, capacity);
        for (int i = 0; i < count; ++i)
            fds[i] = pollfd{polled[static_cast<std::size_t>(i)].fd,
                            static_cast<short>(polled[static_cast<std::size_t>(i)].events), 0};
        // A negative timeout means no deadline and leaves wakeNs alone. Otherwise the wake time
        // can only move earlier: 25 ms gives now plus 25,000,000 ns, unless an earlier time is
        // already set.
        if (timeoutMs >= 0)
            *wakeNs = std::min(*wakeNs, Host().nowNs() + timeoutMs * kNsPerMs);
        prepared = true;
        return count;
    }

    void Dispatch(const pollfd* fds, int given) override {
        if (!prepared)
            return;
        // Cleared before callbacks run, so that a nested loop started by one can call Prepare and
        // Dispatch itself; count and polled are not read again after the dispatch.
        prepared = false;
        // Descriptors beyond those given back count as having no events.
        for (int i = 0; i < count; ++i)
            polled[static_cast<std::size_t>(i)].revents =
                i < given ? static_cast<gushort>(fds[i].revents) : 0;
        if (g_main_context_check(context, maxPriority, polled.data(), count))
            g_main_context_dispatch(context);
        RunDeferredActions();
    }

private:
    GMainContext* context;
    bool acquired = false;
    bool prepared = false;
    gint maxPriority = 0;
    gint count = 0;
    std::vector<GPollFD> polled;
};

Events* events = nullptr;
MainContextSource* source = nullptr;

void Stop() {
    // The bridge goes first, while the objects and the root it works with still exist.
    atk_bridge_adaptor_cleanup();
    ForgetAllObjects();
    delete source;
    source = nullptr;
    delete events;
    events = nullptr;
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool
StepperAccessStart(const AccessHost* host, AccessModule* module, char* error, int errorSize) {
    if (host == nullptr || module == nullptr || host->version != kAccessModuleVersion) {
        std::snprintf(error, static_cast<std::size_t>(errorSize), "module version mismatch");
        return false;
    }
    // The bridge uses the toolkit hooks and the root, and the hooks read Host(), so both steps
    // must come before atk_bridge_adaptor_init.
    SetHost(host);
    InstallToolkit();
    g_set_prgname(host->applicationName);
    source = new MainContextSource();
    events = new Events();
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        std::snprintf(error, static_cast<std::size_t>(errorSize),
                      "the AT-SPI bridge did not start");
        delete source;
        source = nullptr;
        delete events;
        events = nullptr;
        return false;
    }
    // Filled in only on success. Both pointers stay owned here: Stop deletes them, so the caller
    // must not use them after it.
    module->listener = events;
    module->waitSource = source;
    module->stop = Stop;
    return true;
}
