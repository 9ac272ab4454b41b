/*
 * Finds out whether an accessibility bus is there, loads the module that serves it and connects it
 * to the window system. Start asks BusPresent first, so without a bus no module is looked for and
 * nothing is printed. It then opens the module, fills a table of window system functions, calls
 * the module's entry with it, and installs the listener and wait source that come back. The table
 * and its strings live in Impl, because the module reaches them by pointer. The destructor takes
 * the two hooks out before it stops the module, and does so only if Start got as far as running.
 */
#include "platform/access/AccessBridge.h"

#include "platform/access/AccessModule.h"
#include "platform/gdi/Texts.h"
#include "platform/window/Presenter.h"
#include "platform/window/Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dbus/dbus.h>
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef STEPPER_ACCESS_MODULE_DIR
// Appended to the program's folder, so it has to be relative to it: a program in /usr/bin looks in
// /usr/bin/../lib/stepper.
#define STEPPER_ACCESS_MODULE_DIR "../lib/stepper"
#endif

namespace {

// The one line for a bridge that was wanted and could not start, in the terminal's language.
void Complain(const std::string& reason) {
    std::fprintf(stderr, "stepper: %s\n",
                 OutputText("no accessibility bridge: %s", {reason}).c_str());
}

// A variable that is set but empty counts as not set.
bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The property the accessibility bus launcher puts on the root window of an X display.
bool RootHasBusProperty() {
    struct Closer {
        void operator()(Display* d) const { XCloseDisplay(d); }
    };
    // A connection of its own, opened only for this question; the deleter closes it on every
    // return below.
    std::unique_ptr<Display, Closer> display(XOpenDisplay(nullptr));
    if (!display)
        return false;
    // True means only if it exists: the atom is not created by asking. None says that nobody has
    // used the name on this server, so the property cannot be there either.
    const Atom property = XInternAtom(display.get(), "AT_SPI_BUS", True);
    if (property == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display.get(), DefaultRootWindow(display.get()), property, 0, 1024,
                           False, XA_STRING, &type, &format, &items, &after, &data);
    // Success alone is not enough, since Xlib returns it for a missing property too, with type
    // None. Only presence counts; the value itself is not used.
    const bool found = status == Success && type == XA_STRING && items > 0;
    if (data != nullptr)
        XFree(data);
    return found;
}

// Whether the accessibility bus launcher holds its name on the session bus, asked through
// libdbus, which is loaded only for the question (SDL has usually loaded it already).
bool SessionBusHasLauncher() {
    void* dbus = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (dbus == nullptr)
        return false;
    const auto symbol = [dbus](const char* name) { return dlsym(dbus, name); };
    const auto errorInit = reinterpret_cast<void (*)(DBusError*)>(symbol("dbus_error_init"));
    const auto errorFree = reinterpret_cast<void (*)(DBusError*)>(symbol("dbus_error_free"));
    // A private connection, because the shared one may be in use elsewhere in the process and must
    // not be closed by one of its users.
    const auto getPrivate = reinterpret_cast<DBusConnection* (*)(DBusBusType, DBusError*)>(
        symbol("dbus_bus_get_private"));
    const auto exitOnDisconnect = reinterpret_cast<void (*)(DBusConnection*, dbus_bool_t)>(
        symbol("dbus_connection_set_exit_on_disconnect"));
    const auto hasOwner =
        reinterpret_cast<dbus_bool_t (*)(DBusConnection*, const char*, DBusError*)>(
            symbol("dbus_bus_name_has_owner"));
    const auto close = reinterpret_cast<void (*)(DBusConnection*)>(symbol("dbus_connection_close"));
    const auto unref = reinterpret_cast<void (*)(DBusConnection*)>(symbol("dbus_connection_unref"));
    bool found = false;
    // One symbol missing is enough to answer no; none of them is called before all seven are
    // found.
    if (errorInit && errorFree && getPrivate && exitOnDisconnect && hasOwner && close && unref) {
        DBusError error;
        errorInit(&error);
        if (DBusConnection* bus = getPrivate(DBUS_BUS_SESSION, &error)) {
            // libdbus otherwise ends the whole process when a bus connection is lost.
            exitOnDisconnect(bus, FALSE);
            // A failed question also returns FALSE, so an error counts as no launcher.
            found = hasOwner(bus, "org.a11y.Bus", &error) != FALSE;
            // A private connection has to be closed before its last reference is given up.
            close(bus);
            unref(bus);
        }
        errorFree(&error);
    }
    // Left open: libdbus keeps state of its own past the connection, which an unloaded library
    // would leave behind unreachable (in the program SDL's libraries have it loaded anyway).
    return found;
}

std::string ProgramFolder() {
    char path[PATH_MAX];
    // readlink writes no terminator, hence the byte kept free for it. "/usr/bin/stepper" gives
    // "/usr/bin".
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    path[length] = '\0';
    std::string folder(path);
    return folder.substr(0, folder.rfind('/'));
}

// The first readable file decides: if it does not load, the second folder is not tried, and
// `tried` holds the loader's reason.
void* OpenModule(std::string& tried) {
    const std::string folder = ProgramFolder();
    for (const std::string& dir : {folder, folder + "/" + STEPPER_ACCESS_MODULE_DIR}) {
        const std::string file = dir + "/" + kAccessModuleFile;
        if (access(file.c_str(), R_OK) != 0)
            continue;
        if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
        // Copied at once, as the next call into the loader may replace the text.
        tried = dlerror();
        return nullptr;
    }
    tried = std::string(kAccessModuleFile) + " not found beside the program or in " + folder + "/" +
            STEPPER_ACCESS_MODULE_DIR;
    return nullptr;
}

BOOL ScreenRect(HWND hwnd, RECT* rect) {
    return GetWindowRect(hwnd, rect);
}

std::int64_t WindowNowNs() {
    return GetWindowClock().Now();
}

} // namespace

// host points into name and version, so these must not change while the module runs.
struct AccessBridge::Impl {
    void* handle = nullptr;
    AccessModule module;
    AccessHost host;
    std::string name;
    std::string version;
    bool running = false;
};

AccessBridge::AccessBridge() : impl(std::make_unique<Impl>()) {}

AccessBridge::~AccessBridge() {
    if (!impl->running)
        return;
    // Both hooks go before stop, so that neither the window system nor the message loop calls into
    // a stopped module.
    SetAccessibleListener(nullptr);
    SetWaitSource(nullptr);
    if (impl->module.stop)
        impl->module.stop();
    // The module stays mapped: GLib's types cannot be unregistered, and its threads may
    // still hold its code.
}

bool AccessBridge::BusPresent() {
    // Only the exact value "1" turns the bridge off; "0" or an empty value does not.
    const char* off = std::getenv("NO_AT_BRIDGE");
    if (off != nullptr && std::strcmp(off, "1") == 0)
        return false;
    // From the cheapest question to the dearest: a variable, then an X connection, then loading
    // libdbus and asking the session bus.
    if (EnvironmentSet("AT_SPI_BUS_ADDRESS"))
        return true;
    if (EnvironmentSet("DISPLAY") && RootHasBusProperty())
        return true;
    return EnvironmentSet("DBUS_SESSION_BUS_ADDRESS") && SessionBusHasLauncher();
}

bool AccessBridge::Start(const std::string& applicationName, const std::string& version) {
    // A second call changes nothing; its name and version are ignored.
    if (impl->running)
        return true;
    if (!BusPresent())
        return false;
    std::string reason;
    impl->handle = OpenModule(reason);
    if (impl->handle == nullptr) {
        Complain(reason);
        return false;
    }
    const auto start = reinterpret_cast<AccessModuleStart>(dlsym(impl->handle, kAccessModuleEntry));
    if (start == nullptr) {
        Complain(std::string(kAccessModuleFile) + " has no " + kAccessModuleEntry);
        return false;
    }
    impl->name = applicationName;
    impl->version = version;
    AccessHost& host = impl->host;
    host.applicationName = impl->name.c_str();
    host.toolkitVersion = impl->version.c_str();
    host.info = &GetAccessibleInfo;
    host.topLevels = &GetAccessibleTopLevels;
    host.children = &GetAccessibleChildren;
    host.parent = &GetAccessibleParent;
    host.index = &GetAccessibleIndex;
    host.action = &DoAccessibleAction;
    host.setValue = &SetAccessibleValue;
    host.screenRect = &ScreenRect;
    host.setFocus = &SetFocus;
    host.activeWindow = &GetActiveWindow;
    host.nowNs = &WindowNowNs;
    char error[256] = "";
    // On failure the module's own reason is in `error`, and no hook has been installed yet.
    if (!start(&host, &impl->module, error, static_cast<int>(sizeof error))) {
        Complain(error);
        return false;
    }
    SetAccessibleListener(impl->module.listener);
    SetWaitSource(impl->module.waitSource);
    impl->running = true;
    return true;
}

bool AccessBridge::Running() const {
    return impl->running;
}
