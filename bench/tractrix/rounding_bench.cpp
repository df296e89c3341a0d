// Solving a rounding between two long edges once the picks have taken them:
// corner, orientation, the cut around the corner and the arcs. The edges are
// 10 km road axes of lines and flat arcs crossing near their middle. Taking
// the edges (conversion and the host's first look at each long polyline) is
// left out of the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "acad/dbpolyline.h"
#include "first_angle_search.h"
#include "rounding.h"

// The two-arc search's passes, counted on the real geometry.
struct RoundingInternals {
    static int FindSolution1(keluaZaokrozitev2& r, int mode) { return r.FindSolution1(mode); }
};

namespace {

constexpr double kLength = 10000.0;

// A 10 km axis meandering 50 m either side of its line, every other segment a
// flat arc. Along x through (5000, 0); turned a quarter about that point when
// across is set.
std::unique_ptr<AcDbPolyline> Axis(int vertices, bool across)
{
    auto axis = std::make_unique<AcDbPolyline>(static_cast<unsigned>(vertices));
    for (int i = 0; i < vertices; ++i) {
        const double s = kLength * i / (vertices - 1);
        const double x = s - kLength / 2;
        const double y = 50.0 * std::sin(2.0 * std::numbers::pi * s / 2000.0);
        const double bulge = i % 2 == 0 ? 0.0 : ((i / 2) % 2 == 0 ? 2e-4 : -2e-4);
        const AcGePoint2d p = across ? AcGePoint2d(5000.0 - y, x) : AcGePoint2d(5000.0 + x, y);
        axis->addVertexAt(static_cast<unsigned>(i), p, bulge);
    }
    return axis;
}

std::unique_ptr<keluaZaokrozitev> Rounding(int arcs)
{
    switch (arcs) {
    case 1: return std::make_unique<keluaZaokrozitev1>(1);
    case 2: return std::make_unique<keluaZaokrozitev2>(1);
    default: return std::make_unique<keluaZaokrozitev3>(1);
    }
}

// Picked 100 m before the crossing on the input axis and 100 m after it on
// the output axis.
const AcGePoint3d kPickV(4900.0, 0.0, 0.0);
const AcGePoint3d kPickI(5000.0, 100.0, 0.0);

void BM_Solve(benchmark::State& state)
{
    const int arcs = static_cast<int>(state.range(0));
    const int vertices = static_cast<int>(state.range(1));
    const auto input = Axis(vertices, false);
    const auto output = Axis(vertices, true);
    for (auto _ : state) {
        state.PauseTiming();
        auto r = Rounding(arcs);
        r->SetPolylineV(input.get(), kPickV);
        r->SetPolylineI(output.get(), kPickI);
        state.ResumeTiming();
        if (r->FindSolution(1) != 0)
            state.SkipWithError("no rounding between the axes");
        benchmark::DoNotOptimize(r->m_points);
        state.PauseTiming();
        r.reset();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(arcs) + " arc(s), " + std::to_string(vertices) + " vertices a 10 km edge");
}

// The fastest of the repetitions shows the solver's own cost on a machine
// shared with other work.
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

BENCHMARK(BM_Solve)
    ->ArgsProduct({{1, 2, 3}, {10000, 20000}})
    ->ArgNames({"arcs", "vertices"})
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

// The same two-arc rounding with its search driven pass by pass, to report
// how many passes it takes.
void BM_TwoArcPasses(benchmark::State& state)
{
    const auto input = Axis(10000, false);
    const auto output = Axis(10000, true);
    int passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        keluaZaokrozitev2 r(1);
        r.SetPolylineV(input.get(), kPickV);
        r.SetPolylineI(output.get(), kPickI);
        state.ResumeTiming();
        r.GetOrientation(1);
        const FirstAngleSearch search = SearchFirstAngle(r.m_angleRatios[0] / r.m_angleRatios[1],
                                                         [&](double a1, double& a2) {
                                                             r.m_angles[0] = a1;
                                                             r.m_angles[1] = 0.0;
                                                             const int code = RoundingInternals::FindSolution1(r, 1);
                                                             a2 = r.m_angles[1];
                                                             return code;
                                                         });
        if (search.end != FirstAngleEnd::Found)
            state.SkipWithError("the search found no rounding");
        passes = search.passes;
    }
    state.counters["passes"] = passes;
}

BENCHMARK(BM_TwoArcPasses)->Unit(benchmark::kMillisecond);

}  // namespace
