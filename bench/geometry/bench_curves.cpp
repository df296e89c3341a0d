/*
 * Times closest-point, point-at-distance, distance-at-point and intersection queries on polylines
 * of 10,000 vertices. The vertex data comes from one generator and is turned into curves by one
 * helper, so the benchmarks share the same shape. The query benchmarks prepare 1024 inputs before
 * the timed loop and cycle through them; the random ones use fixed seeds, so runs are comparable.
 * Intersection is timed both with and without the building of the curves.
 */
#include "acad/gecurve.h"
#include "acad/geintersect.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace vantor::geom;

namespace {

constexpr int kVertices = 10000;

// Parallel arrays: the bulge at an index shapes the segment that starts at the point of the same
// index.
struct PolylineData {
    std::vector<AcGePoint2d> points;
    std::vector<double> bulges;
};

// A wavy road-like polyline of straight and arc segments of both senses.
PolylineData wavy(double phase, double amplitude)
{
    PolylineData d;
    for (int i = 0; i < kVertices; ++i) {
        d.points.emplace_back(i * 1.0, amplitude * std::sin(0.37 * i + phase));
        // A bulge is the tangent of a quarter of the arc's angle, its sign the sense of turning: 0
        // is straight, 0.25 turns about 56 degrees to the left, -0.15 about 34 degrees to the
        // right.
        d.bulges.push_back(i % 3 == 0 ? 0.0 : (i % 3 == 1 ? 0.25 : -0.15));
    }
    return d;
}

Curve curveOf(const PolylineData& d) { return Curve::polyline(d.points, d.bulges, false); }

void BM_ClosestPoint(benchmark::State& state)
{
    const Curve c = curveOf(wavy(0.0, 3.0));
    // Asked for here so that building the tree is not charged to the first timed query.
    c.tree();
    std::mt19937 rng(7);
    // The wave reaches only about 3 from the axis, so the queries fall both near the curve and
    // well away from it.
    std::uniform_real_distribution<double> x(0.0, kVertices), y(-10.0, 10.0);
    std::vector<AcGePoint3d> queries(1024);
    for (AcGePoint3d& q : queries)
        q.set(x(rng), y(rng), 0.0);
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index at 1024 and works only because that is a power of two; change
        // it together with the query count.
        benchmark::DoNotOptimize(c.closestPointTo(queries[i++ & 1023]));
    }
}
BENCHMARK(BM_ClosestPoint);

void BM_PointAtDist(benchmark::State& state)
{
    const Curve c = curveOf(wavy(0.0, 3.0));
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> dist(0.0, c.length());
    std::vector<double> queries(1024);
    for (double& q : queries)
        q = dist(rng);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.pointAtDist(queries[i++ & 1023]));
    }
}
BENCHMARK(BM_PointAtDist);

void BM_DistAtPoint(benchmark::State& state)
{
    const Curve c = curveOf(wavy(0.0, 3.0));
    std::vector<AcGePoint3d> onCurve;
    // The last distance is 1023/1024 of the length, so every point asked for lies within the
    // curve.
    for (int i = 0; i < 1024; ++i)
        onCurve.push_back(*c.pointAtDist(c.length() * i / 1024.0));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.distAtPoint(onCurve[i++ & 1023]));
    }
}
BENCHMARK(BM_DistAtPoint);

// From vertex data to the points where two 10,000-vertex polylines cross (thousands of crossings).
void BM_IntersectTwoPolylines(benchmark::State& state)
{
    const PolylineData a = wavy(0.0, 3.0);
    const PolylineData b = wavy(1.3, 2.5);
    size_t found = 0;
    for (auto _ : state) {
        // Built inside the loop on purpose: construction is part of what is timed.
        const Curve ca = curveOf(a);
        const Curve cb = curveOf(b);
        const std::vector<Intersection> xs = intersect(ca, cb);
        found = xs.size();
        benchmark::DoNotOptimize(xs.data());
    }
    state.counters["crossings"] = static_cast<double>(found);
}
BENCHMARK(BM_IntersectTwoPolylines)->Unit(benchmark::kMillisecond);

// The same with both curves built beforehand, as an entity keeps its geometry between queries.
void BM_IntersectPrebuilt(benchmark::State& state)
{
    const Curve a = curveOf(wavy(0.0, 3.0));
    const Curve b = curveOf(wavy(1.3, 2.5));
    a.tree();
    b.tree();
    for (auto _ : state) {
        const std::vector<Intersection> xs = intersect(a, b);
        benchmark::DoNotOptimize(xs.data());
    }
}
BENCHMARK(BM_IntersectPrebuilt)->Unit(benchmark::kMillisecond);

}  // namespace
