// Polygons, masses and the mass listing of one position along many stations,
// two section lines of 200 points a station crossing ten times.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "section_polygons.h"
#include "vol_listing.h"
#include "volume_masses.h"

namespace {

constexpr int kLinePoints = 200;

// Ground waving about a flat formation, crossing it ten times a station.
void FillRun(VolumeContext& context, VolumeAxis& axis, int stations)
{
    auto* ground = new tKZ;
    ground->code = L"GR";
    auto* formation = new tKZ;
    formation->code = L"FO";
    context.lines.Add(ground);
    context.lines.Add(formation);
    auto* position = new tPosition;
    position->name = L"CUT";
    context.positions.Add(position);
    for (int s = 0; s < stations; ++s) {
        const double station = 20.0 * s;
        auto* g = new tProfKZ;
        auto* f = new tProfKZ;
        g->station = f->station = station;
        for (int i = 0; i < kLinePoints; ++i) {
            const double y = -25.0 + 50.0 * i / (kLinePoints - 1);
            g->points.insert(g->points.end(), {y, 1.5 * std::sin(y * 0.6 + s * 0.01)});
            f->points.insert(f->points.end(), {y + 0.01, 0.1 * std::cos(y)});
        }
        ground->lines.Add(g);
        formation->lines.Add(f);
        auto* t = new tProf;
        t->station = station;
        t->entries[0].name1 = L"GR";
        t->entries[1].name1 = L"FO";
        position->stations.Add(t);
    }
    auto* record = new thalign;
    auto* arc = new taxelREB;
    arc->type = kAxisArc;
    arc->radius = 800.0;
    arc->length = 20.0 * stations;
    arc->endStation = arc->length;
    record->elements.Add(arc);
    axis.Add(record);
}

void PolygonsMassesAndListing(benchmark::State& state)
{
    const int stations = static_cast<int>(state.range(0));
    VolumeContext context;
    VolumeAxis axis;
    FillRun(context, axis, stations);
    const std::wstring listing =
        (std::filesystem::temp_directory_path() / "bench_civ_volume.vol").wstring();
    auto run = [&] {
        ComputePositionPolygons(*context.positions[0], context);
        ComputeMasses(context, axis);
        return WriteVolList(listing.c_str(), &context, 3);
    };
    // Once before timing: the first touch of fresh heap pages costs this
    // machine more than the computation, and a running plug-in reuses its heap.
    run();
    for (auto _ : state)
        benchmark::DoNotOptimize(run());
    std::filesystem::remove(std::filesystem::path(listing));
    state.counters["stations"] = stations;
    FreeVolumeData(context, axis);
}

}  // namespace

BENCHMARK(PolygonsMassesAndListing)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
