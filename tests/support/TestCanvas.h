// A memory DC on a small colour bitmap for pixel and call-log tests.
//
// Pixels are read from the bitmap's surface (At) or shown as text, one string per row
// (Rows: '.' white, '#' black, '?' anything else, unless the caller's legend names the
// colour), so that a pixel case reads as a few lines. The DC's calls are logged after
// StartLog.
#pragma once

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/DcCallLog.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/PixelSurface.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using Rows = std::vector<std::string>;

// The inclusive bounding box of some pixels; empty when there are none.
struct InkBox {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -(1 << 30);
    int bottom = -(1 << 30);
    bool Empty() const { return right < left; }
    int Width() const { return Empty() ? 0 : right - left + 1; }
    int Height() const { return Empty() ? 0 : bottom - top + 1; }
    double CentreX() const { return (left + right) / 2.0; }
    double CentreY() const { return (top + bottom) / 2.0; }
};

class TestCanvas {
public:
    TestCanvas(int width, int height, COLORREF background = RGB(255, 255, 255));
    ~TestCanvas();
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    void Fill(COLORREF color);
    COLORREF At(int x, int y) const { return ColorOf(surface->Row(y)[x]); }
    int Count(COLORREF color) const;
    Rows Picture(const std::map<COLORREF, char>& legend = {}) const;
    // Pixels other than `background`: their box, and their number inside [left, right) x
    // [top, bottom) cut to the canvas.
    InkBox Ink(COLORREF background = RGB(255, 255, 255)) const;
    int InkIn(int left, int top, int right, int bottom,
              COLORREF background = RGB(255, 255, 255)) const;

    // Logs every call from now on, forgetting what was logged before.
    void StartLog();
    // The logged calls of the given names, formatted ("MoveTo 10 20"); all with no names.
    std::vector<std::string> Calls(std::initializer_list<std::string_view> ops = {}) const;
    int CountCalls(std::string_view op) const;

    const int width;
    const int height;
    CDC dc;
    std::shared_ptr<PixelSurface> surface;
    std::vector<DcCall> log;

private:
    CBitmap bitmap;
    CBitmap* previous = nullptr;
};
