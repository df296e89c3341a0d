// Reading large REB surface files: 1,000,000 points (DA45) and 2,000,000
// triangles (DA58), written once into a temp folder. Each benchmark reads the
// file once before timing: the first touch of fresh heap pages costs the
// machine more than the reading itself, and a running plug-in reuses its heap.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "reb/surface_records.h"

namespace {

constexpr int kPoints = 1'000'000;
constexpr int kTriangles = 2'000'000;
// With 1,000,000 points this makes a square grid of 1000 rows.
constexpr int kRowLength = 1000;

// Writes both files in the constructor and removes their folder in the destructor, so the paths
// are valid only while the object lives.
class SurfaceFiles {
public:
    SurfaceFiles()
    {
        // The process id keeps two runs at the same time out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("bench_reb_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        points = (folder_ / "points.da45").wstring();
        triangles = (folder_ / "triangles.da58").wstring();

        reb::RebSurfaceData surface;
        for (int i = 0; i < kPoints; ++i) {
            auto* p = new reb::tpoint;
            // Names count from 1, while the triangles below refer to points by index from 0.
            p->name.Format(L"%d", i + 1);
            // Point index 2345 is column 345 of row 2: x = 4500431.25, y = 5600002.5, z = 102.125.
            p->x = 4500000.0 + (i % kRowLength) * 1.25;
            p->y = 5600000.0 + (i / kRowLength) * 1.25;
            p->z = 100.0 + (i % 97) * 0.125;
            surface.points.Add(p);
        }
        // Two triangles per grid cell.
        for (int t = 0; t < kTriangles; ++t) {
            // The modulus is 998,999, so the largest index used, cell + 1001, is 999,999, the last
            // point. The final 1,001 pairs of triangles start again at cell 0.
            const int cell = (t / 2) % (kPoints - kRowLength - 1);
            auto* tri = new reb::ttriangle;
            tri->code = L"01";
            // Cell 5 gives the triangles 5, 6, 1006 and 5, 1006, 1005, which share the diagonal.
            tri->point1 = cell;
            tri->point2 = t % 2 ? cell + kRowLength + 1 : cell + 1;
            tri->point3 = t % 2 ? cell + kRowLength : cell + kRowLength + 1;
            surface.triangles.Add(tri);
        }
        reb::WriteDA45(points.c_str(), &surface.points, 0);
        reb::WriteDA58(triangles.c_str(), &surface, 0);
        // The arrays hold plain pointers, so the records are freed explicitly, and only after both
        // files are written.
        reb::DeleteRecords(surface.points);
        reb::DeleteRecords(surface.triangles);
    }
    ~SurfaceFiles()
    {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::int64_t Size(const std::wstring& path) const
    {
        return static_cast<std::int64_t>(std::filesystem::file_size(std::filesystem::path(path)));
    }

    std::wstring points;
    std::wstring triangles;

private:
    std::filesystem::path folder_;
};

SurfaceFiles& Files()
{
    // Written on the first call, shared by both benchmarks and destroyed at program exit.
    static SurfaceFiles files;
    return files;
}

void BM_ReadDA45_1M_Points(benchmark::State& state)
{
    SurfaceFiles& files = Files();
    reb::PointArray points;
    reb::ReadDA45(files.points.c_str(), points);
    reb::DeleteRecords(points);
    for (auto _ : state) {
        const int lines = reb::ReadDA45(files.points.c_str(), points);
        if (lines != kPoints)
            state.SkipWithError("unexpected line count");
        // Freeing a million records is kept out of the reading time.
        state.PauseTiming();
        reb::DeleteRecords(points);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * files.Size(files.points));
}

void BM_ReadDA58_2M_Triangles(benchmark::State& state)
{
    SurfaceFiles& files = Files();
    reb::RebSurfaceData surface;
    // The points are read first and stay loaded for all passes, since the triangles refer to them;
    // only the triangles are freed between passes.
    reb::ReadDA45(files.points.c_str(), surface.points);
    reb::ReadDA58(files.triangles.c_str(), surface);
    reb::DeleteRecords(surface.triangles);
    for (auto _ : state) {
        const int lines = reb::ReadDA58(files.triangles.c_str(), surface);
        if (lines != kTriangles || surface.triangles.GetSize() != kTriangles)
            state.SkipWithError("unexpected triangle count");
        state.PauseTiming();
        reb::DeleteRecords(surface.triangles);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * files.Size(files.triangles));
    reb::DeleteRecords(surface.points);
}

BENCHMARK(BM_ReadDA45_1M_Points)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadDA58_2M_Triangles)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
