// Helpers of the drawing tests: a raster DC on a small colour bitmap, a view that maps world
// units one to one onto its pixels, and views of the DC's call log.
#pragma once

#include "display/document/CDisplayDoc.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/DcCallLog.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

inline constexpr COLORREF WHITE = RGB(255, 255, 255);
inline constexpr COLORREF BLACK = RGB(0, 0, 0);

// A memory DC holding a width x height colour bitmap filled with `background`.
class TestCanvas {
public:
    TestCanvas(int width, int height, COLORREF background = WHITE) : width(width), height(height) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        previous = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, background);
    }
    ~TestCanvas() {
        dc.SetCallLog(nullptr);
        dc.SelectObject(previous);
    }
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    COLORREF Pixel(int x, int y) const { return dc.GetPixel(x, y); }
    // Logs every call from now on, forgetting what was logged before.
    void StartLog() {
        log.clear();
        dc.SetCallLog(&log);
    }
    // The logged calls of the given names, formatted ("MoveTo 10 20"); all with no names.
    std::vector<std::string> Calls(std::initializer_list<std::string_view> ops = {}) const {
        std::vector<std::string> out;
        for (const DcCall& call : log) {
            bool wanted = ops.size() == 0;
            for (const std::string_view op : ops) {
                wanted = wanted || call.op == op;
            }
            if (wanted) {
                out.push_back(FormatDcCall(call));
            }
        }
        return out;
    }
    int Count(std::string_view op) const {
        int n = 0;
        for (const DcCall& call : log) {
            n += call.op == op ? 1 : 0;
        }
        return n;
    }
    // The pen selections only ("SelectObject pen style width BBGGRR").
    std::vector<std::string> PenSelections() const {
        std::vector<std::string> out;
        for (const std::string& call : Calls({"SelectObject"})) {
            if (call.rfind("SelectObject pen", 0) == 0) {
                out.push_back(call);
            }
        }
        return out;
    }

    const int width;
    const int height;
    CDC dc;
    std::vector<DcCall> log;

private:
    CBitmap bitmap;
    CBitmap* previous = nullptr;
};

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
