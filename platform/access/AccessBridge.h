// The desktop's accessibility bridge: the window system's accessible objects
// (platform/window/Accessible.h) offered to screen readers over AT-SPI, through ATK and its
// bridge, as the toolkits of the desktop offer theirs.
//
// An AccessBridge started while an accessibility bus is there (AT_SPI_BUS_ADDRESS in the
// environment, the AT_SPI_BUS property of the X display's root window, or the bus launcher's
// name org.a11y.Bus taken on the session bus) loads the module
// stepper-access.so (beside the program, or in the library folder it was installed to),
// installs its listener and its GLib main context as the message loop's wait source, and
// registers the application under `applicationName`. NO_AT_BRIDGE=1 turns it off, as for
// GTK programs. Without a bus nothing is loaded and nothing is printed; a module that cannot
// be loaded or started is named in one line on stderr, and the program runs on without it.
// Destroying the bridge uninstalls both and stops the module. One bridge at a time.
#pragma once

#include <memory>
#include <string>

class AccessBridge {
public:
    AccessBridge();
    ~AccessBridge();
    AccessBridge(const AccessBridge&) = delete;
    AccessBridge& operator=(const AccessBridge&) = delete;

    // After the presenter is open (the X display is the one it shows on). True when running.
    bool Start(const std::string& applicationName, const std::string& version);
    bool Running() const;

    // Whether the environment and the display say that an accessibility bus is there.
    static bool BusPresent();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
