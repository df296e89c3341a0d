// The cross-section report's work (_Report_Que without its dialog): the
// sample lines of a group with their vertices, the surface sampled along
// each, the text, workbook and page written. Roads of 2 km and 20 km on a
// motorway's axis of short elements (960 and 9,600), a sample line every
// 10 m (201 and 2,001), at national-grid coordinates; each with no other
// entities and beside 100,000 unrelated lines, texts, block references and
// hatches. The time should grow tenfold with the road, and the unrelated
// entities should add next to nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "acad/dbdatabase.h"
#include "acad/hostsession.h"
#include "civ_lib.h"
#include "civil/civil_layer.h"
#include "motorway_road.h"
#include "office/office_servers.h"
#include "report_time.h"
#include "report_writers.h"
#include "section_collection.h"
#include "win/paths.h"

namespace {

struct Road {
    Road(int kilometres, int unrelated)
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        vantor::civil::startCivilLayer();
        kelua_c3d_getAeccObject(&document, &database);
        vantor_bench::MotorwaySpec spec;
        spec.length = 1000.0 * kilometres;
        spec.elements = 480 * kilometres;
        spec.sampleLineSpacing = 10.0;
        spec.surface = true;
        spec.unrelated = unrelated;
        lines = vantor_bench::AddMotorway(acdbHostApplicationServices()->workingDatabase(), spec).sampleLines;
        folder = std::filesystem::temp_directory_path() / ("bench_section_report_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        vantor::win::SetDriveRoot(L'R', folder.string());
        vantor::host::setSupportPath({VANTOR_REPORT_SOURCE});
        FixReportTime(ReportTime{14, 12, 2026, 9, 5, 7});
        vantor::office::registerSpreadsheetApplication();
    }
    ~Road()
    {
        vantor::office::revokeSpreadsheetApplication();
        while (kelua_c3d_releaseAeccObject() == 1) {
        }
        vantor::civil::stopCivilLayer();
        vantor::host::resetSession();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    IAeccDocument* document = nullptr;
    IAeccDatabase* database = nullptr;
    int lines = 0;
    std::filesystem::path folder;
};

void BM_SectionReport(benchmark::State& state)
{
    Road road(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const CString base = L"R:\\que";
    for (auto _ : state) {
        SectionList sections;
        CollectSections(road.document, road.database, L"", L"Achse", L"Querprofile", sections);
        CollectAllSectionPoints(road.document, sections, L"Gelaende");
        const bool written = WriteQueText(base + L".txt", sections) && WriteQueExcel(base + L".xlsx", sections) &&
                             WriteQueHtml(base + L".html", sections);
        state.PauseTiming();
        if (!written || sections.GetSize() != road.lines || sections[0]->leftPoints.length() == 0)
            state.SkipWithError("sections missing");
        FreeSectionList(sections);
        state.ResumeTiming();
    }
    state.counters["sample_lines"] = road.lines;
}
BENCHMARK(BM_SectionReport)
    ->ArgsProduct({{2, 20}, {0, 100000}})
    ->ArgNames({"km", "unrelated"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
