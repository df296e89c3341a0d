#include "pipe_catalog.h"

#include "civil/aecc_interfaces.h"
#include "civil/civil_layer.h"
#include "civil/pipe_catalog.h"
#include "civil/pipe_networks_drawing.h"

#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "win/atlcom.h"
#include "win/combase.h"
#include "win/paths.h"
#include "win/registry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<pXML>\r\n"
    "  <DefaultLinearUnits>mm</DefaultLinearUnits>\r\n"
    "  <Extrinsics><Extrinsic><AeccCIRules><DomainHierarchy><Domain>"
    "<DomainEnum>%s</DomainEnum></Domain></DomainHierarchy></AeccCIRules></Extrinsic></Extrinsics>\r\n";

std::string Id(int n)
{
    char id[40];
    std::snprintf(id, sizeof id, "%08X-0000-4000-8000-%012X", n, n * 7);
    return id;
}

void Part(std::ofstream& out, const std::string& id, const char* field, int sizes)
{
    out << "    <Part id=\"" << id << "\">\r\n      <Desc>Rohrfamilie " << id
        << " aus Beton mit Muffe, Wandst\xe4rke nach Norm</Desc>\r\n      <Shape>2</Shape>\r\n"
        << "      <Material>B</Material>\r\n";
    for (int s = 0; s < sizes; ++s)
        out << "      <Size name=\"DN " << 200 + 100 * s << "\" " << field << "=\"" << 200 + 100 * s
            << "\" PWT=\"" << 40 + 10 * s << "\"/>\r\n";
    out << "    </Part>\r\n";
}

// parts families, the candidate ids last so every look-up walks them all.
fs::path Catalog(const fs::path& folder, const char* name, const char* domain, const char* field, int parts,
                 int sizes, bool candidates)
{
    const fs::path file = folder / name;
    std::ofstream out(file, std::ios::binary);
    char header[600];
    std::snprintf(header, sizeof header, kHeader, domain);
    out << header << "  <Chapter name=\"Kanal\">\r\n";
    const bool pipes = std::string(domain) == "Pipe_Domain";
    const int own = candidates ? (pipes ? 9 : 3) : 0;
    for (int n = 0; n < parts - own; ++n)
        Part(out, Id(n), field, sizes);
    for (int k = 0; k < own; ++k) {
        const wchar_t* id = pipes ? isybau::kPipeCandidates[k == 0 ? 1 : 0][k] : isybau::kStructureCandidates[k == 1 ? 2 : 0][k];
        if (*id)
            Part(out, std::string(id, id + std::wcslen(id)), field, sizes);
    }
    out << "  </Chapter>\r\n</pXML>\r\n";
    return file;
}

void SetCatalogs(const std::vector<fs::path>& files)
{
    const std::wstring key = vantor::civil::pipeCatalogRegistryKey();
    HKEY handle = nullptr;
    RegCreateKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr);
    for (;;) {
        wchar_t name[256];
        DWORD chars = 256;
        if (RegEnumValueW(handle, 0, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        RegDeleteValue(handle, name);
    }
    int n = 0;
    for (const fs::path& file : files) {
        const std::wstring data = vantor::win::PathToWide(file);
        const std::wstring value = L"Catalog" + std::to_wstring(++n);
        RegSetValueEx(handle, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                      static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(handle);
}

double Seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct Timing {
    double cpu = 0.0;
    double wall = 0.0;
    long faults = 0;
    int parts = 0;
};

// One LoadFamilies as a user's first command makes it: in a child forked from
// a process that has never read a catalog, so no heap holds the freed memory
// of an earlier read and every page the read uses is touched for the first
// time (the file itself stays in the system's cache). The child reports the
// call's CPU and wall time and its page faults (fresh pages touched, the
// figure least disturbed by other load) through a pipe.
Timing FirstCall(IAeccPartsLists* lists)
{
    Timing timing;
    int channel[2];
    if (pipe(channel) != 0)
        return timing;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const long faults = MinorFaults();
        const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        const double wall = Seconds(CLOCK_MONOTONIC);
        isybau::PipeCatalog catalog;
        isybau::LoadFamilies(catalog, lists);
        Timing measured{Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu, Seconds(CLOCK_MONOTONIC) - wall,
                        MinorFaults() - faults, static_cast<int>(catalog.pipePartIds.GetSize())};
        const bool sent = write(channel[1], &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured);
        _exit(sent ? 0 : 1);  // no destructors or exit handlers of the parent's session
    }
    close(channel[1]);
    if (child > 0 && read(channel[0], &timing, sizeof timing) != static_cast<ssize_t>(sizeof timing))
        timing = Timing{};
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return timing;
}

// A 10 MB pipe catalog of 20,000 parts; ten parts lists of 50 families.
// first: every iteration a first call (FirstCall); the time is the call's CPU
// time, wall_ms its wall time, faults its page faults. steady: calls repeated in one process that
// keeps freed memory in its heap, as the long-running host does.
void LoadFamilies(benchmark::State& state, bool first)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
    const fs::path folder = fs::temp_directory_path() / ("isybau_bench_" + std::to_string(getpid())) / "Pipes Catalog";
    fs::create_directories(folder);
    const fs::path bigPipes = Catalog(folder, "big pipes.xml", "Pipe_Domain", "PID", 20000, 6, true);
    const fs::path listPipes = Catalog(folder, "list pipes.xml", "Pipe_Domain", "PID", 50, 6, true);
    const fs::path structures = Catalog(folder, "structures.xml", "Structure_Domain", "SID", 200, 5, true);
    {
        AcDbDatabase* db = acDocManager->curDocument()->database();
        SetCatalogs({listPipes});
        vantor::civil::pipeSettingsOf(db);  // "Standard" with the 50 families
        for (int n = 1; n < 10; ++n)
            vantor::civil::addPartsList(db, L"Liste " + std::to_wstring(n), {listPipes});
        SetCatalogs({bigPipes, structures});

        CLSID clsid;
        CComPtr<IUnknown> running;
        CComPtr<IAcadApplication> acad;
        CComPtr<IDispatch> object;
        CComPtr<IAeccDocument> doc;
        CLSIDFromProgID(L"AutoCAD.Application.18", &clsid);
        GetActiveObject(clsid, nullptr, &running);
        running->QueryInterface(&acad);
        acad->GetInterfaceObject(CComBSTR(L"AeccXUiPipe.AeccPipeApplication.8.0"), &object);
        CComQIPtr<IAeccApplication>(object)->get_ActiveDocument(&doc);
        CComPtr<IAeccSettingsRoot> root;
        CComQIPtr<IAeccPipeDocument>(doc)->get_Settings(&root);
        CComPtr<IAeccPartsLists> lists;
        CComQIPtr<IAeccPipeSettingsRoot>(root)->get_PartsLists(&lists);
        long count = 0;
        lists->get_Count(&count);

        if (first) {
            double wall = 0.0;
            double faults = 0.0;
            for (auto _ : state) {
                const Timing timing = FirstCall(lists);
                if (timing.parts != 20000) {
                    state.SkipWithError("the catalog was not read");
                    break;
                }
                state.SetIterationTime(timing.cpu);
                wall += timing.wall;
                faults += static_cast<double>(timing.faults);
            }
            state.counters["wall_ms"] = benchmark::Counter(1e3 * wall, benchmark::Counter::kAvgIterations);
            state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
        } else {
            mallopt(M_MMAP_MAX, 0);
            mallopt(M_TRIM_THRESHOLD, 1 << 30);
            isybau::PipeCatalog catalog;
            isybau::LoadFamilies(catalog, lists);
            for (auto _ : state) {
                isybau::PipeCatalog catalog;
                isybau::LoadFamilies(catalog, lists);
                benchmark::DoNotOptimize(catalog.pipeFallbackMask);
                if (catalog.pipePartIds.GetSize() != 20000)
                    state.SkipWithError("the catalog was not read");
            }
        }
        state.counters["catalog_MB"] = static_cast<double>(fs::file_size(bigPipes)) / 1e6;
        state.counters["parts_lists"] = static_cast<double>(count);
    }
    vantor::civil::stopCivilLayer();
    vantor::host::resetSession();
    fs::remove_all(folder.parent_path());
}

// first before steady: the mallopt settings of steady would hold for the
// children of a later first.
BENCHMARK_CAPTURE(LoadFamilies, first, true)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadFamilies, steady, false)->MinTime(3.0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
