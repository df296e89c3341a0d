/*
 * Times a million station lookups made directly on the alignment geometry, without a drawing or
 * automation. The alignment is built once, before timing, and each pass walks it from start to end
 * at an even step.
 */
#include "civil/alignment_geometry.h"

#include <benchmark/benchmark.h>

using namespace vantor::civil;

namespace {

// 50 elements: a line and then twelve spiral-arc-spiral-line bends of
// alternating sense, ending with a line.
AlignmentGeometry fiftyElementAlignment()
{
    AlignmentGeometry g;
    g.setStart({10000, 20000}, 0.4);
    g.appendLine(150);
    // Each bend adds four elements, so twelve bends and the two outer lines make 50, with a total
    // length of 4,760.
    for (int bend = 0; bend < 12; ++bend) {
        const double r = (bend % 2 == 0 ? 1.0 : -1.0) * (250 + 30 * bend);
        g.appendSpiral(0, r, 80);
        g.appendArc(r, 120);
        g.appendSpiral(r, 0, 80);
        g.appendLine(100);
    }
    g.appendLine(50);
    return g;
}

void BM_PointLocationMillionStations(benchmark::State& state)
{
    const AlignmentGeometry g = fiftyElementAlignment();
    constexpr int kStations = 1'000'000;
    // A million stations leave 999,999 gaps, each about 0.00476 long.
    const double step = g.length() / (kStations - 1);
    for (auto _ : state) {
        double sum = 0.0;
        StationLocation loc;
        for (int i = 0; i < kStations; ++i) {
            g.pointLocation(g.startingStation() + i * step, 2.5, loc);
            sum += loc.easting + loc.bearing;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["elements"] = static_cast<double>(g.elements().size());
}
BENCHMARK(BM_PointLocationMillionStations)->Unit(benchmark::kMillisecond);

} // namespace
