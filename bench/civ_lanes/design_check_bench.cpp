// The design check's sections that walk an alignment's stations: the minimum
// grade in superelevation transitions (superelevation stations against the
// profile's grades) and the cross falls (corridor samples against the
// elements), at two sizes ten times apart.
#include <benchmark/benchmark.h>

#include <vector>

#include "cross_fall_check.h"
#include "vertical_checks.h"

namespace {

// n superelevation stations every 20 m, a side turning through a level
// crown every third station, and a profile of a PVI every 100 m whose grades
// alternate between 0.3 % and 2 %.
void BM_MinimumGradeInTransitions(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<SuperelevationPoint> superelevations;
    for (int i = 0; i < n; ++i)
        superelevations.push_back({20.0 * i, -2.5, i % 3 == 1 ? 0.0 : (i / 3) % 2 == 0 ? -2.5 : 2.5});
    CheckInput input;
    input.standard = L"DEU";
    input.flags = 0x02;
    input.Smin = 1.0;
    double z = 100.0;
    for (int i = 0; i <= n / 5; ++i) {
        tvert p;
        p.x = 100.0 * i;
        p.y = z;
        input.points.push_back(p);
        z += i % 2 == 0 ? 0.3 : 2.0;
    }
    for (auto _ : state) {
        CheckReport report;
        WriteVerticalChecks(input, [&] { return superelevations; }, report);
        benchmark::DoNotOptimize(report.text.GetLength());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MinimumGradeInTransitions)->Arg(1'000)->Arg(10'000);

// n corridor samples every 10 m along straights, spirals and arcs of 100 m
// each, the arcs of a category whose table covers them in turn with arcs it
// does not (no table under B I at 80 km/h).
void BM_CrossFallBlock(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CheckInput input;
    input.standard = L"DEU";
    input.flags = 0x04;
    input.category = static_cast<int>(state.range(1));
    input.designSpeed = 80.0;
    for (int i = 0; i < n / 10 + 1; ++i) {
        taxel e;
        e.type = i % 4 == 0 ? 0 : i % 4 == 2 ? 1 : 2;
        e.radius = e.type == 0 ? 0.0 : (i % 8 < 4 ? -400.0 : 400.0);
        e.length = 100.0;
        input.elements.push_back(e);
    }
    tcorridor corridor;
    corridor.name = L"K";
    corridor.baselines.emplace_back();
    for (int i = 0; i < n; ++i)
        corridor.baselines[0].samples.push_back({10.0 * i + 5.0, 2.5, -2.5});
    const std::vector<tcorridor> corridors = {corridor};
    for (auto _ : state) {
        CheckReport report;
        WriteCrossFallBlocks(input, corridors, report);
        benchmark::DoNotOptimize(report.text.GetLength());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CrossFallBlock)->ArgsProduct({{1'000, 10'000}, {1, 5}});

}  // namespace
