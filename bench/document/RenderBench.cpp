// One frame of the motor picture: our renderer (fill, pen 0/0/0, DrawDocument) beside the same
// scene drawn by cairo without antialiasing, and beside the floor of any frame -- a memset of
// the surface and one memcpy of it. The scene is the motor after 200 ticks with the force
// lines shown: all four groups. "ours + copy" is the display control's whole paint as it runs
// on every frame (CDisplayCtrl::DrawView): a memory DC and a compatible bitmap made for it,
// the clip region, fill and drawing, the BitBlt to the window's DC and the clean-up. At the
// end the run prints the ratios that matter (bench/Ratios.h: medians of randomly interleaved
// repetitions):
//   ours / cairo, at every size (target: at most 0.35);
//   (ours + copy) / floor at 510 x 382 (target: at most 1.5);
//   the same scene written as a metafile and as a PDF page, through the print path (in memory,
//   no disk), against one frame of ours at 510 x 382.
#include "bench/Ratios.h"
#include "bench/document/CairoScene.h"
#include "display/control/CDisplayCtrl.h"
#include "display/document/CDisplayDoc.h"
#include "display/document/PrintOutput.h"
#include "motor/MotorModel.h"
#include "motor/view/MotorScene.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWindowColor = RGB(255, 255, 255);

// The motor after 200 ticks with forces shown, viewed at width x height.
void MotorScene(CDisplayDoc& doc, int width, int height) {
    phaseIndex = 0;
    MotorState state;
    InitMotorState(state);
    BuildMotorScene(doc, state);
    for (int tick = 0; tick < 200; ++tick) {
        const TickResult result = SimulateTick(state);
        UpdateMotorScene(doc, state, result, true);
    }
    doc.SetDeviceRect(0, 0, width, height);
}

struct MotorDocument {
    CDisplayDoc doc;
    MotorDocument(int width, int height) { MotorScene(doc, width, height); }
};

// A memory DC on a 32-bit bitmap: the control's off-screen buffer, or the window's.
struct Buffer {
    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
    Buffer(int width, int height) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        previous = dc.SelectObject(&bitmap);
    }
    ~Buffer() { dc.SelectObject(previous); }
};

void OurFrame(CDisplayDoc& doc, Buffer& buffer, int width, int height) {
    buffer.dc.FillSolidRect(0, 0, width, height, kWindowColor);
    doc.SelectPen(&buffer.dc, 0, 0, 0);
    doc.DrawDocument(&buffer.dc);
}

void BM_OurFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    MotorDocument motor(width, height);
    Buffer buffer(width, height);
    for (auto _ : state) {
        OurFrame(motor.doc, buffer, width, height);
        benchmark::ClobberMemory();
    }
}

// The display control's own paint onto the window's DC; the control needs no window for it.
void BM_OurFrameAndCopy(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    CDisplayCtrl control;
    MotorScene(control.document, width, height);
    Buffer window(width, height);
    const RECT rect{0, 0, width, height};
    for (auto _ : state) {
        control.DrawView(&window.dc, &rect);
        benchmark::ClobberMemory();
    }
}

void BM_CairoFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    MotorDocument motor(width, height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
        cairo_paint(cr);
        DrawSceneWithCairo(motor.doc, cr);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// The outputs besides the screen: the page at its fit (the document's default print mode).
void BM_MetafileExport(benchmark::State& state) {
    MotorDocument motor(510, 382);
    std::vector<std::uint8_t> bytes;
    std::string error;
    for (auto _ : state) {
        if (!MakeDrawingMetafile(motor.doc, PageSetup{}, bytes, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_PdfPage(benchmark::State& state) {
    MotorDocument motor(510, 382);
    std::vector<std::uint8_t> pdf;
    std::string error;
    for (auto _ : state) {
        if (!MakeDrawingPdf(motor.doc, PageSetup{}, pdf, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["bytes"] = static_cast<double>(pdf.size());
}

// The fills alone, to show how much of each frame is the background.
void BM_OurFill(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Buffer buffer(width, height);
    for (auto _ : state) {
        buffer.dc.FillSolidRect(0, 0, width, height, kWindowColor);
        benchmark::ClobberMemory();
    }
}

void BM_CairoPaint(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
        cairo_paint(cr);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void BM_Floor(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * state.range(1) * 4;
    std::vector<unsigned char> surface(bytes);
    std::vector<unsigned char> window(bytes);
    for (auto _ : state) {
        std::memset(surface.data(), 0xFF, bytes);
        benchmark::ClobberMemory();
        std::memcpy(window.data(), surface.data(), bytes);
        benchmark::ClobberMemory();
    }
}

const std::vector<std::vector<long>> kSizes = {{510, 382}, {1024, 768}, {1920, 1080}};

void Sizes(benchmark::internal::Benchmark* bench) {
    for (const std::vector<long>& size : kSizes) {
        bench->Args({size[0], size[1]});
    }
    bench->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_OurFrame)->Apply(Sizes);
BENCHMARK(BM_CairoFrame)->Apply(Sizes);
BENCHMARK(BM_Floor)->Apply(Sizes);
BENCHMARK(BM_OurFrameAndCopy)->Apply(Sizes);
BENCHMARK(BM_OurFill)->Apply(Sizes);
BENCHMARK(BM_CairoPaint)->Apply(Sizes);
BENCHMARK(BM_MetafileExport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PdfPage)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, [](const RatioReporter& ratios) {
        for (const std::vector<long>& size : kSizes) {
            // Appended, not `"/" + std::string`: GCC 12 warns (-Wrestrict) about that at -O2.
            std::string suffix = "/";
            suffix += std::to_string(size[0]);
            suffix += '/';
            suffix += std::to_string(size[1]);
            ratios.Ratio("ours / cairo" + suffix, "BM_OurFrame" + suffix, "BM_CairoFrame" + suffix,
                         0.35);
        }
        ratios.Ratio("(ours + copy) / floor/510/382", "BM_OurFrameAndCopy/510/382",
                     "BM_Floor/510/382", 1.5);
        ratios.Ratio("metafile / ours/510/382", "BM_MetafileExport", "BM_OurFrame/510/382");
        ratios.Ratio("PDF page / ours/510/382", "BM_PdfPage", "BM_OurFrame/510/382");
    });
}
