// The points report's collection: every point of a group with its station
// and offset on a long alignment of lines and arcs, then the station order.
#include <benchmark/benchmark.h>

#include <vector>

#include "acad/dbdatabase.h"
#include "acad/hostsession.h"
#include "civ_lib.h"
#include "civil/alignment_builder.h"
#include "civil/civil_layer.h"
#include "civil/points_drawing.h"
#include "office/office_servers.h"
#include "point_collection.h"
#include "report_commands.h"
#include "report_time.h"
#include "win/paths.h"
#include "win/ui.h"

#include <filesystem>

using namespace vantor::civil;

namespace {

// A host session holding one alignment of 100 lines and 100 arcs, bending alternately to either
// side, and a group of all the points. Both constructor and destructor reset the process-wide host
// session, so two of these must not live at the same time.
struct Session {
    explicit Session(int points)
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        startCivilLayer();
        // These two pointers are not smart pointers: the destructor hands them back through the
        // library, so nothing may use them after the session has ended.
        kelua_c3d_getAeccObject(&document, &database);
        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();

        std::vector<ElementSpec> elements;
        for (int i = 0; i < 100; ++i) {
            elements.push_back(lineSpec(50));
            elements.push_back(arcSpec(i % 2 == 0 ? 500 : -500, 30));
        }
        NewAlignment spec;
        spec.name = L"Achse";
        AcDbObjectId alignmentId;
        addAlignmentFromElements(db, spec, {0, 0}, 0.0, elements, alignmentId);

        CComPtr<IAeccAlignments> alignments;
        CComPtr<IAeccAlignment> alignment;
        document->get_AlignmentsSiteless(&alignments);
        alignments->Item(CComVariant(L"Achse"), &alignment);
        double end = 0.0;
        alignment->get_EndingStation(&end);
        // Pairs at one station, left and right, in no station order.
        std::vector<NewPoint> list;
        for (int i = 0; i < points; ++i) {
            // The factor 7919 shares no divisor with points / 2 for the sizes run here, so each
            // pair gets a station of its own, scattered along the road. With 1,000 points, i = 2
            // and 3 give 7919 % 500 = 419, hence 419/500 of the end station, and i = 4 and 5 give
            // 338/500. The remainder stays below points / 2, so the end itself is not reached.
            // Points must be at least 2, and the product must fit an int: 49,999 * 7919 is about
            // 396 million.
            const double station = static_cast<double>((i / 2) * 7919 % (points / 2)) * end / (points / 2);
            double x = 0.0;
            double y = 0.0;
            double bearing = 0.0;
            alignment->PointLocation(station, i % 2 == 0 ? -4.0 : 6.0, 0.0, &x, &y, &bearing);
            list.push_back({x, y, 100.0, L"", L""});
        }
        addPoints(db, list);
        CComPtr<IAeccPointGroups> groups;
        CComPtr<IAeccPointGroup> group;
        CComPtr<IAeccPointGroupQueryBuilder> query;
        document->get_PointGroups(&groups);
        groups->Add(CComBSTR(L"Alle"), &group);
        group->get_QueryBuilder(&query);
        // The group selects by number, for example "1-1000", so the points must be numbered from 1
        // without gaps for all of them to be in it.
        query->put_IncludeNumbers(CComBSTR((L"1-" + std::to_wstring(points)).c_str()));
    }
    ~Session()
    {
        // Releases until the library returns something other than 1. This comes before the civil
        // layer is stopped, the reverse of the order in the constructor.
        while (kelua_c3d_releaseAeccObject() == 1) {
        }
        stopCivilLayer();
        vantor::host::resetSession();
    }
    IAeccDocument* document = nullptr;
    IAeccDatabase* database = nullptr;
};

// Ascending stations, equal ones in number order: the exchange sort's result
// for a group listed by number.
bool InExchangeOrder(const PointList& list)
{
    // Starts at the second point, so an empty list passes; the caller therefore compares the size
    // as well. Numbers count only where two stations are exactly equal.
    for (INT_PTR i = 1; i < list.GetSize(); ++i) {
        const tpoint& a = *list[i - 1];
        const tpoint& b = *list[i];
        if (a.station > b.station || (a.station == b.station && a.number > b.number))
            return false;
    }
    return true;
}

void BM_CollectAndSortPoints(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    // Built outside the loop, so making the drawing and its points is not part of the time.
    Session session(points);
    CArray<int, int> none;
    for (auto _ : state) {
        PointList list;
        CollectPoints(session.document, session.database, L"", L"Achse", L"Alle", none, list);
        SortPointsByStation(list);
        // The check and the freeing of the points run with the clock stopped; each pass collects
        // into a new list.
        state.PauseTiming();
        if (list.GetSize() != points || !InExchangeOrder(list))
            state.SkipWithError("points missing or out of order");
        FreePointList(list);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_CollectAndSortPoints)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole command: the dialog answered with the group and a path, the
// three files written, the dialog cancelled when it comes back.
void BM_ReportPointsCommand(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    Session session(points);
    const auto dir = std::filesystem::temp_directory_path() / "vantor_report_command_bench";
    std::filesystem::create_directories(dir);
    // The command is given a path on R:, while the bench looks for the results in dir; this
    // mapping makes them the same folder.
    vantor::win::SetDriveRoot(L'R', dir.string());
    vantor::host::setSupportPath({VANTOR_REPORT_SOURCE});
    vantor::office::registerSpreadsheetApplication();
    FixReportTime(ReportTime{14, 12, 2026, 9, 5, 7});
    auto& driver = vantor::win::ui::DialogDriver::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        // Files of an earlier run are removed first, so that finding the workbook afterwards shows
        // that this pass wrote it.
        for (const char* ext : {".txt", ".xlsx", ".html"})
            std::filesystem::remove(dir / (std::string("punkte") + ext));
        driver.Reset();
        // The answers are queued in the order in which the dialog appears: first the choices and
        // OK, then Cancel, which ends the command. AllAnswered checks below that both were used.
        driver.QueueDialog(103, [](vantor::win::ui::DialogUser& user) {
            user.Select(261, L"<ohne Standort>");
            user.Select(102, L"Alle");
            user.Set(100, L"R:\\punkte");
            user.Ok();
        });
        driver.QueueDialog(103, [](vantor::win::ui::DialogUser& user) { user.Cancel(); });
        state.ResumeTiming();
        ReportPointsCommand();
        state.PauseTiming();
        if (!driver.AllAnswered() || !std::filesystem::exists(dir / "punkte.xlsx"))
            state.SkipWithError("report not written");
        state.ResumeTiming();
    }
    vantor::office::revokeSpreadsheetApplication();
    state.SetItemsProcessed(state.iterations() * points);
}
// With a single iteration, each figure is one run of the command.
BENCHMARK(BM_ReportPointsCommand)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
