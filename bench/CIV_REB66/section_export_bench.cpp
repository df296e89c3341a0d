// The DA66 export's work (CIV_REB066EXPORT without its dialog): the sections
// of the ground surface at every sample line of a group, written as DA66
// records. Roads of 2 km and 20 km on a motorway's axis of short elements
// (960 and 9,600), a sample line every 10 m (201 and 2,001), at
// national-grid coordinates; each with no other entities and beside 100,000
// unrelated lines, texts, block references and hatches, the 2 km road also
// beside 1,000,000. The time should grow tenfold with the road, and the
// unrelated entities add next to nothing.

#include <filesystem>
#include <string>

#include <unistd.h>

#include "civil_connection.h"
#include "da66_records.h"
#include "motorway_road.h"
#include "section_sampling.h"

#include <benchmark/benchmark.h>

using namespace civreb66;

namespace {

void BM_Da66Export(benchmark::State& state)
{
    vantor_bench::MotorwaySpec spec = vantor_bench::MotorwayOfKilometres(state.range(0));
    spec.unrelated = static_cast<int>(state.range(1));
    const vantor_bench::MotorwayDrawing drawing(spec);
    const int lines = drawing.road().sampleLines;
    ConnectCivil();
    const std::wstring path =
        (std::filesystem::temp_directory_path() / ("bench_da66_export_" + std::to_string(::getpid()) + ".d66"))
            .wstring();
    for (auto _ : state) {
        tsectionset set;
        set.alignmentName = L"Achse";
        set.groupName = L"Querprofile";
        set.surfaceList.Add(L"1  [Gelaende]");
        const bool computed = ComputeSections(&set);
        const bool complete = computed && set.stationList.GetSize() == lines;
        const int written = writeReb66File(path.c_str(), &set);
        if (!complete || written != kReb66Written)
            state.SkipWithError("sections missing");
    }
    state.counters["sample_lines"] = lines;
    std::filesystem::remove(path);
    ReleaseCivil();
}
BENCHMARK(BM_Da66Export)
    ->ArgsProduct({{2, 20}, {0, 100000}})
    ->Args({2, 1000000})
    ->ArgNames({"km", "unrelated"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
