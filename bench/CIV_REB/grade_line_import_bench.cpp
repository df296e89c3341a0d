// The grade-line import (what CIV_REB021IMPORT does after its dialog: the
// KA21 file read, a new view, the profile built PVI by PVI) of
// 1,000 and 10,000 vertices, each inner one with a parabolic curve; the cost
// should grow tenfold, not a hundredfold.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "civil/alignment_builder.h"
#include "civil/civil_layer.h"
#include "civil_connection.h"
#include "profile_construction.h"
#include "reb/grade_records.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kRun = 20.0;

// Vertices every 20 m, grades of +-5 % in turn, curves of R 100 (5 m of
// tangent on each side).
std::filesystem::path GradeLineFile(int vertices)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("bench_civ_reb_grade_" + std::to_string(::getpid()) + "_" + std::to_string(vertices) + ".021");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    for (int i = 0; i < vertices; ++i) {
        const bool inner = i > 0 && i + 1 < vertices;
        std::fprintf(out, "021 1%10.3f%8.3f", i * kRun, 100.0 + (i % 2) * 1.0);
        if (inner)
            std::fprintf(out, "%10.3f", 100.0);
        std::fprintf(out, "\r\n");
    }
    std::fclose(out);
    return path;
}

// A drawing with the alignment, the grade line's view made at a point.
void OpenDrawing(int vertices)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
    vantor::civil::NewAlignment spec;
    spec.name = L"Achse";
    AcDbObjectId alignment;
    vantor::civil::addAlignmentFromElements(acDocManager->curDocument()->database(), spec, {32500000.0, 5600000.0},
                                            0.4, {vantor::civil::lineSpec(vertices * kRun)}, alignment);
    civreb::ConnectCivil();
    vantor::host::setInput({L"0,0"});
}

void CloseDrawing()
{
    civreb::ReleaseCivil();
    vantor::civil::stopCivilLayer();
    vantor::host::resetSession();
}

void BM_ImportKA21(benchmark::State& state)
{
    const int vertices = static_cast<int>(state.range(0));
    const auto file = GradeLineFile(vertices);
    for (auto _ : state) {
        state.PauseTiming();
        OpenDrawing(vertices);
        state.ResumeTiming();
        reb::VertexArray read;
        if (reb::ReadKA21(file.wstring().c_str(), read) != vertices)
            state.SkipWithError("the grade line was not read whole");
        civreb::ProfileRequest request;
        request.alignment = L"Achse";
        request.profileView = L"Ansicht";
        request.profile = L"Gradiente";
        if (civreb::CreateProfileWithView(request, read) != civreb::ProfileOutcome::kBuilt)
            state.SkipWithError("the profile was not built");
        reb::DeleteRecords(read);
        state.PauseTiming();
        CloseDrawing();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * vertices);
    std::filesystem::remove(file);
}

BENCHMARK(BM_ImportKA21)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
