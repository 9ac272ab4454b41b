// Memory of text and pictures, the figures that tests do not assert.
//
// RotatedTextSizes: "Schrittmotor" drawn at 100 em sizes (40 to 238 pixels) and 8 turns per
// iteration, each with a font object made and deleted for it, while one font of the face
// lives (as the dialog's does); reports the glyph cache's own count and the process's peak
// resident size. ReadCutPng: the PNG reader on a 4 KB file whose header claims 8000 x 8000
// pixels and whose data is cut short, refused as damaged; run it alone
// (--benchmark_filter=ReadCutPng) for its peak.
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/Png.h"
#include "tests/support/PngChunks.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <string>

namespace {

double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

void MakeFont(CFont& font, int emPx, int escapement) {
    font.CreateFontA(-emPx, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                     OUT_TT_PRECIS, CLIP_TT_ALWAYS, DRAFT_QUALITY, 0x34, "Arial");
}

void RotatedTextSizes(benchmark::State& state) {
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(1600, 1600, 1, 32, nullptr);
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    CFont held;
    MakeFont(held, 12, 0);
    CFont* oldFont = dc.SelectObject(&held);
    dc.GetTextExtent("x");
    for (auto _ : state) {
        for (int size = 0; size < 100; ++size) {
            for (const int escapement : {150, 450, 800, 1300, 2100, 2500, 2900, 3400}) {
                CFont font;
                MakeFont(font, 40 + 2 * size, escapement);
                dc.SelectObject(&font);
                dc.TextOut(800, 800, "Schrittmotor");
                dc.SelectObject(&held);
            }
        }
    }
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
    state.counters["glyph_cache_MiB"] = FontCacheUsageNow().glyphBytes / 1048576.0;
    state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(RotatedTextSizes)->Unit(benchmark::kMillisecond);

void ReadCutPng(benchmark::State& state) {
    const std::string header =
        BigEndian(8000) + BigEndian(8000) + std::string("\x08\x02\x00\x00\x00", 5);
    // The start of the picture's data, 8 MB of rows packed into far more than 4 KB, cut.
    const std::string rows(std::size_t{8} << 20, '\0');
    std::string packed(compressBound(static_cast<uLong>(rows.size())), '\0');
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()), 0);
    packed.resize(packedSize);
    std::string file = "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", header) + PngChunk("IDAT", packed);
    file.resize(4096);
    const std::string path = "/tmp/stepper-bench-cut-" + std::to_string(getpid()) + ".png";
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
    }
    for (auto _ : state) {
        PixelSurface surface;
        std::string error;
        benchmark::DoNotOptimize(ReadPng(path, surface, error));
    }
    std::remove(path.c_str());
    state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(ReadCutPng);

} // namespace

BENCHMARK_MAIN();
