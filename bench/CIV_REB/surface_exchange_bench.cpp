// The point and surface exchange on a surface of 1,000,000 points and
// 1,996,002 triangles (a 1000 x 1000 grid): the import of triangles into a
// TIN surface (what CIV_REB045IMPORT does with flag 2 after its dialog)
// beside reading the two files, and the export of that surface beside the
// two writers. Files are written once into a temp folder.

#include <filesystem>
#include <string>

#include <unistd.h>

#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "civil/civil_layer.h"
#include "civil_connection.h"
#include "civil_session.h"
#include "point_identifiers.h"
#include "reb/surface_records.h"
#include "surface_builder.h"
#include "surface_readers.h"
#include "win/atlcom.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 1000;
constexpr int kPoints = kSide * kSide;
constexpr int kTriangles = 2 * (kSide - 1) * (kSide - 1);

void Empty(reb::RebSurfaceData& data)
{
    reb::DeleteRecords(data.points);
    reb::DeleteRecords(data.triangles);
    reb::DeleteRecords(data.breaklines);
}

class Files {
public:
    Files()
    {
        folder = std::filesystem::temp_directory_path() /
                 ("bench_civ_reb_surface_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        points = (folder / "grid.d45").wstring();
        triangles = (folder / "grid.d58").wstring();
        reb::RebSurfaceData data;
        for (int i = 0; i < kPoints; ++i) {
            auto* p = new reb::tpoint;
            p->name.Format(L"%d", i + 1);
            p->x = 4500000.0 + (i % kSide) * 1.25;
            p->y = 5600000.0 + (i / kSide) * 1.25;
            p->z = 100.0 + (i % 97) * 0.125;
            data.points.Add(p);
        }
        for (int r = 0; r + 1 < kSide; ++r)
            for (int c = 0; c + 1 < kSide; ++c) {
                const int a = r * kSide + c;
                const int cell[2][3] = {{a, a + 1, a + kSide + 1}, {a, a + kSide + 1, a + kSide}};
                for (const int* corners : cell) {
                    auto* t = new reb::ttriangle;
                    t->code = L"01";
                    t->point1 = corners[0];
                    t->point2 = corners[1];
                    t->point3 = corners[2];
                    data.triangles.Add(t);
                }
            }
        reb::WriteDA45(points.c_str(), &data.points, 0);
        reb::WriteDA58(triangles.c_str(), &data, 0);
        Empty(data);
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

Files& TheFiles()
{
    static Files files;
    return files;
}

void Read(reb::RebSurfaceData& data)
{
    Files& files = TheFiles();
    reb::ReadDA45(files.points.c_str(), data.points);
    reb::ReadDA58(files.triangles.c_str(), data);
}

void RemoveSurface(const wchar_t* name)
{
    CComPtr<IAeccSurfaces> surfaces;
    civreb::CivilDatabase()->get_Surfaces(&surfaces);
    surfaces->Remove(CComVariant(name));
}

void BM_ReadDA45AndDA58(benchmark::State& state)
{
    reb::RebSurfaceData data;
    Read(data);
    Empty(data);
    for (auto _ : state) {
        Read(data);
        if (data.triangles.GetSize() != kTriangles)
            state.SkipWithError("unexpected triangle count");
        state.PauseTiming();
        Empty(data);
        state.ResumeTiming();
    }
}

// Reading, the temporary LandXML file, its import and the triangles built.
void BM_ImportSurface(benchmark::State& state)
{
    bench_civ_reb::OpenSession();
    Files& files = TheFiles();
    reb::RebSurfaceData data;
    Read(data);
    Empty(data);
    int run = 0;
    for (auto _ : state) {
        Read(data);
        const CString base = (files.folder / ("DA45gridSURF" + std::to_string(run++))).wstring().c_str();
        const int faces = civreb::CreateSurfaceFromFile(L"01", L"Standard", L"01", base, &data,
                                                        nullptr, nullptr, nullptr, nullptr);
        CComPtr<IAeccSurfaces> surfaces;
        CComPtr<IAeccSurface> surface;
        CComPtr<IAeccTinSurface> tin;
        civreb::CivilDatabase()->get_Surfaces(&surfaces);
        surfaces->Item(CComVariant(L"01"), &surface);
        if (surface)
            surface->QueryInterface(__uuidof(IAeccTinSurface), reinterpret_cast<void**>(&tin));
        if (tin)
            tin->Rebuild();
        if (faces != kTriangles || !tin)
            state.SkipWithError("the surface was not built");
        state.PauseTiming();
        tin.Release();
        surface.Release();
        surfaces.Release();
        RemoveSurface(L"01");
        std::filesystem::remove(std::wstring(base) + L".xml");
        Empty(data);
        state.ResumeTiming();
    }
    bench_civ_reb::CloseSession();
}

void BM_WriteDA45AndDA58(benchmark::State& state)
{
    Files& files = TheFiles();
    reb::RebSurfaceData data;
    Read(data);
    const std::wstring points = (files.folder / "out.d45").wstring();
    const std::wstring triangles = (files.folder / "out.d58").wstring();
    for (auto _ : state) {
        reb::WriteDA45(points.c_str(), &data.points, 0);
        reb::WriteDA58(triangles.c_str(), &data, 0);
    }
    Empty(data);
}

// What CIV_REB058EXPORT does after its dialog: the surface read back,
// identifiers given, both files written.
void BM_ExportSurface(benchmark::State& state)
{
    bench_civ_reb::OpenSession();
    Files& files = TheFiles();
    reb::RebSurfaceData data;
    Read(data);
    civreb::CreateSurfaceFromFile(L"01", L"Standard", L"01", (files.folder / "export").wstring().c_str(),
                                  &data, nullptr, nullptr, nullptr, nullptr);
    Empty(data);
    const std::wstring points = (files.folder / "out.d45").wstring();
    const std::wstring triangles = (files.folder / "out.d58").wstring();
    for (auto _ : state) {
        int arcs = 0;
        if (civreb::GetSurfaceTriangles(L"01", &data, &arcs) != kTriangles)
            state.SkipWithError("unexpected triangle count");
        civreb::AssignSurfaceIdentifiers(data.points, civreb::kUseNames);
        reb::WriteDA45(points.c_str(), &data.points, 0);
        reb::WriteDA58(triangles.c_str(), &data, 0);
        state.PauseTiming();
        Empty(data);
        state.ResumeTiming();
    }
    bench_civ_reb::CloseSession();
}

BENCHMARK(BM_ReadDA45AndDA58)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportSurface)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteDA45AndDA58)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportSurface)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
