/*
 * Holds a corridor as a list of assemblies and a list of baselines whose regions refer to
 * assemblies by index, and files both. setDefinition checks those indexes before it takes the data
 * over and then works out each region's section stations. addStation only records an extra
 * station, and rebuild recomputes the lists that appliedAt and appliedInRegion look in. A single
 * template, fileFields, describes the stored layout for reading and writing, in DWG as in DXF.
 */
#include "civil/db_corridor.h"

#include "db_change.h"
#include "field_filing.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

ACRX_DXF_DEFINE_MEMBERS(AeccDbCorridor, AcDbEntity, 0, 0, 0, AECC_CORRIDOR, AeccRoadway)

using namespace vantor::civil;
using vantor::civil::detail::changeObject;

namespace {

// Every index points at something: links at points, shapes at closed chains
// of links, regions at assemblies (a damaged file or a careless caller could
// point anywhere). Regions run forward with a sane frequency.
template <class Assemblies>
bool consistent(const Assemblies& assemblies, const std::vector<CorridorBaseline>& baselines)
{
    // setDefinition passes assemblies by value and dxfInFields passes shared pointers; this gives
    // the checks below a plain reference in both cases.
    const auto deref = [](const auto& a) -> const CorridorAssembly& {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, CorridorAssembly>)
            return a;
        else
            return *a;
    };
    for (const auto& a : assemblies)
        for (const CorridorSubassembly& sub : deref(a).subassemblies) {
            for (const CorridorLink& l : sub.links)
                for (std::size_t p : l.points)
                    if (p >= sub.points.size())
                        return false;
            for (const CorridorShape& s : sub.shapes)
                if (!isClosedChain(sub, s.links))
                    return false;
        }
    for (const CorridorBaseline& b : baselines)
        for (const CorridorRegion& r : b.regions)
            if (r.assembly >= assemblies.size() || !(r.end > r.start) || !frequencyProblem(r).empty())
                return false;
    return true;
}

} // namespace

Acad::ErrorStatus AeccDbCorridor::setName(const std::wstring& name)
{
    return changeObject(this, [&] { m_name = name; });
}

Acad::ErrorStatus AeccDbCorridor::setDescription(const std::wstring& description)
{
    return changeObject(this, [&] { m_description = description; });
}

// The check comes before changeObject, so a refused definition leaves the corridor as it was,
// without an undo record. Stations that the caller put into the regions are overwritten by
// sectionStations.
Acad::ErrorStatus AeccDbCorridor::setDefinition(std::vector<CorridorAssembly> assemblies,
                                                std::vector<CorridorBaseline> baselines)
{
    if (!consistent(assemblies, baselines))
        return Acad::eInvalidInput;
    return changeObject(this, [&] {
        m_assemblies.clear();
        for (CorridorAssembly& a : assemblies)
            m_assemblies.push_back(std::make_shared<const CorridorAssembly>(std::move(a)));
        m_baselines = std::move(baselines);
        for (CorridorBaseline& b : m_baselines)
            for (CorridorRegion& r : b.regions)
                r.stations = sectionStations(r);
    });
}

// A negative region means that the first region holding the station is used. With regions 0 to 100
// and 100 to 200, station 100 goes to the first. An explicit region must hold the station itself.
// Ends are compared with the tolerance.
Acad::ErrorStatus AeccDbCorridor::addStation(std::size_t baseline, long region, double station)
{
    if (baseline >= m_baselines.size())
        return Acad::eInvalidIndex;
    std::vector<CorridorRegion>& regions = m_baselines[baseline].regions;
    if (region >= static_cast<long>(regions.size()))
        return Acad::eInvalidIndex;
    // Refused by itself so that an infinite or undefined station gets no further, whatever the
    // ranges are.
    if (!std::isfinite(station))
        return Acad::eInvalidInput;
    const auto holds = [&](const CorridorRegion& r) {
        return station >= r.start - kStationTolerance && station <= r.end + kStationTolerance;
    };
    long at = region;
    if (at < 0) {
        const auto found = std::find_if(regions.begin(), regions.end(), holds);
        if (found == regions.end())
            return Acad::eInvalidInput;
        at = static_cast<long>(found - regions.begin());
    } else if (!holds(regions[static_cast<std::size_t>(at)])) {
        return Acad::eInvalidInput;
    }
    // Only the list of added stations grows. r.stations stays as it is, so the lookups do not see
    // the change until rebuild() has run.
    return changeObject(this, [&] { regions[static_cast<std::size_t>(at)].added.push_back(station); });
}

Acad::ErrorStatus AeccDbCorridor::rebuild()
{
    return changeObject(this, [&] {
        for (CorridorBaseline& b : m_baselines)
            for (CorridorRegion& r : b.regions)
                r.stations = sectionStations(r);
    });
}

// Finds a section at a station by binary search, which needs r.stations in ascending order. The
// search starts one tolerance below the wanted station, so a stored value slightly smaller than it
// is still found. The result carries the stored station, not the one asked for. Where two regions
// meet at a station, the earlier region answers.
std::optional<CorridorAppliedAssembly> AeccDbCorridor::appliedAt(std::size_t baseline, double station) const
{
    if (baseline >= m_baselines.size() || !std::isfinite(station))
        return std::nullopt;
    for (const CorridorRegion& r : m_baselines[baseline].regions) {
        const std::vector<double>& s = r.stations;
        auto it = std::lower_bound(s.begin(), s.end(), station - kStationTolerance);
        // The assembly index is tested again because fileFields can leave it equal to the number
        // of assemblies.
        if (it != s.end() && std::abs(*it - station) <= kStationTolerance && r.assembly < m_assemblies.size())
            return CorridorAppliedAssembly{*it, m_assemblies[r.assembly]};
    }
    return std::nullopt;
}

// Here station is a position in the region's list, not a distance along the baseline. Each index
// is checked, so a loop can run until it gets no value.
std::optional<CorridorAppliedAssembly> AeccDbCorridor::appliedInRegion(std::size_t baseline, std::size_t region,
                                                                       std::size_t station) const
{
    if (baseline >= m_baselines.size() || region >= m_baselines[baseline].regions.size())
        return std::nullopt;
    const CorridorRegion& r = m_baselines[baseline].regions[region];
    if (station >= r.stations.size() || r.assembly >= m_assemblies.size())
        return std::nullopt;
    return CorridorAppliedAssembly{r.stations[station], m_assemblies[r.assembly]};
}

namespace {

template <class Filer>
void fileCodes(Filer& f, CorridorCodes& codes)
{
    vantor::civil::detail::fileList(f, 93, codes, [&](std::wstring& code) { f.text(3, code); });
}

template <class Filer>
void fileIndexes(Filer& f, std::vector<std::size_t>& indexes)
{
    vantor::civil::detail::fileList(f, 95, indexes, [&](std::size_t& i) {
        // The filer deals in long, so the index goes through a local. When writing, the same value
        // comes back unchanged.
        long v = static_cast<long>(i);
        f.integer(96, v);
        i = v < 0 ? 0 : static_cast<std::size_t>(v);
    });
}

// Serves both directions: a reading filer fills the fields and a writing one outputs them. The
// order of the calls is therefore the format, and a change to it affects files already written.
// Subassemblies nest their points, links and shapes, in that order.
template <class Filer>
void fileAssembly(Filer& f, CorridorAssembly& a)
{
    using vantor::civil::detail::fileList;
    f.text(2, a.name);
    fileList(f, 91, a.subassemblies, [&](CorridorSubassembly& sub) {
        f.text(2, sub.name);
        fileList(f, 92, sub.points, [&](CorridorPoint& p) {
            f.text(2, p.name);
            f.real(40, p.offset);
            f.real(41, p.elevation);
            fileCodes(f, p.codes);
        });
        fileList(f, 94, sub.links, [&](CorridorLink& l) {
            f.text(2, l.name);
            fileIndexes(f, l.points);
            fileCodes(f, l.codes);
        });
        fileList(f, 97, sub.shapes, [&](CorridorShape& s) {
            f.text(2, s.name);
            fileIndexes(f, s.links);
            fileCodes(f, s.codes);
        });
    });
}

// The codes are parameters because a region files two such lists: added stations under 90 and 45,
// computed ones under 91 and 46.
template <class Filer>
void fileStations(Filer& f, int countCode, int code, std::vector<double>& stations)
{
    vantor::civil::detail::fileList(f, countCode, stations, [&](double& s) { f.real(code, s); });
}

} // namespace

// Assemblies must be filed before baselines, because the reading of a region's assembly index
// below uses the number of assemblies.
template <class Filer>
void AeccDbCorridor::fileFields(Filer& f)
{
    using vantor::civil::detail::fileList;
    f.text(1, m_name);
    f.text(3, m_description);
    // When writing, n goes out as the count; when reading, it is replaced by the count in the
    // file.
    std::size_t n = m_assemblies.size();
    f.count(90, n);
    if constexpr (Filer::reading) {
        m_assemblies.clear();
        for (std::size_t i = 0; i < n && f.ok(); ++i) {
            // Each assembly is filled in completely before it is shared, since it can only be
            // reached as const afterwards.
            CorridorAssembly a;
            fileAssembly(f, a);
            m_assemblies.push_back(std::make_shared<const CorridorAssembly>(std::move(a)));
        }
    } else {
        // Writing leaves the assembly as it is.
        for (const auto& a : m_assemblies)
            fileAssembly(f, const_cast<CorridorAssembly&>(*a));
    }
    fileList(f, 98, m_baselines, [&](CorridorBaseline& b) {
        f.id(340, b.alignment);
        f.id(341, b.profile);
        fileList(f, 99, b.regions, [&](CorridorRegion& r) {
            f.text(2, r.name);
            f.real(42, r.start);
            f.real(43, r.end);
            f.real(44, r.frequency);
            long assembly = static_cast<long>(r.assembly);
            f.integer(96, assembly);
            // A negative index becomes one past the last assembly: -1 with three assemblies gives
            // 3, which consistent() refuses. Turning it into 0 would quietly pick the first
            // assembly.
            r.assembly = assembly < 0 ? m_assemblies.size() : static_cast<std::size_t>(assembly);
            fileStations(f, 90, 45, r.added);
            fileStations(f, 91, 46, r.stations);
        });
    });
}

Acad::ErrorStatus AeccDbCorridor::dwgOutFields(AcDbDwgFiler* f) const
{
    return vantor::civil::detail::dwgOut<AeccDbCorridor, AcDbEntity>(*this, f);
}

Acad::ErrorStatus AeccDbCorridor::dwgInFields(AcDbDwgFiler* f)
{
    return vantor::civil::detail::dwgIn<AeccDbCorridor, AcDbEntity>(*this, f);
}

Acad::ErrorStatus AeccDbCorridor::dxfOutFields(AcDbDxfFiler* f) const
{
    return vantor::civil::detail::dxfOut<AeccDbCorridor, AcDbEntity>(*this, f, L"AeccDbCorridor");
}

// Read into a fresh corridor and checked (indexes a damaged file could point
// anywhere) before anything is taken over.
Acad::ErrorStatus AeccDbCorridor::dxfInFields(AcDbDxfFiler* filer)
{
    if (AcDbEntity::dxfInFields(filer) != Acad::eOk)
        return filer->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(filer, L"AeccDbCorridor", items);
        es != Acad::eOk)
        return es;
    vantor::civil::detail::DxfCursor cursor(items);
    AeccDbCorridor read;
    vantor::civil::detail::DxfFieldsIn in(cursor, items.size());
    read.fileFields(in);
    // An inconsistent definition is marked on the cursor, so it is reported the same way as a
    // malformed section.
    if (!cursor.failed() && !consistent(read.m_assemblies, read.m_baselines))
        cursor.fail();
    const Acad::ErrorStatus es = vantor::civil::detail::dxfSectionResult(filer, cursor);
    if (es != Acad::eOk)
        return es;
    // The members are moved directly, not through setDefinition, so the stations stored in the
    // file are kept and not computed anew.
    m_name = std::move(read.m_name);
    m_description = std::move(read.m_description);
    m_assemblies = std::move(read.m_assemblies);
    m_baselines = std::move(read.m_baselines);
    return Acad::eOk;
}
