// Helpers of the drawing tests: a view that maps world units one to one onto a canvas's
// pixels, and the pen selections of its call log.
#pragma once

#include "display/document/CDisplayDoc.h"
#include "tests/support/TestCanvas.h"

#include <string>
#include <vector>

inline constexpr COLORREF WHITE = RGB(255, 255, 255);
inline constexpr COLORREF BLACK = RGB(0, 0, 0);

// The pen selections of the canvas's log ("SelectObject pen style width BBGGRR").
inline std::vector<std::string> PenSelections(const TestCanvas& canvas) {
    std::vector<std::string> out;
    for (const std::string& call : canvas.Calls({"SelectObject"})) {
        if (call.rfind("SelectObject pen", 0) == 0) {
            out.push_back(call);
        }
    }
    return out;
}

// World (x, y) lands on device (x, height - y): one world unit per pixel, y flipped.
inline void MapWorldOntoPixels(CDisplayDoc& doc, int width, int height) {
    doc.visibleWindow = {0.0, 0.0, double(width), double(height)};
    doc.deviceRect = {0.0, 0.0, double(width), double(height)};
    doc.scaleX = 1.0;
    doc.scaleY = 1.0;
}

// The world point that lands on device pixel (px, py) under MapWorldOntoPixels.
struct WorldAt {
    double x;
    double y;
    WorldAt(const TestCanvas& canvas, double px, double py) : x(px), y(canvas.height - py) {}
};
