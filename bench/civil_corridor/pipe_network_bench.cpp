// A network of 10,000 pipes between 10,001 structures, each part with its
// label, saved as DXF and read back.
#include "civil/civil_drawing.h"
#include "civil/pipe_networks_drawing.h"

#include "acad/arx.h"
#include "acad/dbdatabase.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace vantor::civil;

namespace {

const std::filesystem::path kCatalog = std::filesystem::path(VANTOR_SOURCE_DIR) / "platform/civil/catalog/Pipes Catalog";

// Both constructor and destructor touch the host's global working database, so two of these alive
// at once would overwrite each other's setting.
struct Network {
    explicit Network(int pipes)
    {
        registerCivilClasses();
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        addPartsList(&db, L"Kanal", {kCatalog / "Vantor Pipes.xml", kCatalog / "Vantor Structures.xml"});
        AcDbObjectId network;
        addPipeNetwork(&db, L"Bench", network);
        const wchar_t* shaft = L"C18997B0-4A39-434B-A393-D7DC6A433456";
        const wchar_t* concrete = L"28833978-786F-4A99-96AC-3DCB32CFF27C";
        AcDbObjectId previous;
        addStructure(network, shaft, L"DN 1000", {0, 0, 100}, 0, previous);
        for (int i = 1; i <= pipes; ++i) {
            const double x = 40.0 * i;
            // y alternates between 0 and 5, so 5.0 - y is the y of the structure before. For i = 1
            // the structure stands at (40, 5, 99.99) and its pipe runs from (0, 0, 98) to (40, 5,
            // 97.99).
            const double y = (i % 2) * 5.0;
            AcDbObjectId next, pipe;
            addStructure(network, shaft, L"DN 1000", {x, y, 100 - 0.01 * i}, 0, next);
            addPipe(network, concrete, L"DN 300", {x - 40, 5.0 - y, 98 - 0.01 * (i - 1)}, {x, y, 98 - 0.01 * i}, pipe);
            connectPipeEnd(pipe, 0, previous);
            connectPipeEnd(pipe, 1, next);
            // The next pipe starts at this structure, so neighbouring pipes share one and n pipes
            // need n + 1.
            previous = next;
        }
    }
    // Runs before the member db is destroyed, so the host never keeps a pointer to a dead
    // database.
    ~Network() { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    AcDbDatabase db;
};

void BM_PipeNetworkSaveAndReload(benchmark::State& state)
{
    Network network(static_cast<int>(state.range(0)));
    const std::wstring path = (std::filesystem::path(VANTOR_BINARY_DIR) / "bench_pipe_network.dxf").wstring();
    for (auto _ : state) {
        network.db.dxfOut(path.c_str());
        // Passing false leaves out the default drawing contents, as dxfIn expects an empty
        // database to fill.
        AcDbDatabase loaded(false);
        if (loaded.dxfIn(path.c_str()) != Acad::eOk)
            state.SkipWithError("the drawing did not load");
    }
    // Read after the loop, while the last file written still exists.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_PipeNetworkSaveAndReload)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
