// The Russian widening table read from a file of 100,000 and 200,000 rows in
// the five sections, radii descending as users keep them but for a few rows
// out of place: twice the rows should take about twice the time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "ru_widening_table.h"

namespace {

std::filesystem::path WriteTable(int rows)
{
    const auto file = std::filesystem::temp_directory_path() /
                      ("bench_ru_widening_" + std::to_string(::getpid()) + "_" + std::to_string(rows) + ".dat");
    FILE* out = std::fopen(file.c_str(), "wb");
    const int perSection = rows / RuWideningTable::kSectionCount;
    for (int k = 0; k < RuWideningTable::kSectionCount; ++k) {
        std::fprintf(out, "[%ls]\r\n", kRuSectionNames[k]);
        for (int i = 0; i < perSection; ++i) {
            const double radius = i % 1000 == 999 ? 5.0 * (i - 500) : 5.0 * (perSection - i);
            std::fprintf(out, "%.1f=%.3f\r\n", radius, 0.001 * (i % 3000));
        }
    }
    std::fclose(out);
    return file;
}

void RuWideningTableRead(benchmark::State& state)
{
    const auto file = WriteTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RuWideningTable table;
        benchmark::DoNotOptimize(LoadRuWideningTable(table, file.wstring().c_str()));
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

}  // namespace

BENCHMARK(RuWideningTableRead)->Arg(100'000)->Arg(200'000)->ArgName("rows")->Unit(benchmark::kMillisecond);
