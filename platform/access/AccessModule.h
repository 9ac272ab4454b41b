// The interface between the program and its accessibility module (stepper-access.so), which
// AccessBridge loads only when an accessibility bus is there: ATK, GLib and the AT-SPI bridge
// stay out of the process otherwise.
//
// The module shares no code with the program: it reaches the window system only through the
// functions of AccessHost (so there is one window system, the program's), and hands back a
// listener for the accessible events and a wait source for its GLib main context. The layout
// is checked by kAccessModuleVersion; both sides are built from the same tree.
#pragma once

#include "platform/window/Accessible.h"
#include "platform/window/WaitSource.h"

#include <cstdint>
#include <vector>

inline constexpr int kAccessModuleVersion = 1;
inline constexpr char kAccessModuleFile[] = "stepper-access.so";
inline constexpr char kAccessModuleEntry[] = "StepperAccessStart";

struct AccessHost {
    int version = kAccessModuleVersion;
    const char* applicationName = "";
    const char* toolkitVersion = "";
    AccessibleInfo (*info)(HWND) = nullptr;
    std::vector<HWND> (*topLevels)() = nullptr;
    std::vector<HWND> (*children)(HWND) = nullptr;
    HWND (*parent)(HWND) = nullptr;
    int (*index)(HWND) = nullptr;
    BOOL (*action)(HWND, int) = nullptr;
    BOOL (*setValue)(HWND, int) = nullptr;
    BOOL (*screenRect)(HWND, RECT*) = nullptr;
    HWND (*setFocus)(HWND) = nullptr;
    HWND (*activeWindow)() = nullptr;
    std::int64_t (*nowNs)() = nullptr; // the window clock
};

struct AccessModule {
    AccessibleListener* listener = nullptr;
    WaitSource* waitSource = nullptr;
    void (*stop)() = nullptr; // before the module is unloaded
};

// The module's entry: true when the bridge runs; else false with a reason in `error`.
using AccessModuleStart = bool (*)(const AccessHost* host, AccessModule* module, char* error,
                                   int errorSize);
