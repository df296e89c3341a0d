// A 21.003 drawing run without its dialog: 2,000 or 20,000 sample lines (20 m
// or 2 m apart) on a straight of 40 km, three positions over two surfaces of
// about 100,000 triangles each, listing and combined file written; and the
// walk of the group by position that the drawing page makes on each choice.
// The drawing is made once; the timed runs read the sections, compute and
// write. Both sizes cross the same surfaces, so a linear run takes ten times
// as long for ten times the lines.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "acad/dbdatabase.h"
#include "acad/hostsession.h"
#include "civ_lib.h"
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/civil_layer.h"
#include "civil/sample_lines_drawing.h"
#include "civil/surface_drawing.h"
#include "civil/tin_surface.h"
#include "motorway_road.h"
#include "procedure_command.h"
#include "volume_frame.h"
#include "win/atlcom.h"

namespace {

constexpr double kLength = 40020.0;

AcDbDatabase* Db()
{
    return acdbHostApplicationServices()->workingDatabase();
}

template <class Z>
void AddSurface(const wchar_t* name, Z z)
{
    vantor::civil::NewSurface spec;
    spec.name = name;
    AcDbObjectId id;
    // 2,500 x 20 cells: 100,000 triangles over the whole road.
    vantor::civil::addTinSurface(
        Db(), spec, vantor::civil::surfaceFromFunction(z, -10, -40, kLength + 10, 40, 2500, 20), id);
}

// Both roads in one drawing: two alignments along the same line over the
// same surfaces, one with each number of sample lines.
struct Road {
    IAeccDocument* document = nullptr;
    IAeccDatabase* database = nullptr;
    std::filesystem::path folder;

    Road()
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        vantor::civil::startCivilLayer();
        kelua_c3d_getAeccObject(&document, &database);
        SetVolumeDocument(document, database);
        AddSurface(L"EG", [](double x, double y) { return 100.0 + 0.01 * y + 0.5 * std::sin(x / 50.0); });
        AddSurface(L"FG", [](double, double y) { return 99.0 + 0.1 * std::fabs(y); });
        for (int lines : {2000, 20000}) {
            vantor::civil::NewAlignment spec;
            spec.name = AlignmentName(lines);
            AcDbObjectId alignment;
            vantor::civil::addAlignmentFromElements(Db(), spec, {0.0, 0.0}, 0.0,
                                                    {vantor::civil::lineSpec(kLength)}, alignment);
            std::vector<double> stations;
            const double spacing = 40000.0 / lines;
            for (int i = 0; i < lines; ++i)
                stations.push_back(10.0 + spacing * i);
            vantor::civil::addSampleLinesAtStations(alignment, L"Querprofile", stations, 30, 30);
        }
        folder = std::filesystem::temp_directory_path() / ("bench_civ_volume_run_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~Road()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static std::wstring AlignmentName(int lines) { return L"Achse " + std::to_wstring(lines); }
};

Road& TheRoad()
{
    static Road road;
    return road;
}

CComPtr<IAeccSampleLineGroup> FirstGroup(IAeccAlignment* alignment)
{
    CComPtr<IAeccSampleLineGroups> groups;
    alignment->get_SampleLineGroups(&groups);
    VARIANT first;
    VariantInit(&first);
    first.vt = VT_I4;
    first.lVal = 0;
    CComPtr<IAeccSampleLineGroup> group;
    groups->Item(first, &group);
    return group;
}

void DrawingRun21003(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    Road& road = TheRoad();
    ProcedureChoices choices;
    choices.alignment = Road::AlignmentName(lines).c_str();
    choices.materials = L"Cut *t 0 *attr =EG *t 2 *attr 1=FG *t 2 *attr 0;"
                        L"Fill *t 0 *attr =FG *t 2 *attr 1=EG *t 2 *attr 0;"
                        L"Top *t 0 *attr =EG *t 2 *attr 1=FG *t 2 *attr 0=FG *t 2 *attr 2;";
    choices.volName = (road.folder / "run.vol").wstring().c_str();
    choices.combinedName = (road.folder / "run.13d").wstring().c_str();
    kelua_c3d_getAlignmentPtr(L"", Road::AlignmentName(lines).c_str(), &choices.selection.alignment);
    choices.selection.group = FirstGroup(choices.selection.alignment).Detach();
    choices.selection.firstIndex = 0;
    choices.selection.lastIndex = lines - 1;
    RunDrawingProcedure(3, choices);  // once before timing, as for the split
    for (auto _ : state)
        RunDrawingProcedure(3, choices);
    state.counters["sample_lines"] = lines;
    ReleaseDrawingSelection(choices.selection);
}

// Count, then each line by position with its name and station, as the
// drawing page fills its lists.
void GroupWalk(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    TheRoad();
    IAeccAlignment* alignment = nullptr;
    kelua_c3d_getAlignmentPtr(L"", Road::AlignmentName(lines).c_str(), &alignment);
    CComPtr<IAeccSampleLines> all;
    FirstGroup(alignment)->get_SampleLines(&all);
    double sum = 0.0;
    for (auto _ : state) {
        long count = 0;
        all->get_Count(&count);
        for (long i = 0; i < count; ++i) {
            VARIANT index;
            VariantInit(&index);
            index.vt = VT_I4;
            index.lVal = i;
            CComPtr<IAeccSampleLine> line;
            all->Item(index, &line);
            double station = 0.0;
            CComBSTR name;
            line->get_Station(&station);
            line->get_Name(&name);
            sum += station;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["sample_lines"] = lines;
    alignment->Release();
}

// 21.003 on a motorway's axis of short elements: 2 km of 960 elements and
// 20 km of 9,600, a sample line every 10 m (201 and 2,001), two surfaces
// over the road's band, at national-grid coordinates. Each station finds its
// element of the axis: the time should grow tenfold, not with stations times
// elements. Its own drawing, made after the straight road's benches ran; the
// 2 km road also beside 100,000 and 1,000,000 unrelated entities, which
// should add next to nothing.
void DrawingRun21003OnShortElements(benchmark::State& state)
{
    vantor_bench::MotorwaySpec spec = vantor_bench::MotorwayOfKilometres(state.range(0));
    spec.unrelated = static_cast<int>(state.range(1));
    const vantor_bench::MotorwayDrawing drawing(spec);
    const vantor_bench::Motorway& road = drawing.road();
    IAeccDocument* document = nullptr;
    IAeccDatabase* database = nullptr;
    kelua_c3d_getAeccObject(&document, &database);
    SetVolumeDocument(document, database);
    vantor_bench::AddRoadSurface(Db(), L"Planum", spec.length, [](double x, double y) {
        return 249.0 + 0.002 * (x - vantor_bench::kRoadEasting) + 0.1 * std::fabs(y - vantor_bench::kRoadNorthing);
    });
    const auto folder =
        std::filesystem::temp_directory_path() / ("bench_civ_volume_motorway_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ProcedureChoices choices;
    choices.alignment = L"Achse";
    choices.materials = L"Cut *t 0 *attr =Gelaende *t 2 *attr 1=Planum *t 2 *attr 0;"
                        L"Fill *t 0 *attr =Planum *t 2 *attr 1=Gelaende *t 2 *attr 0;";
    choices.volName = (folder / "run.vol").wstring().c_str();
    choices.combinedName = (folder / "run.13d").wstring().c_str();
    kelua_c3d_getAlignmentPtr(L"", L"Achse", &choices.selection.alignment);
    choices.selection.group = FirstGroup(choices.selection.alignment).Detach();
    choices.selection.firstIndex = 0;
    choices.selection.lastIndex = road.sampleLines - 1;
    RunDrawingProcedure(3, choices);  // once before timing, as for the straight road
    for (auto _ : state)
        RunDrawingProcedure(3, choices);
    state.counters["sample_lines"] = road.sampleLines;
    state.counters["elements"] = spec.elements;
    ReleaseDrawingSelection(choices.selection);
    while (kelua_c3d_releaseAeccObject() == 1) {
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

BENCHMARK(DrawingRun21003)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupWalk)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawingRun21003OnShortElements)
    ->Args({2, 0})
    ->Args({20, 0})
    ->Args({2, 100000})
    ->Args({2, 1000000})
    ->ArgNames({"km", "unrelated"})
    ->Unit(benchmark::kMillisecond);
