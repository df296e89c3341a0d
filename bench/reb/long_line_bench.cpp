// A second line of n bytes, far longer than any record or statement, in a
// grade-line file and a corridor description: refused at its line at once,
// in the same time and memory whatever n (the line is not read past its
// start). Two sizes ten times apart show it.
#include "civil/corridor_model.h"
#include "heap_peak.h"
#include "reb/grade_records.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path LongLineFile(const char* name, const std::string& first, size_t bytes)
{
    const fs::path folder = fs::temp_directory_path() / ("long_line_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / name;
    std::ofstream out(path, std::ios::binary);
    out << first << "\r\n";
    const std::string piece(1u << 20, '7');
    for (size_t written = 0; written < bytes; written += piece.size())
        out << piece.substr(0, std::min(piece.size(), bytes - written));
    out << "\r\n" << first << "\r\n";
    return path;
}

void Measure(benchmark::State& state, const fs::path& path, bool (*refusedAtLineTwo)(const fs::path&))
{
    for (auto _ : state) {
        const size_t before = vantor_bench::HeapNow();
        vantor_bench::ResetHeapPeak();
        if (!refusedAtLineTwo(path))
            state.SkipWithError("the long line was not refused at line 2");
        state.counters["peak_MB"] = static_cast<double>(vantor_bench::HeapPeak() - before) / 1e6;
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
    fs::remove_all(path.parent_path());
}

void BM_ReadKA21OneLongLine(benchmark::State& state)
{
    const fs::path path =
        LongLineFile("grade.021", "021 1         0  310000", static_cast<size_t>(state.range(0)));
    Measure(state, path, [](const fs::path& p) {
        reb::VertexArray vertices;
        const int result = reb::ReadKA21(p.wstring().c_str(), vertices);
        reb::DeleteRecords(vertices);
        return result == -2;
    });
}
BENCHMARK(BM_ReadKA21OneLongLine)->Arg(2 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadCorridorOneLongLine(benchmark::State& state)
{
    const fs::path path = LongLineFile("road.corridor", "corridor Strasse", static_cast<size_t>(state.range(0)));
    Measure(state, path, [](const fs::path& p) {
        try {
            vantor::civil::readCorridorDescription(p);
        } catch (const vantor::civil::CorridorFileError& e) {
            return std::string(e.what()).find(":2: a line longer than") != std::string::npos;
        }
        return false;
    });
}
BENCHMARK(BM_ReadCorridorOneLongLine)->Arg(2 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
