// A 21.003 drawing run without its dialog: 2,000 or 4,000 sample lines 10 m
// apart on a straight of 40 km, three positions over two surfaces of about
// 100,000 triangles each, listing and combined file written. The drawing is
// made once; the timed runs read the sections, compute and write.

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
#include "procedure_command.h"
#include "volume_frame.h"
#include "win/atlcom.h"

namespace {

constexpr int kLines = 4000;
constexpr double kSpacing = 10.0;
constexpr double kLength = kLines * kSpacing + 20.0;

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
        vantor::civil::NewAlignment spec;
        spec.name = L"Achse";
        AcDbObjectId alignment;
        vantor::civil::addAlignmentFromElements(Db(), spec, {0.0, 0.0}, 0.0,
                                                {vantor::civil::lineSpec(kLength)}, alignment);
        AddSurface(L"EG", [](double x, double y) { return 100.0 + 0.01 * y + 0.5 * std::sin(x / 50.0); });
        AddSurface(L"FG", [](double, double y) { return 99.0 + 0.1 * std::fabs(y); });
        std::vector<double> stations;
        for (int i = 0; i < kLines; ++i)
            stations.push_back(10.0 + kSpacing * i);
        vantor::civil::addSampleLinesAtStations(alignment, L"Querprofile", stations, 30, 30);
        folder = std::filesystem::temp_directory_path() / ("bench_civ_volume_run_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~Road()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void DrawingRun21003(benchmark::State& state)
{
    static Road road;
    const int lines = static_cast<int>(state.range(0));
    ProcedureChoices choices;
    choices.alignment = L"Achse";
    choices.materials = L"Cut *t 0 *attr =EG *t 2 *attr 1=FG *t 2 *attr 0;"
                        L"Fill *t 0 *attr =FG *t 2 *attr 1=EG *t 2 *attr 0;"
                        L"Top *t 0 *attr =EG *t 2 *attr 1=FG *t 2 *attr 0=FG *t 2 *attr 2;";
    choices.volName = (road.folder / "run.vol").wstring().c_str();
    choices.combinedName = (road.folder / "run.13d").wstring().c_str();
    kelua_c3d_getAlignmentPtr(L"", L"Achse", &choices.selection.alignment);
    CComPtr<IAeccSampleLineGroups> groups;
    choices.selection.alignment->get_SampleLineGroups(&groups);
    VARIANT first;
    VariantInit(&first);
    first.vt = VT_I4;
    first.lVal = 0;
    groups->Item(first, &choices.selection.group);
    choices.selection.firstIndex = 0;
    choices.selection.lastIndex = lines - 1;
    RunDrawingProcedure(3, choices);  // once before timing, as for the split
    for (auto _ : state)
        RunDrawingProcedure(3, choices);
    state.counters["sample_lines"] = lines;
    ReleaseDrawingSelection(choices.selection);
}

}  // namespace

BENCHMARK(DrawingRun21003)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
