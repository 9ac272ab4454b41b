// Where the parts of a horizontal trackbar lie, in its client pixels (internal to
// platform/window, and what the tests use to aim the mouse).
//
// The thumb is an 11-pixel-wide rectangle (TBS_BOTH shape) nearly as tall as the control;
// its centre column moves from travelLeft (at the range minimum) to travelRight (at the
// maximum), both inclusive, linearly and rounded. The channel is a 4-pixel-high sunken
// groove across the thumb's whole travel, centred vertically. A two-pixel margin on every
// side keeps room for the focus rectangle. Degenerate sizes give a travel of one column.
// Those pixel figures hold at 96 dpi; on a screen of another resolution they grow with it.
#pragma once

#include "platform/window/WindowTypes.h"

struct TrackbarGeometry {
    int travelLeft = 0;
    int travelRight = 0;
    int thumbWidth = 0;
    int thumbTop = 0;
    int thumbHeight = 0;
    RECT channel{};
};

TrackbarGeometry ComputeTrackbarGeometry(int clientWidthPx, int clientHeightPx, int screenDpi = 96);
int ThumbCentreX(const TrackbarGeometry& geometry, int pos, int minPos, int maxPos);
RECT ThumbRect(const TrackbarGeometry& geometry, int pos, int minPos, int maxPos);
// The position whose thumb centre lies nearest to column x, within minPos..maxPos.
int PositionFromX(const TrackbarGeometry& geometry, int x, int minPos, int maxPos);
