// Reading a combined 21.003 file: 4 positions of 50 point pairs at every
// station, about 80 MB for 20,000 stations. The file is written once into a
// temp folder and read once before timing, so the timed runs find the page
// cache warm, as a running plug-in does. The heap is handed back to the
// system before every run: whether the C heap kept the pages of the last run
// depends on what else was allocated above them (after the 20,000-station
// run, the 40,000-station reads found half their memory returned and the
// other half kept), so every size now pays the first touch of its memory
// alike.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <malloc.h>
#include <unistd.h>

#include "combined_file.h"

namespace {

constexpr int kPositions = 4;
constexpr int kPairs = 50;

std::wstring WriteRun(int stations)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench_civ_volume_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::wstring path = (folder / ("run" + std::to_string(stations) + ".13d")).wstring();
    VolumeContext context;
    context.kwx = 1.0;
    for (int p = 0; p < kPositions; ++p) {
        auto* position = new tPosition;
        position->name.Format(L"POS%d", p + 1);
        position->text = L"Bodenklasse 3";
        for (int s = 0; s < stations; ++s) {
            auto* t = new tProf;
            t->station = 20.0 * s;
            for (int k = 0; k + 1 < kPairs; ++k) {
                t->polygons.push_back(-12.5 + 0.5 * k);
                t->polygons.push_back(100.0 + 0.01 * ((k * 7 + s) % 300));
            }
            t->polygons.push_back(kNoValue);
            t->polygons.push_back(kNoValue);
            position->stations.Add(t);
        }
        context.positions.Add(position);
    }
    CTypedPtrArray<CPtrArray, taxel*> elements;
    taxel line;
    line.length = 20.0 * stations;
    elements.Add(&line);
    WriteCombinedRebFile(path.c_str(), context, 3, &elements, 0.0);
    return path;
}

void SplitCombined21003(benchmark::State& state)
{
    const std::wstring path = WriteRun(static_cast<int>(state.range(0)));
    const auto bytes = std::filesystem::file_size(std::filesystem::path(path));
    auto readOnce = [&path] {
        VolumeContext context;
        VolumeAxis axis;
        const int blocks = SplitRebFile(path.c_str(), context, axis, kSplit21003);
        FreeVolumeData(context, axis);
        return blocks;
    };
    readOnce();
    for (auto _ : state) {
        state.PauseTiming();
        ::malloc_trim(0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(readOnce());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

}  // namespace

BENCHMARK(SplitCombined21003)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
