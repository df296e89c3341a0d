/*
 * Connects to the running AutoCAD's roadway interface and reads its corridors into records,
 * filling the rows of the GLS table on the way. GetRoadwayDocument has to succeed first, since
 * ReadCorridorCodes finds no corridors without the global document pointer. For the reported
 * alignment, control goes from corridor to baseline, region and station; the applied assembly
 * there is reduced to pavement points sorted by offset, and from these come the slopes, widths and
 * edge heights.
 */
#include "corridor_codes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "civil/aecc_ids.h"
#include "civil_walk.h"
#include "corridor_question_dlg.h"
#include "report_msg.h"
#include "report_resources.h"
#include "win/combase.h"

using namespace report;

// Counted references held between calls; ReleaseRoadwayDocument gives them back, and
// GetRoadwayDocument replaces them.
IAeccRoadwayApplication* roadwayApplication = nullptr;
IAeccRoadwayDocument* roadwayDocument = nullptr;

namespace {

constexpr const wchar_t* kHostProgId = L"AutoCAD.Application.18";
constexpr double kSameStation = 0.000001;
// Points of one section closer than this in offset are one point.
constexpr double kSameOffset = 0.0000001;

// Gives the held references back when the module goes.
struct RoadwayGuard {
    ~RoadwayGuard() { ReleaseRoadwayDocument(); }
} g_roadwayGuard;

// The suffix tells the stages apart: (3) no running host was reached, (2) the host answered
// without an object, (1) the roadway application or its document could not be had.
void ShowConnectionError(const wchar_t* code)
{
    AfxMessageBox(GetMsg(kReportContext, ReportMsg::kRoadwayNotReachable) + code, MB_OK | MB_ICONERROR);
}

struct SectionPoint {
    double station;
    double offset;
    double elevation;
};

// Compares whole texts, case-sensitive, and one match is enough. A code that cannot be read is
// skipped, and a missing collection means false.
bool HasCode(IAeccCorridorCodes* codes, std::initializer_list<const wchar_t*> wanted)
{
    bool found = false;
    long count = 0;
    if (codes == nullptr || FAILED(codes->get_Count(&count)))
        return false;
    for (long i = 0; i < count && !found; ++i) {
        CComBSTR code;
        if (FAILED(codes->Item(IndexVariant(i), &code)))
            continue;
        const CString text(code.m_str != nullptr ? static_cast<const wchar_t*>(code.m_str) : L"");
        for (const wchar_t* w : wanted)
            found = found || text == w;
    }
    return found;
}

// A pavement subassembly whose last point is the outer lane edge.
bool TakesPart(IAeccAppliedSubassembly* sub, IAeccCalculatedPoints* points)
{
    CComPtr<IAeccCorridorCodes> shapeCodes;
    if (FAILED(sub->get_ShapeCodes(&shapeCodes)) || !HasCode(shapeCodes, {L"Belag", L"Pave"}))
        return false;
    long count = 0;
    if (points == nullptr || FAILED(points->get_Count(&count)) || count == 0)
        return false;
    CComPtr<IAeccCalculatedPoint> last;
    if (FAILED(points->Item(IndexVariant(count - 1), &last)) || !last)
        return false;
    CComPtr<IAeccCorridorCodes> pointCodes;
    return SUCCEEDED(last->get_CorridorCodes(&pointCodes)) &&
           HasCode(pointCodes, {L"Fahrspurrand_Au\u00dfen", L"ETW"});
}

// Sorted by offset; the first point at an offset wins.
void InsertPoint(std::vector<SectionPoint>& kept, const SectionPoint& p)
{
    size_t at = 0;
    // Passing equal offsets puts a duplicate directly before the insert position. With -3.5 and 0
    // kept, another 0 stops at index 2, is compared with index 1 and is dropped.
    while (at < kept.size() && kept[at].offset <= p.offset + kSameStation)
        ++at;
    if (at > 0 && std::fabs(kept[at - 1].offset - p.offset) < kSameOffset)
        return;
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), p);
}

// Gathers the points of all subassemblies that take part into one list. The callbacks return true
// on unusable items as well, so one bad point or subassembly does not stop the walk.
std::vector<SectionPoint> PavementPoints(IAeccAppliedAssembly* assembly, IAeccProfile* profile)
{
    std::vector<SectionPoint> kept;
    CComPtr<IAeccAppliedSubassemblies> subs;
    if (assembly == nullptr || FAILED(assembly->get_AppliedSubassemblies(&subs)))
        return kept;
    ForEachItem<IAeccAppliedSubassembly>(subs.p, [&](IAeccAppliedSubassembly* sub) {
        CComPtr<IAeccCalculatedPoints> points;
        if (FAILED(sub->get_CalculatedPoints(&points)) || !TakesPart(sub, points))
            return true;
        ForEachItem<IAeccCalculatedPoint>(points.p, [&](IAeccCalculatedPoint* point) {
            CComVariant soe;
            std::vector<double> v;
            LONG lower = 0;
            LONG upper = 0;
            // Only an array with indexes 0 to 2 is taken, which makes the reads of v[0], v[1] and
            // v[2] valid.
            if (FAILED(point->GetStationOffsetElevationToBaseline(&soe)) || !ArrayValues(soe, v, &lower, &upper) ||
                lower != 0 || upper != 2)
                return true;
            // The point's height is relative to the baseline, so the profile's height at its
            // station is added: 100.00 and -0.09 give 99.91. Without a profile the height stays
            // relative.
            double base = 0.0;
            if (profile != nullptr)
                profile->ElevationAt(v[0], &base);
            InsertPoint(kept, {v[0], v[1], v[2] + base});
            return true;
        });
        return true;
    });
    return kept;
}

// Cross slopes of both sides, and the edges against the centre (the point
// nearest offset 0); edges stay 0 without a point between the two edges.
void WriteSection(const std::vector<SectionPoint>& p, double station, tbaseline& baseline, GlsData& data)
{
    // One point gives no slope; the record gets no entry and the rows keep their values.
    if (p.size() < 2)
        return;
    const size_t k = p.size() - 1;
    // Percent, negative where the road falls towards the edge, on both sides. An edge at offset
    // -3.5 and height 99.91 beside a point at 0 and 100.00 gives 0.09 * 100 / -3.5, about -2.57.
    // The divisor cannot be zero, because InsertPoint keeps neighbours apart.
    const double leftSlope =
        p[0].offset < 0.0 ? (p[1].elevation - p[0].elevation) * 100.0 / (p[0].offset - p[1].offset) : 0.0;
    const double rightSlope =
        p[k].offset > 0.0 ? (p[k].elevation - p[k - 1].elevation) * 100.0 / (p[k].offset - p[k - 1].offset) : 0.0;
    // Not a position in space: x carries the station, y the left slope and z the right slope.
    baseline.stations.append(AcGePoint3d(station, leftSlope, rightSlope));

    // The strict comparison keeps the earlier point on a tie, so of -2 and 2 the centre is -2.
    size_t centre = 0;
    for (size_t i = 1; i < p.size(); ++i)
        if (std::fabs(p[i].offset) < std::fabs(p[centre].offset))
            centre = i;
    const bool edges = p.size() >= 3;
    for (INT_PTR r = 0; r < data.rows.GetSize(); ++r) {
        tglsRow& row = *data.rows[r];
        // Every row at this station is written, and a later section at the same station overwrites
        // it; that is why the caller's order matters.
        if (std::fabs(row.station - p[0].station) >= kSameStation)
            continue;
        row.leftCrossSlope = leftSlope;
        row.rightCrossSlope = rightSlope;
        // Widths are distances from the baseline, not between the edges: an edge at -3.5 gives
        // 3.5.
        row.leftWidth = edges ? std::fabs(p[0].offset) : 0.0;
        row.rightWidth = edges ? std::fabs(p[k].offset) : 0.0;
        row.leftEdgeRise = edges ? p[0].elevation - p[centre].elevation : 0.0;
        row.rightEdgeRise = edges ? p[k].elevation - p[centre].elevation : 0.0;
        row.leftEdgeElevation = edges ? p[0].elevation : 0.0;
        row.rightEdgeElevation = edges ? p[k].elevation : 0.0;
    }
}

// Empty on any failure, which callers treat as a region without sections.
std::vector<double> RegionStations(IAeccBaselineRegion* region)
{
    std::vector<double> stations;
    CComPtr<IAeccBaselineStations> object;
    SAFEARRAY* array = nullptr;
    if (FAILED(region->get_Stations(&object)) || !object || FAILED(object->GetStations(&array)) || !array)
        return stations;
    // The variant only lends the array to ArrayValues and is never cleared, so the
    // SafeArrayDestroy below is the single release.
    VARIANT holder;
    VariantInit(&holder);
    holder.vt = VT_ARRAY | VT_R8;
    holder.parray = array;
    ArrayValues(holder, stations);
    SafeArrayDestroy(array);
    return stations;
}

bool Listed(const std::vector<double>& stations, double station)
{
    for (double s : stations)
        if (std::fabs(s - station) < kSameStation)
            return true;
    return false;
}

// A section station with the region it came from: where two regions meet,
// each has a section of its own there.
struct RegionStation {
    double station = 0.0;
    CComPtr<IAeccAppliedAssemblies> assemblies;
    // Position in the region's own station list, which also selects the applied assembly. Storing
    // it here keeps the pairing intact when the stations of all regions are sorted together.
    long index = 0;
};

// Works in two passes: first the stations of every region are gathered, then they are sorted and
// evaluated one by one. Only with addStations is the corridor itself changed.
void ReadBaseline(IAeccCorridor* corridor, IAeccBaseline* baseline, tbaseline& record, GlsData& data,
                  bool addStations)
{
    CComPtr<IAeccProfile> profile;
    baseline->get_Profile(&profile);
    CComPtr<IAeccBaselineRegions> regions;
    std::vector<RegionStation> all;
    if (SUCCEEDED(baseline->get_BaselineRegions(&regions)))
        ForEachItem<IAeccBaselineRegion>(regions.p, [&](IAeccBaselineRegion* region) {
            std::vector<double> stations = RegionStations(region);
            if (addStations) {
                for (INT_PTR r = 0; r < data.rows.GetSize(); ++r) {
                    const tglsRow& row = *data.rows[r];
                    // Stations within the tolerance count as present and are not added a second
                    // time.
                    if (!Listed(stations, row.station))
                        region->AddStation(row.station, CComBSTR(static_cast<const wchar_t*>(row.label)));
                }
                corridor->Rebuild();
                // Read again after the rebuild, because the indexes stored below must count the
                // added stations too.
                stations = RegionStations(region);
            }
            CComPtr<IAeccAppliedAssemblies> assemblies;
            region->get_AppliedAssemblies(&assemblies);
            for (size_t i = 0; i < stations.size(); ++i)
                all.push_back({stations[i], assemblies, static_cast<long>(i)});
            return true;
        });
    // Ascending, equal stations in the order the regions gave them (a row of
    // the table at a station where regions meet ends with the section of the
    // region that starts there): one sort, not a walk of the stations listed
    // so far for each.
    std::stable_sort(all.begin(), all.end(),
                     [](const RegionStation& a, const RegionStation& b) { return a.station < b.station; });
    for (const RegionStation& s : all) {
        CComPtr<IAeccAppliedAssembly> assembly;
        if (s.assemblies)
            s.assemblies->Item(IndexVariant(s.index), &assembly);
        // A missing assembly stays null, yields no points and is passed over by WriteSection.
        WriteSection(PavementPoints(assembly, profile), s.station, record, data);
    }
}

}  // namespace

// The record owns its baselines, so deleting a corridor is enough to free them.
tcorridor::~tcorridor()
{
    for (INT_PTR i = 0; i < baselines.GetSize(); ++i)
        delete baselines[i];
}

void FreeCorridorList(CorridorList& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        delete list[i];
    // Drops the pointers just deleted, leaving an empty list that can be filled again.
    list.RemoveAll();
}

// Clearing the pointers makes a repeated call do nothing, which matters because commands, module
// unload and the guard all end up here.
void ReleaseRoadwayDocument()
{
    if (roadwayDocument != nullptr)
        roadwayDocument->Release();
    roadwayDocument = nullptr;
    if (roadwayApplication != nullptr)
        roadwayApplication->Release();
    roadwayApplication = nullptr;
}

// Leaves both globals set on success and both null on failure. Earlier references are released
// first, so a repeated call does not leak them.
bool GetRoadwayDocument()
{
    ReleaseRoadwayDocument();
    CLSID clsid;
    CComPtr<IUnknown> running;
    CComPtr<IAcadApplication> application;
    // GetActiveObject attaches to an instance that is already running and does not start one.
    if (FAILED(CLSIDFromProgID(kHostProgId, &clsid)) || FAILED(GetActiveObject(clsid, nullptr, &running)) ||
        !running ||
        FAILED(running->QueryInterface(vantor::civil::IID_IAcadApplication, reinterpret_cast<void**>(&application))) ||
        !application) {
        ShowConnectionError(L" (3)");
        return false;
    }
    application->put_Visible(VARIANT_TRUE);
    CComPtr<IDispatch> object;
    HRESULT hr = application->GetInterfaceObject(CComBSTR(vantor::civil::kRoadwayApplicationProgId), &object);
    // A failed call also leaves the object null, but falls through to the next test and is
    // reported as (1).
    if (SUCCEEDED(hr) && !object) {
        ShowConnectionError(L" (2)");
        return false;
    }
    if (!object || FAILED(object->QueryInterface(vantor::civil::IID_IAeccRoadwayApplication,
                                                 reinterpret_cast<void**>(&roadwayApplication))) ||
        roadwayApplication == nullptr) {
        roadwayApplication = nullptr;
        ShowConnectionError(L" (1)");
        return false;
    }
    CComPtr<IAeccDocument> active;
    if (FAILED(roadwayApplication->get_ActiveDocument(&active)) || !active ||
        FAILED(active->QueryInterface(__uuidof(IAeccRoadwayDocument),
                                      reinterpret_cast<void**>(&roadwayDocument))) ||
        roadwayDocument == nullptr) {
        // The document pointer is cleared first, so that the release below gives back only the
        // application.
        roadwayDocument = nullptr;
        ReleaseRoadwayDocument();
        ShowConnectionError(L" (1)");
        return false;
    }
    return true;
}

void ReadCorridorCodes(CorridorList& corridors, GlsData& data, const CString& alignmentHandle)
{
    // Makes the dialog template load from this module's resources; the matching pop at the end
    // must be reached on every path, so an early return must not be added between them.
    acDocManager->pushResourceHandle(ReportResourceHandle());
    bool addStations = false;
    {
        CMyDialog4 question(CWnd::FromHandle(adsw_acadMainWnd()));
        // Asked once for all corridors; any answer but OK reads only the stations already there.
        addStations = question.DoModal() == IDOK;
    }

    CComPtr<IAeccCorridors> all;
    if (roadwayDocument != nullptr && SUCCEEDED(roadwayDocument->get_Corridors(&all)))
        ForEachItem<IAeccCorridor>(all.p, [&](IAeccCorridor* corridor) {
            auto* record = new tcorridor;
            record->name = TextOf(corridor, &IAeccCorridor::get_Name);
            record->description = TextOf(corridor, &IAeccCorridor::get_Description);
            record->handle = TextOf(static_cast<IAcadObject*>(corridor), &IAcadObject::get_Handle);
            // Handed to the list before the baselines are read, so from here on FreeCorridorList
            // frees it.
            corridors.Add(record);
            CComPtr<IAeccBaselines> baselines;
            if (SUCCEEDED(corridor->get_Baselines(&baselines)))
                ForEachItem<IAeccBaseline>(baselines.p, [&](IAeccBaseline* baseline) {
                    auto* line = new tbaseline;
                    CComPtr<IAeccAlignment> alignment;
                    if (SUCCEEDED(baseline->get_Alignment(&alignment)) && alignment)
                        line->alignmentHandle = TextOf(static_cast<IAcadObject*>(alignment.p), &IAcadObject::get_Handle);
                    // Every baseline is recorded with its alignment's handle, but only those of
                    // the reported alignment get stations.
                    record->baselines.Add(line);
                    // Only the report's own alignment: stations and slopes of
                    // other roads must not reach its rows.
                    if (!alignmentHandle.IsEmpty() && line->alignmentHandle == alignmentHandle)
                        ReadBaseline(corridor, baseline, *line, data, addStations);
                    return true;
                });
            return true;
        });
    acDocManager->popResourceHandle();
}
