// Prism volumes: numbering, edge lists, labels and report of one horizon of
// 200,000 and 400,000 triangles (the time should grow about linearly); the
// heap the report takes while it is written, for horizons of 100,000 and
// 1,000,000 triangles (the file grows tenfold, the heap should not); and
// the zero line of a 300,000-triangle volume surface lying wholly at 0,
// where every edge is a piece and the duplicate test dominates.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "acad/hostsession.h"
#include "heap_peak.h"
#include "civil/civil_layer.h"
#include "prism_geometry.h"
#include "prism_labels.h"
#include "prism_report.h"
#include "prism_zero_line.h"

#include <benchmark/benchmark.h>

namespace {

// A grid of cells of two triangles each; points unnamed, so all are numbered.
void Grid(int triangles, reb::RebSurfaceData& data)
{
    // The grid is the smallest near-square that holds the cells. For 200,000 triangles there are
    // 100,000 cells: 316 squared is 99,856, too few, so columns becomes 317, and rows rounds up to
    // 316, which gives room for 100,172 cells.
    const int cells = triangles / 2;
    int columns = 1;
    while (columns * columns < cells)
        ++columns;
    const int rows = (cells + columns - 1) / columns;
    // Both bounds are inclusive because a grid has one more line of points than of cells each way:
    // 317 by 318, or 100,806 points, for 200,000 triangles.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            auto* p = new reb::tpoint;
            p->x = 1000.0 + c * 2.0;
            p->y = 2000.0 + r * 2.0;
            // The heights follow a fixed pattern from 100.0 to 101.6, so every run gets the same
            // uneven ground and no point lies below the 100.0 that the benches pass as reference
            // elevation.
            p->z = 100.0 + ((r * 7 + c * 13) % 17) * 0.1;
            data.points.Add(p);
        }
    int made = 0;
    // The limit is tested before each cell and a cell adds two triangles, so an even count is met
    // exactly, with the last row left partly empty where needed.
    for (int r = 0; r < rows && made < triangles; ++r)
        for (int c = 0; c < columns && made < triangles; ++c) {
            // Corners are zero-based indices into data.points, and a row of points is columns + 1
            // long. With 317 columns, the cell at r = 1, c = 0 has a = 318, b = 319, d = 636 and e
            // = 637. Both triangles share the diagonal from a to e and run counterclockwise.
            const int a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
            for (auto [p, q, s] : {std::tuple{a, b, e}, std::tuple{a, e, d}}) {
                auto* t = new reb::ttriangle;
                t->point1 = p;
                t->point2 = q;
                t->point3 = s;
                t->code = L"0";
                data.triangles.Add(t);
                ++made;
            }
        }
}

void BM_HorizonNumberingLabelsReport(benchmark::State& state)
{
    // Sums over all iterations; kAvgIterations divides them by the number of iterations at the
    // end.
    double numberSeconds = 0.0, reportSeconds = 0.0, labelSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        vantor::host::resetSession();
        vantor::host::newDrawing();
        reb::RebSurfaceData data;
        Grid(static_cast<int>(state.range(0)), data);
        // The code "0" is the one Grid gives its triangles. The prisms are made while the timer is
        // paused, so they count in none of the figures.
        civreb::ComputeTrianglePrisms(data, L"0", 100.0);
        state.ResumeTiming();

        // The benchmark's own timer gives one total, so separate clock readings split it into
        // numbering with edge lists, report and labels.
        auto t0 = std::chrono::steady_clock::now();
        civreb::PrismNaming naming;
        // The naming carries the next free numbers from step to step, so it must be filled before
        // NamePoints and NumberTriangles use it.
        naming.nextPoint = civreb::NextLabelNumber(civreb::kPointNameApp);
        naming.nextTriangle = civreb::NextLabelNumber(civreb::kTriangleNameApp);
        civreb::RaisePointNumber(naming, {&data});
        civreb::NamePoints(naming, data);
        civreb::NumberTriangles(naming, data);
        civreb::EdgeList edges;
        civreb::BuildEdgeList(data, edges);
        auto t1 = std::chrono::steady_clock::now();
        civreb::SurfaceReport report;
        // Just the upper horizon is present; the lower one is switched off and has no data. The
        // report refers to data by address, so data must outlive it.
        report.upper = {true, L"Gelaende", &data, 0.0};
        report.lower = {false, L"", nullptr, 90.0};
        report.referenceElevation = 100.0;
        CString reason;
        civreb::WriteSurfaceReport((std::filesystem::temp_directory_path() / "prism_bench_report.txt").wstring().c_str(), report,
                                   reason);
        auto t2 = std::chrono::steady_clock::now();
        civreb::LabelSettings on, off;
        on.on[0] = on.on[1] = on.on[2] = 1;
        civreb::LabelledHorizon upper{true, L"Gelaende", &data, &edges, &on};
        civreb::LabelledHorizon lower{false, L"", nullptr, nullptr, &off};
        civreb::DrawPrismLabels(upper, lower);

        state.PauseTiming();
        auto t3 = std::chrono::steady_clock::now();
        numberSeconds += std::chrono::duration<double>(t1 - t0).count();
        reportSeconds += std::chrono::duration<double>(t2 - t1).count();
        labelSeconds += std::chrono::duration<double>(t3 - t2).count();
        // Worked out from the data as one label for each point, triangle and edge, not counted in
        // the drawing, and taken before the data is cleared.
        state.counters["labels"] = static_cast<double>(data.points.GetSize() + data.triangles.GetSize() + edges.size());
        civreb::ClearSurfaceData(data);
        vantor::host::resetSession();
        state.ResumeTiming();
    }
    // Wall time of each step, per iteration.
    state.counters["number_s"] = benchmark::Counter(numberSeconds, benchmark::Counter::kAvgIterations);
    state.counters["report_s"] = benchmark::Counter(reportSeconds, benchmark::Counter::kAvgIterations);
    state.counters["labels_s"] = benchmark::Counter(labelSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HorizonNumberingLabelsReport)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SurfaceReportHeap(benchmark::State& state)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    reb::RebSurfaceData data;
    Grid(static_cast<int>(state.range(0)), data);
    // The horizon is built once before the loop, so its records are already in the heap reading
    // taken there and do not count towards the report's peak.
    civreb::ComputeTrianglePrisms(data, L"0", 100.0);
    civreb::PrismNaming naming;
    naming.nextPoint = 1;
    naming.nextTriangle = 1;
    civreb::NamePoints(naming, data);
    civreb::NumberTriangles(naming, data);
    const auto path = std::filesystem::temp_directory_path() / "prism_bench_report_heap.txt";
    size_t peak = 0;
    for (auto _ : state) {
        civreb::SurfaceReport report;
        report.upper = {true, L"Gelaende", &data, 0.0};
        report.lower = {false, L"", nullptr, 90.0};
        report.referenceElevation = 100.0;
        CString reason;
        // The level is read and the mark reset directly before writing, so the difference
        // afterwards is what the writing alone added at its highest.
        const size_t before = vantor_bench::HeapNow();
        vantor_bench::ResetHeapPeak();
        if (!civreb::WriteSurfaceReport(path.wstring().c_str(), report, reason))
            state.SkipWithError("report not written");
        peak = std::max(peak, vantor_bench::HeapPeak() - before);
    }
    // The size has to be read before the file is removed below. Set beside the peak, it shows
    // whether the heap follows the file's growth.
    state.counters["report_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    state.counters["peak_heap_KB"] = static_cast<double>(peak) / 1024;
    std::filesystem::remove(path);
    civreb::ClearSurfaceData(data);
    vantor::host::resetSession();
}
BENCHMARK(BM_SurfaceReportHeap)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ZeroLineOfAFlatVolumeSurface(benchmark::State& state)
{
    reb::RebSurfaceData data;
    Grid(static_cast<int>(state.range(0)), data);
    std::vector<civreb::ZeroTriangle> triangles;
    for (INT_PTR i = 0; i < data.triangles.GetSize(); ++i) {
        const reb::ttriangle& t = *data.triangles[i];
        // Grid's heights are replaced by 0.0, which puts all three corners of every triangle on
        // the zero line.
        auto at = [&](int p) { return civreb::ZeroPoint{data.points[p]->x, data.points[p]->y, 0.0}; };
        triangles.push_back({at(t.point1), at(t.point2), at(t.point3)});
    }
    // The triangles hold their own copies of the coordinates, so the records can go before the
    // timing starts.
    civreb::ClearSurfaceData(data);
    size_t lines = 0;
    for (auto _ : state) {
        // At 300,000 triangles there are 900,000 sides, 1,550 of them on the outer boundary. Each
        // inner edge comes from two triangles, which leaves 450,775 distinct edges.
        std::vector<civreb::ZeroPiece> pieces;
        civreb::CutTrianglesAtZero(triangles, pieces);
        lines = pieces.size();
    }
    // Every distinct edge once, as the pairwise test keeps it.
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ZeroLineOfAFlatVolumeSurface)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
