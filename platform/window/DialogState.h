// What the dialog manager keeps for each dialog window (internal to platform/window).
//
// The record lives from the dialog's creation until its WM_NCDESTROY reaches DefDlgProc,
// or until the modal loop destroys the window, whichever comes first. Handles are never
// reused, so a record left behind by a procedure that swallowed WM_NCDESTROY is harmless.
#pragma once

#include "platform/window/DialogUnits.h"
#include "platform/window/WindowTypes.h"

struct DialogState {
    HFONT font = nullptr;
    bool ownsFont = false;
    DialogBaseUnits base;
    int defaultId = IDOK;
    HWND lastFocus = nullptr; // restored when the dialog itself gets the focus
    bool ended = false;       // EndDialog was called
    std::intptr_t result = 0;
    // SetDialogMessageFilter: asked by the modal loop before IsDialogMessage.
    BOOL (*messageFilter)(HWND, MSG*, void*) = nullptr;
    void* messageFilterContext = nullptr;
};

DialogState* FindDialogState(HWND dialog);
DialogState& CreateDialogState(HWND dialog);
// Frees the record and the font it owns.
void DropDialogState(HWND dialog);
