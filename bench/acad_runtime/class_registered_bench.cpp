// A plug-in's class registered while a large drawing is open, as loading a
// plug-in does: the drawing's proxies of that class come alive, and nothing
// else of the drawing is visited. Beside 0, 300,000 and 1,000,000 unrelated
// lines and 20 proxies of another class, it should cost next to nothing.
#include <benchmark/benchmark.h>
#include "beside_unrelated.h"

#include "acad/arx.h"
#include "acad/dbproxy.h"
#include "acad/hostsession.h"

namespace {

void ClassRegisteredBesideUnrelated(benchmark::State& state)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite);
    const int unrelated = static_cast<int>(state.range(0));
    for (int i = 0; i < unrelated + 20; ++i) {
        AcDbEntity* entity = nullptr;
        if (i % ((unrelated + 20) / 20) == 0) {
            auto* proxy = new AcDbProxyEntity();
            proxy->setOriginalDxfName(L"BENCH_OTHER");
            entity = proxy;
        } else {
            entity = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
        }
        AcDbObjectId id;
        if (space->appendAcDbEntity(id, entity) == Acad::eOk)
            entity->close();
        else
            delete entity;
    }
    space->close();
    for (auto _ : state) {
        AcRxClass* cls = newAcRxClass(L"BenchRegistered", L"AcDbEntity", 0, nullptr, L"BENCH_REGISTERED", L"Bench");
        state.PauseTiming();  // unloading is not part of loading
        deleteAcRxClass(cls);
        state.ResumeTiming();
    }
    vantor::host::resetSession();
}

// A few rounds: each unloading, untimed, visits the whole drawing.
BENCHMARK(ClassRegisteredBesideUnrelated)
    ->Apply(vantor_bench::BesideUnrelated)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace
