// CIVSAMPLELINES as a script runs it: one range answer making a sample line
// every metre of an alignment, as one command (one undo step). Time should
// grow with the number of lines, not its square; "peak_bytes_per_line" is
// the most heap the command held at once beyond the drawing before it.
#include "heap_peak.h"

#include "civil/alignment_builder.h"
#include "civil/civil_layer.h"
#include "civil/sample_lines_drawing.h"

#include "acad/acdocman.h"
#include "acad/hostsession.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace vantor::civil;

namespace {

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
        const std::vector<AcDbObjectId> groups = sampleLineGroupsOf(alignment);
        if (groups.size() != 1 || sampleLinesOf(groups.front()).size() != static_cast<size_t>(lines))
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

} // namespace
