// CIVSAMPLELINES as a script runs it: one range answer making a sample line
// every metre of an alignment, as one command (one undo step). Time should
// grow with the number of lines, not its square; "peak_bytes_per_line" is
// the most heap the command held at once beyond the drawing before it.
#include "heap_peak.h"
#include "motorway_road.h"

#include "civil/alignment_builder.h"
#include "civil/civil_layer.h"
#include "civil/sample_lines_drawing.h"

#include "acad/acdocman.h"
#include "acad/hostsession.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace vantor::civil;

namespace {

// Whether the command made one group of so many lines on the alignment.
bool MadeEveryLine(AcDbObjectId alignment, long lines)
{
    const std::vector<AcDbObjectId> groups = sampleLineGroupsOf(alignment);
    return groups.size() == 1 && sampleLinesOf(groups.front()).size() == static_cast<size_t>(lines);
}

void BM_SampleLinesCommand(benchmark::State& state)
{
    const long lines = static_cast<long>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        vantor::host::resetSession();
        AcApDocument* doc = vantor::host::newDrawing();
        startCivilLayer();
        AcDbObjectId alignment;
        NewAlignment spec;
        spec.name = L"Achse";
        addAlignmentFromElements(doc->database(), spec, {2500000.0, 5600000.0}, 0.3,
                                 {lineSpec(lines / 3.0), arcSpec(5000.0, lines / 3.0), lineSpec(lines / 3.0)},
                                 alignment);
        vantor::host::setInput({L"Achse", L"Quer", L"0 to " + std::to_wstring(lines - 1) + L" every 1", L"10", L"10"});
        const size_t before = vantor_bench::HeapNow();
        vantor_bench::ResetHeapPeak();
        state.ResumeTiming();
        vantor::host::runCommand(L"CIVSAMPLELINES");
        state.PauseTiming();
        if (!MadeEveryLine(alignment, lines))
            state.SkipWithError("sample lines missing");
        state.counters["peak_bytes_per_line"] =
            static_cast<double>(vantor_bench::HeapPeak() - before) / static_cast<double>(lines);
        stopCivilLayer();
        vantor::host::resetSession();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_SampleLinesCommand)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same on a motorway's axis of short elements: 2,001 lines on 2 km of
// 480 elements and 20,001 on 20 km of 4,800, a line every metre. Each line
// finds its element: the time should grow tenfold, not with lines times
// elements.
void BM_SampleLinesOnShortElements(benchmark::State& state)
{
    const int kilometres = static_cast<int>(state.range(0));
    const long lines = 1000L * kilometres + 1;
    for (auto _ : state) {
        state.PauseTiming();
        vantor::host::resetSession();
        AcApDocument* doc = vantor::host::newDrawing();
        startCivilLayer();
        vantor_bench::MotorwaySpec spec;
        spec.length = 1000.0 * kilometres;
        spec.elements = 240 * kilometres;
        const AcDbObjectId alignment = vantor_bench::AddMotorway(doc->database(), spec).alignment;
        vantor::host::setInput({L"Achse", L"Quer", L"0 to " + std::to_wstring(lines - 1) + L" every 1", L"20", L"20"});
        state.ResumeTiming();
        vantor::host::runCommand(L"CIVSAMPLELINES");
        state.PauseTiming();
        if (!MadeEveryLine(alignment, lines))
            state.SkipWithError("sample lines missing");
        stopCivilLayer();
        vantor::host::resetSession();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_SampleLinesOnShortElements)->Arg(2)->Arg(20)->ArgName("km")->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
