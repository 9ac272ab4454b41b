// What the motor re-records on every 2 ms tick -- the force group of 2 lines and the
// marker group of 16 circles, each deleted and recorded anew -- next to a plain loop
// that allocates, links and frees the same number of item records. The document's cost
// should stay within 1.5 times the plain loop.
//
// BM_RerecordAmong/N: one group of 2 lines recorded again and again among N - 1 other
// groups of the same layer; finding the group by id should not depend on N (among 10000 at
// most 1.3 times among 10). The ratios are printed at the end (bench/Ratios.h).
#include "bench/Ratios.h"
#include "display/document/CDisplayDoc.h"
#include "display/document/DisplayItem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

constexpr int kForceGroup = 3;
constexpr int kMarkerGroup = 4;
constexpr int kForceLines = 2;
constexpr int kMarkerCircles = 16;

// Circle centres computed once, as the motor computes its coil positions once: the loops
// below then measure recording, not trigonometry.
struct Centres {
    double x[kMarkerCircles];
    double y[kMarkerCircles];
    Centres() {
        for (int i = 0; i < kMarkerCircles; ++i) {
            x[i] = 0.85 * std::cos(i * 0.39);
            y[i] = 0.85 * std::sin(i * 0.39);
        }
    }
};
const Centres kCentres;

// The motor's static groups lie before the changing ones in the layer, so the searches
// by id walk past them as they do in the program.
void RecordStaticScene(CDisplayDoc& doc) {
    doc.BeginGroup(1);
    for (int i = 0; i < 33; ++i) {
        doc.AddCircle(std::cos(i * 0.2), std::sin(i * 0.2), 0.05, 1);
    }
    doc.EndGroup();
    doc.BeginGroup(2);
    doc.BeginPolygon(1);
    doc.AddVertex(-0.7, -0.05);
    doc.AddVertex(0.7, -0.05);
    doc.AddVertex(0.7, 0.05);
    doc.AddVertex(-0.7, 0.05);
    doc.EndPolygon();
    doc.EndGroup();
}

void RecordTick(CDisplayDoc& doc, double phase) {
    doc.DeleteGroup(kForceGroup);
    doc.BeginGroup(kForceGroup);
    doc.SetColor(5);
    doc.AddLine(0.7, 0.0, 0.7 + phase, 0.3, 1);
    doc.AddLine(0.7, 0.0, 0.7, 0.2 + phase, 1);
    doc.EndGroup();

    doc.DeleteGroup(kMarkerGroup);
    doc.BeginGroup(kMarkerGroup);
    doc.SetColor(8);
    for (int i = 0; i < kMarkerCircles; ++i) {
        doc.AddCircle(kCentres.x[i], kCentres.y[i] + phase, 0.03, 1);
    }
    doc.SetColor(0);
    doc.EndGroup();
}

void BM_DocumentTick(benchmark::State& state) {
    CDisplayDoc doc;
    RecordStaticScene(doc);
    double phase = 0.0;
    for (auto _ : state) {
        RecordTick(doc, phase);
        phase += 0.001;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kForceLines + kMarkerCircles));
}
BENCHMARK(BM_DocumentTick);

// The baseline: the same 18 records allocated, filled alike, linked and freed.
struct PlainRecord {
    unsigned char attributes[4];
    double x, y, x2, y2, radius, startAngle, endAngle;
    short counts[2];
    void* arrays[3];
    unsigned fillColor;
    unsigned short flags;
    PlainRecord* next;
};
static_assert(sizeof(PlainRecord) == sizeof(DisplayItem), "baseline records the same size");

void BM_PlainAllocation(benchmark::State& state) {
    double phase = 0.0;
    for (auto _ : state) {
        PlainRecord* head = nullptr;
        for (int i = 0; i < kForceLines; ++i) {
            head = new PlainRecord{{5, 0, 0, 0}, 0.7, 0.0, 0.7 + phase, 0.3, 0, 0, 0,
                                   {0, 0},       {},  0,   9,           head};
        }
        for (int i = 0; i < kMarkerCircles; ++i) {
            head = new PlainRecord{
                {8, 0, 0, 0}, kCentres.x[i], kCentres.y[i] + phase, 0, 0, 0.03, 0, 0, {0, 0}, {}, 0,
                33,           head};
        }
        benchmark::DoNotOptimize(head);
        while (head != nullptr) {
            PlainRecord* next = head->next;
            delete head;
            head = next;
        }
        phase += 0.001;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kForceLines + kMarkerCircles));
}
BENCHMARK(BM_PlainAllocation);

// Recording a group of n labels, from BeginGroup to EndGroup (which measures every text for
// the group's box). Appending keeps a tail pointer, so the time per text should not grow
// with n: the complexity fit below should come out as O(N).
void BM_RecordTexts(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CDisplayDoc doc;
    doc.SetDeviceSize(510, 382);
    doc.SetWorldWindow(-1.0, -1.0, 1.0, 1.0);
    for (auto _ : state) {
        doc.BeginGroup(1);
        for (int i = 0; i < count; ++i) {
            doc.AddText(kCentres.x[i % kMarkerCircles], kCentres.y[i % kMarkerCircles], 0.05,
                        "Spule", (i * 150) % 3600, 6, 6);
        }
        doc.EndGroup();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_RecordTexts)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_RerecordAmong(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    CDisplayDoc doc;
    for (int id = 1; id < groups; ++id) {
        doc.BeginGroup(id);
        doc.AddLine(0, 0, id, 1, 1);
        doc.EndGroup();
    }
    // Recorded last, so it sits at the tail: a search from the head walks past all others.
    const int rerecorded = -1;
    double phase = 0.0;
    for (auto _ : state) {
        doc.BeginGroup(rerecorded);
        doc.AddLine(0.7, 0.0, 0.7 + phase, 0.3, 1);
        doc.AddLine(0.7, 0.0, 0.7, 0.2 + phase, 1);
        doc.EndGroup();
        phase += 0.001;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RerecordAmong)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, [](const RatioReporter& ratios) {
        ratios.Ratio("document tick / plain allocation", "BM_DocumentTick", "BM_PlainAllocation",
                     1.5);
        for (const char* among : {"100", "1000", "10000"}) {
            ratios.Ratio(std::string("re-record among ") + among + " / among 10",
                         std::string("BM_RerecordAmong/") + among, "BM_RerecordAmong/10", 1.3);
        }
    });
}
