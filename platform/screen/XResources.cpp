#include "platform/screen/XResources.h"

// Xlib stays in this file: its macros (None, Bool, Status) would clash with the window
// layer's names.
#include <X11/Xlib.h>

#include <memory>

std::string ReadXResourceDatabase() {
    struct Closer {
        void operator()(Display* display) const { XCloseDisplay(display); }
    };
    std::unique_ptr<Display, Closer> display(XOpenDisplay(nullptr));
    if (!display)
        return {};
    const char* resources = XResourceManagerString(display.get());
    return resources != nullptr ? std::string(resources) : std::string();
}
