// The point and surface import dialog refreshes its list of horizons on
// every character typed into a path field. With a DA45 file of n points
// filled in, typing a 24-character DA58 path: the files as the dialog keeps
// them (read once while unchanged) beside reading the points on every
// refresh. Then the import after the dialog read the points and a
// triangulation of them: taking what the dialog read beside reading both
// files again. Sizes 20,000 and 200,000 side by side show the growth.

#include <filesystem>
#include <string>
#include <tuple>

#include <unistd.h>

#include "civil_session.h"
#include "heap_peak.h"
#include "reb/surface_records.h"
#include "surface_file_reads.h"

#include <benchmark/benchmark.h>

namespace {

class Files {
public:
    explicit Files(int points)
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("bench_civ_reb_dialog_" + std::to_string(::getpid()) + "_" + std::to_string(points));
        std::filesystem::create_directories(folder_);
        da45 = (folder_ / "points.d45").wstring();
        da58 = (folder_ / "triangles_of_the_site.d58").wstring();
        reb::RebSurfaceData data;
        bench_civ_reb::AddGridPoints(data.points, points);
        auto* t = new reb::ttriangle;
        t->code = L"A";
        t->point1 = 0;
        t->point2 = 1;
        t->point3 = 1000;
        data.triangles.Add(t);
        reb::WriteDA45(da45.c_str(), &data.points, 0);
        reb::WriteDA58(da58.c_str(), &data, 0);
        // Two triangles a cell of the grid's 1000 columns.
        grid = (folder_ / "grid.d58").wstring();
        reb::DeleteRecords(data.triangles);
        for (int row = 0; row + 1 < points / 1000; ++row)
            for (int column = 0; column + 1 < 1000; ++column) {
                const int corner = row * 1000 + column;
                for (const auto& [a, b, c] : {std::tuple{corner, corner + 1, corner + 1001},
                                              std::tuple{corner, corner + 1001, corner + 1000}}) {
                    auto* t = new reb::ttriangle;
                    t->number = static_cast<int>(data.triangles.GetSize()) + 1;
                    t->code = L"A";
                    t->point1 = a;
                    t->point2 = b;
                    t->point3 = c;
                    data.triangles.Add(t);
                }
            }
        reb::WriteDA58(grid.c_str(), &data, 0);
        reb::DeleteRecords(data.points);
        reb::DeleteRecords(data.triangles);
    }
    ~Files()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::wstring da45, da58, grid;

private:
    std::filesystem::path folder_;
};

const Files& FilesOf(int points)
{
    static Files small(20'000);
    static Files large(200'000);
    return points == 20'000 ? small : large;
}

// The last 24 characters typed one by one.
template <class Refresh>
void TypeThePath(const Files& files, Refresh refresh)
{
    const std::wstring& path = files.da58;
    for (std::size_t n = path.size() - 24; n <= path.size(); ++n)
        refresh(CString(path.substr(0, n).c_str()));
}

// The heap's highest mark since `before` was taken, a point of the file.
void ReportPeak(benchmark::State& state, size_t before)
{
    state.counters["peak_bytes_per_point"] =
        static_cast<double>(vantor_bench::HeapPeak() - before) / static_cast<double>(state.range(0));
}

size_t StartPeak()
{
    vantor_bench::ResetHeapPeak();
    return vantor_bench::HeapNow();
}

void BM_DialogRefreshesWhileTypingKept(benchmark::State& state)
{
    const Files& files = FilesOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const size_t before = StartPeak();
        civreb::SurfaceFileReads reads;
        TypeThePath(files, [&](const CString& da58) {
            if (reads.Points(CString(files.da45.c_str())) >= 1)
                reads.Triangles(da58);
        });
        if (reads.TriangleData().triangles.size() != 1)
            state.SkipWithError("the triangle was not read");
        ReportPeak(state, before);
    }
}

// The same refreshes reading the points every time, as before.
void BM_DialogRefreshesWhileTypingRereading(benchmark::State& state)
{
    const Files& files = FilesOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const size_t before = StartPeak();
        TypeThePath(files, [&](const CString& da58) {
            reb::RebSurfaceData data;
            if (reb::ReadDA45(files.da45.c_str(), data.points) >= 1)
                reb::ReadDA58(da58, data);
            reb::DeleteRecords(data.points);
            reb::DeleteRecords(data.triangles);
        });
        ReportPeak(state, before);
    }
}

// The import once the dialog has read the points and their triangles: taking
// what the dialog read, or reading both files again while the dialog still
// holds its reads, as before. Timed is the import's part; the peak is of
// the dialog's reads and the import together.
void ImportAfterTheDialog(benchmark::State& state, bool take)
{
    const Files& files = FilesOf(static_cast<int>(state.range(0)));
    const CString da45(files.da45.c_str()), grid(files.grid.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = StartPeak();
        {
            civreb::SurfaceFileReads reads;
            reads.Points(da45);
            reads.Triangles(grid);
            reb::CompactPoints points;
            reb::CompactTriangles triangles;
            std::vector<int> lines;
            state.ResumeTiming();
            // Taken or read, the import gets the same points and triangles.
            const bool read = take ? reads.ImportPoints(da45, points, lines) > 0 &&
                                         reads.ImportTriangles(grid, points, triangles) > 0
                                   : reb::ReadDA45(da45, points, &lines) > 0 &&
                                         reb::ReadDA58(grid, points, triangles) > 0;
            if (!read)
                state.SkipWithError("the files were not imported");
            state.PauseTiming();
            ReportPeak(state, before);
        }
        state.ResumeTiming();
    }
}

void BM_ImportAfterTheDialogTaking(benchmark::State& state)
{
    ImportAfterTheDialog(state, true);
}

void BM_ImportAfterTheDialogRereading(benchmark::State& state)
{
    ImportAfterTheDialog(state, false);
}

BENCHMARK(BM_ImportAfterTheDialogTaking)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportAfterTheDialogRereading)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DialogRefreshesWhileTypingKept)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DialogRefreshesWhileTypingRereading)
    ->Arg(20'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
