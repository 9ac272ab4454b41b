/*
 * Works out frame rectangles by arithmetic alone, without state or calls to the window system.
 * Both placement functions choose a spot first and pass it through KeepInside, which settles where
 * the frame lands.
 */
#include "platform/screen/WindowPlacement.h"

#include <algorithm>

namespace {

RECT At(LONG left, LONG top, SIZE size) {
    return RECT{left, top, left + size.cx, top + size.cy};
}

LONG Centred(LONG from, LONG to, LONG size) {
    return from + (to - from - size) / 2;
}

} // namespace

RECT KeepInside(const RECT& workArea, const RECT& frame) {
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    // The max is applied last so that the left edge wins: a frame 1000 wide in an area from 0 to
    // 800 starts at 0, not at -200.
    const LONG left = std::max(workArea.left, std::min(frame.left, workArea.right - width));
    const LONG top = std::max(workArea.top, std::min(frame.top, workArea.bottom - height));
    return RECT{left, top, left + width, top + height};
}

RECT PlaceMainFrame(const RECT& workArea, SIZE frame, int roomBeside, int gap) {
    const LONG pair = frame.cx + (roomBeside > 0 ? gap + roomBeside : 0);
    // In an area 1920 wide, a frame of 800 with 400 beside it and a gap of 8 makes 1208 and starts
    // at 356; alone it would start at 560.
    const LONG width = pair <= workArea.right - workArea.left ? pair : frame.cx;
    return KeepInside(workArea, At(Centred(workArea.left, workArea.right, width),
                                   Centred(workArea.top, workArea.bottom, frame.cy), frame));
}

RECT PlaceOwnedFrame(const RECT& workArea, const RECT& ownerFrame, SIZE frame, int gap) {
    const RECT right = At(ownerFrame.right + gap, ownerFrame.top, frame);
    const RECT left = At(ownerFrame.left - gap - frame.cx, ownerFrame.top, frame);
    const RECT below = At(ownerFrame.left, ownerFrame.bottom + gap, frame);
    // Beside means beside: a frame that would have to move onto the owner to fit does not.
    if (right.right <= workArea.right)
        return KeepInside(workArea, right);
    if (left.left >= workArea.left)
        return KeepInside(workArea, left);
    if (below.bottom <= workArea.bottom)
        return KeepInside(workArea, below);
    return KeepInside(workArea, At(ownerFrame.left, workArea.bottom - frame.cy, frame));
}
