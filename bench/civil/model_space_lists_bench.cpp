// A drawing's civil objects listed the first time, as a command that asks for
// its alignments, surfaces and corridors does, beside 0, 300,000 and 1,000,000
// unrelated lines: one walk of model space notes every class, so the three
// lists cost about one walk, not three.
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/civil_layer.h"
#include "civil/corridors_drawing.h"
#include "civil/surface_drawing.h"

#include "acad/acdocman.h"
#include "acad/arx.h"
#include "acad/hostsession.h"

#include <benchmark/benchmark.h>
#include "beside_unrelated.h"

#include <filesystem>

namespace {

void CivilListsBesideUnrelated(benchmark::State& state)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
    AcDbDatabase* db = acDocManager->curDocument()->database();
    vantor::civil::NewAlignment spec;
    spec.name = L"Achse 1";
    AcDbObjectId axis;
    vantor::civil::addAlignmentFromElements(db, spec, {2500000, 5600000}, 0, {vantor::civil::lineSpec(100)}, axis);
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < state.range(0); ++i) {
        auto* line = new AcDbLine(AcGePoint3d(2550000 + i % 1000, 5650000 + i / 1000, 0),
                                  AcGePoint3d(2550001 + i % 1000, 5650000 + i / 1000, 0));
        AcDbObjectId id;
        if (space->appendAcDbEntity(id, line) == Acad::eOk)
            line->close();
        else
            delete line;
    }
    space->close();
    // Read back, as a drawing is opened: nothing of it has been listed yet.
    const auto file = std::filesystem::temp_directory_path() / "vantor_bench_civil_lists.dxf";
    if (db->dxfOut(file.wstring().c_str()) != Acad::eOk || db->dxfIn(file.wstring().c_str()) != Acad::eOk) {
        state.SkipWithError("the drawing could not be saved and read again");
        return;
    }
    std::filesystem::remove(file);
    size_t found = 0;
    for (auto _ : state)
        found = vantor::civil::allAlignments(db).size() + vantor::civil::surfacesOf(db).size() +
                vantor::civil::corridorsOf(db).size();
    state.counters["found"] = static_cast<double>(found);
    vantor::civil::stopCivilLayer();
    vantor::host::resetSession();
}

// Each run times the first lists of a drawing just read.
BENCHMARK(CivilListsBesideUnrelated)
    ->Apply(vantor_bench::BesideUnrelated)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
