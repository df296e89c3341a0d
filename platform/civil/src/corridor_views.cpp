// Automation views of corridors. Corridor, baselines and regions read the
// corridor entity through its id; an applied assembly and what it holds share
// the corridor's assembly of that moment, so walking a station's shapes,
// links and points opens nothing.
#include "automation_helpers.h"
#include "automation_objects.h"
#include "collection_items.h"
#include "corridor_automation.h"

#include "civil/civil_automation.h"
#include "civil/corridors_drawing.h"
#include "civil/db_corridor.h"
#include "civil/object_view.h"

#include <algorithm>

namespace vantor::civil::detail {

namespace {

// A station handed over as a number VARIANT of any kind, also by reference.
bool stationOf(const VARIANT& given, double& station)
{
    // VariantInit has to run first, because VariantChangeType clears its destination and must not
    // find garbage there. A VT_R8 result owns no memory, so no VariantClear is needed afterwards.
    VARIANT converted;
    VariantInit(&converted);
    // Text that reads as a number converts as well. On failure station is left untouched, so
    // callers go by the return value alone.
    if (FAILED(VariantChangeType(&converted, &given, 0, VT_R8)))
        return false;
    station = converted.dblVal;
    return true;
}

HRESULT stationsOut(const std::vector<double>& stations, SAFEARRAY** out)
{
    if (!out)
        return E_POINTER;
    // An array the caller already holds is destroyed before it is replaced, or it would leak. The
    // pointer must therefore come in as null or as a valid array, never uninitialised.
    if (*out) {
        SafeArrayDestroy(*out);
        *out = nullptr;
    }
    // The array is one-dimensional and starts at 0, so three stations get the bounds 0 to 2. No
    // stations still give a real array of length zero, not a null pointer.
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(stations.size()));
    if (!array)
        return E_OUTOFMEMORY;
    void* data = nullptr;
    // With nothing to copy the data is not locked at all. Otherwise each access needs its matching
    // unaccess, since a locked array cannot be destroyed by its receiver.
    if (!stations.empty()) {
        SafeArrayAccessData(array, &data);
        std::copy(stations.begin(), stations.end(), static_cast<double*>(data));
        SafeArrayUnaccessData(array);
    }
    *out = array;
    return S_OK;
}

// ---- what an applied assembly holds ----

using Applied = CorridorAppliedAssembly;

// There is no range check here: sub must be an index already tested against this same assembly.
// The reference stays good only while an Applied keeps the assembly alive.
const CorridorSubassembly& subOf(const Applied& a, std::size_t sub) { return a.assembly->subassemblies[sub]; }

// An item of a subassembly: which subassembly, which item.
struct Ref {
    // Both numbers are positions, not pointers, so a Ref means something only together with its
    // Applied. Which list item counts in (shapes, links or points) is decided by the class that
    // holds the Ref: {1, 0} in a Point is the first point of the second subassembly.
    std::size_t sub = 0;
    std::size_t item = 0;
};

// Holds its own copy of the codes, so it needs neither the assembly nor the corridor after
// construction.
class Codes final : public ComObject<IAeccCorridorCodes> {
public:
    explicit Codes(CorridorCodes codes) : codes_(std::move(codes)) {}
    HRESULT get_Count(long* count) override { return valueOut(static_cast<long>(codes_.size()), count); }
    HRESULT Item(VARIANT index, BSTR* code) override
    {
        if (!code)
            return E_POINTER;
        *code = nullptr;
        std::size_t at = 0;
        if (!itemIndex(index, codes_.size(), at))
            return E_INVALIDARG;
        return textOut(codes_[at], code);
    }

private:
    CorridorCodes codes_;
};

// One collection serves shapes, links and points: the maker is a template argument, so each
// instantiation is bound to its item class at compile time. It stores only Refs and creates the
// item's view on request, so asking twice for the same index makes two separate objects.
template <class Collection, class ItemInterface, ItemInterface* (*make)(const Applied&, Ref)>
class RefCollection final : public ComObject<Collection> {
public:
    RefCollection(Applied applied, std::vector<Ref> refs) : applied_(std::move(applied)), refs_(std::move(refs)) {}
    HRESULT get_Count(long* count) override { return valueOut(static_cast<long>(refs_.size()), count); }
    HRESULT Item(VARIANT index, ItemInterface** item) override
    {
        if (!item)
            return E_POINTER;
        *item = nullptr;
        std::size_t at = 0;
        if (!itemIndex(index, refs_.size(), at))
            return E_INVALIDARG;
        // The item gets its own copy of applied_, so it can outlive the collection it was taken
        // from.
        return handOut(make(applied_, refs_[at]), item);
    }

private:
    Applied applied_;
    std::vector<Ref> refs_;
};

// Declared ahead of the classes because the aliases below need the makers' addresses, while Link
// and Shape in turn use those aliases. The definitions follow once all three classes are complete.
IAeccCalculatedPoint* newPoint(const Applied& a, Ref r);
IAeccCalculatedLink* newLink(const Applied& a, Ref r);
IAeccCalculatedShape* newShape(const Applied& a, Ref r);

using Points = RefCollection<IAeccCalculatedPoints, IAeccCalculatedPoint, &newPoint>;
using Links = RefCollection<IAeccCalculatedLinks, IAeccCalculatedLink, &newLink>;
using Shapes = RefCollection<IAeccCalculatedShapes, IAeccCalculatedShape, &newShape>;

// Codes are compared exactly, including upper and lower case.
bool hasCode(const CorridorCodes& codes, const std::wstring& code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Items of the subassemblies from..to (exclusive), those the test accepts.
template <class Member, class Accept>
std::vector<Ref> refsOf(const Applied& a, std::size_t from, std::size_t to, Member member, Accept&& accept)
{
    // The result runs by subassembly and then by item within it. Two subassemblies with two points
    // and one point give {0, 0}, {0, 1}, {1, 0}, and this order is what a collection's index
    // counts in.
    std::vector<Ref> refs;
    for (std::size_t s = from; s < to; ++s) {
        // The pointer to member picks the list to walk, so the same loop handles shapes, links and
        // points.
        const auto& items = subOf(a, s).*member;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (accept(items[i]))
                refs.push_back({s, i});
    }
    return refs;
}

// Accepts any item, for the callers that want a subassembly's full list.
constexpr auto all = [](const auto&) { return true; };

class Point final : public ComObject<IAeccCalculatedPoint> {
public:
    // Nothing is read from the point here: it is looked up through the Ref on each call, in the
    // assembly that a_ holds.
    Point(Applied a, Ref r) : a_(std::move(a)), r_(r) {}
    HRESULT get_CorridorCodes(IAeccCorridorCodes** codes) override
    {
        return handOut(new Codes(point().codes), codes);
    }
    HRESULT GetStationOffsetElevationToBaseline(VARIANT* soe) override
    {
        // The three values are put together from two places: the station belongs to the applied
        // assembly and is the same for all its points, while offset and elevation are the point's
        // own.
        return doubleArrayOut({a_.station, point().offset, point().elevation}, soe);
    }

private:
    // Unchecked, so a Ref must be built from indexes that fit this assembly, as refsOf does.
    const CorridorPoint& point() const { return subOf(a_, r_.sub).points[r_.item]; }
    Applied a_;
    Ref r_;
};

class Link final : public ComObject<IAeccCalculatedLink> {
public:
    Link(Applied a, Ref r) : a_(std::move(a)), r_(r) {}
    HRESULT get_CorridorCodes(IAeccCorridorCodes** codes) override
    {
        return handOut(new Codes(link().codes), codes);
    }
    HRESULT get_CalculatedPoints(IAeccCalculatedPoints** points) override
    {
        std::vector<Ref> refs;
        // A link names its points by their index within its own subassembly, so each is paired
        // with this link's sub. A link in subassembly 2 with points 0 and 3 gives {2, 0} and {2,
        // 3}, in the link's order and with repeats kept.
        for (std::size_t p : link().points)
            refs.push_back({r_.sub, p});
        return handOut(new Points(a_, std::move(refs)), points);
    }

private:
    const CorridorLink& link() const { return subOf(a_, r_.sub).links[r_.item]; }
    Applied a_;
    Ref r_;
};

class Shape final : public ComObject<IAeccCalculatedShape> {
public:
    Shape(Applied a, Ref r) : a_(std::move(a)), r_(r) {}
    HRESULT get_CorridorCodes(IAeccCorridorCodes** codes) override
    {
        return handOut(new Codes(shape().codes), codes);
    }
    HRESULT get_CalculatedLinks(IAeccCalculatedLinks** links) override
    {
        std::vector<Ref> refs;
        // The link indexes also count within the shape's own subassembly. Pairing them with
        // another sub would pick up unrelated links.
        for (std::size_t l : shape().links)
            refs.push_back({r_.sub, l});
        return handOut(new Links(a_, std::move(refs)), links);
    }

private:
    const CorridorShape& shape() const { return subOf(a_, r_.sub).shapes[r_.item]; }
    Applied a_;
    Ref r_;
};

IAeccCalculatedPoint* newPoint(const Applied& a, Ref r) { return new Point(a, r); }
IAeccCalculatedLink* newLink(const Applied& a, Ref r) { return new Link(a, r); }
IAeccCalculatedShape* newShape(const Applied& a, Ref r) { return new Shape(a, r); }

class Subassembly final : public ComObject<IAeccAppliedSubassembly> {
public:
    Subassembly(Applied a, std::size_t sub) : a_(std::move(a)), sub_(sub) {}
    HRESULT get_Name(BSTR* name) override { return textOut(subOf(a_, sub_).name, name); }
    HRESULT get_ShapeCodes(IAeccCorridorCodes** codes) override
    {
        // Each code is listed once, in the order it is first met. Shapes carrying A, B and then B,
        // C give A, B, C.
        CorridorCodes distinct;
        for (const CorridorShape& s : subOf(a_, sub_).shapes)
            for (const std::wstring& code : s.codes)
                if (!hasCode(distinct, code))
                    distinct.push_back(code);
        return handOut(new Codes(std::move(distinct)), codes);
    }
    HRESULT get_CalculatedShapes(IAeccCalculatedShapes** shapes) override
    {
        // The end of the range is exclusive, so sub_ to sub_ + 1 covers just this subassembly.
        return handOut(new Shapes(a_, refsOf(a_, sub_, sub_ + 1, &CorridorSubassembly::shapes, all)), shapes);
    }
    HRESULT get_CalculatedLinks(IAeccCalculatedLinks** links) override
    {
        return handOut(new Links(a_, refsOf(a_, sub_, sub_ + 1, &CorridorSubassembly::links, all)), links);
    }
    HRESULT get_CalculatedPoints(IAeccCalculatedPoints** points) override
    {
        return handOut(new Points(a_, refsOf(a_, sub_, sub_ + 1, &CorridorSubassembly::points, all)), points);
    }

private:
    Applied a_;
    std::size_t sub_;
};

class Subassemblies final : public ComObject<IAeccAppliedSubassemblies> {
public:
    explicit Subassemblies(Applied a) : a_(std::move(a)) {}
    HRESULT get_Count(long* count) override
    {
        return valueOut(static_cast<long>(a_.assembly->subassemblies.size()), count);
    }
    HRESULT Item(VARIANT index, IAeccAppliedSubassembly** sub) override
    {
        if (!sub)
            return E_POINTER;
        *sub = nullptr;
        // The callback supplies the name at each position, so an item can be matched by name as
        // well as by number. A negative position means no match and has to be caught before the
        // cast to std::size_t, where it would turn into a huge index.
        const int at = itemPosition(index, a_.assembly->subassemblies.size(),
                                    [&](std::size_t i) { return a_.assembly->subassemblies[i].name; });
        if (at < 0)
            return E_INVALIDARG;
        return handOut(new Subassembly(a_, static_cast<std::size_t>(at)), sub);
    }

private:
    Applied a_;
};

class AppliedAssembly final : public ComObject<IAeccAppliedAssembly> {
public:
    explicit AppliedAssembly(Applied a) : a_(std::move(a)) {}
    HRESULT get_Name(BSTR* name) override { return textOut(a_.assembly->name, name); }
    HRESULT get_Station(double* station) override { return valueOut(a_.station, station); }
    HRESULT get_AppliedSubassemblies(IAeccAppliedSubassemblies** subs) override
    {
        return handOut(new Subassemblies(a_), subs);
    }
    // A null code means no filter, so these three getters and the ByCode methods share the same
    // helpers and return items in the same order.
    HRESULT get_CalculatedShapes(IAeccCalculatedShapes** shapes) override { return shapesOut(nullptr, shapes); }
    HRESULT get_CalculatedLinks(IAeccCalculatedLinks** links) override { return linksOut(nullptr, links); }
    HRESULT get_CalculatedPoints(IAeccCalculatedPoints** points) override { return pointsOut(nullptr, points); }
    HRESULT GetShapesByCode(BSTR code, IAeccCalculatedShapes** shapes) override
    {
        // The text is kept in a local because the filter holds only its address; the local lives
        // until the collection has been built. That address is never null, so this call filters
        // whatever the text is.
        const std::wstring c = textOf(code);
        return shapesOut(&c, shapes);
    }
    HRESULT GetLinksByCode(BSTR code, IAeccCalculatedLinks** links) override
    {
        const std::wstring c = textOf(code);
        return linksOut(&c, links);
    }
    HRESULT GetPointsByCode(BSTR code, IAeccCalculatedPoints** points) override
    {
        const std::wstring c = textOf(code);
        return pointsOut(&c, points);
    }

private:
    template <class Item>
    static auto carrying(const std::wstring* code)
    {
        // The lambda captures the pointer, not the text, so it must not outlive the caller's
        // string. refsOf uses it up within the same statement. An item without codes passes when
        // there is no filter and fails any filter.
        return [code](const Item& item) { return !code || hasCode(item.codes, *code); };
    }
    std::size_t subCount() const { return a_.assembly->subassemblies.size(); }
    HRESULT shapesOut(const std::wstring* code, IAeccCalculatedShapes** out)
    {
        // The range covers all subassemblies, and each Ref still records which one its item came
        // from, so a shape found here can resolve its links.
        return handOut(new Shapes(a_, refsOf(a_, 0, subCount(), &CorridorSubassembly::shapes,
                                             carrying<CorridorShape>(code))), out);
    }
    HRESULT linksOut(const std::wstring* code, IAeccCalculatedLinks** out)
    {
        return handOut(new Links(a_, refsOf(a_, 0, subCount(), &CorridorSubassembly::links,
                                           carrying<CorridorLink>(code))), out);
    }
    HRESULT pointsOut(const std::wstring* code, IAeccCalculatedPoints** out)
    {
        return handOut(new Points(a_, refsOf(a_, 0, subCount(), &CorridorSubassembly::points,
                                            carrying<CorridorPoint>(code))), out);
    }

    Applied a_;
};

// ---- corridor, baselines, regions ----

class Stations final : public ObjectView<IAeccBaselineStations> {
public:
    // Only the id and two positions are stored. Neither is tested here, so an index that does not
    // fit shows up on the first read.
    Stations(AcDbObjectId corridor, std::size_t baseline, std::size_t region)
        : ObjectView(corridor), baseline_(baseline), region_(region) {}
    HRESULT GetStations(SAFEARRAY** stations) override
    {
        return read<AeccDbCorridor>([&](const AeccDbCorridor& c) {
            // Tested on each call, since the corridor may have changed since this view was made.
            // The baseline test must come first: it stops the second half from indexing past the
            // end of the baselines.
            if (baseline_ >= c.baselines().size() || region_ >= c.baselines()[baseline_].regions.size())
                return E_INVALIDARG;
            return stationsOut(c.baselines()[baseline_].regions[region_].stations, stations);
        });
    }

private:
    std::size_t baseline_;
    std::size_t region_;
};

class RegionAssemblies final : public ObjectView<IAeccAppliedAssemblies> {
public:
    RegionAssemblies(AcDbObjectId corridor, std::size_t baseline, std::size_t region)
        : ObjectView(corridor), baseline_(baseline), region_(region) {}
    HRESULT get_Count(long* count) override
    {
        return read<AeccDbCorridor>([&](const AeccDbCorridor& c) {
            if (baseline_ >= c.baselines().size() || region_ >= c.baselines()[baseline_].regions.size())
                return E_INVALIDARG;
            // A region has one applied assembly for each of its stations, so the station count is
            // also the count here, and Item takes its index in the same range.
            return valueOut(static_cast<long>(c.baselines()[baseline_].regions[region_].stations.size()), count);
        });
    }
    HRESULT Item(VARIANT index, IAeccAppliedAssembly** assembly) override
    {
        if (!assembly)
            return E_POINTER;
        *assembly = nullptr;
        return read<AeccDbCorridor>([&](const AeccDbCorridor& c) {
            if (baseline_ >= c.baselines().size() || region_ >= c.baselines()[baseline_].regions.size())
                return E_INVALIDARG;
            std::size_t at = 0;
            if (!itemIndex(index, c.baselines()[baseline_].regions[region_].stations.size(), at))
                return E_INVALIDARG;
            // A valid station index may still give no assembly, so the optional is tested before
            // it is dereferenced.
            std::optional<CorridorAppliedAssembly> applied = c.appliedInRegion(baseline_, region_, at);
            if (!applied)
                return E_INVALIDARG;
            // The result is moved into the new view, which from then on does not use this region's
            // indexes. Later changes to the region's stations do not shift it.
            return handOut(new AppliedAssembly(std::move(*applied)), assembly);
        });
    }

private:
    std::size_t baseline_;
    std::size_t region_;
};

class Region final : public ObjectView<IAeccBaselineRegion> {
public:
    Region(AcDbObjectId corridor, std::size_t baseline, std::size_t region)
        : ObjectView(corridor), baseline_(baseline), region_(region) {}
    // Like the other getters below, this goes through withRegion, which looks the region up afresh
    // and fails with E_INVALIDARG when it is gone.
    HRESULT get_Name(BSTR* name) override
    {
        return withRegion([&](const CorridorRegion& r) { return textOut(r.name, name); });
    }
    HRESULT get_StartStation(double* station) override
    {
        return withRegion([&](const CorridorRegion& r) { return valueOut(r.start, station); });
    }
    HRESULT get_EndStation(double* station) override
    {
        return withRegion([&](const CorridorRegion& r) { return valueOut(r.end, station); });
    }
    HRESULT GetStations(SAFEARRAY** stations) override
    {
        return withRegion([&](const CorridorRegion& r) { return stationsOut(r.stations, stations); });
    }
    HRESULT get_Stations(IAeccBaselineStations** stations) override
    {
        // Made without opening the corridor; the new view does its own range test when it is read.
        return handOut(new Stations(objectId(), baseline_, region_), stations);
    }
    HRESULT get_AppliedAssemblies(IAeccAppliedAssemblies** assemblies) override
    {
        return handOut(new RegionAssemblies(objectId(), baseline_, region_), assemblies);
    }
    HRESULT AddStation(double station, BSTR) override
    {
        // The second argument is ignored. The indexes are passed on without a test here, and any
        // status other than eOk is reported as E_INVALIDARG.
        return write<AeccDbCorridor>([&](AeccDbCorridor& c) {
            return c.addStation(baseline_, static_cast<long>(region_), station) == Acad::eOk ? S_OK : E_INVALIDARG;
        });
    }

private:
    template <class F>
    HRESULT withRegion(F&& f) const
    {
        // The region reference is valid only inside the read, so f must copy out what it needs and
        // not keep the reference.
        return read<AeccDbCorridor>([&](const AeccDbCorridor& c) {
            if (baseline_ >= c.baselines().size() || region_ >= c.baselines()[baseline_].regions.size())
                return E_INVALIDARG;
            return f(c.baselines()[baseline_].regions[region_]);
        });
    }
    std::size_t baseline_;
    std::size_t region_;
};

class Regions final : public ObjectView<IAeccBaselineRegions> {
public:
    Regions(AcDbObjectId corridor, std::size_t baseline) : ObjectView(corridor), baseline_(baseline) {}
    HRESULT get_Count(long* count) override
    {
        return read<AeccDbCorridor>([&](const AeccDbCorridor& c) {
            return baseline_ < c.baselines().size()
                       ? valueOut(static_cast<long>(c.baselines()[baseline_].regions.size()), count)
                       : E_INVALIDARG;
        });
    }
    HRESULT Item(VARIANT index, IAeccBaselineRegion** region) override
    {
        if (!region)
            return E_POINTER;
        *region = nullptr;
        return read<AeccDbCorridor>([&](const AeccDbCorridor& c) {
            if (baseline_ >= c.baselines().size())
                return E_INVALIDARG;
            const auto& regions = c.baselines()[baseline_].regions;
            // A region can be asked for by name or by number, but the view made from it keeps only
            // the position. It speaks for whichever region stands at that position when it is
            // called.
            const int at = itemPosition(index, regions.size(), [&](std::size_t i) { return regions[i].name; });
            if (at < 0)
                return E_INVALIDARG;
            return handOut(new Region(objectId(), baseline_, static_cast<std::size_t>(at)), region);
        });
    }

private:
    std::size_t baseline_;
};

class Baseline final : public ObjectView<IAeccBaseline> {
public:
    Baseline(AcDbObjectId corridor, std::size_t baseline) : ObjectView(corridor), baseline_(baseline) {}
    HRESULT get_Alignment(IAeccAlignment** alignment) override
    {
        // The output is set to null before the read, so a caller gets null and not a stale pointer
        // if the corridor or the baseline cannot be reached.
        if (!alignment)
            return E_POINTER;
        *alignment = nullptr;
        return withBaseline([&](const CorridorBaseline& b) { return handOut(newAlignment(b.alignment), alignment); });
    }
    HRESULT get_Profile(IAeccProfile** profile) override
    {
        if (!profile)
            return E_POINTER;
        *profile = nullptr;
        return withBaseline([&](const CorridorBaseline& b) {
            // A baseline may have no profile. That is reported as E_FAIL with a null output, apart
            // from the E_INVALIDARG of a baseline index that does not fit.
            return b.profile.isNull() ? E_FAIL : handOut(newProfile(b.profile), profile);
        });
    }
    HRESULT get_BaselineRegions(IAeccBaselineRegions** regions) override
    {
        return handOut(new Regions(objectId(), baseline_), regions);
    }
    HRESULT get_StartStation(double* station) override
    {
        // The baseline has no stations of its own here: its start is that of the first region and
        // its end that of the last. Regions from 0 to 100 and from 100 to 250 give 0 and 250,
        // which relies on the regions being stored in station order. Without regions both fail.
        return withBaseline([&](const CorridorBaseline& b) {
            return b.regions.empty() ? E_FAIL : valueOut(b.regions.front().start, station);
        });
    }
    HRESULT get_EndStation(double* station) override
    {
        return withBaseline([&](const CorridorBaseline& b) {
            return b.regions.empty() ? E_FAIL : valueOut(b.regions.back().end, station);
        });
    }
    HRESULT GetAppliedAssemblyAtStation(VARIANT station, IAeccAppliedAssembly** assembly) override
    {
        if (!assembly)
            return E_POINTER;
        *assembly = nullptr;
        // The station is converted before the corridor is read, so an unusable argument is refused
        // without touching the entity.
        double s = 0.0;
        if (!stationOf(station, s))
            return E_INVALIDARG;
        return read<AeccDbCorridor>([&](const AeccDbCorridor& c) {
            if (baseline_ >= c.baselines().size())
                return E_INVALIDARG;
            std::optional<CorridorAppliedAssembly> applied = c.appliedAt(baseline_, s);
            // No assembly at this station is not an error: S_FALSE passes a SUCCEEDED test, so
            // callers must look at the pointer, which is null in this case.
            if (!applied)
                return S_FALSE;
            return handOut(new AppliedAssembly(std::move(*applied)), assembly);
        });
    }
    HRESULT AddStation(double station, BSTR) override
    {
        return write<AeccDbCorridor>([&](AeccDbCorridor& c) {
            // The -1 stands where Region passes its own index, as a baseline has no particular
            // region to name.
            return c.addStation(baseline_, -1, station) == Acad::eOk ? S_OK : E_INVALIDARG;
        });
    }

private:
    template <class F>
    HRESULT withBaseline(F&& f) const
    {
        // The index is tested on each call here too, and f is not run at all when it does not fit.
        return read<AeccDbCorridor>([&](const AeccDbCorridor& c) {
            return baseline_ < c.baselines().size() ? f(c.baselines()[baseline_]) : E_INVALIDARG;
        });
    }
    std::size_t baseline_;
};

class Baselines final : public ObjectView<IAeccBaselines> {
public:
    using ObjectView::ObjectView;
    HRESULT get_Count(long* count) override
    {
        return read<AeccDbCorridor>(
            [&](const AeccDbCorridor& c) { return valueOut(static_cast<long>(c.baselines().size()), count); });
    }
    HRESULT Item(VARIANT index, IAeccBaseline** baseline) override
    {
        if (!baseline)
            return E_POINTER;
        *baseline = nullptr;
        return read<AeccDbCorridor>([&](const AeccDbCorridor& c) {
            std::size_t at = 0;
            // Baselines are found by number only; unlike regions, no name is offered for matching.
            if (!itemIndex(index, c.baselines().size(), at))
                return E_INVALIDARG;
            return handOut(new Baseline(objectId(), at), baseline);
        });
    }
};

class Corridor final : public AcadEntityView<IAeccCorridor> {
public:
    using AcadEntityView::AcadEntityView;
    HRESULT get_Name(BSTR* name) override
    {
        return read<AeccDbCorridor>([&](const AeccDbCorridor& c) { return textOut(c.name(), name); });
    }
    HRESULT put_Name(BSTR name) override
    {
        // The name is checked in full before the write starts, so a refused name leaves the
        // corridor unchanged. An empty name is refused in the same way as one in use.
        const std::wstring text = textOf(name);
        AcDbDatabase* db = database();
        if (!db)
            return E_OBJECT_ERASED;
        // Names are unique among the drawing's corridors, compared exactly.
        if (text.empty() || corridorNameInUse(db, text, objectId()))
            return E_INVALIDARG;
        return write<AeccDbCorridor>([&](AeccDbCorridor& c) { return c.setName(text) == Acad::eOk ? S_OK : E_FAIL; });
    }
    HRESULT get_Description(BSTR* description) override
    {
        return read<AeccDbCorridor>([&](const AeccDbCorridor& c) { return textOut(c.description(), description); });
    }
    HRESULT put_Description(BSTR description) override
    {
        const std::wstring text = textOf(description);
        return write<AeccDbCorridor>(
            [&](AeccDbCorridor& c) { return c.setDescription(text) == Acad::eOk ? S_OK : E_FAIL; });
    }
    HRESULT get_Baselines(IAeccBaselines** baselines) override
    {
        // The empty read only tests that the corridor can still be reached. Without it, a view of
        // an erased corridor would hand out a collection that fails later, on its first use.
        const HRESULT hr = read<AeccDbCorridor>([](const AeccDbCorridor&) { return S_OK; });
        return FAILED(hr) ? hr : handOut(new Baselines(objectId()), baselines);
    }
    HRESULT Rebuild() override
    {
        return write<AeccDbCorridor>([](AeccDbCorridor& c) { return c.rebuild() == Acad::eOk ? S_OK : E_FAIL; });
    }
};

class Corridors final : public ComObject<IAeccCorridors> {
public:
    // The database is held as a bare pointer and can be closed while a script still holds this
    // collection. Watching it from the start is what lets the methods ask databaseAlive before
    // they use db_.
    explicit Corridors(AcDbDatabase* db) : db_(db) { watchDatabase(db); }
    HRESULT get_Count(long* count) override
    {
        // Must come before corridors(), which passes db_ on and would otherwise work with a
        // pointer to a closed database.
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return valueOut(static_cast<long>(corridors().size()), count);
    }
    HRESULT Item(VARIANT index, IAeccCorridor** corridor) override
    {
        if (!corridor)
            return E_POINTER;
        *corridor = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId found;
        // The corridor may be given by number or by name, with nameAsIs supplying the names. The
        // id in found is used only if the search succeeded.
        const HRESULT hr = findItem(corridors(), index, &nameAsIs<AeccDbCorridor>, found);
        return FAILED(hr) ? hr : handOut(new Corridor(found), corridor);
    }

private:
    // The list is requested through kept_, with the lambda there to produce it from the drawing.
    // Both callers use the returned reference at once and do not store it, so they need not care
    // when the list is renewed.
    const std::vector<AcDbObjectId>& corridors() { return kept_.of(db_, [&] { return corridorsOf(db_); }); }

    AcDbDatabase* db_;
    KeptItems kept_;
};

// A plain function with this signature is needed for the registration below, which takes its
// address.
IDispatch* makeCorridorView(AcDbObjectId id) { return new Corridor(id); }

} // namespace

IAeccCorridors* newCorridors(AcDbDatabase* db) { return new Corridors(db); }

// Ties the entity's class name to its maker. Code elsewhere can then get a view from an object id
// without knowing the Corridor class, which is local to this file.
void registerCorridorViews() { registerObjectView(L"AeccDbCorridor", &makeCorridorView); }

} // namespace vantor::civil::detail
