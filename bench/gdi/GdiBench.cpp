// Speed of the raster output's fast paths.
//
// FillAndCopy: FillSolidRect of a 510 x 382 bitmap and a SRCCOPY BitBlt of it into a second
// one, beside PlainFillAndCopy, memset plus memcpy of the same bytes; the ratio of the two is
// what counts. ThinLines: one-pixel lines of random direction and length on a 1024 x 768
// surface, reported as pixels per second. ShortLineTo: the renderer's case, chains of LineTo
// of 5 to 10 pixels around circles on a 510 x 382 bitmap with a one-pixel pen, reported as
// time per LineTo: solid, solid with the DC clipped to a box that cuts about half the
// segments, and dashed (the pattern carried on from segment to segment).
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/PixelSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 510;
constexpr int kHeight = 382;

struct MemoryDc {
    MemoryDc(int width, int height) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
    }
    ~MemoryDc() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

void FillAndCopy(benchmark::State& state) {
    MemoryDc back(kWidth, kHeight), front(kWidth, kHeight);
    COLORREF color = 0;
    for (auto _ : state) {
        back.dc.FillSolidRect(0, 0, kWidth, kHeight, color++ & 0xFFFFFF);
        front.dc.BitBlt(0, 0, kWidth, kHeight, &back.dc, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(front.bitmap.GetSurface()->pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4 * 2);
}
BENCHMARK(FillAndCopy);

void PlainFillAndCopy(benchmark::State& state) {
    std::vector<std::uint32_t> back(kWidth * kHeight), front(kWidth * kHeight);
    int value = 0;
    for (auto _ : state) {
        std::memset(back.data(), value++ & 0xFF, back.size() * 4);
        std::memcpy(front.data(), back.data(), back.size() * 4);
        benchmark::DoNotOptimize(front.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4 * 2);
}
BENCHMARK(PlainFillAndCopy);

void ThinLines(benchmark::State& state) {
    MemoryDc target(1024, 768);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* old = target.dc.SelectObject(&pen);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> x(0, 1023), y(0, 767);
    struct Segment {
        int x0, y0, x1, y1;
    };
    std::vector<Segment> segments(4096);
    long long pixelsPerRound = 0;
    for (Segment& s : segments) {
        s = Segment{x(random), y(random), x(random), y(random)};
        pixelsPerRound += std::max(std::abs(s.x1 - s.x0), std::abs(s.y1 - s.y0));
    }
    for (auto _ : state) {
        for (const Segment& s : segments) {
            target.dc.MoveTo(s.x0, s.y0);
            target.dc.LineTo(s.x1, s.y1);
        }
        benchmark::ClobberMemory();
    }
    target.dc.SelectObject(old);
    state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixelsPerRound) *
                                                        static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(ThinLines);

void ShortLineTo(benchmark::State& state, int penStyle, bool clipped) {
    MemoryDc target(kWidth, kHeight);
    CPen pen(penStyle, 1, RGB(0, 0, 0));
    CPen* old = target.dc.SelectObject(&pen);
    if (clipped) {
        target.dc.IntersectClipRect(100, 80, 400, 300);
    }
    // Circles of chords 5..10 px long, like the motor's force lines.
    std::vector<POINT> points;
    std::vector<int> circleStarts;
    std::mt19937 random(2);
    std::uniform_int_distribution<int> cx(40, kWidth - 40), cy(40, kHeight - 40), r(12, 35);
    while (points.size() < 512) {
        const double x0 = cx(random), y0 = cy(random), radius = r(random);
        const int chords = static_cast<int>(2 * 3.14159265 * radius / 7.0);
        circleStarts.push_back(static_cast<int>(points.size()));
        for (int i = 0; i <= chords; ++i) {
            const double a = 2 * 3.14159265 * i / chords;
            points.push_back(POINT{static_cast<LONG>(std::lround(x0 + radius * std::cos(a))),
                                   static_cast<LONG>(std::lround(y0 + radius * std::sin(a)))});
        }
    }
    circleStarts.push_back(static_cast<int>(points.size()));
    const long long lineTos =
        static_cast<long long>(points.size()) - static_cast<long long>(circleStarts.size() - 1);
    for (auto _ : state) {
        for (std::size_t c = 0; c + 1 < circleStarts.size(); ++c) {
            target.dc.MoveTo(points[circleStarts[c]]);
            for (int i = circleStarts[c] + 1; i < circleStarts[c + 1]; ++i) {
                target.dc.LineTo(points[i]);
            }
        }
        benchmark::ClobberMemory();
    }
    target.dc.SelectObject(old);
    state.counters["LineTo"] = benchmark::Counter(static_cast<double>(lineTos),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(ShortLineTo, solid, PS_SOLID, false);
BENCHMARK_CAPTURE(ShortLineTo, solid_clipped, PS_SOLID, true);
BENCHMARK_CAPTURE(ShortLineTo, dashed, PS_DASH, false);

} // namespace

BENCHMARK_MAIN();
