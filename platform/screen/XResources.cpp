#include "platform/screen/XResources.h"

// Xlib stays in this file: its macros (None, Bool, Status) would clash with the window
// layer's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace {

struct Closer {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, Closer>;

// While it lives, X errors are counted instead of reported (Xlib's own handler ends the
// process); the requests made meanwhile are synchronised before it goes.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display(display) {
        XSync(display, False);
        errors = 0;
        previous = XSetErrorHandler(&Count);
    }
    ~ErrorTrap() {
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    bool Failed() {
        XSync(display, False);
        return errors != 0;
    }

private:
    static int Count(Display*, XErrorEvent*) {
        ++errors;
        return 0;
    }
    static inline int errors = 0;
    Display* display;
    int (*previous)(Display*, XErrorEvent*) = nullptr;
};

// The window that the WINDOW property `name` of `window` names; 0 when there is none.
Window WindowProperty(Display* display, Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr)
        found = *reinterpret_cast<Window*>(data);
    if (data != nullptr)
        XFree(data);
    return found;
}

} // namespace

std::string ReadXResourceDatabase() {
    DisplayHandle display(XOpenDisplay(nullptr));
    if (!display)
        return {};
    const char* resources = XResourceManagerString(display.get());
    return resources != nullptr ? std::string(resources) : std::string();
}

bool WindowManagerRuns(_XDisplay* display) {
    DisplayHandle own;
    if (display == nullptr) {
        own.reset(XOpenDisplay(nullptr));
        display = own.get();
    }
    if (display == nullptr)
        return false;
    constexpr const char* kCheck = "_NET_SUPPORTING_WM_CHECK";
    ErrorTrap trap(display);
    const Window check = WindowProperty(display, DefaultRootWindow(display), kCheck);
    // A window manager that went leaves a stale name behind: its check window is gone (an
    // error) or no longer names itself.
    return check != 0 && WindowProperty(display, check, kCheck) == check && !trap.Failed();
}

bool SetXInputFocus(_XDisplay* display, unsigned long window) {
    if (display == nullptr || window == 0)
        return false;
    ErrorTrap trap(display);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        attributes.map_state != IsViewable)
        return false;
    // Should the window go, the focus goes to the root rather than to nothing at all.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    return !trap.Failed();
}

void SetXUserTimeZero(_XDisplay* display, unsigned long window) {
    if (display == nullptr || window == 0)
        return;
    ErrorTrap trap(display);
    const unsigned long zero = 0;
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_USER_TIME", False), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&zero), 1);
}
