// Walks the corridors through the roadway automation: per section station the
// pavement links (of the region's own assembly there) that end at an outer
// edge of the travelled way give the points of the section, whose outermost
// segments are the cross slopes.

#include "corridor_cross_slopes.h"

#include <algorithm>
#include <cmath>

#include "civil/aecc_alignments.h"
#include "civil/aecc_corridors.h"
#include "civil/aecc_interfaces.h"
#include "civil/aecc_profiles.h"
#include "win/atlcom.h"

namespace {

// The variant's type has to suit the collection: the calls here use VT_INT for corridors,
// baselines and regions, and VT_I4 for codes, points, links and applied assemblies.
VARIANT Index(long index, VARTYPE type)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = type;
    if (type == VT_INT)
        v.intVal = static_cast<INT>(index);
    else
        v.lVal = index;
    return v;
}

// A null collection or a failed call counts as 0, so the loops over it simply do not run.
template <class Collection>
long CountOf(Collection* collection)
{
    long count = 0;
    if (collection == nullptr || FAILED(collection->get_Count(&count)))
        return 0;
    return count;
}

// A null BSTR stands for an empty string and is turned into one here.
CString TextOf(const CComBSTR& text) { return CString(static_cast<BSTR>(text) != nullptr ? static_cast<BSTR>(text) : L""); }

// True when one of the codes equals either spelling exactly, including case; codes that cannot be
// read are passed over.
bool HasCode(IAeccCorridorCodes* codes, const wchar_t* first, const wchar_t* second)
{
    const long count = CountOf(codes);
    for (long i = 0; i < count; ++i) {
        CComBSTR code;
        if (FAILED(codes->Item(Index(i, VT_I4), &code)) || static_cast<BSTR>(code) == nullptr)
            continue;
        const CString text = TextOf(code);
        if (text == first || text == second)
            return true;
    }
    return false;
}

// Only the last point counts: the link must end at the edge.
bool EndsAtTheEdge(IAeccCalculatedPoints* points)
{
    bool edge = false;
    const long count = CountOf(points);
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccCalculatedPoint> point;
        CComPtr<IAeccCorridorCodes> codes;
        // Each pass overwrites the result, so an edge code on an earlier point is forgotten, and a
        // last point that cannot be read gives false.
        edge = SUCCEEDED(points->Item(Index(i, VT_I4), &point)) && point &&
               SUCCEEDED(point->get_CorridorCodes(&codes)) && HasCode(codes, L"Fahrspurrand_Au\u00DFen", L"ETW");
    }
    return edge;
}

// Accepts only a one-dimensional array of doubles with the indexes 0 to 2, taken as station,
// offset and elevation. On failure out is left untouched.
bool StationOffsetElevation(IAeccCalculatedPoint* point, SectionPoint* out)
{
    CComVariant soe;
    if (FAILED(point->GetStationOffsetElevationToBaseline(&soe)) || soe.vt != (VT_ARRAY | VT_R8) ||
        soe.parray == nullptr || SafeArrayGetDim(soe.parray) != 1)
        return false;
    LONG low = 0, high = 0;
    SafeArrayGetLBound(soe.parray, 1, &low);
    SafeArrayGetUBound(soe.parray, 1, &high);
    if (low != 0 || high != 2)
        return false;
    double values[3] = {};
    for (LONG i = 0; i < 3; ++i)
        if (FAILED(SafeArrayGetElement(soe.parray, &i, &values[i])))
            return false;
    *out = {values[0], values[1], values[2]};
    return true;
}

void AddLinkPoints(IAeccCalculatedPoints* points, IAeccProfile* profile, std::vector<SectionPoint>& section)
{
    const long count = CountOf(points);
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccCalculatedPoint> point;
        SectionPoint p;
        if (FAILED(points->Item(Index(i, VT_I4), &point)) || !point || !StationOffsetElevation(point, &p))
            continue;
        double base = 0.0;
        // The point's elevation is relative to the baseline, so the profile's elevation at its
        // station is added: -0.25 on a profile at 100.00 gives 99.75. Where the profile yields
        // none, the point is left out rather than mixed in at a wrong height.
        if (FAILED(profile->ElevationAt(p.station, &base)))
            continue;
        p.elevation += base;
        InsertSectionPoint(section, p);
    }
}

// The section an applied assembly gives: the points of its pavement links
// that end at the edge.
void SectionOf(IAeccAppliedAssembly* assembly, IAeccProfile* profile, std::vector<SectionPoint>& section)
{
    // The caller reuses one vector for all stations. Clearing it first means a failed call gives
    // an empty section, not the previous station's.
    section.clear();
    CComPtr<IAeccCalculatedLinks> links;
    if (FAILED(assembly->get_CalculatedLinks(&links)) || !links)
        return;
    const long count = CountOf(links.p);
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccCalculatedLink> link;
        CComPtr<IAeccCorridorCodes> codes;
        if (FAILED(links->Item(Index(i, VT_I4), &link)) || !link || FAILED(link->get_CorridorCodes(&codes)) ||
            !HasCode(codes, L"Belag", L"Pave"))
            continue;
        CComPtr<IAeccCalculatedPoints> points;
        if (FAILED(link->get_CalculatedPoints(&points)) || !points || !EndsAtTheEdge(points))
            continue;
        AddLinkPoints(points, profile, section);
    }
}

// Where a sample station came from: the region and its position in the
// region's stations, so that a station two regions share is measured in
// each region's own section.
struct StationSource {
    long region = 0;
    long index = 0;
};

// Adds the region's stations to samples and their origin to sources. Both lists must grow at the
// same position, since SampleBaseline reads them by one common index.
void RegionStations(IAeccBaselineRegion* region, long r, std::vector<CrossSlopeSample>& samples,
                    std::vector<StationSource>& sources)
{
    CComPtr<IAeccBaselineStations> list;
    if (FAILED(region->get_Stations(&list)) || !list)
        return;
    SAFEARRAY* stations = SafeArrayCreateVector(VT_R8, 0, 0);
    if (SUCCEEDED(list->GetStations(&stations)) && stations != nullptr && SafeArrayGetDim(stations) == 1) {
        // These start values describe an empty range, so the loop does not run if the bounds
        // cannot be read.
        LONG low = 0, high = -1;
        SafeArrayGetLBound(stations, 1, &low);
        SafeArrayGetUBound(stations, 1, &high);
        for (LONG i = low; i <= high; ++i) {
            double s = 0.0;
            if (SUCCEEDED(SafeArrayGetElement(stations, &i, &s))) {
                // Stations 0 and 20 of region 0 followed by 20 and 40 of region 1 give 0, 20, 20,
                // 40 with the regions 0, 1, 0, 1, as an equal station goes in front of the one
                // already there.
                const size_t at = InsertSampleStation(samples, s);
                sources.insert(sources.begin() + static_cast<std::ptrdiff_t>(at), StationSource{r, i - low});
            }
        }
    }
    // The array belongs to this function, whether or not the call filled it, and is destroyed on
    // both paths.
    if (stations != nullptr)
        SafeArrayDestroy(stations);
}

// False when the baseline follows another alignment or cannot be sampled
// (no alignment, no profile).
bool SampleBaseline(IAeccBaseline* baseline, const CString& alignmentHandle, tbaseline& record)
{
    {
        CComPtr<IAeccAlignment> alignment;
        CComBSTR handle;
        if (FAILED(baseline->get_Alignment(&alignment)) || !alignment || FAILED(alignment->get_Handle(&handle)))
            return false;
        record.alignmentHandle = TextOf(handle);
    }
    if (record.alignmentHandle != alignmentHandle)
        return false;
    CComPtr<IAeccProfile> profile;
    CComPtr<IAeccBaselineRegions> regions;
    if (FAILED(baseline->get_Profile(&profile)) || !profile || FAILED(baseline->get_BaselineRegions(&regions)) ||
        !regions)
        return false;
    const long count = CountOf(regions.p);
    // One slot per region number, so a region that could not be read keeps a null entry and the
    // others keep their index.
    std::vector<CComPtr<IAeccAppliedAssemblies>> applied(static_cast<size_t>(std::max(count, 0L)));
    std::vector<StationSource> sources;
    for (long r = 0; r < count; ++r) {
        CComPtr<IAeccBaselineRegion> region;
        if (FAILED(regions->Item(Index(r, VT_INT), &region)) || !region)
            continue;
        // The result needs no check here: a failure leaves the slot null, and its stations are
        // skipped when they are measured.
        region->get_AppliedAssemblies(&applied[static_cast<size_t>(r)]);
        RegionStations(region, r, record.samples, sources);
    }
    std::vector<SectionPoint> section;
    std::vector<CrossSlopeSample> sampled;
    for (size_t k = 0; k < record.samples.size(); ++k) {
        // A station without an assembly has no section to measure.
        IAeccAppliedAssemblies* assemblies = applied[static_cast<size_t>(sources[k].region)];
        CComPtr<IAeccAppliedAssembly> assembly;
        // The station's position within its region also serves as the index of its applied
        // assembly.
        if (!assemblies || FAILED(assemblies->Item(Index(sources[k].index, VT_I4), &assembly)) || !assembly)
            continue;
        SectionOf(assembly, profile, section);
        CrossSlopeSample measured{record.samples[k].station, 0.0, 0.0};
        OutermostCrossSlopes(section, &measured.left, &measured.right);
        sampled.push_back(measured);
    }
    // Replaces the raw stations by the measured ones. They were visited in ascending order, so the
    // samples stay ascending; the list may be empty and the baseline still counts as sampled.
    record.samples = std::move(sampled);
    return true;
}

}  // namespace

void InsertSectionPoint(std::vector<SectionPoint>& points, const SectionPoint& point)
{
    size_t k = 0;
    // An equal offset does not stop the walk, so a new point lands behind its twin. With -3.5 and
    // 0 in the list, another 0 gives k = 2 and is compared with the 0 at index 1.
    while (k < points.size() && !(point.offset < points[k].offset - 1e-6))
        ++k;
    // The point that came first keeps its elevation. Dropping the twin also keeps the offset
    // difference, by which OutermostCrossSlopes divides, from being zero.
    if (k > 0 && std::fabs(points[k - 1].offset - point.offset) <= 1e-7)
        return;
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(k), point);
}

void OutermostCrossSlopes(const std::vector<SectionPoint>& points, double* left, double* right)
{
    *left = 0.0;
    *right = 0.0;
    if (points.size() < 2)
        return;
    const SectionPoint& p0 = points[0];
    const SectionPoint& p1 = points[1];
    const SectionPoint& pn = points[points.size() - 1];
    const SectionPoint& pm = points[points.size() - 2];
    // The divisor is negative on the left, which makes a rise towards the edge positive there too.
    // From (-3.5, 99.9125) to (0, 100) the result is 100 * 0.0875 / -3.5 = -2.5, a fall towards
    // the edge.
    if (p0.offset < 0.0)
        *left = 100.0 * (p1.elevation - p0.elevation) / (p0.offset - p1.offset);
    // From (0, 100) to (3.5, 99.9125) this gives 100 * -0.0875 / 3.5 = -2.5, the same sign as the
    // mirrored left side.
    if (pn.offset > 0.0)
        *right = 100.0 * (pn.elevation - pm.elevation) / (pn.offset - pm.offset);
}

// A linear search is enough to keep the order; equal stations are kept, not merged, because two
// regions may share one.
size_t InsertSampleStation(std::vector<CrossSlopeSample>& samples, double station)
{
    auto at = samples.begin();
    while (at != samples.end() && at->station < station)
        ++at;
    const auto inserted = samples.insert(at, CrossSlopeSample{station, 0.0, 0.0});
    return static_cast<size_t>(inserted - samples.begin());
}

std::vector<tcorridor> SampleCorridorCrossSlopes(IAeccDocument* document, const CString& alignmentHandle)
{
    std::vector<tcorridor> corridors;
    CComPtr<IAeccRoadwayDocument> roadway;
    CComPtr<IAeccCorridors> all;
    // Without a roadway document or its corridors the result is an empty list, not an error.
    if (document == nullptr ||
        FAILED(document->QueryInterface(__uuidof(IAeccRoadwayDocument), reinterpret_cast<void**>(&roadway))) ||
        !roadway || FAILED(roadway->get_Corridors(&all)) || !all)
        return corridors;
    const long count = CountOf(all.p);
    for (long c = 0; c < count; ++c) {
        CComPtr<IAeccCorridor> corridor;
        CComPtr<IAeccBaselines> baselines;
        if (FAILED(all->Item(Index(c, VT_INT), &corridor)) || !corridor ||
            FAILED(corridor->get_Baselines(&baselines)) || !baselines)
            continue;
        tcorridor record;
        CComBSTR name, description, handle;
        // A text that cannot be read ends up empty in the record; the corridor is kept all the
        // same.
        corridor->get_Name(&name);
        corridor->get_Description(&description);
        corridor->get_Handle(&handle);
        record.name = TextOf(name);
        record.description = TextOf(description);
        record.handle = TextOf(handle);
        const long baselineCount = CountOf(baselines.p);
        for (long b = 0; b < baselineCount; ++b) {
            CComPtr<IAeccBaseline> baseline;
            // Declared inside the loop because SampleBaseline may fill in the handle before it
            // fails, and the vector is moved out on success.
            tbaseline sampled;
            if (SUCCEEDED(baselines->Item(Index(b, VT_INT), &baseline)) && baseline &&
                SampleBaseline(baseline, alignmentHandle, sampled))
                record.baselines.push_back(std::move(sampled));
        }
        if (!record.baselines.empty())
            corridors.push_back(std::move(record));
    }
    return corridors;
}
