// The GLS report's work (Report_GLS without its dialog): the alignment's
// element rows, the sample lines, the profile's rows and notes, each row's
// element, the text, workbook and page written. Roads of 2 km and 20 km on
// a motorway's axis of short elements (960 and 9,600), a sample line every
// 10 m, a PVI every 250 m with parabolic curves of 100 m. The time should
// grow tenfold with the road, not with rows times elements.
#include <benchmark/benchmark.h>

#include <vector>

#include "civil/civil_fixtures.h"
#include "gls_collection.h"
#include "report_bench_road.h"
#include "report_writers.h"
#include "win/ui.h"

namespace {

void BM_GlsReport(benchmark::State& state)
{
    vantor_bench::MotorwaySpec spec = vantor_bench::MotorwayOfKilometres(state.range(0));
    spec.surface = false;
    ReportBenchRoad road(spec);
    std::vector<vantor::civil::Pvi> pvis;
    for (int i = 0; i * 250.0 <= spec.length; ++i)
        pvis.push_back({i * 250.0, 250.0 + 2.0 * (i % 2), vantor::civil::VerticalCurveKind::Parabolic, 100.0});
    pvis.front().curve = pvis.back().curve = vantor::civil::VerticalCurveKind::None;
    if (vantor::civil::addProfile(road.road().alignment, L"Gradiente", pvis).isNull())
        state.SkipWithError("no profile");
    auto& driver = vantor::win::ui::DialogDriver::Instance();
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        driver.Reset();
        // No corridor stations asked for.
        driver.QueueDialog(122, [](vantor::win::ui::DialogUser& user) { user.Click(IDCANCEL); });
        state.ResumeTiming();
        GlsData data;
        CollectGlsData(road.document, road.database, L"", L"Achse", L"Querprofile", L"Gradiente", data);
        const bool written = WriteGlsText(L"R:\\gls.txt", data) && WriteGlsExcel(L"R:\\gls.xlsx", data) &&
                             WriteGlsHtml(L"R:\\gls.html", data);
        state.PauseTiming();
        rows = static_cast<size_t>(data.rows.GetSize());
        if (!written || !driver.AllAnswered() || data.horBoundaryRows.GetSize() < spec.elements - 1)
            state.SkipWithError("report incomplete");
        FreeGlsData(data);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["elements"] = spec.elements;
}
BENCHMARK(BM_GlsReport)->Arg(2)->Arg(20)->ArgName("km")->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
