// Export (geometry reader and writer) and re-import (reader and construction,
// floating entities or tangent polygon) of alignments of 500 and 2,000
// elements; the per-element time should stay flat between the two.

#include <filesystem>
#include <string>
#include <vector>

#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "alignment_construction.h"
#include "alignment_geometry.h"
#include "axis_departure.h"
#include "civil/alignment_builder.h"
#include "civil/civil_layer.h"
#include "civil_connection.h"
#include "reb/alignment_records.h"
#include "tangent_polygon.h"

#include <benchmark/benchmark.h>

using namespace vantor::civil;

namespace {

// Reverse curves with spirals from and to straights: eight elements a bend pair.
std::vector<ElementSpec> Elements(int count)
{
    std::vector<ElementSpec> elements;
    // Each pass appends one bend of four elements (straight, spiral in, arc, spiral out), so 500
    // elements are 125 bends. The count is tested again before every append, so a count that is no
    // multiple of four ends partway through a bend.
    for (int i = 0; static_cast<int>(elements.size()) < count; ++i) {
        const double r = i % 2 == 0 ? 400.0 : -400.0;
        for (const ElementSpec& e : {lineSpec(60), spiralSpec(0, r, 40), arcSpec(r, 30), spiralSpec(r, 0, 40)})
            if (static_cast<int>(elements.size()) < count)
                elements.push_back(e);
    }
    return elements;
}

void Session(int count)
{
    // The order matters: the alignment goes into the current document's database, so the drawing
    // must exist first, and the plug-in connects last, once the alignment is there to be read. The
    // alignment is drawn by the civil layer itself, not by the plug-in's import.
    vantor::host::resetSession();
    vantor::host::newDrawing();
    startCivilLayer();
    NewAlignment spec;
    spec.name = L"Bench";
    AcDbObjectId id;
    addAlignmentFromElements(acDocManager->curDocument()->database(), spec, {10000, 20000}, 0.4,
                             Elements(count), id);
    civreb::ConnectCivil();
}

void Close()
{
    // Undoes Session in reverse order: the plug-in lets go of the civil layer before that layer
    // stops.
    civreb::ReleaseCivil();
    stopCivilLayer();
    vantor::host::resetSession();
}

std::wstring File(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).wstring();
}

void BM_ExportKA40(benchmark::State& state)
{
    // Drawing the alignment stays outside the loop, so only the export is timed.
    Session(static_cast<int>(state.range(0)));
    const std::wstring file = File("bench_civ_reb_export.040");
    for (auto _ : state) {
        reb::AxisArray axes;
        auto* axis = new reb::thalign;
        axis->code = L"B1";
        axes.Add(axis);
        // The array holds a pointer to the axis, so station and elements filled in after Add still
        // reach the writer.
        civreb::readAlignmentGeometry(L"", L"Bench", &axis->station, axis->elements);
        benchmark::DoNotOptimize(reb::WriteKA40(file.c_str(), &axes, 0));
        reb::DeleteAxes(axes);
    }
    // Items are elements, so a cost that grows linearly shows the same items per second at 500 and
    // at 2,000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Close();
}

// The session's alignment "Bench" as the KA40 file the imports read.
void WriteBenchAxis(const std::wstring& file)
{
    reb::AxisArray axes;
    auto* axis = new reb::thalign;
    axis->code = L"B1";
    axes.Add(axis);
    // Looks the alignment up by name in the open drawing, so Session must have run before.
    civreb::readAlignmentGeometry(L"", L"Bench", &axis->station, axis->elements);
    reb::WriteKA40(file.c_str(), &axes, 0);
    reb::DeleteAxes(axes);
}

void Import(benchmark::State& state, bool polygonMode)
{
    Session(static_cast<int>(state.range(0)));
    const std::wstring file = File(polygonMode ? "bench_civ_reb_pi.040" : "bench_civ_reb_float.040");
    WriteBenchAxis(file);
    int copy = 0;
    for (auto _ : state) {
        reb::AxisArray axes;
        reb::ReadKA40(file.c_str(), axes);
        // Every pass needs a name of its own (Copy0, Copy1 and so on), because the alignments made
        // stay in the drawing until Close.
        const std::wstring name = L"Copy" + std::to_wstring(copy++);
        if (polygonMode) {
            reb::VertexArray polygon;
            // The polygon's vertices are records separate from the axis's elements, so they are
            // deleted on their own, and DeleteAxes below frees what was read from the file.
            civreb::BuildTangentPolygon(axes[0]->elements, polygon);
            civreb::CreateAlignmentFromPolygon(L"", name.c_str(), L"", L"", axes[0]->station, polygon, nullptr);
            reb::DeleteRecords(polygon);
        } else {
            civreb::CreateAlignmentFromAxis(L"", name.c_str(), L"", L"", axes[0]->station, axes[0]->elements,
                                            nullptr);
        }
        reb::DeleteAxes(axes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Close();
}

// What a PI import adds to the construction: the drawn alignment read back
// and compared with the file's axis, element by element.
void BM_PiImportCheck(benchmark::State& state)
{
    Session(static_cast<int>(state.range(0)));
    const std::wstring file = File("bench_civ_reb_check.040");
    WriteBenchAxis(file);
    reb::AxisArray axes;
    // The file is read once, ahead of the loop, so the timed part is just the reading back of the
    // drawn alignment and the comparison.
    reb::ReadKA40(file.c_str(), axes);
    for (auto _ : state) {
        reb::ElementArray drawn;
        double station = 0.0;
        civreb::readAlignmentGeometry(L"", L"Bench", &station, drawn);
        benchmark::DoNotOptimize(civreb::AxisDeparture(axes[0]->elements, axes[0]->station, drawn, station));
        reb::DeleteRecords(drawn);
    }
    reb::DeleteAxes(axes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Close();
}

// Both modes run through Import, so the reading of the file weighs the same in each and the
// difference lies in the construction.
void BM_ImportKA40Floating(benchmark::State& state) { Import(state, false); }
void BM_ImportKA40Polygon(benchmark::State& state) { Import(state, true); }

}  // namespace

BENCHMARK(BM_ExportKA40)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportKA40Floating)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportKA40Polygon)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PiImportCheck)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
