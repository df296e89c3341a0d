// Reading the points of a drawing as the point readers do: every point by
// position, and a point group's numbers.
#include "civil/civil_drawing.h"
#include "civil/db_point_group.h"
#include "civil/db_points.h"
#include "civil/object_view.h"
#include "civil/points_drawing.h"

#include "acad/arx.h"

#include <benchmark/benchmark.h>

using namespace vantor::civil;

namespace {

// Built before the timed loop starts, so creating the points and the group is not measured.
struct Drawing {
    explicit Drawing(int points)
    {
        registerCivilClasses();
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        std::vector<NewPoint> list;
        // Eastings rise by 1 and northings repeat every 100 points: i = 250 gives (2500250,
        // 5600050), so no two points coincide.
        for (int i = 0; i < points; ++i)
            list.push_back({2500000.0 + i, 5600000.0 + (i % 100), 300.0, L"", L""});
        addPoints(&db, list);
        addPointGroup(&db, L"Alle", group);
        OpenedObject<AeccDbPointGroup> g(group, AcDb::kForWrite);
        // For 1000 points the text is "1-1000"; it covers them all only if addPoints numbers them
        // from 1.
        g->setIncludeNumbers(L"1-" + std::to_wstring(points));
    }
    ~Drawing() { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    AcDbDatabase db;
    AcDbObjectId group;
};

void BM_EveryPointByPosition(benchmark::State& state)
{
    Drawing drawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        double sum = 0.0;
        const size_t n = pointCount(&drawing.db);
        for (size_t i = 0; i < n; ++i) {
            // The wrapper's scope is one pass of the loop, so it is destroyed before the next
            // point is opened.
            OpenedObject<AeccDbCogoPoint> point(pointAt(&drawing.db, i), AcDb::kForRead);
            sum += point->location().x + point->number();
        }
        // Without a use of the sum the compiler could drop the reads that feed it.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EveryPointByPosition)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PointGroupNumbers(benchmark::State& state)
{
    Drawing drawing(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(pointGroupNumbers(drawing.group));
    // Items are points, so the rates at the three sizes compare directly: a steady rate means time
    // grows linearly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PointGroupNumbers)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
