// Widening outlines on a 10 km base: preview (as the jig rebuilds on every
// cursor move) and exact, for an opening, a straight part running to the end
// and a closing; 10,000 and 20,000 vertices show how the cost grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "acad/arx.h"
#include "acad/dbdatabase.h"
#include "acad/dbpolyline.h"
#include "acad/hostsession.h"
#include "model_space.h"
#include "widening_outline.h"

namespace {

constexpr double kLength = 10000.0;

// A base meandering 50 m either side of its line, every other segment a flat arc.
AcDbObjectId Base(int vertices)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    auto* base = new AcDbPolyline(static_cast<unsigned>(vertices));
    for (int i = 0; i < vertices; ++i) {
        const double s = kLength * i / (vertices - 1);
        const double y = 50.0 * std::sin(2.0 * std::numbers::pi * s / 2000.0);
        const double bulge = i % 2 == 0 ? 0.0 : ((i / 2) % 2 == 0 ? 2e-4 : -2e-4);
        base->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(s, y), bulge);
    }
    AcDbObjectId id;
    AppendToModelSpace(acdbHostApplicationServices()->workingDatabase(), base, id);
    base->close();
    return id;
}

twidening Part(int which)
{
    twidening w;
    w.station0 = 5000.0;
    w.type1 = which == 0 ? 0 : -1;
    w.type3 = which == 1 ? 0 : -1;
    w.type2 = which == 2 ? 0 : -1;
    w.midLength = kToTheEnd;
    return w;
}

// Arguments: vertices, part (0 opening, 1 straight to the end, 2 closing), exact.
void BM_WideningOutline(benchmark::State& state)
{
    const AcDbObjectId base = Base(static_cast<int>(state.range(0)));
    const twidening record = Part(static_cast<int>(state.range(1)));
    AcGePoint3dArray outline;
    for (auto _ : state) {
        twidening w = record;
        benchmark::DoNotOptimize(BuildWideningOutline(base, w, outline, static_cast<int>(state.range(2))));
    }
    state.counters["points"] = outline.length();
}
BENCHMARK(BM_WideningOutline)
    ->ArgNames({"vertices", "part", "exact"})
    ->ArgsProduct({{10000, 20000}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
