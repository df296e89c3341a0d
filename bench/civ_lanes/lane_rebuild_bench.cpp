// The silent rebuild the alignment reactor runs after a change: an alignment
// of 200 elements with four lanes a side, its boundaries, tags and hatch
// drawn again from the stored lane data; alone and beside unrelated entities
// (BesideUnrelatedKinds), which should add next to nothing (the hatch goes to the back of
// model space, the lanes count the drawing's alignments). The counter
// "saved_entries" is what a save of the drawing files in its draw-order table.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "acad/acdocman.h"
#include "acad/dbdatabase.h"
#include "acad/hostsession.h"
#include "alignment_data.h"
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/civil_fixtures.h"
#include "civil/civil_layer.h"
#include "civil_connection.h"
#include "lane_run.h"
#include "lane_run_data.h"
#include "lane_table.h"
#include "lanes_frame.h"
#include "beside_unrelated.h"
#include "motorway_road.h"
#include "win/atlcom.h"

namespace {

// Tangent, entering spiral, arc, leaving spiral, 50 times, the curves
// turning left and right in turn.
std::vector<vantor::civil::ElementSpec> Elements()
{
    using namespace vantor::civil;
    std::vector<ElementSpec> elements;
    for (int i = 0; i < 50; ++i) {
        const double radius = (i % 2 == 0 ? 1.0 : -1.0) * (300.0 + 20.0 * (i % 5));
        elements.push_back(lineSpec(120.0));
        elements.push_back(spiralSpec(0.0, radius, 50.0));
        elements.push_back(arcSpec(radius, 60.0));
        elements.push_back(spiralSpec(radius, 0.0, 50.0));
    }
    return elements;
}

// Entries of the draw-order table in the drawing as saved.
double SavedDrawOrderEntries()
{
    const auto file = std::filesystem::temp_directory_path() /
                      ("bench_civ_lanes_rebuild_" + std::to_string(::getpid()) + ".dxf");
    vantor::host::saveDrawing(acDocManager->curDocument(), file);
    std::ifstream in(file);
    std::string code, value;
    bool inTable = false;
    int entries = 0;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        const int group = std::atoi(code.c_str());
        if (group == 0)
            inTable = value == "SORTENTSTABLE";
        else if (inTable && group == 331)
            ++entries;
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return entries;
}

void LaneRebuild(benchmark::State& state)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
    SetLanesReactorsEnabled(1);
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (state.range(0) > 0)
        vantor_bench::AddUnrelatedEntities(db, static_cast<int>(state.range(0)), vantor_bench::kRoadEasting - 500.0,
                                           vantor_bench::kRoadNorthing - 500.0, vantor_bench::kRoadEasting + 2500.0,
                                           vantor_bench::kRoadNorthing + 500.0,
                                           static_cast<vantor_bench::UnrelatedKinds>(state.range(1)));
    vantor::civil::NewAlignment spec;
    spec.name = L"Achse";
    AcDbObjectId id;
    vantor::civil::addAlignmentFromElements(db, spec, {vantor_bench::kRoadEasting, vantor_bench::kRoadNorthing}, 0.3,
                                            Elements(), id);
    const CString handle = HandleTextOf(id);
    {
        CivilConnection connection(true, true);
        CPtrArray sites;
        LoadSitesWithLaneData(&sites);
        kelua_c3d_relsites(&sites);
    }
    CStringArray lanes[4];
    for (int n : {-4, -3, -2, -1, 1, 2, 3, 4}) {
        CString text;
        text.Format(L"%d", n);
        lanes[0].Add(text);
        lanes[1].Add(L"Lane " + text);
        lanes[2].Add(L"3.25");
        lanes[3].Add(n == -1 || n == 1 ? L"1" : L"0");
    }
    WriteLanes(handle, lanes);
    CComPtr<IAeccAlignment> alignment;
    {
        CivilConnection connection(true, false);
        CComPtr<IDispatch> object;
        object.p = connection.ObjectOf(id);
        alignment.p = AsAlignment(object);
    }
    RunLanesAsked(alignment, [](LaneRunData& run) {
        run.hatchPresent = true;
        run.drawWidenings = true;
        StoreAcceptedLaneOptions(run, false);
        return true;
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(RunLanes(alignment, nullptr, kSilentLaneRun));
    state.counters["saved_entries"] = SavedDrawOrderEntries();
    alignment.Release();
    vantor::civil::stopCivilLayer();
    vantor::host::resetSession();
}

// The site tree with every alignment's profiles and lane data, as the
// design check's report and the lane run read it (and the alignment reactor
// again when a design speed is stored), of a drawing of five alignments with
// two profiles each as opened beside unrelated entities: every alignment and
// profile asks its collection for its count and items, which should cost
// what the road holds, not what lies beside it. Counter "of_opening": a
// reading's share of opening the drawing.
void SitesWithLaneData(benchmark::State& state)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    for (int a = 0; a < 5; ++a) {
        vantor::civil::NewAlignment spec;
        spec.name = L"Achse " + std::to_wstring(a + 1);
        AcDbObjectId id;
        vantor::civil::addAlignmentFromElements(db, spec, {vantor_bench::kRoadEasting, vantor_bench::kRoadNorthing + 100.0 * a},
                                                0.3, Elements(), id);
        for (const wchar_t* profile : {L"Gelaende", L"Gradiente"})
            vantor::civil::addProfile(id, profile, {{0.0, 100.0}, {500.0, 104.0}, {1000.0, 101.0}});
    }
    if (state.range(0) > 0)
        vantor_bench::AddUnrelatedEntities(db, static_cast<int>(state.range(0)), vantor_bench::kRoadEasting + 50000.0,
                                           vantor_bench::kRoadNorthing + 50000.0, vantor_bench::kRoadEasting + 53000.0,
                                           vantor_bench::kRoadNorthing + 52000.0,
                                           static_cast<vantor_bench::UnrelatedKinds>(state.range(1)));
    const auto file = std::filesystem::temp_directory_path() /
                      ("bench_civ_lanes_sites_" + std::to_string(::getpid()) + ".dxf");
    vantor::host::saveDrawing(acDocManager->curDocument(), file);
    vantor::host::closeAllDocuments();
    const auto openStart = std::chrono::steady_clock::now();
    std::wstring error;
    if (!vantor::host::openDrawing(file, &error)) {
        state.SkipWithError("the drawing did not open again");
        return;
    }
    const std::chrono::duration<double> opening = std::chrono::steady_clock::now() - openStart;
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    int alignments = 0;
    std::chrono::duration<double> readings{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CivilConnection connection(true, true);
        CPtrArray sites;
        LoadSitesWithLaneData(&sites);
        alignments = 0;
        for (INT_PTR i = 0; i < sites.GetSize(); ++i)
            alignments += static_cast<int>(static_cast<tsite*>(sites.GetAt(i))->alignments.GetSize());
        kelua_c3d_relsites(&sites);
        readings += std::chrono::steady_clock::now() - start;
    }
    state.counters["alignments"] = alignments;
    state.counters["of_opening"] = readings.count() / static_cast<double>(state.iterations()) / opening.count();
    vantor::civil::stopCivilLayer();
    vantor::host::resetSession();
}

}  // namespace

BENCHMARK(LaneRebuild)->Apply(vantor_bench::BesideUnrelatedKinds)->Unit(benchmark::kMillisecond);
BENCHMARK(SitesWithLaneData)->Apply(vantor_bench::BesideUnrelatedKinds)->Unit(benchmark::kMillisecond);
