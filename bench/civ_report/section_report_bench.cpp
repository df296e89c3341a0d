// The cross-section report's work (_Report_Que without its dialog): the
// sample lines of a group with their vertices, the surface sampled along
// each, the text, workbook and page written. Roads of 2 km and 20 km on a
// motorway's axis of short elements (960 and 9,600), a sample line every
// 10 m (201 and 2,001), at national-grid coordinates; each with no other
// entities and beside 100,000 unrelated lines, texts, block references and
// hatches, the 2 km road also beside 1,000,000. The time should grow tenfold
// with the road, and the unrelated entities should add next to nothing.
#include <benchmark/benchmark.h>

#include "report_bench_road.h"
#include "report_writers.h"
#include "section_collection.h"

namespace {

void BM_SectionReport(benchmark::State& state)
{
    vantor_bench::MotorwaySpec spec = vantor_bench::MotorwayOfKilometres(state.range(0));
    spec.unrelated = static_cast<int>(state.range(1));
    ReportBenchRoad road(spec);
    const CString base = L"R:\\que";
    for (auto _ : state) {
        SectionList sections;
        CollectSections(road.document, road.database, L"", L"Achse", L"Querprofile", sections);
        CollectAllSectionPoints(road.document, sections, L"Gelaende");
        const bool written = WriteQueText(base + L".txt", sections) && WriteQueExcel(base + L".xlsx", sections) &&
                             WriteQueHtml(base + L".html", sections);
        state.PauseTiming();
        if (!written || sections.GetSize() != road.road().sampleLines || sections[0]->leftPoints.length() == 0)
            state.SkipWithError("sections missing");
        FreeSectionList(sections);
        state.ResumeTiming();
    }
    state.counters["sample_lines"] = road.road().sampleLines;
}
BENCHMARK(BM_SectionReport)
    ->ArgsProduct({{2, 20}, {0, 100000}})
    ->Args({2, 1000000})
    ->ArgNames({"km", "unrelated"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
