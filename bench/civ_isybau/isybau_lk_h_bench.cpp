// Type LK import of laterals that each end on a main pipe (a marker per
// lateral), and type H import of inspections labelled along their pipes.

#include "isy_h.h"
#include "isy_k.h"
#include "isy_lk.h"

#include "civil/civil_layer.h"

#include "acad/acdocman.h"
#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "acad/dbsolid.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Fields are laid over the blanks at zero-based columns and do not shift what follows, so their
// order is free unless they overlap. A text running past column 79 would lengthen the line.
std::string Record(std::initializer_list<std::pair<int, std::string>> fields)
{
    std::string line(80, ' ');
    for (const auto& [column, text] : fields)
        line.replace(static_cast<size_t>(column), text.size(), text);
    return line + "\r\n";
}

std::string Number(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// n main pipes of 30 m in rows, each between two structures of its own.
fs::path MainsFile(const fs::path& folder, int n)
{
    const fs::path path = folder / ("mains_" + std::to_string(n) + ".K");
    std::ofstream out(path, std::ios::binary);
    const auto name = [](const char* prefix, int i) { return prefix + std::to_string(i); };
    // Pipe i runs 30 m in x from A at e = 0 to B at e = 1, and the next pipe of the row starts 10
    // m further on. Pipe 101 has A101 at (1040, 2040) and B101 at (1070, 2040). No structure is
    // shared, so n pipes need 2n structures.
    for (int i = 0; i < n; ++i)
        for (int e = 0; e < 2; ++e) {
            const double x = 1000.0 + 40.0 * (i % 100) + 30.0 * e, y = 2000.0 + 40.0 * (i / 100);
            const std::string s = name(e == 0 ? "A" : "B", i);
            out << Record({{0, "KS 1"}, {4, s}, {24, Number("%11.3f", x)}, {35, Number("%11.3f", y)}, {46, "9"},
                           {48, "  100.000"}, {56, "9"}})
                << Record({{0, "KS 2"}, {4, s}, {39, "R"}, {40, " 1.00"}, {45, " 1.00"}, {55, "  97.000"}})
                << Record({{0, "KS 3"}, {4, s}, {47, "9"}});
        }
    // Every pipe falls from 98.000 to 97.700 over its 30 m, which puts its middle at 97.850. The
    // lateral heights in LateralsFile depend on these values and on the diameter of 300.
    for (int i = 0; i < n; ++i)
        out << Record({{0, "KH 1"}, {4, name("H", i)}, {24, name("A", i)}, {34, name("B", i)},
                       {44, "  98.000"}, {52, "  97.700"}, {63, "0"}, {64, " 300"}, {68, " 300"}})
            << Record({{0, "KH 2"}, {4, name("H", i)}, {14, "1KM"}, {20, "B"}})
            << Record({{0, "KH 3"}, {4, name("H", i)}});
    return path;
}

// One lateral per main pipe, from a point 8 m beside it to its middle.
fs::path LateralsFile(const fs::path& folder, int n)
{
    const fs::path path = folder / ("laterals_" + std::to_string(n) + ".LK");
    std::ofstream out(path, std::ios::binary);
    char name[16], end[16];
    for (int i = 0; i < n; ++i) {
        // The grid of MainsFile, moved 15 m along to the middle of each 30 m pipe. It has to
        // change together with that grid, or the laterals no longer end on their pipes.
        const double x = 1015.0 + 40.0 * (i % 100), y = 2000.0 + 40.0 * (i / 100);
        // Five digits make the name ten characters long up to i = 99999, so it fills columns 4 to
        // 13 and fits the buffer with its terminator.
        std::snprintf(name, sizeof name, "L%05dAB01", i);
        std::snprintf(end, sizeof end, "L%05dAP01", i);
        out << Record({{0, "AP 1"}, {4, name}, {39, Number("%11.3f", x)}, {51, Number("%11.3f", y + 8.0)}})
            << Record({{0, "AP 2"}, {4, name}, {18, "AB"}})
            << Record({{0, "AP 1"}, {4, end}, {39, Number("%11.3f", x)}, {51, Number("%11.3f", y)}})
            << Record({{0, "AP 2"}, {4, end}, {18, "AP"}});
    }
    // Laterals follow all points, since each names its start and end point. The axes meet in
    // height too: 97.900 plus half of 0.200 is 98.000, and so is the main pipe's 97.850 plus half
    // of 0.300.
    for (int i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "L%05dAB01", i);
        std::snprintf(end, sizeof end, "L%05dAP01", i);
        // The main pipe's invert at its middle is 97.850; the lateral (DN 200)
        // ends with its axis on the main pipe's axis.
        out << Record({{0, "AL 1"}, {4, name}, {18, name}, {32, end}, {46, "  98.500"}, {54, "  97.900"},
                       {62, " 200"}, {74, "B"}})
            << Record({{0, "AL 2"}, {4, name}});
    }
    return path;
}

// Per pipe one inspection from A to B with observations 1 m apart.
fs::path InspectionsFile(const fs::path& folder, int n, int observations)
{
    const fs::path path = folder / ("inspections_" + std::to_string(n) + ".H");
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < n; ++i) {
        const std::string pipe = "H" + std::to_string(i);
        // The pipe and structure names must be those MainsFile writes for the same i, because the
        // inspection refers to its pipe only by them.
        out << Record({{0, "HI 1"}}) << Record({{0, "HI 2"}})
            << Record({{0, "HI 3"}, {4, pipe}, {14, "A" + std::to_string(i)}, {24, "B" + std::to_string(i)}});
        // Distances start at 1.00, so 20 observations reach 20.00 and stay within the 30 m pipe;
        // more than 30 would run past its end. Only the first has the code BCA.
        for (int k = 0; k < observations; ++k)
            out << Record({{0, "HI 4"}, {4, pipe}, {14, Number("%6.2f", 1.0 + k)}, {49, k == 0 ? "BCA" : "BAB"}});
    }
    return path;
}

// Filled markers in model space.
int Markers()
{
    AcDbDatabase* db = acDocManager->curDocument()->database();
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* space = nullptr;
    if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return 0;
    // The result is kept in a flag so that the table is closed on both paths before the function
    // goes on or returns.
    const bool opened = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead) == Acad::eOk;
    table->close();
    int count = 0;
    if (!opened)
        return 0;
    for (AcDbObjectId id : space->entityIds()) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        // The cast yields null for other kinds of entity. Every solid in model space counts,
        // whoever drew it, so the caller's comparison with n holds only if the main pipes' import
        // adds none.
        count += AcDbSolid::cast(entity) ? 1 : 0;
        entity->close();
    }
    space->close();
    return count;
}

void Start()
{
    vantor::host::resetSession();
    vantor::host::setSupportPath({VANTOR_ISYBAU_DIR});
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
}

void Stop()
{
    vantor::civil::stopCivilLayer();
    vantor::host::resetSession();
}

bool ImportMains(const fs::path& path, int n)
{
    isybau::IsyK k;
    k.mixedWaterNetwork = L"Kanal";
    k.importMode = 3;
    // Two structures and one pipe for each main: 15000 objects for n = 5000.
    return k.RunIsybauImport(path.wstring().c_str()) == 3 * n;
}

void BM_ImportLk(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const fs::path folder = fs::temp_directory_path() / ("isybau_lk_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path mains = MainsFile(folder, n), laterals = LateralsFile(folder, n);
    for (auto _ : state) {
        state.PauseTiming();
        Start();
        // The laterals need the main pipes in the drawing first; importing these is left out of
        // the measured time.
        if (!ImportMains(mains, n))
            state.SkipWithError("the main pipes were not imported");
        state.ResumeTiming();
        isybau::IsyLk lk;
        lk.networkName = L"Anschluss";
        // Each lateral counts with its two points, which gives 3n here as well, though from other
        // objects than in ImportMains.
        if (lk.RunIsybauImport(laterals.wstring().c_str()) != 3 * n)
            state.SkipWithError("not every lateral was imported");
        state.PauseTiming();
        // Has to come before Stop, which resets the session and with it the drawing being
        // searched. The return value above does not show whether the markers were drawn, so they
        // are counted separately.
        if (Markers() != n)
            state.SkipWithError("not every lateral was marked on its main pipe");
        Stop();
        state.ResumeTiming();
    }
    state.counters["laterals"] = n;
    fs::remove_all(folder);
}
BENCHMARK(BM_ImportLk)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportH(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int observations = static_cast<int>(state.range(1));
    const fs::path folder = fs::temp_directory_path() / ("isybau_h_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path mains = MainsFile(folder, n), inspections = InspectionsFile(folder, n, observations);
    for (auto _ : state) {
        state.PauseTiming();
        Start();
        if (!ImportMains(mains, n))
            state.SkipWithError("the pipes were not imported");
        state.ResumeTiming();
        isybau::IsyH h;
        // One label is expected per HI 4 record, the first of each pipe included: 2000 * 20 =
        // 40000 for the registered arguments.
        if (h.RunIsybauImport(inspections.wstring().c_str()) != n * observations)
            state.SkipWithError("not every observation was labelled");
        state.PauseTiming();
        Stop();
        state.ResumeTiming();
    }
    state.counters["labels"] = static_cast<double>(n) * observations;
    fs::remove_all(folder);
}
// The arguments are pipes and observations per pipe. With three heading lines each, the inspection
// file has 2000 * 23 = 46000 lines.
BENCHMARK(BM_ImportH)->Args({2000, 20})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
