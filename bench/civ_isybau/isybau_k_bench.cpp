// Type K import and export of a large sewer: every pipe looks up its two
// structures and itself by name, every record's key is checked on reading.

#include "isy_k.h"

#include "civil/civil_layer.h"
#include "heap_peak.h"

#include "acad/acdocman.h"
#include "acad/hostsession.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each field overwrites blanks at its zero-based column, so the line stays 80 wide as long as no
// field runs past column 79; where two overlap, the later one wins. {4, "S12"} fills columns 4 to
// 6.
std::string Record(std::initializer_list<std::pair<int, std::string>> fields)
{
    std::string line(80, ' ');
    for (const auto& [column, text] : fields)
        line.replace(static_cast<size_t>(column), text.size(), text);
    return line + "\r\n";
}

// The width in format keeps a field in its columns: "%11.3f" turns 1040.0 into three blanks and
// 1040.000, which from column 24 ends at 34, just before the next field at 35.
std::string Number(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// n structures on a grid and n pipes joining each to the next (the last
// to the first).
fs::path SewerFile(const fs::path& folder, int n)
{
    const fs::path path = folder / ("sewer_" + std::to_string(n) + ".K");
    std::ofstream out(path, std::ios::binary);
    const auto name = [](const char* prefix, int i) { return prefix + std::to_string(i); };
    for (int i = 0; i < n; ++i) {
        // A hundred structures to a row; the integer division picks the row. Structure 250 lies at
        // x = 1000 + 40 * 50 = 3000 and y = 2000 + 40 * 2 = 2080.
        const double x = 1000.0 + 40.0 * (i % 100), y = 2000.0 + 40.0 * (i / 100);
        out << Record({{0, "KS 1"}, {4, name("S", i)}, {24, Number("%11.3f", x)}, {35, Number("%11.3f", y)},
                       {46, "9"}, {48, "  100.000"}, {56, "9"}})
            << Record({{0, "KS 2"}, {4, name("S", i)}, {39, "R"}, {40, " 1.00"}, {45, " 1.00"}, {55, "  97.000"}})
            << Record({{0, "KS 3"}, {4, name("S", i)}, {47, "9"}});
    }
    // Pipes come after all structures, so the names in columns 24 and 34 refer to records further
    // up. Three lines per structure and three per pipe make 6n lines.
    for (int i = 0; i < n; ++i)
        out << Record({{0, "KH 1"}, {4, name("H", i)}, {24, name("S", i)}, {34, name("S", (i + 1) % n)},
                       {44, "  98.000"}, {52, "  97.900"}, {63, "0"}, {64, " 300"}, {68, " 300"}})
            << Record({{0, "KH 2"}, {4, name("H", i)}, {14, "1KM"}, {20, "B"}})
            << Record({{0, "KH 3"}, {4, name("H", i)}});
    return path;
}

void Start()
{
    vantor::host::resetSession();
    vantor::host::setSupportPath({VANTOR_ISYBAU_DIR});
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
}

void Stop()
{
    vantor::civil::stopCivilLayer();
    vantor::host::resetSession();
}

int Import(const fs::path& path)
{
    isybau::IsyK k;
    k.mixedWaterNetwork = L"Mischwasser";
    k.rainWaterNetwork = L"Regenwasser";
    k.sewageNetwork = L"Schmutzwasser";
    k.importMode = 3;
    return k.RunIsybauImport(path.wstring().c_str());
}

void BM_ImportK(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const fs::path folder = fs::temp_directory_path() / ("isybau_k_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path path = SewerFile(folder, n);
    for (auto _ : state) {
        state.PauseTiming();
        Start();
        state.ResumeTiming();
        if (Import(path) != 2 * n)
            state.SkipWithError("not everything was imported");
        state.PauseTiming();
        Stop();
        state.ResumeTiming();
    }
    state.counters["records"] = 2.0 * n;
    fs::remove_all(folder);
}
// The second size doubles the first: look-ups of constant cost should about double the time, a
// search through all names would make it fourfold.
BENCHMARK(BM_ImportK)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportK(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const fs::path folder = fs::temp_directory_path() / ("isybau_k_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path path = SewerFile(folder, n);
    Start();
    if (Import(path) != 2 * n)
        state.SkipWithError("not everything was imported");
    const fs::path out = folder / "export.K";
    for (auto _ : state) {
        isybau::IsyK k;
        k.OpenLog(out.wstring().c_str());
        // The name Import gives as mixedWaterNetwork; the check below expects all 2n structures
        // and pipes to come out of this one network.
        k.networkName = L"Mischwasser";
        const int exported = k.Export();
        k.CloseLog();
        // WriteFile runs only if the export count is right, and its time is measured too. It must
        // return two more than the 6n record lines, 60002 for n = 10000.
        if (exported != 2 * n || k.WriteFile(out.wstring().c_str()) != 2 + 6 * n)
            state.SkipWithError("not everything was exported");
    }
    Stop();
    state.counters["records"] = 2.0 * n;
    fs::remove_all(folder);
}
BENCHMARK(BM_ExportK)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The reader alone on path: time, and the heap's peak above what was in use.
void ReadK(benchmark::State& state, const fs::path& path, bool refused)
{
    Start();
    for (auto _ : state) {
        isybau::IsyK k;
        // Taken once k exists, so its construction is not counted. The peak is reset before the
        // read, or an earlier, higher one would be reported.
        const size_t before = vantor_bench::HeapNow();
        vantor_bench::ResetHeapPeak();
        const int lines = k.ReadFile(path.wstring().c_str());
        state.counters["peak_MB"] = static_cast<double>(vantor_bench::HeapPeak() - before) / 1e6;
        // Zero lines stands for a refusal. The test fails both ways: on zero when the file should
        // be read, and on any other count when it should be refused.
        if ((lines == 0) != refused)
            state.SkipWithError(refused ? "the long line was taken" : "the file was not read");
    }
    Stop();
    // The size comes from the file itself, so callers remove the folder only after this returns.
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}

// One line of n bytes, far longer than any record: refused at its number
// at once, in the same time and memory whatever n.
void BM_ReadKOneLongLine(benchmark::State& state)
{
    const fs::path folder = fs::temp_directory_path() / ("isybau_k_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / "line.K";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // ReadK opens it.
    std::ofstream(path, std::ios::binary) << "KS 1S1" << std::string(static_cast<size_t>(state.range(0)), 'x')
                                          << "\r\n";
    ReadK(state, path, true);
    fs::remove_all(folder);
}
BENCHMARK(BM_ReadKOneLongLine)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);

// Files of n records (half structures, half pipes).
void BM_ReadKRecords(benchmark::State& state)
{
    const fs::path folder = fs::temp_directory_path() / ("isybau_k_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    // SewerFile makes a structure and a pipe per n, so 10000 records are 5000 of each, in 30000
    // lines.
    ReadK(state, SewerFile(folder, static_cast<int>(state.range(0)) / 2), false);
    state.counters["records"] = static_cast<double>(state.range(0));
    fs::remove_all(folder);
}
BENCHMARK(BM_ReadKRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
