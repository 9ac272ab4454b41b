// Standard control classes: their registration, and the state record each keeps in its
// window's extra bytes (internal to platform/window).
//
// Each control class reserves sizeof(State) extra bytes (cbWndExtra) and keeps its whole
// state there, so the state lives and dies with the window even when a subclassing procedure
// never passes WM_NCDESTROY on. State is a struct of LONG_PTR-sized fields.
#pragma once

#include "platform/window/Window.h"

#include <cstring>
#include <type_traits>

// Registers a standard class once: the arrow cursor, and nothing if the name is taken
// already, so that registering all standard classes again is harmless.
inline BOOL RegisterStandardClass(WNDCLASS wc) {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, wc.lpszClassName, &existing))
        return TRUE;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    return RegisterClass(&wc);
}

template <class State> constexpr int ControlStateBytes() {
    static_assert(std::is_trivially_copyable_v<State>);
    static_assert(sizeof(State) % sizeof(LONG_PTR) == 0);
    return static_cast<int>(sizeof(State));
}

template <class State> State LoadControlState(HWND control) {
    LONG_PTR slots[sizeof(State) / sizeof(LONG_PTR)];
    for (std::size_t i = 0; i < sizeof(State) / sizeof(LONG_PTR); ++i)
        slots[i] = GetWindowLongPtr(control, static_cast<int>(i * sizeof(LONG_PTR)));
    State state;
    std::memcpy(&state, slots, sizeof(State));
    return state;
}

template <class State> void StoreControlState(HWND control, const State& state) {
    LONG_PTR slots[sizeof(State) / sizeof(LONG_PTR)];
    std::memcpy(slots, &state, sizeof(State));
    for (std::size_t i = 0; i < sizeof(State) / sizeof(LONG_PTR); ++i)
        SetWindowLongPtr(control, static_cast<int>(i * sizeof(LONG_PTR)), slots[i]);
}
