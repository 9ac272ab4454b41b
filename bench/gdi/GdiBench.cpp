// Speed of the raster output's fast paths.
//
// FillAndCopy: FillSolidRect of a 510 x 382 bitmap and a SRCCOPY BitBlt of it into a second
// one, beside PlainFillAndCopy, memset plus memcpy of the same bytes; the ratio of the two is
// what counts. ThinLines: one-pixel lines of random direction and length on a 1024 x 768
// surface, reported as pixels per second.
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/PixelSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

} // namespace

BENCHMARK_MAIN();
