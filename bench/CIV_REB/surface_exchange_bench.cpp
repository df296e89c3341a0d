// The point and surface exchange on grids of 400,000 and 4,000,000 points
// (two triangles a cell): the import of triangles into a TIN surface (what
// CIV_REB045IMPORT does with flag 2 after its dialog) beside reading the two
// files, and the export of that surface beside the two writers of records.
// Files are written once per size into a temp folder. "peak_bytes_per_point"
// is the most the heap held beyond what it held at the start of the step
// (for the export: beyond the drawing with its surface, "surface_bytes_per_point").
// At 100,000 and 1,000,000 points the export's writing ("write_s", both
// files) should cost no more than the reading of the same files
// (BM_ReadCompact).
// The whole import command, its dialog answered, stands beside its yardstick:
// the points read and triangulated by the civil layer, without records of
// triangles, a temporary file or a check of the point numbers. The heap
// counted is what goes through operator new; the XML parser's buffer and
// nodes do not, so the process's peak (/usr/bin/time -v, one size a run with
// --benchmark_filter) is the figure to compare, e.g.
//   bench_civ_reb --benchmark_filter='BM_(ImportCommand|PointsReadAndTriangulated)/4000000'
// "user_s", "system_s" and "page_faults" split a step's time between its own
// work and the kernel mapping fresh pages for it, which at 4,000,000 points
// are most pages the step touches (blocks too large for the allocator to
// reuse) and at 400,000 few.

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "civil/civil_layer.h"
#include "civil/tin_surface.h"
#include "civil_connection.h"
#include "civil_session.h"
#include "heap_peak.h"
#include "point_identifiers.h"
#include "process_times.h"
#include "reb_app.h"
#include "reb/surface_records.h"
#include "surface_builder.h"
#include "surface_readers.h"
#include "win/atlcom.h"
#include "win/ui/driver.h"

#include <benchmark/benchmark.h>

namespace {

void Empty(reb::RebSurfaceData& data)
{
    reb::DeleteRecords(data.points);
    reb::DeleteRecords(data.triangles);
    reb::DeleteRecords(data.breaklines);
}

// Columns of the grid: 400,000 points are 500 rows of 800, 4,000,000 points
// 2000 rows of 2000.
int Columns(int points)
{
    return points >= 4'000'000 ? 2000 : 800;
}

int Triangles(int points)
{
    const int columns = Columns(points), rows = points / columns;
    return 2 * (columns - 1) * (rows - 1);
}

class Files {
public:
    explicit Files(int points)
    {
        folder = std::filesystem::temp_directory_path() /
                 ("bench_civ_reb_surface_" + std::to_string(::getpid()) + "_" + std::to_string(points));
        std::filesystem::create_directories(folder);
        this->points = (folder / "grid.d45").wstring();
        triangles = (folder / "grid.d58").wstring();
        // Written line by line: records for millions of points would cost the
        // bench more memory than the runs it measures.
        const int columns = Columns(points), rows = points / columns;
        std::FILE* out = std::fopen((folder / "grid.d45").c_str(), "wb");
        for (int i = 0; i < points; ++i)
            std::fprintf(out, "45%7d %10lld%10lld%10lld\r\n", i + 1,
                         4500000000LL + (i % columns) * 1250LL, 5600000000LL + (i / columns) * 1250LL,
                         100000LL + (i % 97) * 125LL);
        std::fclose(out);
        out = std::fopen((folder / "grid.d58").c_str(), "wb");
        int number = 0;
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c) {
                const int a = r * columns + c + 1;
                std::fprintf(out, "58     01%11d%10d%10d%10d\r\n", ++number, a, a + 1, a + columns + 1);
                std::fprintf(out, "58     01%11d%10d%10d%10d\r\n", ++number, a, a + columns + 1, a + columns);
            }
        std::fclose(out);
    }
    ~Files()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::wstring points;
    std::wstring triangles;
};

Files& TheFiles(int points)
{
    static std::map<int, std::unique_ptr<Files>> files;
    auto& f = files[points];
    if (!f)
        f = std::make_unique<Files>(points);
    return *f;
}

void Read(const Files& files, reb::RebSurfaceData& data)
{
    reb::ReadDA45(files.points.c_str(), data.points);
    reb::ReadDA58(files.triangles.c_str(), data);
}

void RemoveSurface(const wchar_t* name)
{
    CComPtr<IAeccSurfaces> surfaces;
    civreb::CivilDatabase()->get_Surfaces(&surfaces);
    surfaces->Remove(CComVariant(name));
}

size_t StartPeak()
{
    vantor_bench::ResetHeapPeak();
    return vantor_bench::HeapNow();
}

double PerPoint(size_t bytes, int points)
{
    return static_cast<double>(bytes) / points;
}

// The timed steps' CPU time in user and system, and their fresh pages.
class StepTimes {
public:
    void Start() { start_ = vantor_bench::ProcessTimesNow(); }
    double UserAtStart() const { return start_.user; }
    void Stop() { total_ = vantor_bench::ProcessTimesNow() - start_; }
    void Report(benchmark::State& state) const
    {
        state.counters["user_s"] = total_.user;
        state.counters["system_s"] = total_.system;
        state.counters["page_faults"] = static_cast<double>(total_.pageFaults);
    }

private:
    vantor_bench::ProcessTimes start_, total_;
};

// The surface "01" of the files: read, its temporary LandXML file, imported, built.
bool ImportSurface(const Files& files, int run)
{
    reb::RebSurfaceData data;
    Read(files, data);
    const CString base = (files.folder / ("DA45gridSURF" + std::to_string(run))).wstring().c_str();
    civreb::CreateSurfaceFromFile(L"01", L"Standard", L"01", base, &data, nullptr, nullptr, nullptr, nullptr);
    Empty(data);
    std::filesystem::remove(std::wstring(base) + L".xml");
    CComPtr<IAeccSurfaces> surfaces;
    CComPtr<IAeccSurface> surface;
    CComPtr<IAeccTinSurface> tin;
    civreb::CivilDatabase()->get_Surfaces(&surfaces);
    surfaces->Item(CComVariant(L"01"), &surface);
    if (surface)
        surface->QueryInterface(__uuidof(IAeccTinSurface), reinterpret_cast<void**>(&tin));
    return tin && SUCCEEDED(tin->Rebuild());
}

void BM_ReadDA45AndDA58(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    const Files& files = TheFiles(points);
    reb::RebSurfaceData data;
    for (auto _ : state) {
        Read(files, data);
        if (data.triangles.GetSize() != Triangles(points))
            state.SkipWithError("unexpected triangle count");
        state.PauseTiming();
        Empty(data);
        state.ResumeTiming();
    }
}

// The same files read as the surface import keeps them.
void BM_ReadCompact(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    const Files& files = TheFiles(points);
    StepTimes times;
    for (auto _ : state) {
        times.Start();
        reb::CompactPoints read;
        reb::CompactTriangles triangles;
        std::vector<int> lines;
        reb::ReadDA45(files.points.c_str(), read, &lines);
        const double t1 = vantor_bench::ProcessTimesNow().user;
        reb::ReadDA58(files.triangles.c_str(), read, triangles);
        const double t2 = vantor_bench::ProcessTimesNow().user;
        state.counters["da45_s"] = t1 - times.UserAtStart();
        state.counters["da58_s"] = t2 - t1;
        if (triangles.triangles.size() != static_cast<size_t>(Triangles(points)))
            state.SkipWithError("unexpected triangle count");
        times.Stop();
    }
    times.Report(state);
}

// Reading, the temporary LandXML file, its import and the triangles built.
void BM_ImportSurface(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    const Files& files = TheFiles(points);
    bench_civ_reb::OpenSession();
    size_t peak = 0;
    int run = 0;
    for (auto _ : state) {
        const size_t start = StartPeak();
        if (!ImportSurface(files, run++))
            state.SkipWithError("the surface was not built");
        peak = std::max(peak, vantor_bench::HeapPeak() - start);
        state.PauseTiming();
        RemoveSurface(L"01");
        state.ResumeTiming();
    }
    state.counters["peak_bytes_per_point"] = PerPoint(peak, points);
    bench_civ_reb::CloseSession();
}

void BM_WriteDA45AndDA58(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    const Files& files = TheFiles(points);
    reb::RebSurfaceData data;
    Read(files, data);
    const std::wstring pointsOut = (files.folder / "out.d45").wstring();
    const std::wstring trianglesOut = (files.folder / "out.d58").wstring();
    for (auto _ : state) {
        reb::WriteDA45(pointsOut.c_str(), &data.points, 0);
        reb::WriteDA58(trianglesOut.c_str(), &data, 0);
    }
    Empty(data);
}

// What CIV_REB058EXPORT does after its dialog: the surface read, identifiers
// given, both files written.
void BM_ExportSurface(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    const Files& files = TheFiles(points);
    bench_civ_reb::OpenSession();
    size_t before = vantor_bench::HeapNow();
    if (!ImportSurface(files, 0))
        state.SkipWithError("the surface was not built");
    const size_t surfaceBytes = vantor_bench::HeapNow() - before;
    const std::wstring pointsOut = (files.folder / "out.d45").wstring();
    const std::wstring trianglesOut = (files.folder / "out.d58").wstring();
    size_t peak = 0;
    for (auto _ : state) {
        const size_t start = StartPeak();
        civreb::SurfaceForExport surface;
        int arcs = 0;
        if (!surface.Read(L"01", &arcs) || surface.TriangleCount() != Triangles(points))
            state.SkipWithError("unexpected triangle count");
        surface.AssignIdentifiers(surface.NamesConflict() ? civreb::kUseNumbers : civreb::kUseNames);
        const double written = vantor_bench::ProcessTimesNow().user;
        if (reb::WriteDA45(pointsOut.c_str(), surface, 0) != points ||
            reb::WriteDA58(trianglesOut.c_str(), surface, 0) != Triangles(points))
            state.SkipWithError("the files were not written whole");
        state.counters["write_s"] = vantor_bench::ProcessTimesNow().user - written;
        peak = std::max(peak, vantor_bench::HeapPeak() - start);
    }
    state.counters["surface_bytes_per_point"] = PerPoint(surfaceBytes, points);
    state.counters["peak_bytes_per_point"] = PerPoint(peak, points);
    bench_civ_reb::CloseSession();
}

// CIV_REB045IMPORT as a user runs it: both paths given in its dialog (which
// reads the files), the one horizon chosen, OK; the points checked for
// repeated numbers, the temporary LandXML file written and imported, the
// surface built.
void BM_ImportCommand(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    const Files& files = TheFiles(points);
    bench_civ_reb::OpenSession();
    static int appKey = 0;
    acrxEntryPoint(AcRx::kInitAppMsg, &appKey);
    const std::string answers = "[dialog 211]\nset 201 " + files.folder.string() + "/grid.d45\nset 213 " +
                                files.folder.string() + "/grid.d58\nclick 1\n";
    size_t peak = 0;
    StepTimes times;
    for (auto _ : state) {
        vantor::win::ui::DialogDriver::Instance().QueueScript(answers);
        const size_t start = StartPeak();
        times.Start();
        kelua_civ_reb045import();
        times.Stop();
        peak = std::max(peak, vantor_bench::HeapPeak() - start);
        state.PauseTiming();
        CComPtr<IAeccSurfaces> surfaces;
        CComPtr<IAeccSurface> surface;
        civreb::ConnectCivil();
        civreb::CivilDatabase()->get_Surfaces(&surfaces);
        if (FAILED(surfaces->Item(CComVariant(L"01"), &surface)) || !surface)
            state.SkipWithError("the surface was not built");
        surface.Release();
        surfaces.Release();
        RemoveSurface(L"01");
        for (const auto& entry : std::filesystem::directory_iterator(files.folder))
            if (entry.path().extension() == ".xml")
                std::filesystem::remove(entry.path());
        state.ResumeTiming();
    }
    state.counters["peak_bytes_per_point"] = PerPoint(peak, points);
    times.Report(state);
    acrxEntryPoint(AcRx::kUnloadAppMsg, &appKey);
    vantor::win::ui::DialogDriver::Instance().Reset();
    bench_civ_reb::CloseSession();
}

// The yardstick: the same points read and triangulated, nothing else.
void BM_PointsReadAndTriangulated(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    const Files& files = TheFiles(points);
    size_t peak = 0;
    StepTimes times;
    for (auto _ : state) {
        const size_t start = StartPeak();
        times.Start();
        std::vector<vantor::civil::Point3> read;
        {
            reb::PointArray records;
            reb::ReadDA45(files.points.c_str(), records);
            read.reserve(static_cast<size_t>(records.GetSize()));
            for (INT_PTR i = 0; i < records.GetSize(); ++i)
                read.push_back({records[i]->x, records[i]->y, records[i]->z});
            reb::DeleteRecords(records);
        }
        const vantor::civil::TinSurface surface = vantor::civil::surfaceFromPoints(read);
        if (surface.mesh().triangles.size() != static_cast<size_t>(Triangles(points)))
            state.SkipWithError("unexpected triangle count");
        times.Stop();
        peak = std::max(peak, vantor_bench::HeapPeak() - start);
    }
    state.counters["peak_bytes_per_point"] = PerPoint(peak, points);
    times.Report(state);
}

BENCHMARK(BM_ImportCommand)->Arg(400'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PointsReadAndTriangulated)->Arg(400'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadCompact)->Arg(100'000)->Arg(400'000)->Arg(1'000'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadDA45AndDA58)->Arg(400'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportSurface)->Arg(400'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteDA45AndDA58)->Arg(400'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportSurface)->Arg(100'000)->Arg(400'000)->Arg(1'000'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
