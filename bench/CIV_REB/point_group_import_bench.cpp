// Points of a DA45 file into a point group, as CIV_REB045IMPORT makes them
// with a group and no surface, beside its two yardsticks: the bare reading of
// the file, and the platform making the same COGO points directly. Sizes of
// 250,000 and 2,500,000 points side by side show whether the cost grows
// linearly; "bytes_per_point" is the heap the imported points keep,
// "peak_bytes_per_point" the most heap the step held at once (the points
// read included).

#include <malloc.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "acad/aced.h"
#include "acad/dbdatabase.h"
#include "acad/hostsession.h"
#include "civil/points_drawing.h"
#include "civil_session.h"
#include "heap_peak.h"
#include "point_placement.h"
#include "reb/surface_records.h"

#include <benchmark/benchmark.h>

namespace {

// A folder with one DA45 file per size, written once.
class PointFile {
public:
    explicit PointFile(int points)
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("bench_civ_reb_points_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        path = (folder_ / ("points" + std::to_string(points) + ".d45")).wstring();
        reb::PointArray list;
        bench_civ_reb::AddGridPoints(list, points);
        reb::WriteDA45(path.c_str(), &list, 0);
        reb::DeleteRecords(list);
    }
    ~PointFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::filesystem::remove(folder_, ignored);
    }
    std::wstring path;

private:
    std::filesystem::path folder_;
};

const PointFile& FileOf(int points)
{
    // Each written on first use, so that a run of one size neither waits for
    // nor counts the other.
    if (points == 250'000) {
        static PointFile small(250'000);
        return small;
    }
    static PointFile large(2'500'000);
    return large;
}

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

void BM_ReadDA45(benchmark::State& state)
{
    const PointFile& file = FileOf(static_cast<int>(state.range(0)));
    reb::PointArray points;
    for (auto _ : state) {
        if (reb::ReadDA45(file.path.c_str(), points) != state.range(0))
            state.SkipWithError("unexpected point count");
        state.PauseTiming();
        reb::DeleteRecords(points);
        state.ResumeTiming();
    }
}

// The platform's own COGO points, numbered, named and described.
void BM_PointObjects(benchmark::State& state)
{
    const PointFile& file = FileOf(static_cast<int>(state.range(0)));
    reb::PointArray points;
    reb::ReadDA45(file.path.c_str(), points);
    std::vector<vantor::civil::NewPoint> list;
    list.reserve(static_cast<size_t>(points.GetSize()));
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const reb::tpoint& p = *points[i];
        list.push_back({p.x, p.y, p.z, p.name.GetString(), p.description.GetString()});
    }
    reb::DeleteRecords(points);
    for (auto _ : state) {
        state.PauseTiming();
        bench_civ_reb::OpenSession();
        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
        const size_t before = HeapInUse();
        const size_t newBefore = vantor_bench::HeapNow();
        vantor_bench::ResetHeapPeak();
        state.ResumeTiming();
        if (vantor::civil::addPoints(db, list).size() != list.size())
            state.SkipWithError("points missing");
        state.PauseTiming();
        state.counters["bytes_per_point"] =
            static_cast<double>(HeapInUse() - before) / static_cast<double>(list.size());
        state.counters["peak_bytes_per_point"] =
            static_cast<double>(vantor_bench::HeapPeak() - newBefore) /
            static_cast<double>(list.size());
        bench_civ_reb::CloseSession();
        state.ResumeTiming();
    }
}

// What the import does after its dialog: the file read, the COGO points
// made and gathered in a new point group.
void BM_ImportIntoPointGroup(benchmark::State& state)
{
    const PointFile& file = FileOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bench_civ_reb::OpenSession();
        const size_t before = HeapInUse();
        const size_t newBefore = vantor_bench::HeapNow();
        vantor_bench::ResetHeapPeak();
        state.ResumeTiming();
        int made = 0;
        {
            reb::CompactPoints points;
            reb::ReadDA45(file.path.c_str(), points);
            made = civreb::CreatePointsAndGroup(L"Aufnahme", L"Standard", L"Standard", points,
                                                L"C-Punkte");
        }
        state.PauseTiming();
        if (made != state.range(0))
            state.SkipWithError("points missing");
        state.counters["bytes_per_point"] =
            static_cast<double>(HeapInUse() - before) / static_cast<double>(state.range(0));
        state.counters["peak_bytes_per_point"] =
            static_cast<double>(vantor_bench::HeapPeak() - newBefore) /
            static_cast<double>(state.range(0));
        bench_civ_reb::CloseSession();
        state.ResumeTiming();
    }
}

// The import run as a command, so that the host keeps it as one undo step
// (an entry for every point made) as a user's import is kept.
const wchar_t* commandFile = nullptr;
int commandMade = 0;

void ImportCommand()
{
    reb::CompactPoints points;
    reb::ReadDA45(commandFile, points);
    commandMade =
        civreb::CreatePointsAndGroup(L"Aufnahme", L"Standard", L"Standard", points, L"C-Punkte");
}

void BM_ImportAsOneUndoStep(benchmark::State& state)
{
    const PointFile& file = FileOf(static_cast<int>(state.range(0)));
    commandFile = file.path.c_str();
    for (auto _ : state) {
        state.PauseTiming();
        bench_civ_reb::OpenSession();
        acedRegCmds->addCommand(L"BENCH_CIV_REB", L"BENCHIMPORT", L"BENCHIMPORT", 0, ImportCommand);
        commandMade = 0;
        const size_t newBefore = vantor_bench::HeapNow();
        vantor_bench::ResetHeapPeak();
        state.ResumeTiming();
        vantor::host::runCommand(L"BENCHIMPORT");
        state.PauseTiming();
        if (commandMade != state.range(0))
            state.SkipWithError("points missing");
        state.counters["peak_bytes_per_point"] =
            static_cast<double>(vantor_bench::HeapPeak() - newBefore) /
            static_cast<double>(state.range(0));
        acedRegCmds->removeGroup(L"BENCH_CIV_REB");
        bench_civ_reb::CloseSession();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ReadDA45)->Arg(250'000)->Arg(2'500'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PointObjects)->Arg(250'000)->Arg(2'500'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportIntoPointGroup)
    ->Arg(250'000)
    ->Arg(2'500'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ImportAsOneUndoStep)
    ->Arg(250'000)
    ->Arg(2'500'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
