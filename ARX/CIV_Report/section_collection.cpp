/*
 * Turns the sample lines of one group into records sorted by station, then samples a surface along
 * them. A record's vertices carry their signed offset from the alignment in z, negative on the
 * left, and both sides meet in a centre point on the alignment. The sampling step depends on that
 * layout: it walks outwards from the centre and derives the offset of a surface point from the
 * offset of the vertex its segment starts at. CollectSections must therefore have filled the list
 * before CollectAllSectionPoints runs over it.
 */
#include "section_collection.h"

#include <cmath>
#include <vector>

#include "civil_walk.h"
#include "sample_line_offsets.h"

using namespace report;

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The alignment point closes a side whose nearest vertex lies farther off.
constexpr double kOnAlignment = 0.0001;
constexpr double kSameStation = 0.000001;

// Before the first entry whose offset is not smaller.
void InsertByOffset(AcGePoint3dArray& list, const AcGePoint3d& p)
{
    // Equal offsets go in front of the ones already listed, so the list stays ascending: the left
    // side ends, and the right side begins, with the vertex nearest the alignment.
    int at = 0;
    while (at < list.length() && list[at].z < p.z)
        ++at;
    list.insertAt(at, p);
}

tsl* ReadSampleLine(IAeccAlignment* alignment, IAeccSampleLine* line, const CString& groupName)
{
    auto* record = new tsl;
    record->name = TextOf(line, &IAeccSampleLine::get_Name);
    record->groupName = groupName;
    record->id = ObjectIdOf(line);
    line->get_Station(&record->station);

    double bearing = 0.0;
    alignment->PointLocation(record->station, 0.0, 0.0, &record->x, &record->y, &bearing);
    // A quarter turn minus the bearing, brought into the range from 0 up to but not including a
    // full turn. A bearing of three quarters of a turn gives minus half a turn, which becomes half
    // a turn. One correction is enough for bearings between 0 and a full turn.
    double direction = kTwoPi / 4 - bearing;
    if (direction < 0.0)
        direction += kTwoPi;
    if (direction >= kTwoPi)
        direction -= kTwoPi;
    record->direction = direction;

    const SampleLineOffsets offsets = OffsetsAlong(alignment, line);
    // Without valid offsets no vertex is taken, and both sides end up holding just the centre
    // point.
    for (size_t i = 0; offsets.valid() && i < offsets.vertices().size(); ++i) {
        const auto& [x, y] = offsets.vertices()[i];
        const double offset = offsets.ofVertex(i);
        const AcGePoint3d p(x, y, offset);
        // An offset of exactly 0 counts as right. The z stored here is the offset, not an
        // elevation.
        InsertByOffset(offset < 0.0 ? record->leftVertices : record->rightVertices, p);
    }

    const AcGePoint3d centre(record->x, record->y, 0.0);
    // Left offsets -20 and -5 end too far from the alignment, so the centre is added and the list
    // reads -20, -5, 0. A list of fewer than two vertices gets the centre whatever its offset; if
    // it was empty, it then has one entry and no segment to sample.
    if (record->leftVertices.length() < 2 || record->leftVertices.last().z < -kOnAlignment)
        record->leftVertices.append(centre);
    if (record->rightVertices.length() < 2 || record->rightVertices.first().z > kOnAlignment)
        record->rightVertices.insertAt(0, centre);
    return record;
}

// Before the first record whose station is not smaller; a line at a station
// already listed is dropped. While no station is NaN the list stays sorted
// and the place is found by halving; a NaN breaks the order, and the walk
// from the front then decides as it always did.
void InsertByStation(SectionList& list, tsl* record, bool& ordered)
{
    // The flag is shared by all calls of one collection, so a single NaN station switches every
    // later insertion to the walk from the front.
    ordered = ordered && !std::isnan(record->station);
    INT_PTR at = 0;
    if (ordered) {
        INT_PTR end = list.GetSize();
        while (at < end) {
            const INT_PTR middle = at + (end - at) / 2;
            if (list[middle]->station < record->station)
                at = middle + 1;
            else
                end = middle;
        }
    } else {
        while (at < list.GetSize() && list[at]->station < record->station)
            ++at;
    }
    // Both neighbours are compared because a nearly equal station may lie on either side of the
    // place found. With 99.9999995 listed, a new 100.0 is placed after it, and the difference of
    // 0.0000005 makes it a duplicate.
    const bool taken = (at < list.GetSize() && std::fabs(list[at]->station - record->station) < kSameStation) ||
                       (at > 0 && std::fabs(list[at - 1]->station - record->station) < kSameStation);
    if (taken) {
        // The record is either handed to the list or deleted here, so the caller must not use it
        // after the call.
        delete record;
        return;
    }
    list.InsertAt(at, record);
}

double PlanDistance(double x, double y, const AcGePoint3d& p)
{
    return std::hypot(x - p.x, y - p.y);
}

// x, y, elevation triples along a segment, from its first point; false when
// the surface gives no array.
bool SampleSegment(IAeccSurface* surface, const AcGePoint3d& from, const AcGePoint3d& to, std::vector<double>& xyz)
{
    CComVariant sampled;
    surface->SampleElevations(from.x, from.y, to.x, to.y, &sampled);
    return ArrayValues(sampled, xyz);
}

// The drawing's surface of that name, or null.
CComPtr<IAeccSurface> SurfaceNamed(IAeccDocument* document, const CString& surfaceName)
{
    CComPtr<IAeccSurfaces> surfaces;
    CComPtr<IAeccSurface> surface;
    CComVariant name(static_cast<const wchar_t*>(surfaceName));
    if (!document || FAILED(document->get_Surfaces(&surfaces)) || !surfaces ||
        FAILED(surfaces->Item(name, &surface)))
        return nullptr;
    return surface;
}

void SampleAlong(IAeccSurface* surface, tsl& line)
{
    // Cleared first, so that a line can be sampled again on another surface without mixing the two
    // results.
    line.leftPoints.removeAll();
    line.leftOffsets.removeAll();
    line.rightPoints.removeAll();
    line.rightOffsets.removeAll();

    std::vector<double> xyz;
    const AcGePoint3dArray& left = line.leftVertices;
    // Runs from the centre end of the list outwards and puts each sample in front, so the finished
    // lists read from the outermost point to the centre. Points and offsets are inserted in pairs
    // and share their index.
    for (int k = left.length() - 1; k >= 1; --k) {
        // A segment without values leaves a gap; the remaining segments are still sampled.
        if (!SampleSegment(surface, left[k], left[k - 1], xyz))
            continue;
        for (size_t i = 0; i + 2 < xyz.size(); i += 3) {
            // Measured from the vertex nearer the alignment: 2 units out from a vertex at -5 gives
            // -7.
            const double offset = left[k].z - PlanDistance(xyz[i], xyz[i + 1], left[k]);
            line.leftPoints.insertAt(0, AcGePoint3d(xyz[i], xyz[i + 1], xyz[i + 2]));
            line.leftOffsets.insertAt(0, AcGePoint3d(offset, 0.0, 0.0));
        }
    }
    const AcGePoint3dArray& right = line.rightVertices;
    for (int k = 0; k + 1 < right.length(); ++k) {
        if (!SampleSegment(surface, right[k], right[k + 1], xyz))
            continue;
        for (size_t i = 0; i + 2 < xyz.size(); i += 3) {
            // The mirror of the left side: 2 units out from a vertex at 5 gives 7, and appending
            // keeps the order from the centre outwards.
            const double offset = PlanDistance(xyz[i], xyz[i + 1], right[k]) + right[k].z;
            line.rightPoints.append(AcGePoint3d(xyz[i], xyz[i + 1], xyz[i + 2]));
            line.rightOffsets.append(AcGePoint3d(offset, 0.0, 0.0));
        }
    }
}

}  // namespace

int CollectSections(CComPtr<IAeccDocument> document, CComPtr<IAeccDatabase> database, CString site,
                    CString alignmentName, CString group, SectionList& list)
{
    // Emptied before any lookup, so the early returns cannot leave sections of an earlier choice
    // behind.
    FreeSectionList(list);
    CComPtr<IAeccAlignment> alignment;
    if (!FindAlignment(document, database, site, alignmentName, &alignment))
        return 0;
    CComPtr<IAeccSampleLineGroups> groups;
    if (FAILED(alignment->get_SampleLineGroups(&groups)))
        return 0;
    bool ordered = true;
    ForEachItem<IAeccSampleLineGroup>(groups.p, [&](IAeccSampleLineGroup* g) {
        const CString name = TextOf(g, &IAeccSampleLineGroup::get_Name);
        if (name != group)
            return true;
        CComPtr<IAeccSampleLines> lines;
        if (SUCCEEDED(g->get_SampleLines(&lines)))
            ForEachItem<IAeccSampleLine>(lines.p, [&](IAeccSampleLine* line) {
                InsertByStation(list, ReadSampleLine(alignment, line, name), ordered);
                return true;
            });
        return true;
    });
    return 0;
}

int CollectSectionPoints(CComPtr<IAeccDocument> document, CString surfaceName, tsl& line)
{
    const CComPtr<IAeccSurface> surface = SurfaceNamed(document, surfaceName);
    if (!surface)
        return 0;
    SampleAlong(surface, line);
    return 1;
}

void CollectAllSectionPoints(CComPtr<IAeccDocument> document, SectionList& list, CString surfaceName)
{
    // Found once: finding it looks through the whole drawing.
    const CComPtr<IAeccSurface> surface = SurfaceNamed(document, surfaceName);
    if (!surface)
        return;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        SampleAlong(surface, *list[i]);
}
