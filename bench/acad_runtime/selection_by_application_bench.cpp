// The "X" selection by an application's extended data, as plug-ins find their
// own entities (lanes, hatches, islands, roundings, widenings, prism labels):
// 20 carriers beside 0, 300,000 and 1,000,000 unrelated lines. The index of
// extended data hands over the carriers; what they cost beside the others is
// putting them in the drawing's order, which should add next to nothing.

#include <benchmark/benchmark.h>
#include "beside_unrelated.h"

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/arx.h"
#include "acad/hostsession.h"

namespace {

void SelectionByApplicationBesideUnrelated(benchmark::State& state)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    acdbRegApp(L"BENCH_TAG");
    resbuf* tag = acutBuildList(1001, L"BENCH_TAG", 1000, L"1F", 0);
    const int unrelated = static_cast<int>(state.range(0));
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < unrelated + 20; ++i) {
        auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
        // The carriers among the others, spread over the drawing's order.
        if (i % ((unrelated + 20) / 20) == 0)
            line->setXData(tag);
        AcDbObjectId id;
        space->appendAcDbEntity(id, line);
        line->close();
    }
    space->close();
    acutRelRb(tag);
    resbuf* filter = acutBuildList(-3, 1001, L"BENCH_TAG", 0);
    Adesk::Int32 found = 0;
    for (auto _ : state) {
        ads_name set;
        if (acedSSGet(L"X", nullptr, nullptr, filter, set) == RTNORM) {
            acedSSLength(set, &found);
            acedSSFree(set);
        }
    }
    acutRelRb(filter);
    state.counters["found"] = found;
    vantor::host::resetSession();
}

BENCHMARK(SelectionByApplicationBesideUnrelated)
    ->Apply(vantor_bench::BesideUnrelated)
    ->Unit(benchmark::kMillisecond);

}  // namespace
