// DA66 writer and reader on 2,000 stations of 200 pairs for two codes
// (about 12 MB); the byte rate is the figure to watch (50 MB/s at least).

#include <filesystem>
#include <string>

#include "da66_records.h"

#include <benchmark/benchmark.h>

using namespace civreb66;

namespace {

constexpr int kStations = 2000;
constexpr int kPairs = 200;

void Fill(tsectionset& set)
{
    for (int s = 0; s < kStations; ++s) {
        auto* station = new tprof;
        station->station = s * 10.0;
        for (int code = 1; code <= 2; ++code) {
            auto* section = new tsurf;
            section->code = code;
            // One flat vector holds offset and height in turn, so 200 pairs need room for 400
            // numbers.
            section->pairs.reserve(2 * kPairs);
            for (int p = 0; p < kPairs; ++p) {
                section->pairs.push_back(-50.0 + p * 0.5);
                // The code lifts the second section 1.0 above the first: the last pair of code 2
                // is 49.5 and 250 + 0.199 + 2 = 252.199.
                section->pairs.push_back(250.0 + 0.001 * p + code);
            }
            station->sections.Add(section);
        }
        set.stationList.Add(station);
    }
}

std::wstring File()
{
    return (std::filesystem::temp_directory_path() / "bench_reb66.d66").wstring();
}

void Writer(benchmark::State& state)
{
    const std::wstring path = File();
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tsectionset set;
        Fill(set);
        state.ResumeTiming();
        writeReb66File(path.c_str(), &set);
        // Summed over the passes, because SetBytesProcessed takes the total of the whole run and
        // works out the rate from it.
        bytes += std::filesystem::file_size(path);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(Writer)->Unit(benchmark::kMillisecond);

void Reader(benchmark::State& state)
{
    const std::wstring path = File();
    {
        // The input is written once, ahead of the timed loop, so Reader can run alone without
        // Writer having left a file at the shared path.
        tsectionset set;
        Fill(set);
        writeReb66File(path.c_str(), &set);
    }
    const auto size = std::filesystem::file_size(path);
    for (auto _ : state) {
        tsectionset set;
        benchmark::DoNotOptimize(readReb66File(path.c_str(), &set));
        // Only the reading is timed; freeing the stations it added to the set is not.
        state.PauseTiming();
        DeleteStations(set);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(size * state.iterations()));
}
BENCHMARK(Reader)->Unit(benchmark::kMillisecond);

}  // namespace


