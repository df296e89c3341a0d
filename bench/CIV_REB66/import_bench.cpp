// The import of 2,000 and 20,000 stations of 20 points for two codes, along
// an alignment at 45 degrees (the surfaces fill little of their bounding
// box): ten times the stations should cost about ten times. Beside it what
// the platform takes to build the same two surfaces from their point files,
// without the outlines the import gives them.

#include <cmath>
#include <filesystem>
#include <string>

#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "civil/aecc_surfaces.h"
#include "civil/alignment_builder.h"
#include "civil/civil_layer.h"
#include "civil_connection.h"
#include "section_surfaces.h"
#include "win/atlcom.h"
#include "win/combase.h"

#include <benchmark/benchmark.h>

using namespace civreb66;

namespace {

constexpr int kPoints = 20;
// atan(1) is a quarter of pi, the 45 degrees of the axis in radians.
const double kDirection = std::atan(1.0);

void Session(int stations)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
    vantor::civil::NewAlignment spec;
    spec.name = L"Bench";
    AcDbObjectId id;
    // The line is as long as there are stations. Fill sets them 1 apart from 0, so 2,000 stations
    // run from 0 to 1999 and stay on an axis of length 2000.
    vantor::civil::addAlignmentFromElements(acDocManager->curDocument()->database(), spec, {10000, 20000}, kDirection,
                                            {vantor::civil::lineSpec(stations)}, id);
    // Connecting comes last, once the drawing, the civil layer and the alignment exist; Close
    // takes things down in the opposite order.
    ConnectCivil();
}

void Close()
{
    ReleaseCivil();
    vantor::civil::stopCivilLayer();
    vantor::host::resetSession();
}

void Fill(tsectionset& set, int stations)
{
    // Must stay the name Session gives its alignment. The two surface codes added below likewise
    // match the section codes 1 and 2 and the names passed to Touch.
    set.alignmentName = L"Bench";
    set.surfaceList.Add(L"1");
    set.surfaceList.Add(L"2");
    for (int s = 0; s < stations; ++s) {
        auto* station = new tprof;
        station->station = s;
        for (int code = 1; code <= 2; ++code) {
            auto* section = new tsurf;
            section->code = code;
            for (int p = 0; p < kPoints; ++p) {
                section->offsets.push_back(-10.0 + p * 1.0);
                // Heights rise along the section and along the axis, and code 2 lies 1.0 above
                // code 1: point 19 of code 2 at station 1000 gets 250 + 0.19 + 2 + 1 = 253.19.
                section->elevations.push_back(250.0 + 0.01 * p + code + 0.001 * s);
            }
            // Kept equal to the length of both vectors, which are filled in step.
            section->pointCount = kPoints;
            station->sections.Add(section);
        }
        set.stationList.Add(station);
    }
}

CString Input()
{
    // Import and yardstick must share this path, since PointFilePath derives from it the point
    // file of each code.
    return (std::filesystem::temp_directory_path() / "bench_reb66_import.d66").wstring().c_str();
}

// Forces the triangulation the way a user's first look at the surface does.
void Touch(const wchar_t* name)
{
    CComPtr<IAeccSurfaces> surfaces;
    CivilDocument()->get_Surfaces(&surfaces);
    CComPtr<IAeccSurface> surface;
    if (surfaces && SUCCEEDED(surfaces->Item(CComVariant(name), &surface)) && surface) {
        double z = 0.0;
        // This is the point 500 along the axis at offset 0, about (10353.55, 20353.55). It lies
        // inside the strip, whose offsets run from -10 to 9, for both station counts.
        surface->FindElevationAtXY(10000.0 + 500.0 * std::cos(kDirection), 20000.0 + 500.0 * std::sin(kDirection), &z);
    }
}

void Import(benchmark::State& state)
{
    const int stations = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Session(stations);
        tsectionset set;
        Fill(set, stations);
        state.ResumeTiming();
        BuildReb66Surfaces(Input(), &set);
        Touch(L"1");
        Touch(L"2");
        state.PauseTiming();
        Close();
        state.ResumeTiming();
    }
}
BENCHMARK(Import)->Arg(2000)->Arg(20000)->ArgName("stations")->Unit(benchmark::kMillisecond)->Iterations(2);

// The yardstick: the same point files made into two surfaces directly.
void SurfacesFromPointFiles(benchmark::State& state)
{
    const int stations = static_cast<int>(state.range(0));
    {
        // One untimed import leaves the point files on disk for the loop below. Its session is
        // closed again, so each timed pass starts from a new drawing without these surfaces.
        Session(stations);
        tsectionset set;
        Fill(set, stations);
        BuildReb66Surfaces(Input(), &set);
        Close();
    }
    for (auto _ : state) {
        state.PauseTiming();
        Session(stations);
        state.ResumeTiming();
        CComPtr<IAeccSurfaces> surfaces;
        CivilDocument()->get_Surfaces(&surfaces);
        for (const wchar_t* code : {L"1", L"2"}) {
            CComPtr<IAeccTinCreationData> data;
            data.CoCreateInstance(vantor::civil::CLSID_AeccTinCreationData, nullptr, CLSCTX_INPROC_SERVER);
            data->put_Name(CComBSTR(code));
            data->put_Layer(CComBSTR(L"0"));
            data->put_BaseLayer(CComBSTR(L"0"));
            data->put_Style(CComBSTR(L"Standard"));
            CComPtr<IAeccTinSurface> surface;
            surfaces->AddTinSurface(data, &surface);
            CComPtr<IAeccSurfacePointFiles> files;
            surface->get_PointFiles(&files);
            files->Add(CComBSTR(PointFilePath(Input(), code).GetString()), CComBSTR(kPointFileFormat),
                       VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE);
            Touch(code);
        }
        state.PauseTiming();
        // Let go of the collection before Close stops the civil layer; otherwise the smart pointer
        // would hold it until the end of the pass.
        surfaces.Release();
        Close();
        state.ResumeTiming();
    }
}
BENCHMARK(SurfacesFromPointFiles)
    ->Arg(2000)
    ->Arg(20000)
    ->ArgName("stations")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
// This defines main, so a program that links several benchmark files may have it in just one of
// them.
BENCHMARK_MAIN();
