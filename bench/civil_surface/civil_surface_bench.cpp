// Triangulation, volume surface and elevation queries on large random
// surfaces, and CGAL's bare triangulation of the same points in the same run.
// Run one benchmark per process (--benchmark_filter) to read its peak memory.
#include "civil/tin_surface.h"
#include "civil/volume_surface.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <sys/resource.h>

namespace {

using namespace vantor::civil;

std::vector<Point3> randomPoints(std::size_t count, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
    std::vector<Point3> points(count);
    for (Point3& p : points) {
        p.x = coordinate(random);
        p.y = coordinate(random);
        p.z = 100.0 + 0.01 * p.x + 5.0 * std::sin(p.y / 50.0);
    }
    return points;
}

void reportPeakMemory(benchmark::State& state, std::size_t points)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_bytes_per_point"] = static_cast<double>(usage.ru_maxrss) * 1024.0 / points;
}

void BM_Triangulate(benchmark::State& state)
{
    const std::vector<Point3> points = randomPoints(state.range(0), 1);
    for (auto _ : state) {
        Mesh mesh = vantor::civil::tin::triangulate(points);
        benchmark::DoNotOptimize(mesh.triangles.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    reportPeakMemory(state, state.range(0));
}

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

template <class Triangulation>
void BM_CgalBare(benchmark::State& state)
{
    const std::vector<Point3> input = randomPoints(state.range(0), 1);
    for (auto _ : state) {
        // The conversion is part of the bare job: CGAL wants its own points.
        std::vector<Kernel::Point_2> points;
        points.reserve(input.size());
        for (const Point3& p : input)
            points.emplace_back(p.x, p.y);
        Triangulation t;
        t.insert(points.begin(), points.end());
        benchmark::DoNotOptimize(t.number_of_faces());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    reportPeakMemory(state, state.range(0));
}

void BM_SurfaceBuild(benchmark::State& state)
{
    const std::vector<Point3> points = randomPoints(state.range(0), 1);
    for (auto _ : state) {
        const TinSurface surface = surfaceFromPoints(points);
        benchmark::DoNotOptimize(surface.elevationAt(500.0, 500.0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    reportPeakMemory(state, state.range(0));
}

void BM_VolumeSurface(benchmark::State& state)
{
    const std::size_t count = state.range(0);
    TinSurface base = surfaceFromPoints(randomPoints(count, 2));
    std::vector<Point3> upper = randomPoints(count, 3);
    for (Point3& p : upper)
        p.z += 1.0 + 0.002 * p.y - 0.002 * p.x;
    TinSurface comparison = surfaceFromPoints(upper);
    base.mesh();
    comparison.mesh();
    std::size_t refined = 0;
    for (auto _ : state) {
        const TinVolumeSurface volume(base, comparison);
        benchmark::DoNotOptimize(volume.volumes().net);
        refined = volume.difference().definitionFaces().size();
    }
    state.counters["refined_triangles"] = static_cast<double>(refined);
    state.SetItemsProcessed(state.iterations() * count * 2);
    reportPeakMemory(state, count * 2);
}

void BM_ElevationQueries(benchmark::State& state)
{
    const std::size_t count = state.range(0);
    const TinSurface surface = surfaceFromPoints(randomPoints(count, 1));
    surface.mesh();
    std::mt19937_64 random(4);
    std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
    std::vector<std::pair<double, double>> queries(count);
    for (auto& q : queries)
        q = {coordinate(random), coordinate(random)};
    for (auto _ : state) {
        double sum = 0.0;
        for (const auto& [x, y] : queries)
            sum += surface.elevationAt(x, y).value_or(0.0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
    reportPeakMemory(state, count);
}

constexpr std::int64_t million = 1'000'000;

BENCHMARK(BM_Triangulate)->Arg(million)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalBare<CGAL::Constrained_Delaunay_triangulation_2<Kernel>>)
    ->Name("BM_CgalBareConstrainedDelaunay")->Arg(million)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalBare<CGAL::Delaunay_triangulation_2<Kernel>>)
    ->Name("BM_CgalBareDelaunay")->Arg(million)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceBuild)->Arg(million)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VolumeSurface)->Arg(million / 4)->Arg(million / 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElevationQueries)->Arg(million)->Unit(benchmark::kMillisecond);

// Given faces of a 300 x 300 grid crossed by n breaklines of 30 segments
// each: the faces they cross are split along them, every crossing a new
// vertex at the breakline's height. 10x the breaklines gives 10x the
// crossings; the cost should follow.
void BM_BreaklinesCutGivenFaces(benchmark::State& state)
{
    constexpr int side = 300;
    tin::Mesh grid;
    for (int row = 0; row <= side; ++row)
        for (int column = 0; column <= side; ++column)
            grid.vertices.push_back({3445000.0 + column * 2.0, 5539000.0 + row * 2.0,
                                     100.0 + 0.01 * column + 0.02 * row});
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            const std::uint32_t a = row * (side + 1) + column, b = a + 1, c = a + side + 2, d = a + side + 1;
            grid.triangles.push_back({a, b, c});
            grid.triangles.push_back({a, c, d});
        }
    const int lines = static_cast<int>(state.range(0));
    std::vector<Polyline> breaklines;
    for (int k = 0; k < lines; ++k) {
        // Across the grid at a slant, apart from every grid line.
        const double y0 = 5539000.0 + 0.37 + (side * 2.0 - 1.0) * (k + 0.5) / lines;
        Polyline line;
        for (int i = 0; i <= 30; ++i)
            line.push_back({3445000.0 + 0.13 + i * 19.9, y0 + 0.0011 * i, 200.0 + i});
        breaklines.push_back(std::move(line));
    }
    std::size_t vertices = 0;
    for (auto _ : state) {
        TinSurface surface = TinSurface::fromMesh(grid);
        for (const Polyline& line : breaklines)
            surface.addBreakline(line);
        vertices = surface.mesh().vertices.size();
    }
    state.counters["new_vertices"] = static_cast<double>(vertices - grid.vertices.size());
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_BreaklinesCutGivenFaces)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// What CIVSURFACE builds from the points of a road's corridor with its
// outline as the outer boundary: 45 points across a strip 22 m wide, rows
// 1 m apart (90,000 points: 2 km, 900,000: 20 km), the outline just outside
// each row's ends, at national-grid coordinates, along the x axis or at 45
// degrees. Ten times the points should cost about ten times, at any angle:
// the strip fills little of its bounding box at 45 degrees.
void BM_BoundaryStrip(benchmark::State& state)
{
    constexpr int across = 45;
    const int rows = static_cast<int>(state.range(0)) / across;
    const double angle = state.range(1) * std::acos(-1.0) / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const auto place = [&](double along, double offset, double z) {
        return Point3{32500000.0 + along * c - offset * s, 5600000.0 + along * s + offset * c, z};
    };
    std::vector<Point3> points;
    points.reserve(static_cast<std::size_t>(rows) * across);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < across; ++k)
            points.push_back(place(r, -11.0 + 0.5 * k, 100.0 + 0.01 * r + 0.05 * std::abs(k - across / 2)));
    SurfaceBoundary outline{L"Corridor", SurfaceBoundaryKind::Outer, {}};
    for (int r = 0; r < rows; ++r)
        outline.outline.push_back(place(r, -11.25, 0.0));
    for (int r = rows - 1; r >= 0; --r)
        outline.outline.push_back(place(r, 11.25, 0.0));
    std::size_t triangles = 0;
    for (auto _ : state) {
        TinSurface surface = surfaceFromPoints(points);
        surface.addBoundary(outline);
        triangles = surface.mesh().triangles.size();
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["outline_vertices"] = static_cast<double>(outline.outline.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BoundaryStrip)
    ->ArgsProduct({{90'000, 900'000}, {0, 45}})
    ->ArgNames({"points", "degrees"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

