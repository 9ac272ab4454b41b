// The tiles of the control's drawing rectangle (16 x 16 device pixels) that changed records
// touch: what a paint has to send to the screen. Shapes come in device coordinates; each is
// grown by a margin of pixels for what is drawn about it (pen width, symbols). A coordinate
// that is not finite marks every tile.
#pragma once

#include "platform/window/WindowTypes.h"

#include <vector>

struct TilePoint {
    double x = 0.0;
    double y = 0.0;
};

class ChangedTiles {
public:
    static constexpr int kTilePx = 16;

    explicit ChangedTiles(const RECT& area);

    void AddBox(double x0, double y0, double x1, double y1, int marginPx);
    // Along the path (closed: back to its first point), within marginPx of it.
    void AddPath(const std::vector<TilePoint>& points, bool closed, int marginPx);
    // The tiles whose centre lies inside the closed ring (even-odd), beside its outline.
    void AddArea(const std::vector<TilePoint>& points, int marginPx);
    void AddAll();

    // The marked tiles as rectangles cut to the area: runs of a row, merged down the rows.
    std::vector<RECT> Rectangles() const;

private:
    void Mark(double x0, double y0, double x1, double y1);

    RECT area;
    int columns = 0;
    int rows = 0;
    std::vector<bool> marked;
};
