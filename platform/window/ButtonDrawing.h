// Painting of the "Button" class (internal to platform/window).
#pragma once

#include "platform/gdi/CDC.h"
#include "platform/window/WindowTypes.h"

struct ButtonLook {
    DWORD type = 0;       // BS_PUSHBUTTON ... BS_GROUPBOX
    UINT check = 0;       // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
    bool pushed = false;  // shown pressed
    bool focused = false; // draws the focus rectangle
    bool enabled = true;
};

void PaintPushButton(CDC& dc, const RECT& client, const ButtonLook& look, const char* text);
void PaintCheckBox(CDC& dc, HBRUSH background, const RECT& client, const ButtonLook& look,
                   const char* text);
void PaintGroupBox(CDC& dc, HBRUSH background, const RECT& client, const ButtonLook& look,
                   const char* text);
