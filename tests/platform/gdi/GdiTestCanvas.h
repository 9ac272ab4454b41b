// A small memory DC on a white colour bitmap, and pictures of its pixels as text, so that a
// pixel case reads as one line: Rows() gives one string per row, '.' for white, '#' for
// black and '?' for anything else (or a caller's legend).
#pragma once

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelSurface.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class GdiTestCanvas {
public:
    GdiTestCanvas(int width, int height, COLORREF background = RGB(255, 255, 255)) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        surface = bitmap.GetSurface();
        Fill(background);
    }
    ~GdiTestCanvas() { dc.SelectObject(old); }

    void Fill(COLORREF color) { std::fill(surface->pixels.begin(), surface->pixels.end(), color); }
    COLORREF At(int x, int y) const { return surface->Row(y)[x]; }
    int Count(COLORREF color) const {
        return static_cast<int>(std::count(surface->pixels.begin(), surface->pixels.end(), color));
    }

    std::vector<std::string> Rows(const std::map<COLORREF, char>& legend = {}) const {
        std::vector<std::string> rows;
        for (int y = 0; y < surface->height; ++y) {
            std::string row;
            for (int x = 0; x < surface->width; ++x) {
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

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    std::shared_ptr<PixelSurface> surface;
};

using Rows = std::vector<std::string>;
