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
    // The tiles a box of device pixels covers, cut to the area; false when it covers none.
    struct Span {
        int firstColumn = 0;
        int lastColumn = -1;
        int firstRow = 0;
        int lastRow = -1;
    };
    bool SpanOf(double x0, double y0, double x1, double y1, Span& span) const;
    void Mark(double x0, double y0, double x1, double y1);
    // True when every tile of the box is marked already (or it covers none).
    bool AllMarked(double x0, double y0, double x1, double y1) const;
    unsigned char& At(int row, int column) {
        return marked[static_cast<std::size_t>(row) * columns + column];
    }
    unsigned char At(int row, int column) const {
        return marked[static_cast<std::size_t>(row) * columns + column];
    }

    RECT area;
    int columns = 0;
    int rows = 0;
    std::vector<unsigned char> marked; // a byte a tile: read and set far more often than stored
};
