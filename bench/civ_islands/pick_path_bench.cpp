// The pick path of the island pages on long road axes: each picked axis is
// converted, extended by 200 m at both ends and cut to 300 m either side of
// the crossing; the two pieces, offset by 5 and 7 m, are intersected.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "acad/dbpolyline.h"
#include "curve_conversion.h"
#include "curve_operations.h"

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

// One pick: the axis as the page keeps it, 300 m either side of at.
std::unique_ptr<AcDbPolyline> Picked(AcDbPolyline* entity, const AcGePoint3d& at)
{
    AcDbPolyline* converted = nullptr;
    if (!EntityToPolyline(entity, converted))
        return nullptr;
    std::unique_ptr<AcDbPolyline> owned(converted);
    ExtendPolylineEnds(converted, 2, 200.0);
    AcGePoint3d onAxis;
    double d = 0.0;
    converted->getClosestPointTo(at, onAxis);
    converted->getDistAtPoint(onAxis, d);
    AcDbPolyline* piece = nullptr;
    if (!ClipCurveToWindow(d - 300.0, d + 300.0, converted, piece))
        return nullptr;
    return std::unique_ptr<AcDbPolyline>(piece);
}

void BM_PickPath(benchmark::State& state)
{
    const int vertices = static_cast<int>(state.range(0));
    const auto along = Axis(vertices, false);
    const auto across = Axis(vertices, true);
    const AcGePoint3d crossing(5000.0, 0.0, 0.0);
    for (auto _ : state) {
        const auto a = Picked(along.get(), crossing);
        const auto b = Picked(across.get(), crossing);
        AcGePoint3dArray points;
        const bool met = a && b && IntersectClippedOffsets(a.get(), 0.0, 600.0, 5.0, b.get(), 0.0, 600.0, 7.0, points);
        if (!met)
            state.SkipWithError("the offset axes do not meet");
        benchmark::DoNotOptimize(points);
    }
    state.SetLabel(std::to_string(vertices) + " vertices a 10 km axis, two axes per pick path");
}

BENCHMARK(BM_PickPath)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
