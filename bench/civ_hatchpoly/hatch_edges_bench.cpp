// An "EDGES" hatching between two wavy edges 10 km long, 20 apart; and one
// between such edges of 100 vertices beside 0 and 100,000 unrelated entities, which
// should add next to nothing (each band's solid fill goes to the back of
// model space).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "acad/arx.h"
#include "acad/dbdatabase.h"
#include "hatch_poly.h"
#include "motorway_road.h"

namespace {

// Lays one edge along x from 0 to 10000, swinging 3 either side of y, and returns its handle as
// text, the form in which the hatching takes its edges. At least two vertices are needed, since
// the step divides by vertices - 1; with 10,000 they stand about 1.0001 apart in x.
CString WavyEdge(int vertices, double y)
{
    auto* p = new AcDbPolyline(unsigned(vertices));
    const double step = 10000.0 / (vertices - 1);
    for (int i = 0; i < vertices; ++i) {
        const double x = i * step;
        p->addVertexAt(unsigned(i), AcGePoint2d(x, y + 3.0 * std::sin(x / 50.0)), 0.0);
    }
    AcDbObjectId id;
    AppendToModelSpace(id, p);
    return HandleText(id);
}

// The settings of an "EDGES" hatching between two new wavy edges.
void SetUpEdges(CHatchPoly& hatch, int vertices)
{
    hatch.m_boundaryType = L"EDGES";
    hatch.m_layer = L"BOESCHUNG";
    hatch.m_hatchDensity = L"2";
    hatch.m_scaleLongLines = L"100";
    hatch.m_scaleShortLines = L"50";
    hatch.m_patternLines = 1;
    // Both edges go into the current working database, so the caller has to set that first. They
    // share the phase of the wave, which keeps them 20 apart in y along their whole length.
    hatch.m_holderHandlesEdgesUp = WavyEdge(vertices, 20.0);
    hatch.m_holderHandlesEdgesDown = WavyEdge(vertices, 0.0);
}

// Each round gets a drawing of its own, so hatch lines of one round do not weigh on the next;
// making and discarding it stay untimed.
void HatchBetweenWavyEdges(benchmark::State& state, bool perpendicular)
{
    const int vertices = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<AcDbDatabase>(true, false);
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
        CHatchPoly hatch(L"CIV_HATCHPOLY");
        SetUpEdges(hatch, vertices);
        hatch.m_considerAngleBisectors = perpendicular ? 1 : 0;
        hatch.m_perpendicularLines = perpendicular ? 1 : 0;
        state.ResumeTiming();
        benchmark::DoNotOptimize(hatch.createHatchPoly());
        state.PauseTiming();
        // Detached first, so that the host services are not left pointing at a deleted database.
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        state.ResumeTiming();
    }
}

// One drawing serves all rounds here, so each round adds two more edges to those already there.
void BesideUnrelatedEntities(benchmark::State& state)
{
    auto db = std::make_unique<AcDbDatabase>(true, false);
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    if (state.range(0) > 0)
        vantor_bench::AddUnrelatedEntities(db.get(), int(state.range(0)), -500.0, -500.0, 1500.0, 500.0);
    for (auto _ : state) {
        state.PauseTiming();
        CHatchPoly hatch(L"CIV_HATCHPOLY");
        SetUpEdges(hatch, 100);
        // Switches on the solid fill, the part that has to go behind the unrelated entities.
        hatch.m_patternSolid = 1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(hatch.createHatchPoly());
    }
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

void Perpendicular(benchmark::State& state) { HatchBetweenWavyEdges(state, true); }
void Proportional(benchmark::State& state) { HatchBetweenWavyEdges(state, false); }

}  // namespace

// Twice the vertices should take about twice the time if the work grows linearly.
BENCHMARK(Perpendicular)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BesideUnrelatedEntities)->Arg(0)->Arg(100'000)->ArgName("unrelated")->Unit(benchmark::kMillisecond);
BENCHMARK(Proportional)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
