// The host's display of a large drawing: a surface of 100,000 triangles and
// 10,000 polylines drawn and written as PNG (target: under 2 s on one core).
#include "display/model_space_display.h"

#include "civil/civil_layer.h"
#include "civil/surface_drawing.h"
#include "beside_unrelated.h"
#include "motorway_road.h"
#include "process_times.h"

#include "acad/arx.h"
#include "acad/dbpolyline.h"
#include "acad/hostsession.h"
#include "acad/plan_index.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

AcDbBlockTableRecord* openModelSpace(AcDbDatabase* db)
{
    AcDbBlockTable* table = nullptr;
    db->getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* space = nullptr;
    table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
    table->close();
    return space;
}

AcDbDatabase* largeDrawing()
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
    vantor::display::startDisplay();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectId id;
    // 250 x 200 cells, two triangles each.
    vantor::civil::addTinSurface(
        db, {L"DGM", L"", L"", L""},
        vantor::civil::surfaceFromFunction([](double x, double y) { return 100 + std::sin(x / 40) * std::cos(y / 30); },
                                           0, 0, 1000, 800, 250, 200),
        id);
    AcDbBlockTableRecord* space = openModelSpace(db);
    for (int i = 0; i < 10000; ++i) {
        auto* pl = new AcDbPolyline();
        const double x = (i % 100) * 10.0, y = (i / 100) * 8.0;
        for (int k = 0; k < 5; ++k)
            pl->addVertexAt(k, AcGePoint2d(x + 2 * k, y + (k % 2) * 3), k == 2 ? 0.4 : 0.0);
        AcDbObjectId plId;
        space->appendAcDbEntity(plId, pl);
        pl->close();
    }
    space->close();
    return db;
}

void DrawAndWritePng(benchmark::State& state)
{
    AcDbDatabase* db = largeDrawing();
    const auto file = std::filesystem::temp_directory_path() / "vantor_bench_display.png";
    for (auto _ : state) {
        const auto picture = vantor::display::drawModelSpace(db);
        vantor::display::writePng(picture, vantor::display::layerColors(db), file, 2000);
    }
    std::filesystem::remove(file);
}
BENCHMARK(DrawAndWritePng)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

namespace {
void DrawOnly(benchmark::State& state)
{
    AcDbDatabase* db = largeDrawing();
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::display::drawModelSpace(db));
}
BENCHMARK(DrawOnly)->Unit(benchmark::kMillisecond);
} // namespace

namespace {

// An annotated terrain as texts: one every 2 m on a square of `side` texts
// a side. The SVG of a 4 m window holds a handful of them whatever the
// drawing's size; drawing model space still visits every text.
AcDbDatabase* annotatedDrawing(int side)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::display::startDisplay();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = openModelSpace(db);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            auto* text = new AcDbText(AcGePoint3d(32500000.0 + 2 * j, 5600000.0 + 2 * i, 0), L"101.25");
            text->setHeight(0.3);
            AcDbObjectId id;
            space->appendAcDbEntity(id, text);
            text->close();
        }
    space->close();
    return db;
}

void SvgOfASmallWindow(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    AcDbDatabase* db = annotatedDrawing(side);
    const auto file = std::filesystem::temp_directory_path() / "vantor_bench_window.svg";
    const double x = 32500000.0 + side, y = 5600000.0 + side;
    const vantor::display::Frame window{x, y, x + 4, y + 4};
    for (auto _ : state) {
        const auto picture = vantor::display::drawModelSpace(db);
        vantor::display::writeSvg(picture, vantor::display::layerColors(db), file, 1600, window);
    }
    state.counters["texts"] = static_cast<double>(side) * side;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(SvgOfASmallWindow)->Arg(100)->Arg(550)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Beside none, 100,000 and 1,000,000 unrelated entities (ten times apart) of
// the ten kinds of a survey drawing (kinds 1) or 3DFACEs alone (kinds 2).
void BesideTenfold(benchmark::internal::Benchmark* b)
{
    b->ArgsProduct({{0, 100'000, 1'000'000}, {1, 2}})->ArgNames({"unrelated", "kinds"});
}

// DISPLAYIMAGE of a window of 260 x 220 m around a road, beside so many
// unrelated entities 50 km away, as PNG and SVG, of the drawing as saved and
// opened again: the reaches of the entities are found as the drawing is
// read, so the picture's cost follows what the window shows and should
// hardly grow with them. Counters: "drawn" is what the picture holds,
// "opening_s" the time the drawing took to open, "first_of_opening" the
// first picture's share of it (the one a run of the host draws) and
// "of_opening" the share of each picture.
void PictureOfAWindowBesideUnrelated(benchmark::State& state, bool png)
{
    vantor_bench::MotorwaySpec spec;
    spec.length = 240;
    spec.elements = 96;
    vantor_bench::MotorwayDrawing road(spec);
    vantor::display::startDisplay();
    const double far = 50000.0;
    if (state.range(0) > 0)
        vantor_bench::AddUnrelatedEntities(road.database(), static_cast<int>(state.range(0)),
                                           vantor_bench::kRoadEasting + far, vantor_bench::kRoadNorthing + far,
                                           vantor_bench::kRoadEasting + far + 3000, vantor_bench::kRoadNorthing + far + 2000,
                                           static_cast<vantor_bench::UnrelatedKinds>(state.range(1)));
    const auto drawing = std::filesystem::temp_directory_path() / "vantor_bench_window.dxf";
    if (road.database()->dxfOut(drawing.wstring().c_str()) != Acad::eOk) {
        state.SkipWithError("dxfOut failed");
        return;
    }
    auto opened = std::make_unique<AcDbDatabase>(false);
    const auto openStart = std::chrono::steady_clock::now();
    if (opened->dxfIn(drawing.wstring().c_str()) != Acad::eOk) {
        state.SkipWithError("dxfIn failed");
        return;
    }
    const std::chrono::duration<double> opening = std::chrono::steady_clock::now() - openStart;
    std::filesystem::remove(drawing);
    AcDbDatabase* db = opened.get();
    const vantor::display::Frame window{vantor_bench::kRoadEasting - 10, vantor_bench::kRoadNorthing - 110,
                                        vantor_bench::kRoadEasting + 250, vantor_bench::kRoadNorthing + 110};
    const auto file = std::filesystem::temp_directory_path() / (png ? "vantor_bench_road.png" : "vantor_bench_road.svg");
    size_t drawn = 0;
    const auto picture = [&] {
        const auto start = std::chrono::steady_clock::now();
        const auto shown = vantor::display::drawModelSpace(db, vantor::display::shownArea(window, 1600));
        drawn = shown.polylines.size() + shown.fills.size() + shown.shells.size() + shown.texts.size();
        const auto layers = vantor::display::layerColors(db);
        if (png)
            vantor::display::writePng(shown, layers, file, 1600, window);
        else
            vantor::display::writeSvg(shown, layers, file, 1600, window);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    };
    const std::chrono::duration<double> first = picture();
    std::chrono::duration<double> pictures{0};
    for (auto _ : state)
        pictures += picture();
    state.counters["drawn"] = static_cast<double>(drawn);
    state.counters["opening_s"] = opening.count();
    state.counters["first_of_opening"] = first.count() / opening.count();
    state.counters["of_opening"] = pictures.count() / static_cast<double>(state.iterations()) / opening.count();
    std::filesystem::remove(file);
    opened.reset();
    vantor::display::stopDisplay();
}

void PngOfAWindowBesideUnrelated(benchmark::State& state) { PictureOfAWindowBesideUnrelated(state, true); }
void SvgOfAWindowBesideUnrelated(benchmark::State& state) { PictureOfAWindowBesideUnrelated(state, false); }
BENCHMARK(PngOfAWindowBesideUnrelated)->Apply(BesideTenfold)->Unit(benchmark::kMillisecond);
BENCHMARK(SvgOfAWindowBesideUnrelated)->Apply(BesideTenfold)->Unit(benchmark::kMillisecond);

// Opening a drawing beside so many unrelated entities with the display
// running (every model-space entity's reach found as it is read) and
// without it, in turns within one run: what finding the reaches adds to the
// opening ("added", a share of the opening without them).
void OpeningBesideUnrelated(benchmark::State& state)
{
    vantor_bench::MotorwaySpec spec;
    spec.length = 240;
    spec.elements = 96;
    vantor_bench::MotorwayDrawing road(spec);
    const double far = 50000.0;
    vantor_bench::AddUnrelatedEntities(road.database(), static_cast<int>(state.range(0)),
                                       vantor_bench::kRoadEasting + far, vantor_bench::kRoadNorthing + far,
                                       vantor_bench::kRoadEasting + far + 3000, vantor_bench::kRoadNorthing + far + 2000,
                                       static_cast<vantor_bench::UnrelatedKinds>(state.range(1)));
    const auto drawing = std::filesystem::temp_directory_path() / "vantor_bench_opening.dxf";
    if (road.database()->dxfOut(drawing.wstring().c_str()) != Acad::eOk) {
        state.SkipWithError("dxfOut failed");
        return;
    }
    // The process's CPU time: the machine's other work shows less in it than in the wall clock's.
    const auto open = [&] {
        auto opened = std::make_unique<AcDbDatabase>(false);
        const vantor_bench::ProcessTimes start = vantor_bench::ProcessTimesNow();
        if (opened->dxfIn(drawing.wstring().c_str()) != Acad::eOk)
            state.SkipWithError("dxfIn failed");
        const vantor_bench::ProcessTimes spent = vantor_bench::ProcessTimesNow() - start;
        return spent.user + spent.system;
    };
    // The first opening takes its memory from the system, the later ones
    // from what the one before gave back: it is not counted, and the two
    // ways take turns at going first.
    open();
    double with = 0, without = 0;
    bool withFirst = true;
    for (auto _ : state) {
        for (const bool reaches : {withFirst, !withFirst}) {
            if (reaches) {
                vantor::display::startDisplay();
                with += open();
            } else {
                vantor::db::setPlanReaches({});
                without += open();
            }
        }
        withFirst = !withFirst;
    }
    vantor::display::stopDisplay();
    std::filesystem::remove(drawing);
    state.counters["with_reaches_cpu_s"] = with / static_cast<double>(state.iterations());
    state.counters["without_cpu_s"] = without / static_cast<double>(state.iterations());
    state.counters["added"] = with / without - 1;
}
BENCHMARK(OpeningBesideUnrelated)
    ->ArgsProduct({{100'000, 1'000'000}, {1, 2}})
    ->ArgNames({"unrelated", "kinds"})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

} // namespace
