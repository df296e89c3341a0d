// The vehicle-type file with 10,000 and 20,000 types: listed and matched
// against a bus bay's dimensions as the bus-stop dialog opens, and changed
// by one addition (load, append, save).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "acad/hostsession.h"
#include "office/office_servers.h"
#include "vehicle_file.h"
#include "win/crt.h"

namespace {

namespace fs = std::filesystem;

// A file of count types in categories of 100, in a folder of its own on the
// support path.
fs::path MakeFile(int count)
{
    static bool registered = false;
    if (!registered) {
        vantor::office::registerXmlDocuments();
        registered = true;
    }
    const fs::path dir = fs::temp_directory_path() / ("vantor_vehicles_" + std::to_string(count));
    fs::create_directories(dir);
    std::ofstream out(dir / "c3d_busbay.xml", std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><BusStop>";
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 0)
            out << (i > 0 ? "</Vehicle>" : "") << "<Vehicle category=\"Typ " << i / 100 << "\">";
        out << "<Bus erasable=\"1\"><A>" << 10 + i % 17 << "</A><L>" << 12 + i % 5 << "</L><B>" << 12 + i % 7
            << "</B><T>3." << i % 10 << "</T><R1>40</R1><R2>30</R2><R3>20</R3><R4>" << 40 + i << "</R4></Bus>";
    }
    out << "</Vehicle></BusStop>";
    out.close();
    vantor::host::setSupportPath({dir});
    return dir;
}

void BM_ListAndMatch(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    MakeFile(count);
    // Dimensions no type has: every row is compared.
    const double wanted[8] = {10, 12, 12, 3.0, 40, 30, 20, -1.0};
    int row = -1;
    size_t listed = 0;
    for (auto _ : state) {
        const std::vector<VehicleType> types = ReadVehicleTypes();
        listed = types.size();
        row = -1;
        for (size_t r = 0; r < types.size() && row < 0; ++r) {
            bool same = true;
            for (int k = 0; k < 8 && same; ++k)
                same = std::fabs(_wtof(types[r][k + 1]) - wanted[k]) < 1e-9;
            if (same)
                row = static_cast<int>(r);
        }
        benchmark::DoNotOptimize(row);
    }
    state.counters["types"] = static_cast<double>(listed);
}

void BM_OneAddition(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    VehicleType type;
    type[0] = L"Typ 7";
    for (int k = 1; k <= 8; ++k)
        type[k] = L"9";
    for (auto _ : state) {
        state.PauseTiming();
        MakeFile(count);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SaveVehicleType(type, 0));
    }
}

}  // namespace

BENCHMARK(BM_ListAndMatch)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneAddition)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
