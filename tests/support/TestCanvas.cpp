/*
 * Sets up a bitmap selected into a memory DC, and answers questions about its pixels and about the
 * calls made on the DC. Tests draw through `dc`, while filling, counting and reading go straight
 * to the bitmap's surface, without a DC call. The call questions read `log`, which is attached to
 * the DC by StartLog.
 */
#include "tests/support/TestCanvas.h"

#include <algorithm>

TestCanvas::TestCanvas(int widthPx, int heightPx, COLORREF background)
    : width(widthPx), height(heightPx) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(width, height, 1, 32, nullptr);
    previous = dc.SelectObject(&bitmap);
    surface = bitmap.GetSurface();
    Fill(background);
}

TestCanvas::~TestCanvas() {
    // Members are destroyed in reverse order of declaration, `bitmap` and `log` before `dc`, so
    // both are taken away from the DC here first.
    dc.SetCallLog(nullptr);
    dc.SelectObject(previous);
}

void TestCanvas::Fill(COLORREF color) {
    std::fill(surface->pixels.begin(), surface->pixels.end(), PixelOf(color));
}

int TestCanvas::Count(COLORREF color) const {
    return static_cast<int>(
        std::count(surface->pixels.begin(), surface->pixels.end(), PixelOf(color)));
}

Rows TestCanvas::Picture(const std::map<COLORREF, char>& legend) const {
    Rows rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = At(x, y);
            const auto found = legend.find(c);
            row += found != legend.end()     ? found->second
                   : c == RGB(255, 255, 255) ? '.'
                   : c == RGB(0, 0, 0)       ? '#'
                                             : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

InkBox TestCanvas::Ink(COLORREF background) const {
    InkBox box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (At(x, y) != background) {
                // The box starts inside out, so the first ink pixel sets all four sides. Ink at x
                // 3 and 7 gives left 3, right 7 and a Width of 5.
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

int TestCanvas::InkIn(int left, int top, int right, int bottom, COLORREF background) const {
    int ink = 0;
    // Clamping keeps At inside the surface: left -2 and right 3 visit x 0 to 2.
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
            ink += At(x, y) != background ? 1 : 0;
        }
    }
    return ink;
}

void TestCanvas::StartLog() {
    log.clear();
    dc.SetCallLog(&log);
}

std::vector<std::string> TestCanvas::Calls(std::initializer_list<std::string_view> ops) const {
    std::vector<std::string> out;
    for (const DcCall& call : log) {
        const bool wanted =
            ops.size() == 0 || std::find(ops.begin(), ops.end(), call.op) != ops.end();
        if (wanted) {
            out.push_back(FormatDcCall(call));
        }
    }
    return out;
}

int TestCanvas::CountCalls(std::string_view op) const {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [op](const DcCall& call) { return call.op == op; }));
}
