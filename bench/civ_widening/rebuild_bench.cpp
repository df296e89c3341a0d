// The rebuild that follows one change of a 10 km base (10,000 vertices)
// carrying 20 widenings and bus bays, 5 of them built on the others, in a
// drawing of 100,000 other entities; against it the 20 engine builds alone.
// And a drag of 100 cursor samples in the placement jig against 100 preview
// builds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/arx.h"
#include "acad/dbdatabase.h"
#include "acad/dbline.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/hostsession.h"
#include "base_curve.h"
#include "model_space.h"
#include "outline_geometry.h"
#include "outline_writer.h"
#include "wid_jig.h"
#include "widening_frame.h"
#include "widening_outline.h"
#include "widening_reactor.h"

namespace {

// The vertices share this length evenly in x: 10,000 of them stand about 1.0001 apart.
constexpr double kLength = 10000.0;

// Closes the entity once model space has it, so that later code can open it again by the returned
// id.
AcDbObjectId Append(AcDbEntity* entity)
{
    AcDbObjectId id;
    AppendToModelSpace(acdbHostApplicationServices()->workingDatabase(), entity, id);
    entity->close();
    return id;
}

// Five sine waves of 2,000 units fit the length, so the base's y stays within 50 of zero.
AcDbObjectId Base(int vertices)
{
    auto* base = new AcDbPolyline(static_cast<unsigned>(vertices));
    for (int i = 0; i < vertices; ++i) {
        const double s = kLength * i / (vertices - 1);
        const double y = 50.0 * std::sin(2.0 * std::numbers::pi * s / 2000.0);
        // Even segments are straight. Segment 1 gets 2e-4, segment 3 gets -2e-4 and segment 5 gets
        // 2e-4 again, so successive arcs bend to opposite sides.
        const double bulge = i % 2 == 0 ? 0.0 : ((i / 2) % 2 == 0 ? 2e-4 : -2e-4);
        base->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(s, y), bulge);
    }
    return Append(base);
}

// One part to build: base is either the long polyline or the outline of an earlier part, and bus
// counts only when busBay is set. record is filled in both cases, so the engine loop can build
// every part alike.
struct Placed {
    AcDbObjectId base;
    twidening record;
    bool busBay = false;
    tbusstop bus;
};

struct Drawing {
    AcDbObjectId base;
    std::vector<Placed> placed;
};

// Builds the exact outline on a copy of the record, and for a plain widening stores that copy as
// the build left it. A bus bay stores its bus data instead.
AcDbObjectId Write(const Placed& p)
{
    twidening record = p.record;
    AcGePoint3dArray outline;
    BuildWideningOutline(p.base, record, outline, 1);
    if (p.busBay && p.bus.direction == 1)
        ReverseOutline(outline);
    toutputsettings settings;
    AcDbObjectId main;
    WriteWideningOutline(&main, outline, &settings, nullptr);
    if (p.busBay)
        WriteBusStopData(main, p.base, p.bus);
    else
        WriteWideningData(main, p.base, record);
    // The notifier goes on with the base open for write. The close must follow, since the next
    // part on the same base opens it again.
    AcDbObject* base = nullptr;
    acdbOpenObject(base, p.base, AcDb::kForWrite);
    AttachWideningNotifier(base);
    base->close();
    return main;
}

// 15 on the base (every third a bus bay), 5 widenings on the first five.
Drawing Make(int others)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    KELUACIV_WideningReactor::rxInit();
    // Zero while the parts go in: Write keeps reopening bases that already carry a notifier, and
    // those opens belong to the set-up. It goes to 1 once all parts stand.
    g_wideningReactorsEnabled = 0;
    // Rows of 1,000 short lines from y = 500 upwards; 100,000 of them end at y = 599, well clear
    // of the base.
    for (int i = 0; i < others; ++i)
        Append(new AcDbLine(AcGePoint3d(i % 1000, 500.0 + i / 1000, 0), AcGePoint3d(i % 1000 + 0.5, 500.0 + i / 1000, 0)));
    Drawing d;
    d.base = Base(10000);
    std::vector<AcDbObjectId> mains;
    for (int i = 0; i < 15; ++i) {
        Placed p;
        p.base = d.base;
        // Picks 2, 5, 8, 11 and 14 as bus bays; of these 5 and 11 get direction 1 and have their
        // outline reversed in Write.
        if (i % 3 == 2) {
            p.busBay = true;
            p.bus.station = 300.0 + 600.0 * i;
            p.bus.direction = i % 2;
            BusStopToWideningRecord(p.bus, p.record);
        } else {
            p.record.station0 = 300.0 + 600.0 * i;
            p.record.midLength = 100.0;
        }
        mains.push_back(Write(p));
        d.placed.push_back(p);
    }
    for (int i = 0; i < 5; ++i) {
        Placed p;
        // i = 0 to 4 gives mains 0, 2, 2, 4 and 4, so two outlines carry two parts each, and
        // mains[2] is a bus bay.
        p.base = mains[i % 2 == 0 ? i : i + 1];
        p.record.offset = 1.0;
        p.record.station0 = 20.0;
        p.record.length1 = p.record.length2 = 20.0;
        p.record.definition = 2;
        p.record.midLength = 20.0;
        Write(p);
        d.placed.push_back(p);
    }
    g_wideningReactorsEnabled = 1;
    RefreshCivilAvailable();
    return d;
}

// Changes only the colour, so the base keeps its shape and each pass rebuilds from the same
// geometry.
void Touch(AcDbObjectId base, int colour)
{
    AcDbEntity* e = nullptr;
    acdbOpenAcDbEntity(e, base, AcDb::kForWrite);
    e->setColorIndex(static_cast<Adesk::UInt16>(colour));
    e->close();
}

void BM_RebuildAfterBaseChange(benchmark::State& state)
{
    const Drawing d = Make(static_cast<int>(state.range(0)));
    int colour = 1;
    // Colours run through 1 to 200 and wrap, so no pass sets the colour the previous one left.
    for (auto _ : state)
        Touch(d.base, 1 + (colour++ % 200));
    // Pairs with the rxInit in Make; each benchmark that calls Make ends this way.
    KELUACIV_WideningReactor::rxUninit();
}

void BM_EngineBuildsOfTheRebuild(benchmark::State& state)
{
    const Drawing d = Make(static_cast<int>(state.range(0)));
    AcGePoint3dArray outline;
    for (auto _ : state)
        for (const Placed& p : d.placed) {
            // A fresh copy per build, so nothing a build changes in its record reaches the next
            // pass.
            twidening record = p.record;
            benchmark::DoNotOptimize(BuildWideningOutline(p.base, record, outline, 1));
        }
    KELUACIV_WideningReactor::rxUninit();
}

void BM_DragOf100Samples(benchmark::State& state)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    const AcDbObjectId base = Base(10000);
    RefreshCivilAvailable();
    std::vector<std::wstring> input;
    // Samples run from "~3000,5" to "~3990,5", the same stations that the preview builds use.
    for (int i = 0; i < 100; ++i)
        input.push_back(L"~" + std::to_wstring(3000 + 10 * i) + L",5");
    input.push_back(L"*cancel*");
    twidening record;
    for (auto _ : state) {
        // The script is set again on each pass, so every drag starts at the first sample.
        vantor::host::setInput(input);
        WidJig jig(base, record, WidJig::kStartStation);
        benchmark::DoNotOptimize(jig.startJig());
    }
}

void BM_100PreviewBuilds(benchmark::State& state)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    const AcDbObjectId base = Base(10000);
    RefreshCivilAvailable();
    AcDbPolyline* polyline = nullptr;
    EntityToPointList(base, &polyline);
    // The context points at the polyline without owning it here, so the polyline is deleted only
    // after the last build.
    PlacementContext context{polyline, nullptr, 0.0, 1.0};
    AcGePoint3dArray outline;
    for (auto _ : state)
        for (int i = 0; i < 100; ++i) {
            twidening record;
            record.station0 = 3000 + 10 * i;
            benchmark::DoNotOptimize(BuildWideningOutline(base, record, outline, 0, nullptr, &context));
        }
    delete polyline;
}

}  // namespace

BENCHMARK(BM_RebuildAfterBaseChange)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineBuildsOfTheRebuild)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragOf100Samples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_100PreviewBuilds)->Unit(benchmark::kMillisecond);

namespace {

void BM_SelectionOfTheRebuild(benchmark::State& state)
{
    const Drawing d = Make(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Asks for entities with C3D_MAINHANDLE data and, besides, CIV_WIDENING or C3D_BUSSTOP
        // data. The closing 0 ends the argument list.
        resbuf* filter = acutBuildList(-3, 1001, L"C3D_MAINHANDLE", -4, L"<OR", -3, 1001, L"CIV_WIDENING", -3,
                                       1001, L"C3D_BUSSTOP", -4, L"OR>", 0);
        ads_name set;
        // A set exists only after RTNORM. It is freed on each pass because the number of open
        // selection sets is limited.
        if (acedSSGet(L"X", nullptr, nullptr, filter, set) == RTNORM)
            acedSSFree(set);
        acutRelRb(filter);
    }
    KELUACIV_WideningReactor::rxUninit();
}

}  // namespace

BENCHMARK(BM_SelectionOfTheRebuild)->Arg(100000)->Unit(benchmark::kMillisecond);
