// A TIN surface built from 1,000,000 points without breaklines beside CGAL's
// plain Delaunay triangulation of the same points with range insertion, in
// the same run.

#include <random>
#include <vector>

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include "civil/tin_surface.h"

#include <benchmark/benchmark.h>

namespace {

using vantor::civil::Point3;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

std::vector<Point3> RandomPoints(std::size_t count)
{
    // The fixed seed makes calls with the same count return the same points, so both benchmarks
    // work on identical input.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
    std::vector<Point3> points(count);
    for (Point3& p : points) {
        p.x = 4500000.0 + coordinate(random);
        p.y = 5600000.0 + coordinate(random);
        // The heights lie on a tilted plane. The last term takes off the large share that x brings
        // in: x = 4500500 gives 100 + 45005 - 45000 = 105, and z runs from 100 to about 110.
        p.z = 100.0 + 0.01 * p.x - 45000.0;
    }
    return points;
}

void BM_CgalDelaunayRangeInsertion(benchmark::State& state)
{
    const std::vector<Point3> input = RandomPoints(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Copying into CGAL points happens inside the loop and so counts towards the time, as does
        // freeing the points and the triangulation at the end of each pass.
        std::vector<Kernel::Point_2> points;
        points.reserve(input.size());
        for (const Point3& p : input)
            points.emplace_back(p.x, p.y);
        CGAL::Delaunay_triangulation_2<Kernel> triangulation;
        triangulation.insert(points.begin(), points.end());
        benchmark::DoNotOptimize(triangulation.number_of_faces());
    }
}

void BM_SurfaceFromPoints(benchmark::State& state)
{
    const std::vector<Point3> input = RandomPoints(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const vantor::civil::TinSurface surface = vantor::civil::surfaceFromPoints(input);
        // Using the triangle count keeps the optimiser from treating the surface as unused.
        benchmark::DoNotOptimize(surface.mesh().triangles.size());
    }
}

BENCHMARK(BM_CgalDelaunayRangeInsertion)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SurfaceFromPoints)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
