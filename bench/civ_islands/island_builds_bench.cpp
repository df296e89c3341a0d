// The constructions of the four island types on junctions whose picked
// curves are 10 km long with n vertices each (orientation and preparation
// included, drawing not): straight axes and edges, the side-road lane edge
// of type 3 a chain of flat arcs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "acad/dbpolyline.h"
#include "island_builds.h"

namespace {

using Curve = std::unique_ptr<AcDbPolyline>;

// From a to b through n vertices, every other segment a flat arc when arcs.
Curve Dense(AcGePoint2d a, AcGePoint2d b, int n, bool arcs = false)
{
    // The vertices lie evenly on the straight line from a to b; n must be at least 2, since t
    // divides by n - 1.
    auto p = std::make_unique<AcDbPolyline>(static_cast<unsigned>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        // Bulges sit on odd vertices with alternating sign: i = 1 gets 1e-6, i = 3 gets -1e-6, i =
        // 5 gets 1e-6 again. On a segment about 1 long the arc rises only some 5e-7 from its
        // chord, so the chain stays practically straight.
        const double bulge = arcs && i % 2 == 1 ? ((i / 2) % 2 == 0 ? 1e-6 : -1e-6) : 0.0;
        p->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)), bulge);
    }
    return p;
}

// Puts axis A through the origin at the given angle to axis B, which runs along x, with C at y = 6
// and D at y = 5 in the opposite direction. The pick point lies on A, 40 before the crossing: (0,
// -40) at 90 degrees, about (-20, -34.6) at 60. Page 2 is filled through the same reference.
void DropJunction(CPropertyPage1& page, double degrees, int n)
{
    const double a = degrees * std::numbers::pi / 180.0;
    const double cx = std::cos(a), cy = std::sin(a);
    page.curveA = Dense({-5000 * cx, -5000 * cy}, {5000 * cx, 5000 * cy}, n);
    page.curveB = Dense({-5000, 0}, {5000, 0}, n);
    page.curveC = Dense({-5000, 6}, {5000, 6}, n);
    page.curveD = Dense({5000, 5}, {-5000, 5}, n);
    page.pickPointA = AcGePoint3d(-40 * cx, -40 * cy, 0);
}

// A new page each round, built untimed, keeps anything done to the curves from carrying over.
// Orientation comes before the computation and is timed with it.
void BM_Island1(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const double degrees = static_cast<double>(state.range(1));
    int result = -2;
    for (auto _ : state) {
        state.PauseTiming();
        CPropertyPage1 page;
        DropJunction(page, degrees, n);
        IslandBuildOutput out;
        state.ResumeTiming();
        OrientIsland1Axes(page);
        result = ComputeIsland1(page, out);
        benchmark::DoNotOptimize(out.outline.length());
    }
    state.counters["result"] = result;
}

void BM_Island2(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const double degrees = static_cast<double>(state.range(1));
    int result = -2, passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CPropertyPage2 page;
        DropJunction(page, degrees, n);
        page.rc = page.rd = L"15";
        IslandBuildOutput out;
        state.ResumeTiming();
        OrientIsland2Axes(page);
        result = ComputeIsland2(page, out, &passes);
        benchmark::DoNotOptimize(out.outline.length());
    }
    state.counters["result"] = result;
    // The pass count is what the last round wrote through the pointer, not a sum over the rounds.
    state.counters["search passes"] = passes;
}

void BM_Island3(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    int result = -2;
    for (auto _ : state) {
        state.PauseTiming();
        CPropertyPage3 page;
        page.typeOfReference = 1;
        page.withRightEdgeRO = 1;
        page.curveAL = Dense({0, -5000}, {0, 5000}, n);
        page.curveB = Dense({5000, 0}, {-5000, 0}, n);
        page.curveBR = Dense({-5000, -5}, {5000, -5}, n);
        // The only curve here with arcs; it runs downwards, 10 to the left of AL.
        page.curveAR = Dense({-10, 5000}, {-10, -5000}, n, true);
        // On AL, 40 below its crossing with B at the origin and so beyond BR at y = -5.
        page.referencePoint = AcGePoint3d(0, -40, 0);
        IslandBuildOutput out;
        state.ResumeTiming();
        result = ComputeIsland3(page, out);
        benchmark::DoNotOptimize(out.outline.length());
    }
    state.counters["result"] = result;
}

void BM_Island4(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    int result = -2;
    for (auto _ : state) {
        state.PauseTiming();
        CPropertyPage4 page;
        page.curveA = Dense({0, -5000}, {0, 5000}, n);
        page.curveB = Dense({-5000, 0}, {5000, 0}, n);
        // Each pick lies on its own axis, 20 from the crossing at the origin.
        page.pickPointA = AcGePoint3d(0, -20, 0);
        page.pickPointB = AcGePoint3d(20, 0, 0);
        IslandBuildOutput out;
        state.ResumeTiming();
        result = ComputeIsland4(page, 1, out);
        benchmark::DoNotOptimize(out.outline.length());
    }
    state.counters["result"] = result;
}

// Six runs: both vertex counts with each of the three angles, read as range(0) and range(1).
BENCHMARK(BM_Island1)->ArgsProduct({{10000, 20000}, {60, 90, 120}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Island2)->ArgsProduct({{10000, 20000}, {60, 90, 120}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Island3)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Island4)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
