// The GLS report's work (Report_GLS without its dialog): the alignment's
// element rows, the sample lines, the profile's rows and notes, each row's
// element, the text, workbook and page written. Roads of 2 km and 20 km on
// a motorway's axis of short elements (960 and 9,600), a sample line every
// 10 m, a PVI every 250 m with parabolic curves of 100 m. The time should
// grow tenfold with the road, not with rows times elements.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "acad/dbdatabase.h"
#include "acad/hostsession.h"
#include "civ_lib.h"
#include "civil/civil_fixtures.h"
#include "civil/civil_layer.h"
#include "gls_collection.h"
#include "motorway_road.h"
#include "office/office_servers.h"
#include "report_time.h"
#include "report_writers.h"
#include "win/paths.h"
#include "win/ui.h"

namespace {

void BM_GlsReport(benchmark::State& state)
{
    const int kilometres = static_cast<int>(state.range(0));
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
    IAeccDocument* document = nullptr;
    IAeccDatabase* database = nullptr;
    kelua_c3d_getAeccObject(&document, &database);
    vantor_bench::MotorwaySpec spec;
    spec.length = 1000.0 * kilometres;
    spec.elements = 480 * kilometres;
    spec.sampleLineSpacing = 10.0;
    const vantor_bench::Motorway road = vantor_bench::AddMotorway(acdbHostApplicationServices()->workingDatabase(), spec);
    std::vector<vantor::civil::Pvi> pvis;
    for (int i = 0; i * 250.0 <= spec.length; ++i)
        pvis.push_back({i * 250.0, 250.0 + 2.0 * (i % 2), vantor::civil::VerticalCurveKind::Parabolic, 100.0});
    pvis.front().curve = pvis.back().curve = vantor::civil::VerticalCurveKind::None;
    if (vantor::civil::addProfile(road.alignment, L"Gradiente", pvis).isNull())
        state.SkipWithError("no profile");

    const auto folder = std::filesystem::temp_directory_path() / ("bench_gls_report_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    vantor::win::SetDriveRoot(L'R', folder.string());
    vantor::host::setSupportPath({VANTOR_REPORT_SOURCE});
    FixReportTime(ReportTime{14, 12, 2026, 9, 5, 7});
    vantor::office::registerSpreadsheetApplication();
    auto& driver = vantor::win::ui::DialogDriver::Instance();
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        driver.Reset();
        // No corridor stations asked for.
        driver.QueueDialog(122, [](vantor::win::ui::DialogUser& user) { user.Click(IDCANCEL); });
        state.ResumeTiming();
        GlsData data;
        CollectGlsData(document, database, L"", L"Achse", L"Querprofile", L"Gradiente", data);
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
    vantor::office::revokeSpreadsheetApplication();
    while (kelua_c3d_releaseAeccObject() == 1) {
    }
    vantor::civil::stopCivilLayer();
    vantor::host::resetSession();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_GlsReport)->Arg(2)->Arg(20)->ArgName("km")->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
