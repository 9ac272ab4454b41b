/*
 * Keeps one record per dialog in a std::map, whose nodes do not move, so a pointer handed out
 * stays valid until DropDialogState erases that record.
 */
#include "platform/window/DialogState.h"

#include "platform/gdi/GdiObjects.h"

#include <map>

namespace {

std::map<HWND, DialogState>& States() {
    static std::map<HWND, DialogState> states;
    return states;
}

} // namespace

DialogState* FindDialogState(HWND dialog) {
    auto found = States().find(dialog);
    return found == States().end() ? nullptr : &found->second;
}

// A second call for the same dialog returns the existing record unchanged.
DialogState& CreateDialogState(HWND dialog) {
    return States()[dialog];
}

void DropDialogState(HWND dialog) {
    auto found = States().find(dialog);
    if (found == States().end())
        return;
    if (found->second.ownsFont)
        DeleteObject(found->second.font);
    States().erase(found);
}
