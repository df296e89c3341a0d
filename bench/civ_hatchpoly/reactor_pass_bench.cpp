// A moved edge among many slope-hatching records: the reactor's pass finds
// the two hatchings on that edge and rebuilds them.

#include <benchmark/benchmark.h>

#include <memory>

#include "acad/arx.h"
#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbline.h"
#include "acad/dbopen.h"
#include "acad/dbxrecord.h"
#include "acad/hostsession.h"
#include "hatch_poly.h"
#include "hatch_reactor.h"
#include "hatch_records.h"
#include "hatchpoly_frame.h"

namespace {

CString AddLine(double x0, double y0, double x1, double y1)
{
    AcDbObjectId id;
    AppendToModelSpace(id, new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0)));
    return HandleText(id);
}

// Stores one string under key as an Xrecord with a single group 1 value. The Xrecord keeps its own
// copy, so the chain is released at once; setAt leaves the new object open, hence the close.
void SetText(AcDbDictionary* record, const wchar_t* key, const wchar_t* text)
{
    resbuf* chain = acutBuildList(1, text, 0);
    auto* xrecord = new AcDbXrecord;
    xrecord->setFromRbChain(*chain);
    acutRelRb(chain);
    AcDbObjectId id;
    record->setAt(key, xrecord, id);
    xrecord->close();
}

// Records of hatchings elsewhere in the drawing, numbered on from first.
void AddOtherRecords(int first, int last)
{
    AcDbDictionary* named = nullptr;
    acdbHostApplicationServices()->workingDatabase()->getNamedObjectsDictionary(named, AcDb::kForWrite);
    for (int n = first; n <= last; ++n) {
        auto* record = new AcDbDictionary;
        AcDbObjectId id;
        named->setAt(RecordName(kHatchName, n), record, id);
        CString handle;
        // For n = 3 the text is 100003, and the digits appended below make 1000031 and 1000032 the
        // upper edges and 1000033 the lower one. No two records share a handle.
        handle.Format(L"%X", 0x100000 + n);
        SetText(record, hatch_key::kBoundaryType, L"EDGES");
        SetText(record, hatch_key::kEdgesUp, handle + L"1;" + handle + L"2");
        SetText(record, hatch_key::kEdgesDown, handle + L"3");
        SetText(record, hatch_key::kPointsHolder, L"");
        SetText(record, hatch_key::kHandles, handle + L"4;" + handle + L"5");
        record->close();
    }
    named->close();
}

void MovedEdgeAmongRecords(benchmark::State& state)
{
    const int records = int(state.range(0));
    vantor::host::resetSession();
    vantor::host::newDrawing();
    KELUACIV_HatchPolyReactor::rxInit();
    g_reactorsEnabled = 1;
    TheHatch() = CHatchPoly(kHatchName);
    const CString edge = AddLine(0, 10, 20, 10);
    // Two hatchings share the upper edge at y = 10, with lower edges at y = 0 and y = -4, so one
    // move affects both.
    for (double y : {0.0, -4.0}) {
        CHatchPoly& hatch = TheHatch();
        hatch.m_mode = 0;
        hatch.copyFromDCT_LDD();
        // Set after copyFromDCT_LDD, so that nothing it fills in can replace the edges.
        hatch.m_holderHandlesEdgesUp = edge;
        hatch.m_holderHandlesEdgesDown = AddLine(0, y, 20, y);
        hatch.createHatchPoly();
    }
    // Numbering starts after the two hatchings built above; an argument of 1000 thus adds 998
    // others.
    AddOtherRecords(3, records);
    AcDbObjectId id = ObjectOfHandle(edge);
    double dy = 0.5;
    for (auto _ : state) {
        AcDbEntity* line = nullptr;
        acdbOpenObject(line, id, AcDb::kForWrite);
        line->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, dy, 0)));
        line->close();  // the pass runs here
        // The edge swings between y = 10 and y = 10.5 instead of drifting away, so the hatchings
        // keep nearly the same size from round to round.
        dy = -dy;
    }
    // Switched off and unregistered before the session is reset, while the drawing still exists.
    g_reactorsEnabled = 0;
    KELUACIV_HatchPolyReactor::rxUninit();
    vantor::host::resetSession();
}

}  // namespace

BENCHMARK(MovedEdgeAmongRecords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(10);
