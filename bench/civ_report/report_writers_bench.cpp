// The report writers: a GLS table with a notes group every four rows and a
// long points list, as text and HTML (bytes per second), and the points
// workbook of ten cells per point (with the memory it adds).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "acad/hostsession.h"
#include "office/office_servers.h"
#include "report_records.h"
#include "report_time.h"
#include "report_writers.h"
#include "win/paths.h"

namespace {

// Sets process-wide state as well as returning the folder: the R: drive, the support path and the
// report time. Call it before a writer is given a path on R:. Calling it again for the next bench
// sets the same values.
std::filesystem::path BenchDir()
{
    const auto dir = std::filesystem::temp_directory_path() / "vantor_report_bench";
    std::filesystem::create_directories(dir);
    vantor::win::SetDriveRoot(L'R', dir.string());
    vantor::host::setSupportPath({VANTOR_REPORT_SOURCE});
    FixReportTime(ReportTime{14, 12, 2026, 9, 5, 7});
    return dir;
}

// The process's peak resident memory so far.
double PeakMegabytes()
{
    // Linux gives ru_maxrss in kilobytes, so 204,800 becomes 200 MB. The value is a high-water
    // mark and does not fall when memory is freed.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The special cases recur with different periods, so that they meet in varying combinations:
// curveX is -1.0 in every 8th row, the cross slope is missing in every 6th, and a note stands in
// every 4th.
void FillGls(GlsData& data, int rows)
{
    for (int i = 0; i < rows; ++i) {
        auto* row = new tglsRow;
        row->label = i % 2 == 0 ? L"P" : L"";
        row->station = 10.0 * i;
        row->distance = 10.0;
        row->curveX = i % 8 == 0 ? -1.0 : 12.5;
        row->curveY = 0.04;
        row->gradeLineElevation = 100.0 + 0.001 * i;
        row->profileElevation = 99.0 + 0.001 * i;
        row->leftCrossSlope = i % 6 == 0 ? kNoCrossSlope : -2.5;
        row->notes = i % 4 == 0 ? L"NW 1.2%" : L"";
        row->horType = i % 3;
        row->horParameter = 250.0;
        row->horLength = 40.0;
        row->horAngle = 3.5;
        data.rows.Add(row);
        // Both arrays hold row indexes, not rows, in ascending order: 3, 7, 11 and so on here, and
        // 9, 19, 29 below.
        if (i % 4 == 3)
            data.pviRows.Add(i);
        if (i % 10 == 9)
            data.horBoundaryRows.Add(i);
    }
}

// Stations rise by 1.5 with the number, so the list is already in station order. The points are
// allocated here and belong to the caller, who frees them with FreePointList.
void FillPoints(PointList& list, int points)
{
    for (int i = 0; i < points; ++i) {
        auto* p = new tpoint;
        p->number = static_cast<unsigned>(i + 1);
        p->x = 4500000.0 + i;
        p->y = 5300000.0 + 0.5 * i;
        p->elevation = 250.0;
        p->name = L"P";
        p->rawDescription = L"BAUM";
        p->fullDescription = L"Baum";
        p->alignmentName = L"Achse";
        p->station = 1.5 * i;
        p->offset = -3.25;
        list.Add(p);
    }
}

// The name serves twice, as the path on R: for the writer and as the file in dir whose size is
// read. The data must be complete before the call, since only the writing is timed.
template <class Write>
void RunWriter(benchmark::State& state, const wchar_t* name, Write write)
{
    const auto dir = BenchDir();
    const CString path = CString(L"R:\\") + name;
    for (auto _ : state)
        benchmark::DoNotOptimize(write(path));
    // Read once after the loop and multiplied by the iterations, as each pass writes the same data
    // to the same path. file_size throws if the file does not exist.
    const auto bytes = std::filesystem::file_size(dir / name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_GlsText(benchmark::State& state)
{
    GlsData data;
    FillGls(data, static_cast<int>(state.range(0)));
    RunWriter(state, L"gls.txt", [&](const CString& p) { return WriteGlsText(p, data); });
}

void BM_GlsHtml(benchmark::State& state)
{
    GlsData data;
    FillGls(data, static_cast<int>(state.range(0)));
    RunWriter(state, L"gls.html", [&](const CString& p) { return WriteGlsHtml(p, data); });
}

void BM_PointsText(benchmark::State& state)
{
    PointList list;
    FillPoints(list, static_cast<int>(state.range(0)));
    RunWriter(state, L"points.txt", [&](const CString& p) { return WritePointsText(p, list); });
    FreePointList(list);
}

void BM_PointsHtml(benchmark::State& state)
{
    PointList list;
    FillPoints(list, static_cast<int>(state.range(0)));
    RunWriter(state, L"points.html", [&](const CString& p) { return WritePointsHtml(p, list); });
    FreePointList(list);
}

// Does not use RunWriter, because it needs the spreadsheet application registered around the
// writing and reports memory instead of bytes.
void BM_PointsWorkbook(benchmark::State& state)
{
    const auto dir = BenchDir();
    vantor::office::registerSpreadsheetApplication();
    PointList list;
    FillPoints(list, static_cast<int>(state.range(0)));
    // Taken after the list is filled, so that the points themselves are not counted as the
    // workbook's memory.
    const double before = PeakMegabytes();
    for (auto _ : state) {
        // Each pass starts without a workbook; on a first run there is nothing to remove, which is
        // no error. The removal is inside the timed part.
        std::filesystem::remove(dir / "points.xlsx");
        benchmark::DoNotOptimize(WritePointsExcel(L"R:\\points.xlsx", list));
    }
    // What the workbook adds to the process at its peak (the list of points
    // was made before); runs of more points come later and peak higher.
    state.counters["added_MB"] = PeakMegabytes() - before;
    FreePointList(list);
    vantor::office::revokeSpreadsheetApplication();
}

}  // namespace

BENCHMARK(BM_GlsText)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlsHtml)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointsText)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointsHtml)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
// Keep the sizes ascending: a smaller run after a larger one would not raise the peak, and its
// added_MB would be about 0.
BENCHMARK(BM_PointsWorkbook)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);
