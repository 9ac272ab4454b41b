// Helpers of the drawing tests: a view that maps world units one to one onto a canvas's
// pixels, and the pen selections of its call log.
#pragma once

#include "display/document/CDisplayDoc.h"
#include "tests/support/TestCanvas.h"

#include <algorithm>
#include <string>
#include <vector>

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);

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

// The line calls of a log as MoveTo and LineTo alone: "Polyline n x0 y0 x1 y1 ..." becomes a
// MoveTo to its first point and a LineTo to each other, and a MoveTo to where the last call
// left the pen is dropped. Circles and arcs are drawn either way, as one Polyline where the
// pen allows, as a chain of LineTo calls where not; their chords read the same here.
inline std::vector<std::string> AsMoveAndLineTo(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    std::string at; // "x y" of the pen after the last call, empty when unknown
    const auto move = [&](const std::string& point) {
        if (point != at) {
            out.push_back("MoveTo " + point);
        }
        at = point;
    };
    for (const std::string& call : calls) {
        if (call.rfind("MoveTo ", 0) == 0) {
            move(call.substr(7));
        } else if (call.rfind("LineTo ", 0) == 0) {
            out.push_back(call);
            at = call.substr(7);
        } else if (call.rfind("Polyline ", 0) == 0) {
            std::vector<std::string> words;
            std::size_t from = 9;
            while (from <= call.size()) {
                const std::size_t space = std::min(call.find(' ', from), call.size());
                words.push_back(call.substr(from, space - from));
                from = space + 1;
            }
            for (std::size_t i = 1; i + 1 < words.size(); i += 2) {
                const std::string point = words[i] + " " + words[i + 1];
                if (i == 1) {
                    move(point);
                } else {
                    out.push_back("LineTo " + point);
                    at = point;
                }
            }
        } else {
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
