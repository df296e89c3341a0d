// What a notifier does before any rebuild: select every island of its class
// in the drawing and keep those whose stored handles name the changed curve.
// 3 of n islands name it.
#include <benchmark/benchmark.h>

#include "acad/dbdatabase.h"
#include "acad/dbline.h"
#include "acad/hostsession.h"
#include "island_pages.h"
#include "island_reactors.h"
#include "model_space.h"

namespace {

AcDbObjectId AddLine(AcDbDatabase* db, double y)
{
    auto* line = new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(5, y, 0));
    AcDbObjectId id;
    AppendToModelSpace(db, line, id);
    line->close();
    return id;
}

void BM_IslandsNamingCurve(benchmark::State& state)
{
    const int islands = static_cast<int>(state.range(0));
    vantor::host::resetSession();
    vantor::host::newDrawing();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    const AcDbObjectId watched = AddLine(db, -10);
    const AcDbObjectId other = AddLine(db, -20);
    for (int i = 0; i < islands; ++i) {
        CPropertyPage1 page;
        page.handleA = other.handle();
        page.handleB = (i % (islands / 3) == 0 && i / (islands / 3) < 3) ? watched.handle() : other.handle();
        page.WriteIslandXdata(AddLine(db, i));
    }
    size_t found = 0;
    for (auto _ : state) {
        const auto matching = IslandsNamingCurve(IslandKeys1(), watched.handle());
        found = matching.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matching"] = static_cast<double>(found);
    vantor::host::resetSession();
}

BENCHMARK(BM_IslandsNamingCurve)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Three islands naming the curve beside n entities that are no islands, as a
// survey drawing holds: what the lookup costs for what it does not use.
void BM_IslandsNamingCurveBesideOthers(benchmark::State& state)
{
    const int others = static_cast<int>(state.range(0));
    vantor::host::resetSession();
    vantor::host::newDrawing();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    const AcDbObjectId watched = AddLine(db, -10);
    for (int i = 0; i < others; ++i)
        AddLine(db, i);
    for (int i = 0; i < 3; ++i) {
        CPropertyPage1 page;
        page.handleA = watched.handle();
        page.handleB = watched.handle();
        page.WriteIslandXdata(AddLine(db, -30 - i));
    }
    size_t found = 0;
    for (auto _ : state) {
        found = IslandsNamingCurve(IslandKeys1(), watched.handle()).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matching"] = static_cast<double>(found);
    vantor::host::resetSession();
}

BENCHMARK(BM_IslandsNamingCurveBesideOthers)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
