// The silent rebuild the alignment reactor runs after a change: an alignment
// of 200 elements with four lanes a side, its boundaries, tags and hatch
// drawn again from the stored lane data.

#include <benchmark/benchmark.h>

#include <vector>

#include "acad/dbdatabase.h"
#include "acad/hostsession.h"
#include "alignment_data.h"
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/civil_layer.h"
#include "civil_connection.h"
#include "lane_run.h"
#include "lane_run_data.h"
#include "lane_table.h"
#include "lanes_frame.h"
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

void LaneRebuild(benchmark::State& state)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
    SetLanesReactorsEnabled(1);
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    vantor::civil::NewAlignment spec;
    spec.name = L"Achse";
    AcDbObjectId id;
    vantor::civil::addAlignmentFromElements(db, spec, {0.0, 0.0}, 0.3, Elements(), id);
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
    alignment.Release();
    vantor::civil::stopCivilLayer();
    vantor::host::resetSession();
}

}  // namespace

BENCHMARK(LaneRebuild)->Unit(benchmark::kMillisecond);
