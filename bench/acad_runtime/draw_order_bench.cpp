// One entity sent to the back, or brought to the front, of a model space of
// 100,000 and 1,000,000 points at national-grid coordinates: the time of a
// move should not grow with the count. The first move (a command, which makes
// the table and its dictionary) is not timed.

#include <benchmark/benchmark.h>

#include <vector>

#include "acad/aced.h"
#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "acad/dbpoint.h"
#include "acad/dbsortents.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"

namespace host = vantor::host;

namespace {

AcDbDatabase* Drawing() { return acdbHostApplicationServices()->workingDatabase(); }

std::vector<AcDbObjectId> AddPoints(int count)
{
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, Drawing()->modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < count; ++i) {
        auto* point = new AcDbPoint(AcGePoint3d(32'500'000.0 + i % 1000, 5'600'000.0 + i / 1000, 0));
        AcDbObjectId id;
        space->appendAcDbEntity(id, point);
        point->close();
        ids.push_back(id);
    }
    space->close();
    return ids;
}

void Move(AcDbObjectId id, bool toFront)
{
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, Drawing()->modelSpaceId(), AcDb::kForWrite);
    AcDbSortentsTable* table = nullptr;
    space->getSortentsTable(table, AcDb::kForWrite, true);
    space->close();
    AcDbObjectIdArray ids;
    ids.append(id);
    if (toFront)
        table->moveToTop(ids);
    else
        table->moveToBottom(ids);
    table->close();
}

void SendOne(benchmark::State& state, bool toFront)
{
    host::resetSession();
    host::newDrawing();
    const std::vector<AcDbObjectId> ids = AddPoints(static_cast<int>(state.range(0)));
    static AcDbObjectId first;
    first = ids.front();
    acedRegCmds->addCommand(L"G_DRAWORDER_BENCH", L"FirstBack", L"FirstBack", ACRX_CMD_MODAL,
                            [] { Move(first, false); });
    host::runScript({L"FirstBack"});
    size_t i = 0;
    for (auto _ : state) {
        // A hundred entities spread over the whole block in turn, as a command
        // sends a few of its own; the table holds no more than them.
        Move(ids[(i % 100) * (ids.size() / 100)], toFront);
        ++i;
    }
    state.counters["moves"] = static_cast<double>(i);
    acedRegCmds->removeGroup(L"G_DRAWORDER_BENCH");
    host::resetSession();
}

void SendOneToBack(benchmark::State& state) { SendOne(state, false); }
void BringOneToFront(benchmark::State& state) { SendOne(state, true); }

}  // namespace

BENCHMARK(SendOneToBack)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BringOneToFront)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
