// Where the presenter puts a new window's frame on the screen (the rules alone, in screen
// pixels; RECT as left, top, right, bottom, right and bottom excluded).
//
// A window of its own (the program's main window) goes in the middle of the work area; when
// `roomBeside` is given and the area is wide enough, the pair of it and a window that wide
// to its right is centred instead, so that a second window opened later fits beside it. An
// owned window goes beside its owner's frame, `gap` pixels away: to the right when the work
// area has room, else to the left, else below; on a work area too small for that, over the
// owner's lower part, at the bottom of the area. Every frame is then kept inside the work
// area (a frame larger than the area keeps its top-left corner inside it).
#pragma once

#include "platform/window/WindowTypes.h"

RECT PlaceMainFrame(const RECT& workArea, SIZE frame, int roomBeside, int gap);
RECT PlaceOwnedFrame(const RECT& workArea, const RECT& ownerFrame, SIZE frame, int gap);
// `frame` moved, not resized, as far inside `workArea` as it goes.
RECT KeepInside(const RECT& workArea, const RECT& frame);
