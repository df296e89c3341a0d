// CIV_VOLUMES1 between two surfaces of 100,000, 200,000 and 1,000,000 triangles each,
// the dialog answered with a report and no labels: reading both surfaces,
// the prisms, the temporary surfaces and the volume surface, the report.
// The time should grow about linearly with the triangles.
// "peak_bytes_per_point" is the most heap the command held at once beyond the
// drawing it started from, per point of both surfaces; "peak_resident_MB"
// the most resident memory of the process during the command beyond what was
// resident when it started (heap, the allocator's reserve, file buffers).

#include <filesystem>
#include <malloc.h>
#include <tuple>
#include <utility>

#include "acad/hostsession.h"
#include "civil/civil_layer.h"
#include "civil_connection.h"
#include "heap_peak.h"
#include "resident_peak.h"
#include "message_table.h"
#include "prism_geometry.h"
#include "reb_app.h"
#include "surface_builder.h"
#include "win/ui/driver.h"

#include <benchmark/benchmark.h>

namespace {

// The columns and rows of cells of a grid of so many triangles.
std::pair<int, int> GridOf(int triangles)
{
    const int cells = triangles / 2;
    int columns = 1;
    while (columns * columns < cells)
        ++columns;
    return {columns, (cells + columns - 1) / columns};
}

// A grid of cells of two triangles each over the same plan points.
template <class Height>
void AddGridSurface(const wchar_t* name, int triangles, Height height)
{
    reb::RebSurfaceData data;
    const auto [columns, rows] = GridOf(triangles);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            auto* p = new reb::tpoint;
            p->x = 1000.0 + c * 2.0;
            p->y = 2000.0 + r * 2.0;
            p->z = height(r, c);
            data.points.Add(p);
        }
    int made = 0;
    for (int r = 0; r < rows && made < triangles; ++r)
        for (int c = 0; c < columns && made < triangles; ++c) {
            const int a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
            for (auto [p, q, s] : {std::tuple{a, b, e}, std::tuple{a, e, d}}) {
                auto* t = new reb::ttriangle;
                t->point1 = p;
                t->point2 = q;
                t->point3 = s;
                t->code = L"0";
                data.triangles.Add(t);
                ++made;
            }
        }
    const CString base = (std::filesystem::temp_directory_path() / "prism_bench_surface").wstring().c_str();
    civreb::CreateSurfaceFromFile(name, L"Standard", L"0", base + name, &data, nullptr, nullptr,
                                  nullptr, nullptr);
    civreb::ClearSurfaceData(data);
}

void BM_Volumes1BetweenTwoSurfaces(benchmark::State& state)
{
    const std::wstring report =
        (std::filesystem::temp_directory_path() / "prism_bench_between.txt").wstring();
    civreb::LoadResourceLibrary();
    civreb::LoadMessageTable();
    auto& driver = vantor::win::ui::DialogDriver::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        vantor::host::resetSession();
        vantor::host::newDrawing();
        vantor::civil::startCivilLayer();
        civreb::ConnectCivil();
        const int triangles = static_cast<int>(state.range(0));
        AddGridSurface(L"Gelaende", triangles,
                       [](int r, int c) { return 100.0 + ((r * 7 + c * 13) % 17) * 0.1; });
        AddGridSurface(L"Planum", triangles,
                       [](int r, int c) { return 100.5 + ((r * 5 + c * 3) % 11) * 0.05; });
        std::filesystem::remove(report);
        const auto [columns, rows] = GridOf(triangles);
        const double points = 2.0 * (columns + 1) * (rows + 1);
        driver.Reset();
        driver.QueueDialog(214, [&](vantor::win::ui::DialogUser& user) {
            user.Set(201, report);
            user.Select(209, L"Gelaende");
            user.Check(223, true);
            user.Select(211, L"Planum");
            user.Ok();
        });
        const size_t before = vantor_bench::HeapNow();
        vantor_bench::ResetHeapPeak();
        // What the set-up freed goes back to the system first, so that the
        // resident peak shows what the command itself takes.
        malloc_trim(0);
        const long residentBefore = vantor_bench::ResidentNowKb();
        vantor_bench::ResetResidentPeak();
        state.ResumeTiming();

        kelua_c3d_prismvol1();

        state.PauseTiming();
        state.counters["peak_bytes_per_point"] =
            static_cast<double>(vantor_bench::HeapPeak() - before) / points;
        state.counters["peak_resident_MB"] =
            static_cast<double>(vantor_bench::ResidentPeakKb() - residentBefore) / 1024.0;
        if (!driver.AllAnswered() || !std::filesystem::exists(report))
            state.SkipWithError("the command did not run through");
        state.counters["triangles"] = 2.0 * triangles;
        civreb::ReleaseCivil();
        vantor::civil::stopCivilLayer();
        vantor::host::resetSession();
        state.ResumeTiming();
    }
    civreb::FreeResourceLibrary();
}
BENCHMARK(BM_Volumes1BetweenTwoSurfaces)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
