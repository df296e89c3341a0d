/*
 * Creates, lists, renames and samples groups of lines laid across an alignment. Groups live in one
 * named dictionary of the drawing and carry their alignment's id, while the lines are model space
 * entities whose ids their group keeps. Adding a line goes from name check to geometry to
 * appendLine, which ties line and group together. Persistent reactors lead from alignment to group
 * and from line to group. Scopes and call order matter, since an object open for write cannot be
 * opened again by a helper.
 */
#include "civil/sample_lines_drawing.h"

#include "named_objects.h"
#include "rename_object.h"

#include "civil/db_alignment.h"
#include "civil/db_sample_lines.h"
#include "civil/object_view.h"

#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbsymtb.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace vantor::civil {

namespace {

AcDbObjectId groupsDictionary(AcDbDatabase* db, bool create)
{
    return detail::namedDictionary(db, kSampleLineGroupsDictionaryKey, create);
}

// A null id fails isValid, so callers may go on to ask a live id for its database.
bool live(AcDbObjectId id) { return id.isValid() && !id.isErased(); }

// Names are unique per alignment, not per drawing. The except id lets a rename pass over the group
// being renamed; a new group has no id yet and passes a null one.
bool groupNameInUse(AcDbObjectId alignmentId, const std::wstring& name, AcDbObjectId except)
{
    return detail::nameInUse<AeccDbSampleLineGroup>(sampleLineGroupsOf(alignmentId), name, except);
}

// Opens the group and its lines for read through sampleLinesOf, so it must run before the group is
// opened for write: that read would then fail, the list would come back empty and no duplicate
// would be found.
bool lineNameInUse(AcDbObjectId groupId, const std::wstring& name, AcDbObjectId except)
{
    return detail::nameInUse<AeccDbSampleLine>(sampleLinesOf(groupId), name, except);
}

// Appends a new sample line to model space and to its group.
Acad::ErrorStatus appendLine(AeccDbSampleLineGroup& group, AcDbBlockTableRecord& space, AeccDbSampleLine* line,
                             AcDbObjectId& lineId)
{
    // Takes over the line: it is deleted here if the append fails, and once appended the database
    // owns it and it may only be closed. The group must already be open for write.
    line->setDatabaseDefaults(group.database());
    line->setGroupId(group.objectId());
    const Acad::ErrorStatus es = space.appendAcDbEntity(lineId, line);
    if (es != Acad::eOk) {
        delete line;
        return es;
    }
    // The group hears of the line's edits, so that its station follows it.
    line->addPersistentReactor(group.objectId());
    line->close();
    return group.appendSampleLine(lineId);
}

// For a single line: opens model space for this one append. It takes over the line too, so callers
// do not delete it on failure.
Acad::ErrorStatus appendLine(AeccDbSampleLineGroup& group, AeccDbSampleLine* line, AcDbObjectId& lineId)
{
    OpenedObject<AcDbBlockTableRecord> space(group.database()->modelSpaceId(), AcDb::kForWrite);
    if (!space) {
        delete line;
        return space.status();
    }
    return appendLine(group, *space, line, lineId);
}

// The frame a line keeps its shape in: the alignment's point and bearing at its station.
bool anchorAt(const AlignmentGeometry& geometry, AeccDbSampleLine& line)
{
    // Reads the station from the line, so setStation must come first. Offset 0.0 puts the anchor
    // on the alignment itself, at elevation zero.
    StationLocation at;
    return geometry.pointLocation(line.station(), 0.0, at) &&
           line.setAnchor(AcGePoint3d(at.easting, at.northing, 0.0), at.bearing) == Acad::eOk;
}

// A new line at right angles to the alignment at a station; null when the
// station is off the alignment or a width is not a width.
AeccDbSampleLine* lineAtStation(const AlignmentGeometry& geometry, const std::wstring& name, double station,
                                double leftWidth, double rightWidth)
{
    if (!std::isfinite(station) || !std::isfinite(leftWidth) || !std::isfinite(rightWidth))
        return nullptr;
    const std::vector<Point3> vertices = sampleLineVertices(geometry, station, leftWidth, rightWidth);
    if (vertices.empty())
        return nullptr;
    // The caller owns this object until appendLine takes it over.
    auto* line = new AeccDbSampleLine();
    line->setName(name);
    line->setStation(station);
    line->setWidths(leftWidth, rightWidth);
    std::vector<AcGePoint3d> points;
    points.reserve(vertices.size());
    for (const Point3& v : vertices)
        points.emplace_back(v.x, v.y, v.z);
    line->setVertices(std::move(points));
    anchorAt(geometry, *line);
    return line;
}

// Station text as "km+metres": 1234.5 -> "1+234.50".
std::wstring stationName(double station)
{
    // Rounding to whole centimetres before splitting lets carries work out: 999.999 becomes 100000
    // and gives "1+000.00", not "0+1000.00". A negative station is split by its absolute value:
    // -75.256 gives 7526, hence 0, 075 and 26, written "-0+075.26".
    const long long cm = std::llround(std::fabs(station) * 100.0);
    wchar_t name[64];
    std::swprintf(name, 64, L"%ls%lld+%03lld.%02lld", station < 0 ? L"-" : L"", cm / 100000, (cm / 100) % 1000,
                  cm % 100);
    return name;
}

std::vector<Point3> plainVertices(const std::vector<AcGePoint3d>& vertices)
{
    std::vector<Point3> out;
    for (const AcGePoint3d& v : vertices)
        out.push_back({v.x, v.y, v.z});
    return out;
}

} // namespace

std::vector<AcDbObjectId> sampleLineGroupsOf(AcDbObjectId alignmentId)
{
    std::vector<AcDbObjectId> ids;
    if (!live(alignmentId))
        return ids;
    for (AcDbObjectId id : detail::dictionaryEntries(groupsDictionary(alignmentId.database(), false))) {
        OpenedObject<AeccDbSampleLineGroup> group(id, AcDb::kForRead);
        // The dictionary is shared by the drawing's alignments, so each group is opened to compare
        // its alignment id.
        if (group && group->alignmentId() == alignmentId)
            ids.push_back(id);
    }
    return ids;
}

Acad::ErrorStatus addSampleLineGroup(AcDbObjectId alignmentId, const std::wstring& name,
                                     AcDbObjectId& groupId)
{
    if (name.empty())
        return Acad::eInvalidInput;
    {
        // Only proves that the alignment opens. It is closed again at once, as a read open still
        // held would make the write open further down fail.
        OpenedObject<AeccDbAlignment> alignment(alignmentId, AcDb::kForRead);
        if (!alignment)
            return alignment.status();
    }
    // Comes before the dictionary is opened for write, since the search walks the same dictionary.
    if (groupNameInUse(alignmentId, name, AcDbObjectId()))
        return Acad::eDuplicateRecordName;
    {
        OpenedObject<AcDbDictionary> dict(groupsDictionary(alignmentId.database(), true), AcDb::kForWrite);
        if (!dict)
            return dict.status();
        // Groups of different alignments may share a name: keys of their own.
        auto* group = new AeccDbSampleLineGroup();
        group->setName(name);
        group->setAlignmentId(alignmentId);
        // groupId is valid only after this entry is made, so the reactor on the alignment has to
        // come later.
        const Acad::ErrorStatus es = detail::addEntry(*dict, detail::freeKey(*dict, L"GROUP"), group, groupId);
        if (es != Acad::eOk)
            return es;
    }
    // The lines follow their alignment through the group. A new follower is
    // no change of the alignment's own data: its other reactors need not hear of it.
    AeccDbAlignment* alignment = nullptr;
    if (acdbOpenObject(alignment, alignmentId, AcDb::kForWrite) == Acad::eOk) {
        alignment->addPersistentReactor(groupId);
        alignment->closeQuietlyInternal();
    }
    return Acad::eOk;
}

Acad::ErrorStatus renameSampleLineGroup(AcDbObjectId groupId, const std::wstring& name)
{
    return detail::renameObject<AeccDbSampleLineGroup>(groupId, name, [&](const AeccDbSampleLineGroup& group) {
        return groupNameInUse(group.alignmentId(), name, groupId);
    });
}

std::vector<AcDbObjectId> sampleLinesOf(AcDbObjectId groupId)
{
    std::vector<std::pair<double, AcDbObjectId>> byStation;
    {
        OpenedObject<AeccDbSampleLineGroup> group(groupId, AcDb::kForRead);
        if (!group)
            return {};
        for (AcDbObjectId id : group->sampleLineIds()) {
            // Ids of erased lines are passed over, even if the group still lists them.
            if (!live(id))
                continue;
            OpenedObject<AeccDbSampleLine> line(id, AcDb::kForRead);
            if (line)
                byStation.emplace_back(line->station(), id);
        }
    }
    // Lines at equal stations keep the order in which the group lists them.
    std::stable_sort(byStation.begin(), byStation.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<AcDbObjectId> ids;
    for (const auto& entry : byStation)
        ids.push_back(entry.second);
    return ids;
}

Acad::ErrorStatus addSampleLineAtStation(AcDbObjectId groupId, const std::wstring& name, double station,
                                         double leftWidth, double rightWidth, AcDbObjectId& lineId)
{
    // Widths are checked in lineAtStation, whose null result comes back as the same eInvalidInput.
    if (name.empty() || !std::isfinite(station))
        return Acad::eInvalidInput;
    if (lineNameInUse(groupId, name, AcDbObjectId()))
        return Acad::eDuplicateRecordName;
    OpenedObject<AeccDbSampleLineGroup> group(groupId, AcDb::kForWrite);
    if (!group)
        return group.status();
    AeccDbSampleLine* line = nullptr;
    {
        OpenedObject<AeccDbAlignment> alignment(group->alignmentId(), AcDb::kForRead);
        if (!alignment)
            return alignment.status();
        // The geometry belongs to the open alignment, so the line is built before this scope
        // closes it.
        line = lineAtStation(alignment->geometry(), name, station, leftWidth, rightWidth);
    }
    if (!line)
        return Acad::eInvalidInput;
    return appendLine(*group, line, lineId);
}

Acad::ErrorStatus addSampleLineThrough(AcDbObjectId groupId, const std::wstring& name,
                                       const std::vector<AcGePoint3d>& vertices, AcDbObjectId& lineId)
{
    if (name.empty() || vertices.size() < 2 ||
        !std::all_of(vertices.begin(), vertices.end(), [](const AcGePoint3d& v) {
            return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        }))
        return Acad::eInvalidInput;
    if (lineNameInUse(groupId, name, AcDbObjectId()))
        return Acad::eDuplicateRecordName;
    OpenedObject<AeccDbSampleLineGroup> group(groupId, AcDb::kForWrite);
    if (!group)
        return group.status();
    AeccDbSampleLine* made = nullptr;
    {
        OpenedObject<AeccDbAlignment> alignment(group->alignmentId(), AcDb::kForRead);
        if (!alignment)
            return alignment.status();
        const AlignmentGeometry& geometry = alignment->geometry();
        // The station is not given but worked out from the vertices. Without a reference to the
        // alignment the line is refused before anything is allocated.
        const std::optional<SampleLineReference> reference = sampleLineReference(geometry, plainVertices(vertices));
        if (!reference)
            return Acad::eInvalidInput;
        // Swath widths: how far the line reaches to either side.
        double left = 0.0, right = 0.0;
        // Offsets are negative to the left. Vertices at -12, 0 and 8 give widths 12 and 8;
        // vertices at 3 and 9 leave the left width at 0. A vertex that has no station on the
        // alignment does not count.
        for (const AcGePoint3d& v : vertices) {
            double s = 0.0, o = 0.0;
            if (geometry.stationOffset(v.x, v.y, s, o)) {
                left = std::max(left, -o);
                right = std::max(right, o);
            }
        }
        auto* line = new AeccDbSampleLine();
        line->setName(name);
        line->setStation(reference->station);
        line->setWidths(left, right);
        line->setVertices(vertices);
        anchorAt(geometry, *line);
        made = line;
    }
    return appendLine(*group, made, lineId);
}

Acad::ErrorStatus renameSampleLine(AcDbObjectId lineId, const std::wstring& name)
{
    return detail::renameObject<AeccDbSampleLine>(lineId, name, [&](const AeccDbSampleLine& line) {
        return lineNameInUse(line.groupId(), name, lineId);
    });
}

AcDbObjectId alignmentOfSampleLine(AcDbObjectId lineId)
{
    // A null id stands for a failure at either step, and opening it fails in turn, which is how
    // sectionAcross notices.
    OpenedObject<AeccDbSampleLine> line(lineId, AcDb::kForRead);
    if (!line)
        return {};
    OpenedObject<AeccDbSampleLineGroup> group(line->groupId(), AcDb::kForRead);
    return group ? group->alignmentId() : AcDbObjectId();
}

std::vector<SectionPoint> sectionAcross(AcDbObjectId lineId, const SegmentSampler& sampler)
{
    std::vector<Point3> vertices;
    {
        OpenedObject<AeccDbSampleLine> line(lineId, AcDb::kForRead);
        if (!line)
            return {};
        vertices = plainVertices(line->vertices());
    }
    OpenedObject<AeccDbAlignment> alignment(alignmentOfSampleLine(lineId), AcDb::kForRead);
    if (!alignment)
        return {};
    // Worked out afresh from the vertices; the station stored on the line is not used here.
    const auto reference = sampleLineReference(alignment->geometry(), vertices);
    if (!reference)
        return {};
    return sampleSection(vertices, *reference, sampler);
}

AcDbObjectId addSampleLinesAtStations(AcDbObjectId alignmentId, const std::wstring& groupName,
                                      const std::vector<double>& stations, double leftWidth,
                                      double rightWidth)
{
    // Names first: one lookup each, so the group grows in time linear in its lines.
    std::vector<std::wstring> names;
    names.reserve(stations.size());
    std::unordered_set<std::wstring> seen;
    // Names are rounded to centimetres, so 10.001 and 10.004 both become "0+010.00" and the call
    // returns a null id before the drawing is touched. The group will be new, so its lines can
    // clash only with each other.
    for (double station : stations) {
        names.push_back(stationName(station));
        if (!seen.insert(names.back()).second)
            return {};
    }
    AcDbObjectId groupId;
    if (addSampleLineGroup(alignmentId, groupName, groupId) != Acad::eOk)
        return {};
    // The group is in the list too, so that undoing also removes it.
    std::vector<AcDbObjectId> made{groupId};
    bool complete = false;
    {
        // Opened once for all lines, which is why the names were checked earlier: lineNameInUse
        // cannot read a group that is open for write. This scope must end before the undo loop
        // reopens the group.
        OpenedObject<AeccDbSampleLineGroup> group(groupId, AcDb::kForWrite);
        OpenedObject<AeccDbAlignment> alignment(alignmentId, AcDb::kForRead);
        OpenedObject<AcDbBlockTableRecord> space(alignmentId.database()->modelSpaceId(), AcDb::kForWrite);
        if (group && alignment && space) {
            made.reserve(stations.size() + 1);
            std::size_t i = 0;
            for (; i < stations.size(); ++i) {
                AeccDbSampleLine* line =
                    lineAtStation(alignment->geometry(), names[i], stations[i], leftWidth, rightWidth);
                AcDbObjectId lineId;
                if (!line || appendLine(*group, *space, line, lineId) != Acad::eOk)
                    break;
                made.push_back(lineId);
            }
            // An empty station list counts as complete and leaves an empty group. A failed open
            // above leaves this false, so the group is taken back.
            complete = i == stations.size();
        }
    }
    if (!complete) {
        // All or nothing: what was made is taken back.
        for (AcDbObjectId id : made) {
            OpenedObject<AcDbObject> object(id, AcDb::kForWrite);
            if (object)
                object->erase();
        }
        return {};
    }
    return groupId;
}

} // namespace vantor::civil
