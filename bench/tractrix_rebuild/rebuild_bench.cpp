// The rebuild after an edge of two roundings moved, in a drawing that holds
// many other roundings: the notifier finds the two among all of them, then
// solves and redraws both with their marks and labels.
#include <benchmark/benchmark.h>

#include "KeluaXdata.h"
#include "acad/dbdatabase.h"
#include "acad/dbline.h"
#include "acad/gemat3d.h"
#include "acad/hostsession.h"
#include "model_space.h"
#include "rounding.h"
#include "rounding_reactors.h"
#include "tractrix_frame.h"

namespace {

AcDbObjectId AddLine(AcDbDatabase* db, double x0, double y0, double x1, double y1)
{
    auto* line = new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
    AcDbObjectId id;
    AppendToModelSpace(db, line, id);
    line->close();
    return id;
}

// A one-arc polyline rounding between two edges, drawn with its marks.
AcDbHandle DrawRounding(AcDbObjectId in, const AcGePoint3d& pickIn, AcDbObjectId out, const AcGePoint3d& pickOut)
{
    keluaZaokrozitev1 rounding(1);
    rounding.m_layer = L"0";
    ads_point a = {pickIn.x, pickIn.y, 0.0};
    ads_point b = {pickOut.x, pickOut.y, 0.0};
    if (rounding.GetPolylineV(in, a) == 0 && rounding.GetPolylineI(out, b) == 0 && rounding.FindSolution(1) == 0)
        rounding.Draw();
    return rounding.m_mainHandle;
}

// Where the rounding ends now: it follows the edge only when rebuilt.
double EndX(const AcDbHandle& main)
{
    AcDbObjectId id;
    acdbHostApplicationServices()->workingDatabase()->getAcDbObjectId(id, false, main);
    KeluaXdata data(id, AcDb::kForRead);
    AcGePoint3d end;
    data.GetValue(L"END_POINT", &end, 0);
    return end.x;
}

void BM_RebuildAfterMovingASharedEdge(benchmark::State& state)
{
    const int others = static_cast<int>(state.range(0));
    vantor::host::resetSession();
    vantor::host::newDrawing();
    keluaZaokrozitevReaktor::rxInit();
    C3D_BRIXTractrixReactor::rxInit();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    SetTractrixReactorsEnabled(0);
    // Other corners in a row far from the shared edge.
    for (int i = 0; i < others; ++i) {
        const double x = 1000.0 + 300.0 * i;
        DrawRounding(AddLine(db, x - 100, 0, x, 0), AcGePoint3d(x - 50, 0, 0), AddLine(db, x, 0, x, 100),
                     AcGePoint3d(x, 50, 0));
    }
    const AcDbObjectId first = AddLine(db, -100, 0, 0, 0);
    const AcDbObjectId shared = AddLine(db, 0, 0, 0, 100);
    const AcDbObjectId last = AddLine(db, 0, 100, 100, 100);
    const AcDbHandle lower = DrawRounding(first, AcGePoint3d(-50, 0, 0), shared, AcGePoint3d(0, 20, 0));
    DrawRounding(shared, AcGePoint3d(0, 80, 0), last, AcGePoint3d(50, 100, 0));
    SetTractrixReactorsEnabled(1);

    // Each pass moves the edge 1 further: the rounding ends where the edge
    // is only when it was rebuilt every time.
    double at = 0.0;
    for (auto _ : state) {
        AcDbEntity* edge = nullptr;
        acdbOpenAcDbEntity(edge, shared, AcDb::kForWrite);
        edge->transformBy(AcGeMatrix3d::translation(AcGeVector3d(1.0, 0, 0)));
        edge->close();  // the notifier rebuilds both roundings here
        at += 1.0;
    }
    state.counters["missed"] = at - EndX(lower);
    SetTractrixReactorsEnabled(0);
    C3D_BRIXTractrixReactor::rxUninit();
    keluaZaokrozitevReaktor::rxUninit();
    vantor::host::resetSession();
}

BENCHMARK(BM_RebuildAfterMovingASharedEdge)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
