#include "acad/dbpolyline.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// The same 10,000-vertex bulge polyline as the geometry benchmarks, as a drawing entity:
// repeated questions reuse its geometry.
void BM_PolylineEntityDistAtPoint(benchmark::State& state)
{
    AcDbPolyline pl(10000);
    for (unsigned i = 0; i < 10000; ++i)
        pl.addVertexAt(i, AcGePoint2d(i, 3.0 * std::sin(0.37 * i)), i % 3 == 0 ? 0.0 : (i % 3 == 1 ? 0.25 : -0.15));
    double length = 0;
    AcGePoint3d end;
    pl.getEndPoint(end);
    pl.getDistAtPoint(end, length);
    std::vector<AcGePoint3d> onCurve(1024);
    for (int i = 0; i < 1024; ++i)
        pl.getPointAtDist(length * i / 1024.0, onCurve[static_cast<size_t>(i)]);
    size_t i = 0;
    double d = 0;
    for (auto _ : state) {
        pl.getDistAtPoint(onCurve[i++ & 1023], d);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_PolylineEntityDistAtPoint);

}  // namespace
